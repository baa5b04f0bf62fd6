// A level played the way a person plays it: scripted taps through the input layer in "level2".

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/SceneManager.h"
#include "platform/core/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/GameState.h"
#include "play/Level.h"
#include "player/Camera2D.h"
#include "player/Player.h"
#include "player/Shoot.h"
#include "support/GameTestWorld.h"
#include "util/VectorExtensions.h"

namespace pepper {
namespace {

// Both statics these tests touch, Player::instance and GameState, are filled by the loaded scene,
// so each test waits for the opening to finish before it acts. A frame is 0.02 s, which makes the
// 300-frame limits 6 s.
class LevelRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag is static and Restart leaves it true, so without this a test that restarts
        // would change how the next one's level begins.
        GameState::retry = false;
        env.world.scenes().LoadNow("level2");
    }

    /// Taps the world point `at` in the next frame.
    void TapWorld(Vec2 at) { env.TapWorld(at); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        return env.StepUntil(done, maxFrames);
    }

    test::GameTestWorld env;
};

TEST_F(LevelRunTest, TapHooksAWallPullsTowardItReleasesAndRestartStartsAgain) {
    ASSERT_TRUE(StepUntil([] { return Player::instance && Player::instance->interactivity; }, 300))
        << "the opening hands control to the player";
    Player* player = Player::instance;
    const Vec3 start = GameState::instance()->startPosition;
    EXPECT_NEAR(player->transform()->position().y, start.y, 0.05f) << "on the floor";

    const Vec2 ledge{-15, 1.8f};
    TapWorld(ledge);
    ASSERT_TRUE(StepUntil([&] { return player->shoot->isHooked(); }, 120));
    SceneObject* hooked = player->shoot->connectedTransform->gameObject();
    EXPECT_EQ(hooked->layer, Layers::NameToLayer("Map")) << hooked->name;
    // The tip is read once, so both distances are measured to the same fixed point.
    Vec2 tip = To2D(player->shoot->transform()->position());
    float before = Distance(player->transform()->position2D(), tip);
    env.Step(20);
    EXPECT_LT(Distance(player->transform()->position2D(), tip), before - 1) << "pulled toward the hook";

    // The tongue is still hooked, so this tap lets go instead of aiming. The check follows without
    // a Step because TapWorld itself runs the frame that handles the tap.
    TapWorld({0, 0});
    EXPECT_FALSE(player->shoot->gameObject()->activeSelf()) << "a second tap releases the tongue";

    GameState::instance()->Restart(false, false);
    env.Step();
    EXPECT_TRUE(GameState::retry);
    // The scene load counted as the first start, so this restart makes two.
    EXPECT_EQ(GameState::instance()->starts, 2);
    EXPECT_LT(Distance(player->transform()->position2D(), To2D(start)), 0.01f) << "back at the start";
    EXPECT_FALSE(player->shoot->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return player->interactivity; }, 300))
        << "the run starts again; kinematic " << player->r2D->isKinematic() << " move " << player->move
        << " active " << player->gameObject()->activeInHierarchy() << " enabled " << player->enabled()
        << " anim " << (player->animator ? player->animator->GetCurrentStateName() : "none");
    TapWorld(ledge);
    EXPECT_TRUE(player->shoot->gameObject()->activeSelf()) << "taps work in the new run";
}

TEST_F(LevelRunTest, ARestartDuringTheLastPunchFollowsWithTheCamerasOwnSmoothing) {
    ASSERT_TRUE(StepUntil([] { return Player::instance && Player::instance->interactivity; }, 300));
    Player* player = Player::instance;
    Camera2D* camera = Camera2D::instance;
    // Read before the punch, which sets the field to 0. The check that it is positive keeps the
    // later comparison with 0 meaningful.
    const float followMin = camera->followMinSmoothTime;
    ASSERT_GT(followMin, 0);
    // Resizing leaves exactly one entry whatever the list held before.
    GameState::instance()->currentMobs.resize(1);  // one mob left
    player->AllowLastPunch();
    player->Punch(0);
    env.Step(3);
    ASSERT_EQ(camera->followMinSmoothTime, 0) << "the last punch follows hard";

    // The punch is still under way here, so the restart has to undo the hard follow itself.
    GameState::instance()->Restart(false, false);
    env.Step();
    EXPECT_FLOAT_EQ(camera->followMinSmoothTime, followMin);
    EXPECT_NEAR(camera->currentFollowSmoothTime, followMin, 0.01f)
        << "the reset starts from the restored smoothing";
}

TEST_F(LevelRunTest, UnloadingTheLevelDiscardsTheGameStateForGood) {
    env.Step(2);
    ASSERT_TRUE(GameState::exists()) << "the level's first frame hands its data to the game state";
    env.world.scenes().LoadNow("Sandbox");
    env.Step(2);
    EXPECT_FALSE(GameState::exists()) << "nothing brings it back during or after the unload";

    // Without the level's camera a game-state routine has nowhere to run: said, not dropped silently.
    LogCapture log;
    bool ran = false;
    // The flag is passed as a parameter, not captured: a coroutine keeps its parameters in its own
    // frame, whereas captures live in the lambda object, which is gone at the end of this
    // statement.
    GameState::StartRoutine([](bool& ran) -> Routine {
        ran = true;
        co_return;
    }(ran));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no level camera to run on"));
}

}  // namespace
}  // namespace pepper
