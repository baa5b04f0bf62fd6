#pragma once
// A short swell of an element's scale and back, as a timed routine.

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Routine.h"

namespace pepper {

class Component;

class Bounce {
public:
    /// 4t(1 − t): 0 at both ends, 1 half-way.
    static const AnimationCurve curve;

    /// Grows the local scale of `mb`'s transform by up to `intensity` on every axis and back, over
    /// `duration` seconds of scaled time, on `mb` itself.
    static RoutineHandle Do(Component* mb, float intensity, float duration);
    /// The same, run on `host` (the scale stays where it is if `host` goes first).
    static RoutineHandle Do(Component* host, Component* mb, float intensity, float duration);
};

}  // namespace pepper
