/*
 * Holds one shared clock record and gives engine and game code read access to it, narrowing the
 * stored doubles to float on the way out.
 */
#include "platform/core/Time.h"

namespace pepper {

// Built on the first call, so even a World constructed during static initialisation finds a ready
// clock.
Time::State& Time::state() {
    static State s;
    return s;
}

float Time::deltaTime() {
    return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime;
}
float Time::unscaledDeltaTime() {
    return state().unscaledDeltaTime;
}
float Time::time() {
    return static_cast<float>(state().time);
}
float Time::unscaledTime() {
    return static_cast<float>(state().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(state().realtime);
}
long long Time::frameCount() {
    return state().frameCount;
}
float Time::fixedDeltaTime() {
    return state().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    state().fixedDeltaTime = seconds < 0.f ? 0.f : seconds;
}
float Time::timeScale() {
    return state().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative scales are stored as 0: -0.5 stops scaled time while unscaled time runs on.
    state().timeScale = scale < 0.f ? 0.f : scale;
}
int Time::targetFrameRate() {
    return state().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    state().targetFrameRate = fps;
}
bool Time::inFixedStep() {
    return state().inFixedStep;
}

}  // namespace pepper
