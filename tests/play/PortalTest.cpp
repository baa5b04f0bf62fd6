/*
 * Drives bodies and the character through a pair of linked teleporters and checks where, how fast
 * and in what state they come out. A plain body passes with its speed turned to the partner's
 * direction, while the character's pass stops scaled time until the camera has glided to the other
 * side. That pass is tracked by one static flag shared by the portals, so the tests step frames
 * until it rises or falls. A last test covers the spawn points that bring in mobs.
 */
#include "play/Portal.h"

#include <gtest/gtest.h>

#include "core/PepperSnapMain.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "play/MobPortal.h"
#include "player/Camera2D.h"
#include "player/Player.h"
#include "support/GameTestWorld.h"

namespace pepper {
namespace {

// Two teleporters, a camera and a character built from code; mobs are plain balls.
class PortalTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera = env.GameCamera();
        a = MakePortal("A", {0, 0}, 0);
        b = MakePortal("B", {60, 0}, 90);
        // The link goes both ways, so both portals must exist before either target can be set.
        a->target = b;
        b->target = a;
    }

    // The angle is the direction in which bodies leave: 0 faces right, 90 faces up. The box
    // reaches 1 unit to each side of the centre and is a trigger, so bodies enter it instead of
    // bouncing off.
    Portal* MakePortal(const char* name, Vec2 at, float angle) {
        SceneObject* o = env.world.CreateObject(name);
        o->transform()->SetPosition({at.x, at.y, 0});
        o->transform()->SetRotation(Quat::EulerZ(angle));
        auto* box = o->AddComponent<BoxCollider2D>();
        box->SetSize({2, 2});
        box->SetIsTrigger(true);
        return o->AddComponent<Portal>();
    }

    Player* MakePlayer(Vec2 at) {
        Player* player = env.Character(at, true);
        player->UpdateInteractivity(true);
        env.Step();
        return player;
    }

    test::GameTestWorld env;
    Camera2D* camera = nullptr;
    Portal* a = nullptr;
    Portal* b = nullptr;
};

TEST_F(PortalTest, ABodyLeavesThePartnerAtItsSpeedInThePartnersDirection) {
    Rigidbody2D* mob = env.Ball({-4, 0}, 0.4f, 1, "Mob");
    mob->SetVelocity({8, 0});
    // 40 frames are 0.8 s, or 6.4 units at speed 8. Reaching A's edge takes about 3 of them, and
    // the rest carries the ball clear of B's box.
    env.Step(40);
    // Through A into B, which faces up: out of B going straight up at 8, and not sent back.
    const Vec2 v = mob->velocity();
    EXPECT_NEAR(v.x, 0, 1e-3f);
    EXPECT_NEAR(v.y, 8, 1e-3f);
    EXPECT_NEAR(mob->transform()->position().x, 60, 1e-3f);
    EXPECT_GT(mob->transform()->position().y, 2) << "it left B's zone going up";

    // Back into B from above, after leaving its zone: teleported again, out of A facing right.
    mob->transform()->SetPosition({60, 4, 0});
    mob->SetVelocity({0, -8});
    // 30 frames cover 4.8 units: about 3 down to the top of B's box, the remainder out of A. The
    // upper bound of 20 shows that the ball is near A and not still at B's x of 60.
    env.Step(30);
    EXPECT_NEAR(mob->velocity().x, 8, 1e-3f);
    EXPECT_NEAR(mob->velocity().y, 0, 1e-3f);
    EXPECT_GT(mob->transform()->position().x, 1);
    EXPECT_LT(mob->transform()->position().x, 20);
}

TEST_F(PortalTest, TheCharactersPassFreezesTheWorldWhileTheCameraGlides) {
    Player* player = MakePlayer({-3, 0});
    player->gameObject()->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
    int frames = 0;
    while (!Portal::teleportingPlayer && frames++ < 100) env.Step();
    ASSERT_TRUE(Portal::teleportingPlayer);
    // Measured as soon as the pass begins, because the glide changes the camera's position from
    // here on.
    const float distance = (camera->FitPosition({60, 0, camera->position.z}) - camera->position).Length();
    const float scaledTime = Time::time();
    EXPECT_EQ(PepperSnapMain::timeScale(), 0);
    EXPECT_FALSE(player->GetInteractivity());
    EXPECT_FALSE(player->gameObject()->GetComponentInChildren<SpriteRenderer>()->enabled());

    // A second teleporter touched during the glide does nothing.
    Portal* c = MakePortal("C", {60, 0}, 0);
    c->target = a;

    int glideFrames = 0;
    while (Portal::teleportingPlayer && glideFrames++ < 1000) env.Step();
    // Scaled time stands still during the glide, so its length is counted in frames and compared
    // with distance over speed, give or take two frames.
    EXPECT_NEAR(glideFrames * test::STEP, distance / a->cameraSpeed, 2 * test::STEP);
    EXPECT_FLOAT_EQ(Time::time(), scaledTime) << "scaled time stood still";
    EXPECT_EQ(PepperSnapMain::timeScale(), PepperSnapMain::defaultTimeScale());
    EXPECT_TRUE(player->GetInteractivity());
    EXPECT_TRUE(player->gameObject()->GetComponentInChildren<SpriteRenderer>()->enabled());
    EXPECT_NEAR(player->transform()->position().x, 60, 1e-3f);
    EXPECT_NEAR(camera->position.x, 60, 0.5f);
}

TEST_F(PortalTest, ARestartMidGlideLeavesNothingFrozen) {
    Player* player = MakePlayer({-3, 0});
    player->gameObject()->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
    for (int i = 0; i < 100 && !Portal::teleportingPlayer; ++i) env.Step();
    ASSERT_TRUE(Portal::teleportingPlayer);
    env.Step(3);
    // A's pass is a few frames old and far from done. The checks below come before any Step, so
    // Reset must lift the freeze, show the sprite and release the camera at once, without leaving
    // it to a later frame.
    a->Reset();
    b->Reset();
    EXPECT_FALSE(Portal::teleportingPlayer);
    EXPECT_EQ(PepperSnapMain::timeScale(), PepperSnapMain::defaultTimeScale());
    EXPECT_TRUE(player->gameObject()->GetComponentInChildren<SpriteRenderer>()->enabled());
    EXPECT_FALSE(camera->overrideActive);
    const float t = Time::time();
    env.Step(5);
    EXPECT_GT(Time::time(), t) << "the world runs again";
}

TEST(MobPortalTest, ASpawnPointSitsOutItsWavesAndActivatesTheMob) {
    test::GameTestWorld env;
    SceneObject* o = env.world.CreateObject("Spawn");
    auto* portal = o->AddComponent<MobPortal>();
    portal->unusedForWaves = {0, 3};
    EXPECT_FALSE(portal->IsUsedFor(0));
    EXPECT_TRUE(portal->IsUsedFor(1));
    EXPECT_FALSE(portal->IsUsedFor(3));
    SceneObject* mob = env.world.CreateObject("Mob");
    // Switched off first, so that the active state checked below can only come from Spawn.
    mob->SetActive(false);
    portal->Spawn(mob);
    EXPECT_TRUE(mob->activeSelf());
}

}  // namespace
}  // namespace pepper
