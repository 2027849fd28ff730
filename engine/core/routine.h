#pragma once
// Timed routines as C++20 coroutines. A behaviour starts one with StartCoroutine(SomeRoutine(args));
// the first step runs inside that call, up to the first wait:
//
//     Routine Blink() {
//         for (;;) { co_await WaitForSeconds{0.5f}; Toggle(); }
//     }
//
// Waits: WaitForSeconds (game time, frozen while the time scale is 0), WaitForSecondsRealtime,
// NextFrame (advances even while paused), WaitForEndOfFrame (after rendering), WaitUntil(pred)
// (checked once per frame). Write routines as member functions or free functions taking their
// inputs by value: a coroutine keeps its parameters, not a lambda's captures.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace velmora {

class RoutineScheduler;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until };

class Routine {
  public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        WaitKind wait = WaitKind::None;
        double until = 0.0;      // game or real time to resume at
        std::int64_t frame = 0;  // frame in which the wait began
        std::function<bool()> predicate;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

  private:
    Handle handle_;
};

// Identifies one started routine; stopping a finished or empty handle does nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace routine_detail {
void BeginWait(Routine::promise_type& p, WaitKind kind, double amount);
}

struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        routine_detail::BeginWait(h.promise(), WaitKind::GameSeconds, seconds);
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        routine_detail::BeginWait(h.promise(), WaitKind::RealSeconds, seconds);
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        routine_detail::BeginWait(h.promise(), WaitKind::NextFrame, 0);
    }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        routine_detail::BeginWait(h.promise(), WaitKind::EndOfFrame, 0);
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().predicate = predicate;
        routine_detail::BeginWait(h.promise(), WaitKind::Until, 0);
    }
    void await_resume() const noexcept {}
};

}  // namespace velmora
