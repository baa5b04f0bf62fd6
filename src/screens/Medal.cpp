/*
 * Moves a medal to a target over duration seconds, with three curves read at the same normalised
 * time for path, rotation and scale. Execute is a routine that destroys the medal's object when
 * the time is up; Reset destroys it early.
 */
#include "screens/Medal.h"

#include "platform/anim/AnimationFields.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace pepper {

void Medal::Reflect(Fields<Medal>& f) {
    f.Field("duration", &Medal::duration, Range::NonNegative(60))
        .Field("rotationStrength", &Medal::rotationStrength, Range::Angle())
        .Field("velocityCurve", &Medal::velocityCurve)
        .Field("scaleCurve", &Medal::scaleCurve)
        .Field("rotationCurve", &Medal::rotationCurve);
}

Routine Medal::Execute(Transform* targetTransform) {
    Ref<Transform> target = targetTransform;
    // Start and path are read once, so a target that moves later is not followed. Without a target
    // the path is zero and the medal plays its curves on the spot.
    const Vec3 start = transform()->position();
    const Vec2 from{start.x, start.y};
    const Vec2 delta = target ? Vec2{target->position().x, target->position().y} - from : Vec2{};
    float elapsed = 0, ratio = 0;
    // The start is always drawn once, however short the flight.
    do {
        const float progress = velocityCurve.Evaluate(ratio);
        transform()->SetPosition({from.x + delta.x * progress, from.y + delta.y * progress, 0});
        transform()->SetRotation(Quat::EulerZ(rotationCurve.Evaluate(ratio) * rotationStrength));
        const float s = scaleCurve.Evaluate(ratio);
        transform()->SetLocalScale({s, s, s});
        elapsed += Time::deltaTime();
        // A duration of 0 gives 1 at once, which avoids the division and ends the loop after one
        // drawn frame.
        ratio = duration > 0 ? elapsed / duration : 1.f;
        co_await NextFrame();
    } while (ratio < 1);
    World::Current()->Destroy(gameObject());
}

void Medal::Reset() {
    World::Current()->Destroy(gameObject());
}

}  // namespace pepper
