/*
 * Keeps one shared tilt angle and turns it into a gravity vector on request. Held keys move the
 * angle by rate times frame time, so Input must already hold the current frame when the update
 * runs. While a fake vector is set, it replaces the computed gravity and the angle stays frozen.
 */
#include "platform/core/Gyroscope.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Input.h"

namespace pepper {

namespace {
constexpr float MAX_TILT = 60.f;    // degrees
constexpr float TILT_RATE = 120.f;  // degrees per second while an arrow is held
struct State {
    bool enabled = false;
    float tilt = 0;  // degrees, positive to the right
    std::optional<Vec2> fake;
    DeviceOrientation fakeOrientation = DeviceOrientation::LandscapeLeft;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

bool Gyroscope::enabled() {
    return state().enabled;
}
void Gyroscope::SetEnabled(bool on) {
    state().enabled = on;
}

Vec2 Gyroscope::gravity() {
    if (state().fake) return *state().fake;
    const float a = state().tilt * DEG2RAD;
    // Level gives (0, -1); a tilt of 30 degrees gives about (0.5, -0.87).
    return {std::sin(a), -std::cos(a)};
}

DeviceOrientation Gyroscope::orientation() {
    // A computer's screen is a landscape screen.
    return state().fake ? state().fakeOrientation : DeviceOrientation::LandscapeLeft;
}

void Gyroscope::UpdateFromKeys(float dt) {
    State& s = state();
    if (s.fake) return;
    if (Input::GetKey(Key::Left)) s.tilt -= TILT_RATE * dt;
    if (Input::GetKey(Key::Right)) s.tilt += TILT_RATE * dt;
    if (Input::GetKey(Key::Down)) s.tilt = 0;
    // From level, an arrow reaches the limit after half a second: 120 * 0.5 = 60.
    s.tilt = std::clamp(s.tilt, -MAX_TILT, MAX_TILT);
}

void Gyroscope::SetFake(std::optional<Vec2> gravity, DeviceOrientation orientation) {
    state().fake = gravity;
    state().fakeOrientation = orientation;
}

void Gyroscope::ResetForTests() {
    state() = State{};
}

}  // namespace pepper
