#include <gtest/gtest.h>

#include "core/PepperSnapMain.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace pepper {
namespace {

class PepperSnapMainTest : public ::testing::Test {
protected:
    void SetUp() override { PepperSnapMain::ResetForTests(); }
    void TearDown() override { PepperSnapMain::ResetForTests(); }
};

struct ScaleCase {
    float written;
    float scale;
    float stepFactor;  // fixed step as a multiple of the default
};
constexpr ScaleCase kScaleCases[] = {{0.f, 0.f, 0.f}, {0.5f, 0.5f, 0.5f}, {250.f, 100.f, 100.f}, {-1.f, 0.f, 0.f},
                                     {1.f, 1.f, 1.f}};

TEST_F(PepperSnapMainTest, TimeScaleIsClampedAndTheFixedStepFollowsIt) {
    World world;
    Time::SetFixedDeltaTime(0.02f);
    for (const auto& c : kScaleCases) {
        PepperSnapMain::SetTimeScale(c.written);
        EXPECT_FLOAT_EQ(PepperSnapMain::timeScale(), c.scale) << c.written;
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f * c.stepFactor) << c.written;
    }
}

TEST_F(PepperSnapMainTest, ResetBeforeAnyBootstrapRecordsTheTimeOfThatMoment) {
    World world;
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.02f);
    PepperSnapMain::ResetTimeScale();  // initialises first
    EXPECT_FLOAT_EQ(PepperSnapMain::defaultFixedDeltaTime(), 0.02f);
    PepperSnapMain::SetTimeScale(0.05f);
    PepperSnapMain::ResetTimeScale();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(Time::targetFrameRate(), 60);
}

TEST_F(PepperSnapMainTest, FixedStepsFollowTheScaleAtFiftyPerRealSecond) {
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    for (float scale : {1.f, 0.05f, 0.f}) {
        PepperSnapMain::ResetForTests();
        World world;
        Time::SetFixedDeltaTime(0.02f);
        auto* counter = world.CreateObject("c")->AddComponent<Counter>();
        PepperSnapMain::SetTimeScale(scale);
        world.Frame(1.0 / 60);
        counter->steps = 0;
        for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);
        EXPECT_NEAR(counter->steps, scale > 0 ? 50 : 0, 1) << scale;
    }
}

TEST_F(PepperSnapMainTest, OnlyTheFirstBootstrapSurvivesAndIsKeptAcrossLoads) {
    World world;
    Register<PepperSnapMain>();
    SceneObject* first = world.CreateObject("Main");
    first->AddComponent<PepperSnapMain>();
    world.Frame(1.0 / 60);
    SceneObject* second = world.CreateObject("Main copy");
    second->AddComponent<PepperSnapMain>();
    Ref<SceneObject> firstRef = first, secondRef = second;
    world.Frame(1.0 / 60);
    EXPECT_TRUE(firstRef);
    EXPECT_FALSE(secondRef) << "a later copy removes itself";
    EXPECT_EQ(PepperSnapMain::instanceCount(), 1);
    world.UnloadSceneObjects();
    EXPECT_TRUE(firstRef) << "kept across scene loads";
}

}  // namespace
}  // namespace pepper
