// Scene changes through the loading curtain: one at a time, levels on their own curtain.

#include "screens/LoadingScreen.h"

#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/GameState.h"
#include "screens/ScreenTestSupport.h"
#include "screens/SingleLoadingScreen.h"
#include "screens/StartAnimation.h"
#include "support/GameTestWorld.h"

namespace pepper {
namespace {

class LoadingScreenTest : public ::testing::Test {
protected:
    void SetUp() override { env.world.scenes().LoadNow("Widgets"); }
    // Returns false when the frames run out, so a load that gets stuck fails the test instead of
    // hanging it.
    bool StepUntilIdle(int maxFrames = 600) {
        for (int i = 0; i < maxFrames && LoadingScreen::loading(); ++i) env.Step();
        return !LoadingScreen::loading();
    }
    test::GameTestWorld env;
};

TEST_F(LoadingScreenTest, RefusesASecondLoadWhileOneRunsAndArrivesOnce) {
    // Set beforehand so that the reset done by a level load can be seen.
    GameState::retry = true;
    ASSERT_TRUE(LoadingScreen::Load("level2"));
    EXPECT_FALSE(GameState::retry) << "a level load starts the next run as a first entry";
    // One frame in, the first load is still under way, which is the state the refusal needs.
    env.Step();
    EXPECT_FALSE(LoadingScreen::Load("Widgets")) << "refused while the curtain closes";
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(env.world.scenes().activeSceneName(), "level2");
    // Counts finished loads; the refused one must not add to it.
    EXPECT_EQ(LoadingScreen::instance()->loadsDone, 1);
    EXPECT_FALSE(LoadingScreen::instance()->levelLoadingScreen->gameObject()->activeSelf())
        << "the curtain is open and hidden again";

    EXPECT_TRUE(LoadingScreen::Load("Widgets")) << "accepted again once the load is over";
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(env.world.scenes().activeSceneName(), "Widgets");
}

TEST_F(LoadingScreenTest, AMissingSceneIsRefusedAndNothingChanges) {
    // A level without a scene, an empty name, a path and an unknown name are all turned down by
    // Load itself, before any curtain closes.
    for (const char* name : {"level17", "", "../scenes/Widgets", "Nowhere"}) {
        EXPECT_FALSE(LoadingScreen::Load(name)) << name;
        EXPECT_FALSE(LoadingScreen::loading()) << name;
    }
    // Gives a load that was started by mistake a few frames to show itself.
    env.Step(5);
    EXPECT_EQ(env.world.scenes().activeSceneName(), "Widgets");
}

TEST_F(LoadingScreenTest, MenuLoadsPickEitherMenuCurtainAndLevelsTheirOwn) {
    // A fixed seed makes the sequence of curtains the same on each run.
    Random::Seed(7);
    LoadingScreen* l = LoadingScreen::instance();
    int ps = 0, kb = 0;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(LoadingScreen::Load("Widgets"));
        env.Step();
        // Adds the bool as 0 or 1, one frame into the load while its curtain is up.
        ps += l->psLoadingScreen->gameObject()->activeSelf();
        kb += l->kbLoadingScreen->gameObject()->activeSelf();
        EXPECT_FALSE(l->levelLoadingScreen->gameObject()->activeSelf());
        ASSERT_TRUE(StepUntilIdle());
    }
    EXPECT_EQ(ps + kb, 40);
    // An even split would be 20 each, so more than 8 leaves wide room for chance while still
    // failing if one curtain is hardly ever picked.
    EXPECT_GT(ps, 8);
    EXPECT_GT(kb, 8);
    ASSERT_TRUE(LoadingScreen::Load("level2"));
    env.Step();
    EXPECT_TRUE(l->levelLoadingScreen->gameObject()->activeSelf());
}

TEST(StartAnimationTest, TheBannerLetsTheWaveStartThenGoesExceptInTheTutorial) {
    for (bool tutorial : {false, true}) {
        test::ScreenTestWorld w;
        w.env.world.scenes().LoadNow("level2");
        w.env.Step(2);
        StartAnimation* intro = StartAnimation::instance;
        ASSERT_NE(intro, nullptr);
        // Set after the scene has loaded and before RunAnimation starts, so the routine runs with
        // the chosen mode.
        GameState::instance()->tuto = tutorial;
        RoutineHandle run = intro->StartRoutine(intro->RunAnimation());
        EXPECT_EQ(intro->levelText->text, "Level 1 - 2");
        // The routine ends before the banner leaves; its end is the signal that the wave may
        // start.
        ASSERT_TRUE(w.StepUntil([&] { return !run.IsRunning(); }, 120));
        EXPECT_TRUE(intro->banner->gameObject()->activeSelf())
            << "the wave starts while the banner is still on screen";
        // Time for the banner to go. From here on the test asks only the static instance, as the
        // object behind intro may be gone.
        w.env.Step(120);
        EXPECT_EQ(StartAnimation::instance != nullptr, tutorial)
            << (tutorial ? "kept for the replay" : "gone after its one use");
    }
}

}  // namespace
}  // namespace pepper
