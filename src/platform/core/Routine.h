#pragma once
// Routines: C++20 coroutines that run across frames on a component.
//
//   Routine Portal::Glide() {
//       co_await Seconds(0.5f);         // scaled time
//       co_await RealSeconds(1.f);      // unscaled time
//       co_await NextFrame();
//       co_await Until([&] { return done; });
//       co_await OtherRoutine();        // runs it on the same component and waits for its end
//       co_await someHandle;            // waits for a routine already started
//   }
//   StartRoutine(Glide());
//
// A wait always lasts at least until the next frame's routine pass. A routine ends with its owner:
// destroying or deactivating the owner's object destroys the coroutine frame (its locals run their
// destructors) and it never resumes. A routine that throws is logged with its owner and ends; the
// frame goes on. `Routine` is [[nodiscard]]: one made and neither started nor awaited would never
// run, so it does not compile.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace pepper {

class Component;
struct RoutineState;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    struct SubroutineAwaiter;
    /// Awaiting a routine that has not been started runs it on the awaiting routine's component.
    SubroutineAwaiter operator co_await() &&;

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

/// Weak handle to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    /// True until the routine returns or is stopped.
    bool IsRunning() const;
    bool operator==(const RoutineHandle& o) const {
        return !state_.owner_before(o.state_) && !o.state_.owner_before(state_);
    }
    const std::weak_ptr<RoutineState>& state() const { return state_; }

    struct Awaiter;
    Awaiter operator co_await() const;

private:
    std::weak_ptr<RoutineState> state_;
};

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until, Routine };

/// Scheduler record of one routine. Internal to the engine; tests may read it through handles.
struct RoutineState {
    Component* owner = nullptr;
    Routine::Handle frame;
    WaitKind wait = WaitKind::None;
    double until = 0;         // time the wait ends (scaled or real seconds)
    long long waitFrame = 0;  // frame in which the wait began
    std::function<bool()> predicate;
    std::weak_ptr<RoutineState> awaited;
    bool running = false;   // inside resume()
    bool finished = false;  // returned or stopped
    bool stopRequested = false;
};

namespace detail {
/// Records a wait on the routine owning `h`; the scheduler resumes it when the wait is over.
void BeginWait(Routine::Handle h, WaitKind kind, double duration, std::function<bool()> pred = {},
               std::weak_ptr<RoutineState> awaited = {});
/// Logs a routine's exception with its owner (the routine has already ended). Bad content
/// (ContentError) is rethrown instead: it ends the run.
void RoutineFailed(Component* owner, std::exception_ptr error);
/// Starts `sub` on the owner of `h`; returns its state, or null if it ended at once.
std::shared_ptr<RoutineState> StartSubroutine(Routine::Handle h, Routine sub);
}  // namespace detail

struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::ScaledSeconds, seconds); }
    void await_resume() const noexcept {}
};
struct RealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::RealSeconds, seconds); }
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};
/// Waits until `predicate` returns true; checked once per frame from the next frame on.
struct Until {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::Until, 0, predicate); }
    void await_resume() const noexcept {}
};

struct Routine::SubroutineAwaiter {
    Routine sub;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) {
        auto state = detail::StartSubroutine(h, std::move(sub));
        // The sub-routine may have stopped this routine or deactivated its owner: then suspend,
        // and the scheduler destroys the frame instead of letting it run on.
        RoutineState* self = h.promise().state;
        if (self && (self->stopRequested || self->finished)) return true;
        if (!state) return false;  // ended synchronously: carry on at once
        detail::BeginWait(h, WaitKind::Routine, 0, {}, state);
        return true;
    }
    void await_resume() const noexcept {}
};
inline Routine::SubroutineAwaiter Routine::operator co_await() && {
    return SubroutineAwaiter{std::move(*this)};
}

struct RoutineHandle::Awaiter {
    std::weak_ptr<RoutineState> target;
    bool await_ready() const noexcept {
        auto s = target.lock();
        return !s || s->finished;
    }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::Routine, 0, {}, target); }
    void await_resume() const noexcept {}
};
inline RoutineHandle::Awaiter RoutineHandle::operator co_await() const {
    return Awaiter{state_};
}

}  // namespace pepper
