#pragma once
// The game's log: plain lines, no levels. Lines go to stderr and to any sinks a test or tool adds.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Log {
  public:
    using Sink = std::function<void(std::string_view line)>;

    void Write(std::string_view line);
    // Adds a sink and returns its id; RemoveSink with that id stops it.
    int AddSink(Sink sink);
    void RemoveSink(int id);
    // Keeps the last lines in memory (for tests and the state dump).
    [[nodiscard]] std::vector<std::string> Lines() const;
    void SetEcho(bool toStderr) { echo_ = toStderr; }
    [[nodiscard]] bool Contains(std::string_view fragment) const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, Sink>> sinks_;
    std::vector<std::string> lines_;
    int nextId_ = 1;
    bool echo_ = true;
};

}  // namespace velmora
