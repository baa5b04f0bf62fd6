/*
 * Two small components driven by the frame loop: one reverses its motion on a timer in Update, the
 * other starts a routine that waits, counts and logs.
 */
#include "platform/demo/SandboxComponents.h"

#include "platform/core/Fields.h"
#include "platform/core/RunReport.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace pepper {

void Mover::Reflect(Fields<Mover>& f) {
    f.Field("direction", &Mover::direction, Range::Position())
        .Field("speed", &Mover::speed, Range::Between(-1e4, 1e4))
        .Field("period", &Mover::period, Range::Positive(1e4));
}

void Mover::Update() {
    elapsed_ += Time::deltaTime();
    if (period > 0 && elapsed_ >= period) {
        // Subtracting the period rather than zeroing carries the overshoot into the next leg: 2.1
        // s with a period of 2 leaves 0.1 s.
        elapsed_ -= period;
        direction = -direction;
    }
    transform()->SetLocalPosition(transform()->localPosition() + direction * (speed * Time::deltaTime()));
}

void Waiter::Reflect(Fields<Waiter>& f) {
    f.Field("delay", &Waiter::delay, Range::NonNegative(1e4))
        .Field("repeat", &Waiter::repeat, Range::Count(1e6))
        .Field("message", &Waiter::message);
}

void Waiter::Start() {
    StartRoutine(Wait());
}

Routine Waiter::Wait() {
    // The count is tested before the wait, so a repeat of 0 ends the routine without waiting or
    // logging.
    while (count < repeat) {
        co_await Seconds(delay);
        ++count;
        Log::Info("{} ({} of {})", message, count, repeat);
    }
}

void RegisterDemoComponents() {
    Register<Mover>();
    Register<Waiter>();
}

}  // namespace pepper
