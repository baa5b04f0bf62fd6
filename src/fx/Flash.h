#pragma once
// A short flash of an interface element toward white and back, as a timed routine.

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Routine.h"

namespace pepper {

class Component;
class Graphic;

class Flash {
public:
    /// 4t(1 − t): 0 at both ends, 1 half-way.
    static const AnimationCurve curve;

    /// Flashes `graphic` over `duration` seconds of scaled time on the graphic itself.
    static RoutineHandle Do(Graphic* graphic, float duration);
    /// The same, run on `host` (the flash stops where it is if `host` goes first).
    static RoutineHandle Do(Component* host, Graphic* graphic, float duration);
};

}  // namespace pepper
