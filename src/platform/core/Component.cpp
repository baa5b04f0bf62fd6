#include "platform/core/Component.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace pepper {

Component::~Component() {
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

Transform* Component::transform() const { return object_ ? object_->transform() : nullptr; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy() && !destroyed_;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!live_ || !object_ || !object_->activeInHierarchy() || destroyed_) return;
    if (value && !enableCalled_) {
        enableCalled_ = true;
        OnEnable();
    } else if (!value && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

namespace {
void EndRoutine(RoutineState& s) {
    s.finished = true;
    if (s.running) {
        s.stopRequested = true;  // destroyed once its resume returns
    } else if (s.frame) {
        auto frame = s.frame;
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
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& w) { return w.expired(); }),
                    routines_.end());
    routines_.push_back(state);
    object_->world()->ScheduleRoutine(state);
    // The first step runs now, inside the caller.
    state->running = true;
    frame.resume();
    state->running = false;
    std::exception_ptr error = frame.promise().error;
    if (frame.done() || state->stopRequested || error) {
        state->finished = true;
        if (state->frame) {
            state->frame = {};
            frame.destroy();
        }
        if (error) std::rethrow_exception(error);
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

void BeginWait(Routine::Handle h, WaitKind kind, double duration, std::function<bool()> pred,
               std::weak_ptr<RoutineState> awaited) {
    RoutineState* s = h.promise().state;
    assert(s && "co_await on a routine that was not started with StartRoutine");
    if (!s) return;
    s->wait = kind;
    s->waitFrame = Time::frameCount();
    s->predicate = std::move(pred);
    s->awaited = std::move(awaited);
    if (kind == WaitKind::ScaledSeconds) s->until = Time::state().time + duration;
    if (kind == WaitKind::RealSeconds) s->until = Time::state().unscaledTime + duration;
}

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
