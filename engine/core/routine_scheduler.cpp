/*
 * Runs coroutines in steps: Start takes over a coroutine frame and runs it to its first wait,
 * BeginWait records in the promise what it waits for, and Step later resumes those that Due finds
 * ready. The map entries_ owns the coroutine frames, while order_ keeps the same ids in start
 * order, which the map can't give. A routine that ends or is stopped leaves both through Finish,
 * but not while its own step is still running.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"

namespace velmora {

namespace routine_detail {
// The deadline is fixed when the wait begins: 0.5 s of game time begun at time 2.0 gives until =
// 2.5.
void BeginWait(Routine::promise_type& p, WaitKind kind, double amount) {
    p.wait = kind;
    if (!p.scheduler) return;
    const Time& t = p.scheduler->time();
    p.frame = t.frameCount;
    if (kind == WaitKind::GameSeconds) p.until = t.time + amount;
    if (kind == WaitKind::RealSeconds) p.until = t.unscaledTime + amount;
}
}  // namespace routine_detail

RoutineScheduler::~RoutineScheduler() {
    for (auto& [id, e] : entries_)
        if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    std::uint64_t id = nextId_++;
    // Must be set before the first Resume, because the first co_await reads the clock through it
    // in BeginWait.
    h.promise().scheduler = this;
    entries_[id] = Entry{owner, h};
    order_.push_back(id);
    Resume(id);
    return RoutineHandle{id};
}

void RoutineScheduler::Resume(std::uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    Entry& e = it->second;
    // While this is set, Stop only marks the entry and Step passes over it, so the coroutine frame
    // outlives its own step.
    e.running = true;
    e.handle.promise().wait = WaitKind::None;
    e.handle.resume();
    // The routine may have started or stopped others; look the entry up again.
    it = entries_.find(id);
    if (it == entries_.end()) return;
    Entry& after = it->second;
    after.running = false;
    auto& p = after.handle.promise();
    // The promise stored an exception that escaped the routine. It is rethrown only to log its
    // text, so a failure ends this routine and doesn't reach the caller.
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            log_.Write(LogLevel::Error, std::string("A timed routine failed: ") + ex.what());
        } catch (...) {
            log_.Write(LogLevel::Error, "A timed routine failed.");
        }
        Finish(id);
        return;
    }
    if (after.stopRequested || after.handle.done()) Finish(id);
}

void RoutineScheduler::Finish(std::uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    Routine::Handle h = it->second.handle;
    // The entry goes before the coroutine frame is destroyed, so a destructor of one of its locals
    // that stops this same id finds nothing to do.
    entries_.erase(it);
    std::erase(order_, id);
    h.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto it = entries_.find(handle.id);
    if (it == entries_.end()) return;
    if (it->second.running) {
        // A routine cannot be destroyed while its own step is on the stack; it ends when it suspends.
        it->second.stopRequested = true;
        return;
    }
    Finish(handle.id);
}

void RoutineScheduler::StopAllOwnedBy(const Component* owner) {
    // Ids are collected first because Stop can erase from order_, which would upset a walk over
    // it.
    std::vector<std::uint64_t> ids;
    for (auto id : order_)
        if (entries_[id].owner == owner) ids.push_back(id);
    for (auto id : ids) Stop(RoutineHandle{id});
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    auto it = entries_.find(handle.id);
    // A routine marked to stop already counts as ended here, though Count includes it until it
    // suspends.
    return it != entries_.end() && !it->second.stopRequested;
}

size_t RoutineScheduler::CountOwnedBy(const Component* owner) const {
    size_t n = 0;
    for (auto& [id, e] : entries_)
        if (e.owner == owner && !e.stopRequested) ++n;
    return n;
}

bool RoutineScheduler::Due(const Routine::promise_type& p, bool endOfFrame) const {
    if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
    if (p.frame >= time_.frameCount) return false;  // every wait yields at least until the next frame
    switch (p.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
            // The tolerance keeps rounding in the clock from costing an extra frame: with until =
            // 2.5, a time of 2.4999999999 is due.
            return time_.time >= p.until - 1e-9;
        case WaitKind::RealSeconds:
            return time_.unscaledTime >= p.until - 1e-9;
        case WaitKind::Until:
            return !p.predicate || p.predicate();
        default:
            return false;
    }
}

void RoutineScheduler::Step(bool endOfFrame) {
    // A copy, since a resumed routine can start or stop others. Each id is visited once, so a
    // routine that waits for the end of the frame again sleeps until the next pass.
    std::vector<std::uint64_t> snapshot = order_;
    for (auto id : snapshot) {
        auto it = entries_.find(id);
        if (it == entries_.end() || it->second.running || it->second.stopRequested) continue;
        if (!Due(it->second.handle.promise(), endOfFrame)) continue;
        Resume(id);
    }
}

void RoutineScheduler::StepFrame() {
    Step(false);
}
void RoutineScheduler::StepEndOfFrame() {
    Step(true);
}

}  // namespace velmora
