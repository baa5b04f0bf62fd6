/*
 * These tests step the World with chosen frame times and count FixedUpdate calls or read the
 * clock. They check that fixed steps follow scaled time, that a new step length applies within the
 * running frame, and that long frames are clamped. Time is set through static functions, so each
 * test sets the scale or step it relies on after creating its World.
 */
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace pepper {
namespace {

struct StepCounter : Component {
    int steps = 0;
    float seenDelta = 0;
    void FixedUpdate() override {
        ++steps;
        // Inside FixedUpdate the delta is the fixed step, not the frame's time, which the test
        // below compares.
        seenDelta = Time::deltaTime();
    }
};

struct StepCase {
    float timeScale;
    float fixedStep;
    int expectedStepsPerRealSecond;
};
// The game keeps the fixed step proportional to the time scale, so slow motion keeps 50 Hz real.
constexpr StepCase kStepCases[] = {
    {1.f, 0.02f, 50}, {0.05f, 0.001f, 50}, {0.5f, 0.01f, 50}, {0.f, 0.f, 0}, {0.f, 0.02f, 0}};

TEST(TimeTest, FixedStepsPerRealSecondFollowScaleAndStep) {
    for (const auto& c : kStepCases) {
        World world;
        auto* counter = world.CreateObject("c")->AddComponent<StepCounter>();
        Time::SetTimeScale(c.timeScale);
        Time::SetFixedDeltaTime(c.fixedStep);
        world.Frame(1.0 / 60.0);  // the first frame only starts the component
        counter->steps = 0;
        for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60.0);
        // Steps per real second are scale divided by step, for example 0.5 / 0.01 = 50. The
        // tolerance of 1 allows for time carried over at either end of the 60 frames. A step of 0
        // must yield no steps rather than an endless loop.
        EXPECT_NEAR(counter->steps, c.expectedStepsPerRealSecond, 1) << c.timeScale << " / " << c.fixedStep;
        if (c.expectedStepsPerRealSecond > 0) {
            EXPECT_FLOAT_EQ(counter->seenDelta, c.fixedStep);
        }
    }
}

TEST(TimeTest, ChangedFixedStepTakesEffectWithinTheFrame) {
    World world;
    struct Changer : Component {
        int steps = 0;
        void FixedUpdate() override {
            if (++steps == 1) Time::SetFixedDeltaTime(0.01f);
        }
    };
    auto* c = world.CreateObject("c")->AddComponent<Changer>();
    Time::SetFixedDeltaTime(0.02f);
    // Too short for a fixed step, but its 0.001 s carries over, so the next frame has 0.101 s to
    // spend: 0.02 once, then eight steps of 0.01, nine in all.
    world.Frame(0.001);
    world.Frame(0.1);  // 0.02 once, then 0.01 steps for the remaining 0.081 s
    EXPECT_EQ(c->steps, 9);
}

TEST(TimeTest, FrameTimeIsClampedAndScaled) {
    World world;
    Time::SetTimeScale(0.5f);
    world.Frame(2.0);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Time::MAX_FRAME_TIME);
    // The clamp applies to real time before scaling, so the result is half the maximum.
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::MAX_FRAME_TIME * 0.5f);
    EXPECT_FLOAT_EQ(Time::time(), Time::MAX_FRAME_TIME * 0.5f);
    EXPECT_EQ(Time::frameCount(), 1);
}

}  // namespace
}  // namespace pepper
