#pragma once
// The game's log. Every line has a level: Info for the game's own lines (the text is exactly the
// game's), Warning for something odd the game carries on from, Error for a fault (a failed
// handler, a failed check, something that could not be made). Lines below the log's level (Info
// unless set) are dropped. Kept lines go to stderr (as written, with no level mark) and to any sinks
// a test or tool adds.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class LogLevel : std::uint8_t { Debug, Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel level, std::string_view line)>;

    // A line of the game's own, at Info.
    void Write(std::string_view line) { Write(LogLevel::Info, line); }
    void Write(LogLevel level, std::string_view line);
    void SetLevel(LogLevel minimum) { minimum_ = minimum; }
    [[nodiscard]] LogLevel level() const { return minimum_; }
    // Adds a sink and returns its id; RemoveSink with that id stops it.
    int AddSink(Sink sink);
    void RemoveSink(int id);
    // Keeps the last lines in memory (for tests and the state dump), optionally only those at or
    // above a level.
    [[nodiscard]] std::vector<std::string> Lines(LogLevel atLeast = LogLevel::Debug) const;
    void SetEcho(bool toStderr) { echo_ = toStderr; }
    [[nodiscard]] bool Contains(std::string_view fragment) const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, Sink>> sinks_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
    int nextId_ = 1;
    bool echo_ = true;
    std::atomic<LogLevel> minimum_{LogLevel::Info};
};

}  // namespace velmora
