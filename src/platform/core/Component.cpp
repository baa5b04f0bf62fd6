/*
 * Carries out a component's enabling, its error handling and the life of its routines. A hook that
 * throws reaches HookFailed through RunHook, which logs it and turns the component off; bad
 * content goes on up to the caller. StartRoutine hands the state to the world and runs the first
 * step itself. Each component keeps weak pointers to its routine states, whose finished, running
 * and frame members settle who may destroy a coroutine frame: one that is running is not destroyed
 * from inside.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>
#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/ContentError.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace pepper {

Component::~Component() {
    // A state can outlive the component through other shared pointers, so its owner is cleared. A
    // frame that is running now is left alone, as only a suspended coroutine may be destroyed.
    for (auto& w : routines_)
        if (auto s = w.lock()) {
            s->finished = true;
            s->owner = nullptr;
            if (s->frame && !s->running) {
                s->frame.destroy();
                s->frame = {};
            }
        }
}

Transform* Component::transform() const {
    return object_ ? object_->transform() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy() && !destroyed_;
}

// The new value is kept even when no hook is due, for example on an inactive object; enableCalled_
// keeps OnEnable and OnDisable in pairs.
void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!live_ || !object_ || !object_->activeInHierarchy() || destroyed_) return;
    if (value && !enableCalled_) {
        // Set before the call, so that if OnEnable throws, HookFailed sees it and runs the
        // matching OnDisable.
        enableCalled_ = true;
        RunHook("OnEnable", [&] { OnEnable(); });
    } else if (!value && enableCalled_) {
        enableCalled_ = false;
        RunHook("OnDisable", [&] { OnDisable(); });
    }
}

namespace {
std::string Explain(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ContentError&) {
        throw;  // bad content ends the run, wherever it is found
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}
}  // namespace

std::string Component::Describe() const {
    std::string where = object_ ? object_->path() : std::string("?");
    std::string what;
    if (type_ && !type_->name.empty()) {
        what = type_->name;
    } else {  // a type used only from code has no registered name: its C++ name will do
        int status = 0;
        char* readable = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
        what = status == 0 && readable ? readable : typeid(*this).name();
        std::free(readable);
    }
    return where + " (" + what + ")";
}

void Component::HookFailed(const char* hook, std::exception_ptr error) {
    // Explain comes first: it rethrows a ContentError, which then leaves before anything is logged
    // or disabled.
    const std::string why = Explain(error);
    Log::Error("{}: {} failed: {}; the component is disabled", Describe(), hook, why);
    if (!enabled_) return;
    enabled_ = false;
    // The failed component gets its OnDisable like any disabled one; if that throws too, it is
    // only logged: the component is off either way.
    if (enableCalled_ && live_ && object_ && object_->activeInHierarchy() && !destroyed_) {
        enableCalled_ = false;
        try {
            OnDisable();
        } catch (...) {
            Log::Error("{}: OnDisable failed: {}", Describe(), Explain(std::current_exception()));
        }
    }
}

namespace {
void EndRoutine(RoutineState& s) {
    s.finished = true;
    if (s.running) {
        s.stopRequested = true;  // destroyed once its resume returns
    } else if (s.frame) {
        auto frame = s.frame;
        // Cleared before destroy, so code run by the locals' destructors finds no frame to destroy
        // a second time.
        s.frame = {};
        frame.destroy();  // runs the destructors of its locals
    }
}
}  // namespace

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine) return {};
    auto frame = routine.Release();
    if (!live_ || !object_ || !object_->activeInHierarchy() || destroyed_) {
        frame.destroy();
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->owner = this;
    state->frame = frame;
    frame.promise().state = state.get();
    // Drops entries whose state is gone, so the list does not grow with each routine ever started.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& w) { return w.expired(); }),
                    routines_.end());
    routines_.push_back(state);
    object_->world()->ScheduleRoutine(state);
    // The first step runs now, inside the caller.
    state->running = true;
    // While running is set, EndRoutine only asks for a stop, so the frame is still there to read
    // once resume returns.
    frame.resume();
    state->running = false;
    // Copied out of the promise, because the frame may be destroyed before the error is reported.
    std::exception_ptr error = frame.promise().error;
    if (frame.done() || state->stopRequested || error) {
        state->finished = true;
        if (state->frame) {
            state->frame = {};
            frame.destroy();
        }
        if (error) detail::RoutineFailed(this, error);
    }
    return RoutineHandle(state);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    auto s = handle.state().lock();
    if (!s || s->owner != this || s->finished) return;
    EndRoutine(*s);
}

void Component::StopAllRoutines() {
    // Copy: destroying a frame may run destructors that start or stop routines.
    auto list = routines_;
    for (auto& w : list)
        if (auto s = w.lock())
            if (!s->finished) EndRoutine(*s);
}

int Component::RunningRoutineCount() const {
    int n = 0;
    for (auto& w : routines_)
        if (auto s = w.lock())
            if (!s->finished) ++n;
    return n;
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished;
}

namespace detail {

void RoutineFailed(Component* owner, std::exception_ptr error) {
    const std::string why = Explain(error);
    Log::Error("{}: a routine failed: {}; the routine is ended", owner ? owner->Describe() : std::string("?"),
               why);
}

void BeginWait(Routine::Handle h, WaitKind kind, double duration, std::function<bool()> pred,
               std::weak_ptr<RoutineState> awaited) {
    RoutineState* s = h.promise().state;
    assert(s && "co_await on a routine that was not started with StartRoutine");
    if (!s) return;
    s->wait = kind;
    s->waitFrame = Time::frameCount();
    s->predicate = std::move(pred);
    s->awaited = std::move(awaited);
    // An absolute time: a wait of 2 seconds begun at time 10 is due at 12.
    if (kind == WaitKind::ScaledSeconds) s->until = Time::state().time + duration;
    if (kind == WaitKind::RealSeconds) s->until = Time::state().unscaledTime + duration;
}

// Null means there is nothing to wait for: the subroutine could not start or ended in its first
// step. It belongs to the same component as its parent, so StopAllRoutines ends both.
std::shared_ptr<RoutineState> StartSubroutine(Routine::Handle h, Routine sub) {
    RoutineState* s = h.promise().state;
    if (!s || !s->owner) return nullptr;
    RoutineHandle started = s->owner->StartRoutine(std::move(sub));
    auto state = started.state().lock();
    if (!state || state->finished) return nullptr;
    return state;
}

}  // namespace detail
}  // namespace pepper
