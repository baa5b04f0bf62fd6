// Scene changes through the loading curtain: one at a time, levels on their own curtain.

#include "screens/LoadingScreen.h"

#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "play/GameState.h"
#include "screens/SingleLoadingScreen.h"
#include "support/GameTestWorld.h"

namespace pepper {
namespace {

class LoadingScreenTest : public ::testing::Test {
protected:
    void SetUp() override { env.world.scenes().LoadNow("Widgets"); }
    bool StepUntilIdle(int maxFrames = 600) {
        for (int i = 0; i < maxFrames && LoadingScreen::loading(); ++i) env.Step();
        return !LoadingScreen::loading();
    }
    test::GameTestWorld env;
};

TEST_F(LoadingScreenTest, RefusesASecondLoadWhileOneRunsAndArrivesOnce) {
    GameState::retry = true;
    ASSERT_TRUE(LoadingScreen::Load("level2"));
    EXPECT_FALSE(GameState::retry) << "a level load starts the next run as a first entry";
    env.Step();
    EXPECT_FALSE(LoadingScreen::Load("Widgets")) << "refused while the curtain closes";
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(env.world.scenes().activeSceneName(), "level2");
    EXPECT_EQ(LoadingScreen::instance()->loadsDone, 1);
    EXPECT_FALSE(LoadingScreen::instance()->levelLoadingScreen->gameObject()->activeSelf())
        << "the curtain is open and hidden again";

    EXPECT_TRUE(LoadingScreen::Load("Widgets")) << "accepted again once the load is over";
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(env.world.scenes().activeSceneName(), "Widgets");
}

TEST_F(LoadingScreenTest, AMissingSceneIsRefusedAndNothingChanges) {
    for (const char* name : {"level17", "", "../scenes/Widgets", "Nowhere"}) {
        EXPECT_FALSE(LoadingScreen::Load(name)) << name;
        EXPECT_FALSE(LoadingScreen::loading()) << name;
    }
    env.Step(5);
    EXPECT_EQ(env.world.scenes().activeSceneName(), "Widgets");
}

TEST_F(LoadingScreenTest, MenuLoadsPickEitherMenuCurtainAndLevelsTheirOwn) {
    Random::Seed(7);
    LoadingScreen* l = LoadingScreen::instance();
    int ps = 0, kb = 0;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(LoadingScreen::Load("Widgets"));
        env.Step();
        ps += l->psLoadingScreen->gameObject()->activeSelf();
        kb += l->kbLoadingScreen->gameObject()->activeSelf();
        EXPECT_FALSE(l->levelLoadingScreen->gameObject()->activeSelf());
        ASSERT_TRUE(StepUntilIdle());
    }
    EXPECT_EQ(ps + kb, 40);
    EXPECT_GT(ps, 8);
    EXPECT_GT(kb, 8);
    ASSERT_TRUE(LoadingScreen::Load("level2"));
    env.Step();
    EXPECT_TRUE(l->levelLoadingScreen->gameObject()->activeSelf());
}

}  // namespace
}  // namespace pepper
