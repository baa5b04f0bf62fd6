#pragma once
// Game time. Real frame time is measured (or fixed in headless runs) and clamped to 1/3 s;
// `deltaTime` = real × `timeScale`. Fixed steps consume scaled time in whole `fixedDeltaTime`
// steps; a time scale or a fixed step of 0 runs none. Inside FixedUpdate `deltaTime` reads the
// fixed step.

namespace pepper {

class Time {
public:
    static constexpr float MAX_FRAME_TIME = 1.f / 3.f;
    static constexpr int MAX_FIXED_STEPS_PER_FRAME = 20;

    static float deltaTime();
    static float unscaledDeltaTime();
    /// Scaled seconds since the world started.
    static float time();
    /// Unscaled seconds since the world started.
    static float unscaledTime();
    static float realtimeSinceStartup();
    static long long frameCount();
    static float fixedDeltaTime();
    /// Takes effect at once, also for the remaining fixed steps of the current frame.
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// True while FixedUpdate and the physics step run.
    static bool inFixedStep();

    /// Engine side: the clock of the current world.
    struct State {
        double time = 0, unscaledTime = 0, realtime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f, timeScale = 1.f;
        double fixedAccumulator = 0;
        long long frameCount = 0;
        int targetFrameRate = 60;
        bool inFixedStep = false;
    };
    static State& state();
};

}  // namespace pepper
