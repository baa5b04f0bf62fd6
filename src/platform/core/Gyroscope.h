#pragma once
// The device's tilt: which way gravity pulls as the phone is held, and the screen orientation.
// A phone build reads its sensor; on a computer the arrow keys tilt an imaginary device (left and
// right turn it up to 60 degrees either way, down levels it again). Tests set a tilt directly.

#include <optional>

#include "platform/core/Math.h"

namespace pepper {

enum class DeviceOrientation { Portrait, LandscapeLeft, LandscapeRight };

class Gyroscope {
public:
    static bool enabled();
    static void SetEnabled(bool on);
    /// Gravity as the device feels it, screen axes, about unit length.
    static Vec2 gravity();
    static DeviceOrientation orientation();
    /// Desktop: advances the key-driven tilt by one frame of `dt` real seconds.
    static void UpdateFromKeys(float dt);
    /// A fixed tilt and orientation in place of the keys (tests); nullopt goes back to the keys.
    static void SetFake(std::optional<Vec2> gravity,
                        DeviceOrientation orientation = DeviceOrientation::LandscapeLeft);
    /// Back to level and off.
    static void ResetForTests();
};

}  // namespace pepper
