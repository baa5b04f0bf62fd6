#include "platform/demo/SandboxComponents.h"

#include "platform/core/Fields.h"
#include "platform/core/RunReport.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace pepper {

void Mover::Reflect(Fields<Mover>& f) {
    f.Field("direction", &Mover::direction).Field("speed", &Mover::speed).Field("period", &Mover::period);
}

void Mover::Update() {
    elapsed_ += Time::deltaTime();
    if (period > 0 && elapsed_ >= period) {
        elapsed_ -= period;
        direction = -direction;
    }
    transform()->SetLocalPosition(transform()->localPosition() + direction * (speed * Time::deltaTime()));
}

void Waiter::Reflect(Fields<Waiter>& f) {
    f.Field("delay", &Waiter::delay).Field("repeat", &Waiter::repeat).Field("message", &Waiter::message);
}

void Waiter::Start() { StartRoutine(Wait()); }

Routine Waiter::Wait() {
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
