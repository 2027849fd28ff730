#pragma once
// Work that other threads (wall-clock timers, HTTP callbacks) hand back to the main thread. Drained
// once per frame, at the start, in the order posted.
#include <functional>
#include <mutex>
#include <vector>

namespace velmora {

class MainThreadQueue {
  public:
    void Post(std::function<void()> fn);
    // Runs everything posted so far; work posted while draining waits for the next drain.
    // An exception thrown by one item is reported through onError and does not stop the others.
    void Drain(const std::function<void(const char* what)>& onError);
    [[nodiscard]] bool Empty() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> items_;
};

}  // namespace velmora
