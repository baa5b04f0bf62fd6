#pragma once
// A medal flying from its slot on the victory panel to the medal counter, swelling and rocking
// on its way; it destroys itself on arrival (or at once when the level restarts).

#include "enemies/Resetable.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace pepper {

template <class T>
class Fields;
class Transform;

class Medal : public Component, public Resetable {
public:
    static constexpr const char* TYPE_NAME = "Medal";
    static void Reflect(Fields<Medal>& f);

    /// Flight time in seconds.
    float duration = 1;
    /// Rotation amplitude in degrees.
    float rotationStrength = 10;
    /// Progress along the path (0 = start, 1 = target) over normalised time.
    AnimationCurve velocityCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    AnimationCurve scaleCurve = AnimationCurve::Linear(0, 1, 1, 1);
    AnimationCurve rotationCurve = AnimationCurve::Linear(0, 0, 1, 0);

    /// Flies to `target`'s world position; ends when the medal is gone.
    Routine Execute(Transform* target);
    void Reset() override;
};

}  // namespace pepper
