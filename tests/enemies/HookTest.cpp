// The tongue on an enemy, in a real level: hooking an element tells it so.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "enemies/Mob.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/ScriptedInput.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/GameState.h"
#include "player/Player.h"
#include "player/Shoot.h"
#include "support/GameTestWorld.h"

namespace pepper {
namespace {

class HookTest : public ::testing::Test {
protected:
    // The retry flag is static and could carry over from an earlier test, so it is cleared before
    // the level loads. The wait checks the player's existence first, as it may not be there in the
    // first frames.
    void SetUp() override {
        GameState::retry = false;
        env.world.scenes().LoadNow("level2");
        ASSERT_TRUE(StepUntil([] { return Player::instance && Player::instance->interactivity; }, 300));
    }
    void TapWorld(Vec2 at) { env.TapWorld(at); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        return env.StepUntil(done, maxFrames);
    }

    test::GameTestWorld env;
};

TEST_F(HookTest, HookingALaunchedMobGivesItAFreshFiveSecondsAndTheTongueHoldsIt) {
    const Vec2 p = Player::instance->transform()->position2D();
    const Vec2 at = p + Vec2{6, 6};
    SceneObject* o = Instantiate(Resources::Load("Prefabs/Mobs/Bananapichon"), Vec3{at.x, at.y, 0}, Quat{});
    Ref<Mob> mob = o->GetComponent<Mob>();
    GameState::instance()->currentMobs.push_back(mob.get());
    // The wait also ends if the mob is destroyed, so the assertion after it reports the loss
    // without running out all the frames.
    ASSERT_TRUE(StepUntil([&] { return !mob || mob->apparitionCompleted(); }, 300));
    ASSERT_TRUE(mob);
    mob->SetProjectile();
    mob->r2D->SetGravityScale(0);
    // A slow drift keeps the mob from bursting as one that has come to rest, yet leaves it close
    // to where the tap is aimed.
    mob->r2D->SetVelocity({0.5f, 0});
    // The clock counts up towards five seconds, so only half a second is left. Without a restart
    // on hooking, the value could not be below 1 at the end.
    mob->projectileDuration = 4.5f;
    TapWorld(mob->transform()->position2D());
    ASSERT_TRUE(StepUntil([&] { return !mob || Player::instance->shoot->isHooked(); }, 60));
    ASSERT_TRUE(mob);
    EXPECT_TRUE(mob->isConnected());
    EXPECT_LT(mob->projectileDuration, 1) << "hooked: its free-flight clock starts again";
}

}  // namespace
}  // namespace pepper
