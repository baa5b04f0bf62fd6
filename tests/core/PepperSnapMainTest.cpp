/*
 * Checks the game's time scale with its matching fixed step, the single bootstrap object that
 * outlives scene loads, and the menu music. The bootstrap keeps static state, so the fixture
 * resets it before and after each test. Time is static as well, so the time tests set the fixed
 * step before the first call that makes the bootstrap record it as the default. The music test
 * loads scenes from its own content folder and reads the result from the audio voices and history.
 */
#include <gtest/gtest.h>

#include "core/PepperSnapMain.h"
#include "fx/AudioTestWorld.h"
#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneManager.h"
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
// Values are clamped to 0 to 100, and the step is taken from the recorded default, not from the
// previous case. With 0.02 s, 0.5 gives 0.01 s and 250 gives 2 s, yet the last case must come back
// to exactly 0.02 s.
constexpr ScaleCase kScaleCases[] = {
    {0.f, 0.f, 0.f}, {0.5f, 0.5f, 0.5f}, {250.f, 100.f, 100.f}, {-1.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};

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
        // The pass before left a scaled fixed step behind. Resetting first and then setting 0.02
        // makes the bootstrap record the same default for each scale.
        PepperSnapMain::ResetForTests();
        World world;
        Time::SetFixedDeltaTime(0.02f);
        auto* counter = world.CreateObject("c")->AddComponent<Counter>();
        PepperSnapMain::SetTimeScale(scale);
        world.Frame(1.0 / 60);
        // The first frame only gets the world going; its steps are discarded so that exactly 60
        // frames, one real second, are counted.
        counter->steps = 0;
        for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);
        // At scale 0.05 the second holds 0.05 s of game time and the step is 0.001 s, again 50
        // steps. The tolerance of one covers rounding at the edges, and scale 0 must give no
        // steps.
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
    // Taken before the frame in which the copy removes itself, because a Ref can be tested after
    // its object is gone and a plain pointer cannot.
    Ref<SceneObject> firstRef = first, secondRef = second;
    world.Frame(1.0 / 60);
    EXPECT_TRUE(firstRef);
    EXPECT_FALSE(secondRef) << "a later copy removes itself";
    EXPECT_EQ(PepperSnapMain::instanceCount(), 1);
    world.UnloadSceneObjects();
    EXPECT_TRUE(firstRef) << "kept across scene loads";
}

TEST_F(PepperSnapMainTest, MenuScenesStartTheMenuMusicOnceAndALevelLoadStopsIt) {
    test::AudioTestWorld env;
    // Two menu scenes that carry a bootstrap, in a content folder of the test's own.
    struct RootGuard {
        std::filesystem::path old = Assets::root();
        ~RootGuard() { Assets::SetRoot(old); }
    } guard;
    for (const char* scene : {"Main", "Credits"})
        audio_test::WriteText(
            env.dir.path / "scenes" / (std::string(scene) + ".json"),
            R"({"objects": [{"name": "Boot", "components": [{"type": "PepperSnapMain"}]}]})");
    Assets::SetRoot(env.dir.path);
    const auto menuMusic = [] {
        int n = 0;
        for (const AudioVoiceInfo& v : Audio().Voices())
            n += v.path == SoundExtensions::GetPath(Sounds::musicMenu);
        return n;
    };

    env.world.scenes().LoadNow("Main");
    env.Step(2);
    ASSERT_EQ(menuMusic(), 1);
    EXPECT_TRUE(Audio().History()[0].parameters.empty()) << "the home screen plays it plain";
    env.world.scenes().LoadNow("Main");
    env.Step(2);
    EXPECT_EQ(menuMusic(), 1) << "not started twice while it plays";
    // The history also counts sounds that have ended, so one entry proves the second load did not
    // stop and restart the music.
    EXPECT_EQ(Audio().History().size(), 1u);

    PepperSnapMain::StopMusic();
    env.Step();
    EXPECT_EQ(Audio().Voices().at(0).state, PlaybackState::Stopping) << "fades out";
    env.StepFor(0.5);
    EXPECT_EQ(menuMusic(), 0);

    env.world.scenes().LoadNow("Credits");
    env.Step(2);
    EXPECT_EQ(menuMusic(), 1) << "a menu scene after a level brings it back";
    ASSERT_EQ(Audio().History().back().parameters.size(), 1u);
    EXPECT_EQ(Audio().History().back().parameters[0].name, "menu");
    EXPECT_EQ(Audio().History().back().parameters[0].value, 1);
}

}  // namespace
}  // namespace pepper
