#pragma once
// Delays measured on the wall clock, outside the frame loop: when one is due its callback is posted
// to the main-thread queue. In a headless run the clock is virtual and advanced by the frame loop,
// so a test or a replay fires the same delays at the same frames every time.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/main_thread_queue.h"

namespace velmora {

class WallClockTimers {
  public:
    enum class Mode { Real, Virtual };
    WallClockTimers(MainThreadQueue& queue, Mode mode);
    ~WallClockTimers();
    WallClockTimers(const WallClockTimers&) = delete;
    WallClockTimers& operator=(const WallClockTimers&) = delete;

    // Posts fn to the main-thread queue once `seconds` of wall-clock time have passed.
    void After(double seconds, std::function<void()> fn);
    // Virtual mode: moves the clock to `now` seconds and posts everything due.
    void AdvanceVirtual(double now);
    [[nodiscard]] Mode mode() const { return mode_; }
    [[nodiscard]] double Now() const;
    [[nodiscard]] size_t Pending() const;

  private:
    struct Timer {
        double due;
        unsigned long long order;
        std::function<void()> fn;
    };
    void Run();
    void PostDueLocked(double now, std::vector<std::function<void()>>& out);

    MainThreadQueue& queue_;
    Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Timer> timers_;
    unsigned long long nextOrder_ = 0;
    double virtualNow_ = 0.0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace velmora
