#pragma once
// Conversions between the 2D and 3D vectors, and the game's "same place" test.

#include "platform/core/Math.h"

namespace pepper {

/// Tolerance of EqualTo, in world units.
constexpr float EQUAL_TO_DISTANCE = 0.001f;

/// The vector without its z.
constexpr Vec2 To2D(Vec3 v) {
    return {v.x, v.y};
}
/// The vector with z = 0.
constexpr Vec3 To3D(Vec2 v) {
    return {v.x, v.y, 0.f};
}

/// True when a and b are less than EQUAL_TO_DISTANCE apart in the xy plane; z is ignored.
inline bool EqualTo(Vec2 a, Vec2 b) {
    return Distance(a, b) < EQUAL_TO_DISTANCE;
}
inline bool EqualTo(Vec3 a, Vec3 b) {
    return EqualTo(To2D(a), To2D(b));
}
inline bool EqualTo(Vec3 a, Vec2 b) {
    return EqualTo(To2D(a), b);
}
inline bool EqualTo(Vec2 a, Vec3 b) {
    return EqualTo(a, To2D(b));
}

}  // namespace pepper
