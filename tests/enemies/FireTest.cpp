// Enemy projectiles: harmless at first, then lethal; how each kind flies and when it blows.

#include <gtest/gtest.h>

#include "enemies/FireKinds.h"
#include "enemies/SimpleBananas.h"
#include "support/EnemyArena.h"

namespace pepper {
namespace {

using test::EnemyArena;

// Heading in degrees about the z axis, the unit in which the turn limits below are given.
float Heading(const Fire* f) {
    return f->transform()->rotation().ZAngle();
}

TEST(FireTest, AShotOnTheCharacterIsHarmlessForItsFirstFifthOfASecondThenKillsAndBursts) {
    EnemyArena a;
    a.PlacePlayer({0, 0});
    Ref<Fire> shot = a.ShotWith<HomingFire>({0, 0}, 0, [](HomingFire& f) { f.speed = 0; });
    // 0.15 / 0.02 is cut down to 7 steps, or 0.14 seconds, which is inside the harmless fifth of a
    // second. The 5 steps that follow bring it to 0.24 seconds, just past it. With its speed at
    // zero the shot stays on the character throughout.
    a.env.Step(int(0.15f / test::STEP));
    EXPECT_FALSE(a.player->dead);
    ASSERT_TRUE(shot);
    EXPECT_FALSE(shot->dead) << "not even set off";
    a.env.Step(int(0.1f / test::STEP));
    EXPECT_TRUE(a.player->dead);
    EXPECT_FALSE(shot) << "it burst";
    EXPECT_TRUE(GameState::instance()->currentFires.empty());
}

TEST(FireTest, NothingFiredDuringTheEndOfWaveInvincibilityCanHurt) {
    EnemyArena a;
    a.PlacePlayer({0, 0});
    // The flag must be set before the shot is made: the shot is then dead from the start and never
    // joins the current fires. Clearing the flag afterwards must not bring it back to life.
    a.player->endWaveInvincible = true;
    Fire* shot = a.Shot<ParableFire>({3, 0}, 180);
    EXPECT_TRUE(shot->dead);
    EXPECT_TRUE(GameState::instance()->currentFires.empty());
    a.player->endWaveInvincible = false;
    a.env.Step(20);
    EXPECT_FALSE(a.player->dead);
}

// Angles are in degrees. The expected heading is the result of a single call to Turn.
struct TurnCase {
    float current, target, maxTurn, expected;
};
// The wrap at 360 is what matters here. From 350 to 10 the short way is +20, limited to 5, giving
// 355. From 90, a target of 269 is +179 away and turns up to 94, while 271 is -179 away and turns
// down to 86.
constexpr TurnCase kTurnCases[] = {
    {0, 90, 10, 10},      {0, 5, 10, 5},        {350, 10, 5, 355}, {10, 350, 5, 5},
    {90, 270 - 1, 4, 94}, {90, 270 + 1, 4, 86}, {45, 45, 0, 45},
};

TEST(FireTest, AHomingShotTurnsTheShortWayAtMostItsTurnPerFrame) {
    for (const auto& c : kTurnCases)
        EXPECT_NEAR(HomingFire::Turn(c.current, c.target, c.maxTurn), c.expected, 1e-4f)
            << c.current << "→" << c.target;
}

TEST(FireTest, AHomingShotTurnsFasterTheCloserTheCharacterAndNotAtAllBeyondItsRadar) {
    EnemyArena a;
    a.PlacePlayer({0, 30});
    auto slow = [](HomingFire& f) {
        f.startSpeed = f.speed = 0.01f;  // it stays where it is, so its closeness stays 0.4
        f.lerpRotation = 100;
        // With a radar of 50, a character 30 away gives a closeness of 1 - 30 / 50 = 0.4. The far
        // shot is 70 away, outside the radar, and must keep its heading.
        f.radarSize = 50;
    };
    HomingFire* near = a.ShotWith<HomingFire>({0, 0}, 0, slow);
    HomingFire* far = a.ShotWith<HomingFire>({0, -40}, 0, slow);  // 70 away
    // One frame more than the ten that turn the shot. A turning frame adds 0.8 degrees, so the
    // tolerance of 0.9 below allows for one frame more or less.
    a.env.Step(11);
    // 10 turning frames × 0.4 × 100 °/s × 0.02 s.
    EXPECT_NEAR(Heading(near), 8, 0.9f);
    EXPECT_NEAR(Heading(far), 0, 1e-3f);
}

TEST(FireTest, ADroppedMineFallsLandsAndBlowsTheFrameAfterTheCharacterComesNear) {
    EnemyArena a;
    a.PlacePlayer({40, 0});
    a.env.Block({0, -6}, {20, 2}, "Floor");
    // The floor's top is at -5 and the mine's radius is 0.6, so it comes to rest with its centre
    // at -4.4.
    Ref<Fire> mine = a.ShotWith<Mine>(
        {0, 0}, 0, [](Mine& m) { m.GetComponent<Rigidbody2D>()->SetGravityScale(1); }, true, 0.6f);
    a.env.Step(100);
    ASSERT_TRUE(mine);
    EXPECT_FALSE(mine->dead);
    EXPECT_NEAR(mine->transform()->position().y, -4.4f, 0.1f) << "resting on the floor";
    a.PlacePlayer({10, -4});
    // One step only sets the warning, and the mine must still exist here. The blast comes in the
    // steps after it, so checking later would miss the warned state.
    a.env.Step();
    ASSERT_TRUE(mine);
    EXPECT_TRUE(static_cast<Mine*>(mine.get())->warn);
    a.env.Step(2);
    EXPECT_FALSE(mine) << "the fuse jumps to its end";
    EXPECT_FALSE(a.player->dead) << "10 away from the blast";
}

TEST(FireTest, AGrenadeThrownWithoutSpeedSpinsAndLeavesAlongItsHeading) {
    EnemyArena a;
    a.PlacePlayer({0, 40});
    Grenade* g = a.ShotWith<Grenade>(
        {0, 0}, 60, [](Grenade& f) { f.startSpeed = 10; }, true, 0.5f);
    // Two frames let the grenade take up its start speed along its 60 degree heading, and the
    // checks leave some room for what the flight has already changed. The lifetime is tested as a
    // band of half a second either side of five.
    a.env.Step(2);
    const Vec2 v = g->r2D->velocity();
    EXPECT_NEAR(std::atan2(v.y, v.x) * RAD2DEG, 60, 1);
    EXPECT_NEAR(v.Length(), 10, 2);
    EXPECT_GE(g->lifetime, 4.5f);
    EXPECT_LE(g->lifetime, 5.5f);
}

TEST(FireTest, ASunPassingThroughTheCharacterEndsTheRunAndFliesOn) {
    EnemyArena a;
    a.PlacePlayer({12, 0});
    Ref<Fire> sun = a.ShotWith<Sun>(
        {0, 0}, 0, [](Sun& s) { s.startSpeed = s.speed = 30; }, false, 0.8f);
    // At 0.6 units a frame the sun reaches the character at 12 after about 20 frames. The
    // remaining frames show that the hit neither destroys it nor marks it dead.
    a.env.Step(40);
    EXPECT_TRUE(a.player->dead);
    ASSERT_TRUE(sun);
    EXPECT_FALSE(sun->dead);
    EXPECT_GT(sun->transform()->position().x, 13) << "on past the character (the death freeze then holds it)";
}

TEST(FireTest, TheLastBlowOfAWaveBlowsEveryShotInFlight) {
    EnemyArena a(true);
    a.PlacePlayer({0, 0});
    a.Spawn<Raroruvudev>({0, 30});  // the last mob of the wave
    Ref<Fire> shot = a.ShotWith<HomingFire>({10, 10}, 0, [](HomingFire& f) { f.speed = 0; });
    a.env.Step();
    // The last punch has to be allowed before Punch is called, since it is this blow that clears
    // the shots.
    a.player->AllowLastPunch();
    a.player->Punch(0);
    // The blast may already have destroyed the shot or only marked it dead, so either is accepted.
    // The list of current fires must be empty in both cases.
    EXPECT_TRUE(!shot || shot->dead);
    EXPECT_TRUE(GameState::instance()->currentFires.empty());
    a.player->Reset();
}

}  // namespace
}  // namespace pepper
