#pragma once
// Runs the timed routines of behaviours. Every routine has an owner; disabling or destroying the
// owner's object stops all of them. Routines resume in the order they were started.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace velmora {

class Component;
class Log;

class RoutineScheduler {
  public:
    RoutineScheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine, runs its first step now and returns its handle (already finished when the
    // routine never waited).
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(const Component* owner);
    [[nodiscard]] bool IsRunning(RoutineHandle handle) const;
    [[nodiscard]] size_t Count() const { return entries_.size(); }
    [[nodiscard]] size_t CountOwnedBy(const Component* owner) const;

    // Resumes every routine whose frame, game-time, real-time or predicate wait is over.
    void StepFrame();
    // Resumes every routine waiting for the end of this frame.
    void StepEndOfFrame();

    [[nodiscard]] const Time& time() const { return time_; }

  private:
    struct Entry {
        Component* owner = nullptr;
        Routine::Handle handle;
        bool running = false;
        bool stopRequested = false;
    };
    void Resume(std::uint64_t id);
    void Finish(std::uint64_t id);
    [[nodiscard]] bool Due(const Routine::promise_type& p, bool endOfFrame) const;
    void Step(bool endOfFrame);

    const Time& time_;
    Log& log_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<std::uint64_t> order_;
    std::uint64_t nextId_ = 1;
};

}  // namespace velmora
