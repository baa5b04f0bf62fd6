/*
 * Drives the character through its body's velocity, its fields and its public methods, then checks
 * its facing, speed cap, camera shakes and what Reset undoes. The fixture supplies a camera and a
 * character without loading a level, and most results appear after env.Step has run some frames.
 * GameState is shared between tests: the one that uses it destroys it at its end, because another
 * expects that none exists.
 */
#include "player/Player.h"

#include <gtest/gtest.h>

#include "platform/core/ScriptedInput.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/Camera.h"
#include "play/GameState.h"
#include "player/Camera2D.h"
#include "player/Shoot.h"
#include "support/GameTestWorld.h"

namespace pepper {
namespace {

// A character built from code: body, circle, Container/Sprite, and a camera to shake.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera = env.GameCamera();
        player = env.Character();
        body = player->gameObject()->GetComponent<Rigidbody2D>();
        env.Step();
    }
    // Facing is the sign of the horizontal scale, 1 for right and -1 for left. It is separate from
    // the angle, so a turn to the left is a mirror image and not a half turn.
    float SpriteScaleX() const { return player->spriteRenderer->localScale().x; }
    float SpriteAngle() const { return player->spriteRenderer->localRotation().ZAngle(); }

    test::GameTestWorld env;
    Camera2D* camera = nullptr;
    Rigidbody2D* body = nullptr;
    Player* player = nullptr;
};

TEST_F(PlayerTest, TurningLeftMirrorsTheSpriteAndNeverDrawsItUpsideDown) {
    EXPECT_FLOAT_EQ(SpriteScaleX(), 1);
    // This velocity points at about 177 degrees, which by rotation alone would put the sprite on
    // its back. Mirrored, it needs a tilt of only about 3 degrees, and the cosine check below
    // accepts anything within 90 degrees of upright.
    body->SetVelocity({-10, 0.5f});
    env.Step(30);
    EXPECT_FLOAT_EQ(SpriteScaleX(), -1);
    float a = SpriteAngle();
    EXPECT_GE(std::cos(a * DEG2RAD), 0) << "drawn upright, angle " << a;
    // Coming to rest keeps the facing.
    body->SetVelocity({});
    env.Step(30);
    EXPECT_FLOAT_EQ(SpriteScaleX(), -1);
    // Moving up and right turns back without flipping through the back.
    body->SetVelocity({10, 10});
    env.Step(60);
    EXPECT_FLOAT_EQ(SpriteScaleX(), 1);
    EXPECT_NEAR(SpriteAngle(), 45, 1);
}

TEST_F(PlayerTest, AtRestOnTheFloorItKeepsItsFacingWhileNearlyStill) {
    body->SetVelocity({-10, 0});
    env.Step(30);
    player->dontTurn = true;  // as after a collision at rest
    // This points slightly right, so the sprite would turn if the flag did not hold it: 0.5 is
    // below 1 and 3 is below 5.
    body->SetVelocity({0.5f, 3});
    env.Step(5);
    EXPECT_FLOAT_EQ(SpriteScaleX(), -1) << "|vx| < 1 and |vy| < 5 keep the facing";
    // A vertical speed of 6 passes the limit of 5, which is enough to release the flag although
    // the horizontal speed is still below 1.
    body->SetVelocity({0.5f, 6});
    env.Step(60);
    EXPECT_FALSE(player->dontTurn);
    EXPECT_FLOAT_EQ(SpriteScaleX(), 1) << "a faster rise turns with the velocity";
}

TEST_F(PlayerTest, SpeedIsCappedEachPhysicsStep) {
    player->maxSpeed = 20;
    // The length is 50, so the cap of 20 scales both parts by 0.4 to (12, 16), and 12 ÷ 16 is
    // still 0.75.
    body->SetVelocity({30, 40});
    env.Step();
    EXPECT_NEAR(body->velocity().Length(), 20, 1e-3);
    EXPECT_NEAR(body->velocity().x / body->velocity().y, 0.75f, 1e-4) << "direction kept";
}

