/*
 * Adds a curve value to a transform's scale each frame, then restores the scale it had at the
 * start.
 */
#include "fx/Bounce.h"

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace pepper {

const AnimationCurve Bounce::curve({{0, 0, 0, 4}, {1, 0, -4, 0}});

namespace {

Routine BounceRoutine(Ref<Transform> tr, float intensity, float duration) {
    const Vec3 s0 = tr->localScale();
    float t = 0;
    while (t < duration) {
        // A quarter of the way through, the curve gives 0.75, so an intensity of 0.2 adds 0.15 to
        // each axis.
        float k = Bounce::curve.Evaluate(t / duration) * intensity;
        tr->SetLocalScale({s0.x + k, s0.y + k, s0.z + k});
        t += Time::deltaTime();
        co_await NextFrame();
        if (!tr) co_return;
    }
    // The last sample rarely falls exactly on the end, so the scale is reset outright.
    tr->SetLocalScale(s0);
}

}  // namespace

RoutineHandle Bounce::Do(Component* mb, float intensity, float duration) {
    return Do(mb, mb, intensity, duration);
}

RoutineHandle Bounce::Do(Component* host, Component* mb, float intensity, float duration) {
    if (!host || !mb) return {};
    return host->StartRoutine(BounceRoutine(mb->transform(), intensity, duration));
}

}  // namespace pepper
