/*
 * Keeps a list of delayed callbacks and posts each to the queue when its time has come, without
 * running it here. In Real mode a worker thread sleeps until the earliest deadline; in Virtual
 * mode there is no thread and AdvanceVirtual does the posting. One mutex guards the list, the
 * virtual clock and the stop flag, and it is released before posting.
 */
#include "engine/core/wall_clock_timers.h"

#include <algorithm>
#include <chrono>

namespace velmora {

namespace {
double SteadySeconds() {
    using namespace std::chrono;
    // The steady clock isn't moved by changes to the system time; its start is arbitrary, so only
    // differences mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

WallClockTimers::WallClockTimers(MainThreadQueue& queue, Mode mode) : queue_(queue), mode_(mode) {
    if (mode_ == Mode::Real) thread_ = std::thread([this] { Run(); });
}

WallClockTimers::~WallClockTimers() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the worker can't miss it between testing stop_ and going to sleep.
        // Timers not yet due are dropped.
        stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

double WallClockTimers::Now() const {
    if (mode_ == Mode::Real) return SteadySeconds();
    std::lock_guard lock(mutex_);
    return virtualNow_;
}

void WallClockTimers::After(double seconds, std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        double now = mode_ == Mode::Real ? SteadySeconds() : virtualNow_;
        timers_.push_back({now + std::max(0.0, seconds), nextOrder_++, std::move(fn)});
    }
    // Wakes the worker to work out its sleep again, as the new timer may be due before the one it
    // waits for.
    cv_.notify_all();
}

// The caller must hold mutex_. Timers due at 5.0, 3.0 and 3.0 come out as the two at 3.0 in the
// order they were added, then the one at 5.0.
void WallClockTimers::PostDueLocked(double now, std::vector<std::function<void()>>& out) {
    std::vector<Timer> due;
    std::erase_if(timers_, [&](Timer& t) {
        if (t.due > now) return false;
        due.push_back(std::move(t));
        return true;
    });
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& t : due) out.push_back(std::move(t.fn));
}

void WallClockTimers::AdvanceVirtual(double now) {
    std::vector<std::function<void()>> fire;
    {
        std::lock_guard lock(mutex_);
        // The virtual clock never runs backwards: at 4.0, a call with 3.0 leaves it at 4.0.
        virtualNow_ = std::max(virtualNow_, now);
        PostDueLocked(virtualNow_, fire);
    }
    for (auto& fn : fire) queue_.Post(std::move(fn));
}

size_t WallClockTimers::Pending() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
}

void WallClockTimers::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        std::vector<std::function<void()>> fire;
        PostDueLocked(SteadySeconds(), fire);
        if (!fire.empty()) {
            lock.unlock();
            for (auto& fn : fire) queue_.Post(std::move(fn));
            lock.lock();
            // Both stop_ and the list may have changed while unlocked, so start over before
            // sleeping.
            continue;
        }
        if (timers_.empty()) {
            cv_.wait(lock);
        } else {
            double next = timers_.front().due;
            for (auto& t : timers_) next = std::min(next, t.due);
            double wait = std::max(0.0, next - SteadySeconds());
            // An early wake-up does no harm, since the loop checks the deadlines again.
            cv_.wait_for(lock, std::chrono::duration<double>(wait));
        }
    }
}

}  // namespace velmora