TEST_F(PlayerTest, AShotKeepsTheFacingWhileTheTipStillSitsOnTheCharacter) {
    SceneObject* tongue = env.world.CreateObject("Shoot");
    Shoot* shoot = tongue->AddComponent<Shoot>();
    // The tongue is tied to the character from both sides, here and in the next line, before a tap
    // can use it.
    shoot->Init(player->gameObject());
    player->shoot = shoot;
    // The tap is meant to shoot, so the character must be accepting input by then.
    player->UpdateInteractivity(true);
    body->SetVelocity({-10, 0});
    env.Step(30);
    body->SetVelocity({});
    ASSERT_FLOAT_EQ(SpriteScaleX(), -1);

    // A tap handled in this frame's update shoots the tongue; the tip starts on the character.
    ScriptedInput::Event tap{};
    tap.kind = ScriptedInput::Event::Kind::TapWorld;
    // The current frame is already past, so the tap is set for the one that the next Step runs.
    tap.frame = Time::frameCount() + 1;
    tap.point = player->transform()->position2D() + Vec2{-5, 5};
    ScriptedInput script({tap});
    env.world.SetInputSource(&script);
    env.Step();
    // The script is local to this test while the world belongs to the fixture and outlives it, so
    // the world has to let go of it here.
    env.world.SetInputSource(nullptr);
    ASSERT_TRUE(tongue->activeSelf());
    EXPECT_FLOAT_EQ(SpriteScaleX(), -1) << "no flip to the right on a shot to the left";
}

// shakes is the number of camera shakes expected, and duration belongs to the first of them.
struct ImpactCase {
    const char* name;
    Vec2 before, after;
    size_t shakes;
    float duration;
};
const ImpactCase kImpactCases[] = {
    {"no velocity change: no shake", {5, 0}, {5, 0}, 0, 0},
    {"a full reversal at the cap", {-50, 0}, {50, 0}, 1, 1.0f * 0.15f},
};

TEST_F(PlayerTest, WallImpactsShakeByTheVelocityChange) {
    SceneObject* wall = env.Block({50, 0}, {1, 10}, "Wall");
    for (const auto& c : kImpactCases) {
        // Drops the previous case's shake, so the count below is that of one impact.
        camera->shakes.clear();
        player->previousVelocity = c.before;
        body->SetVelocity(c.after);
        Collision2D hit;
        hit.gameObject = wall;
        hit.transform = wall->transform();
        player->OnCollisionEnter2D(hit);
        ASSERT_EQ(camera->shakes.size(), c.shakes) << c.name;
        // Without a shake the list is empty and there is no first entry to read.
        if (c.shakes) {
            EXPECT_NEAR(camera->shakes[0].duration, c.duration, 1e-5) << c.name;
        }
    }
}

TEST_F(PlayerTest, ALastPunchCutShortByARestartGivesTheCameraItsSettingsBack) {
    // Copied before the blow, since the last punch overwrites the zoom limit on the camera itself.
    const float maxZoom = camera->maxZoom, followMin = camera->followMinSmoothTime;
    GameState::instance()->currentMobs.resize(1);  // one mob left
    player->AllowLastPunch();
    player->Punch(0);
    ASSERT_FLOAT_EQ(camera->maxZoom, 15) << "the last punch zooms hard onto the character";
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    // A few frames at 0.05 of normal speed, so the reset arrives while the blow is still under
    // way.
    env.Step(3);
    player->Reset();
    EXPECT_FLOAT_EQ(camera->maxZoom, maxZoom);
    EXPECT_FLOAT_EQ(camera->followMinSmoothTime, followMin);
    // The game state would otherwise outlive this test and break the one that expects none.
    GameState::instance()->Destroy();
}

TEST_F(PlayerTest, BlowsOutsideALevelCreateNoGameState) {
    // Allowing the last punch takes the blows to the point where the number of mobs left matters,
    // and even there they must not bring a game state into being.
    player->AllowLastPunch();
    player->Kick(0, true);
    player->Punch(180);
    player->Keke(0);
    EXPECT_FALSE(GameState::exists());
}

TEST_F(PlayerTest, ResetRestoresAFreshStart) {
    player->Kill();
    env.Step(10);
    ASSERT_TRUE(player->dead);
    EXPECT_EQ(player->gameObject()->layer, Layers::NameToLayer("Pieces"));
    player->Reset();
    EXPECT_FALSE(player->dead);
    EXPECT_FALSE(player->move);
    // A fresh start is a held one: the body stays kinematic and move stays false until the run
    // begins.
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(player->gameObject()->layer, Layers::NameToLayer("Player"));
    EXPECT_EQ(player->RunningRoutineCount(), 0)
        << "the death freeze is cancelled (the run's start restores time)";
}

}  // namespace
}  // namespace pepper
