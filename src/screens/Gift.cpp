/*
 * Animates the object with an endless routine that offsets its local y from a remembered rest
 * height. Bounce starts the routine unless one is running, and Stop ends it and restores height
 * and scale.
 */
#include "screens/Gift.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace pepper {

void Gift::Reflect(Fields<Gift>& f) {
    f.Field("period", &Gift::period, Range::Positive(60)).Field("height", &Gift::height, Range::Position());
}

void Gift::Bounce() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    // Captured once only: a later call can come in mid-hop, and reading y then would raise the
    // rest height.
    if (!rest_) {
        restY_ = transform()->localPosition().y;
        rest_ = true;
    }
    if (!hop_.IsRunning()) hop_ = StartRoutine(Hop());
}

void Gift::Stop() {
    StopAllRoutines();
    if (rest_) {
        Vec3 p = transform()->localPosition();
        transform()->SetLocalPosition({p.x, restY_, p.z});
        transform()->SetLocalScale({1, 1, 1});
    }
}

Routine Gift::Hop() {
    float t = 0;
    for (;;) {
        // With a period of 0.45, t = 0.225 gives phase 0.5 and up = 1, the top of the hop.
        const float phase = std::fmod(t, period) / period;
        const float up = std::sin(phase * 3.14159265f);
        Vec3 p = transform()->localPosition();
        transform()->SetLocalPosition({p.x, restY_ + up * height, p.z});
        // Squashed on the ground, stretched in the air.
        const float squash = 1 + 0.12f * (up - 0.5f);
        transform()->SetLocalScale({2 - squash, squash, 1});
        co_await NextFrame();
        t += Time::unscaledDeltaTime();
    }
}

}  // namespace pepper
