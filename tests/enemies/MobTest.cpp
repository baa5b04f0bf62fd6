/*
 * Plays out fights in a small arena and checks how mobs are launched, frozen, turned around and
 * killed. Most tests spawn mobs, step once so that their apparition is over, set velocities and
 * then let real contacts decide the outcome. The arena records deaths by object name, so the names
 * given at spawning are what the expectations refer to. Two tables drive the larger tests: one
 * pairs a scene with the causes of death it must give, the other pairs a deed with the one
 * achievement it must earn. Each row runs in a fresh arena, as the game state, the save and the
 * layer settings are shared.
 */
#include "enemies/Mob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "enemies/Banazai.h"
#include "enemies/FireKinds.h"
#include "enemies/SimpleBananas.h"
#include "enemies/Superbanana.h"
#include "platform/core/RunReport.h"
#include "platform/physics/Physics2D.h"
#include "player/Shoot.h"
#include "progress/Achievments.h"
#include "progress/Save.h"
#include "support/EnemyArena.h"

namespace pepper {
namespace {

using test::EnemyArena;

// The velocity is set after the mob has become a projectile, so the given speed is the one it
// starts its flight with. A zero velocity is allowed and makes a launched mob at rest.
Mob* Launch(Mob* m, Vec2 velocity) {
    m->SetProjectile();
    m->r2D->SetVelocity(velocity);
    return m;
}

// Each way a mob dies, through real contacts: who is where, moving how, and the cause each named
// mob reports (-1: it survives; BY_A_MOB: either of the two causes a blow from a mob gives, since
// the two sides of one contact may be told in either order).
constexpr int BY_A_MOB = -2;
// The build function sets up the scene and starts the motion; the test then runs it for a fixed
// time. Names in the expected list must match those given to Spawn, and a mob that is left out of
// the list goes unchecked.
struct DeathCase {
    const char* name;
    std::function<void(EnemyArena&)> build;
    std::vector<std::pair<const char*, int>> expected;
    bool playerDies = false;
};

// Puts a kamikaze straight into its dive without waiting for it to choose one. The dive velocity
// is given both to the mob and to its body, and the body gets the heavier dive's mass. The step
// inside also ends the apparition of whatever was spawned before the call.
Banazai* Diving(EnemyArena& a, Vec2 at, Vec2 velocity, const char* name = "Kamikaze") {
    Banazai* b = a.Spawn<Banazai>(at, name);
    a.env.Step();  // apparition over
    b->kamikaze = true;
    b->kamikazeVelocity = velocity;
    b->r2D->SetVelocity(velocity);
    b->r2D->SetMass(Banazai::kamikazeMass);
    return b;
}

const DeathCase kDeathCases[] = {
    {"a launched mob hits a wall",
     [](EnemyArena& a) {
         a.env.Block({10, 0}, {1, 20}, "Wall");
         a.env.Step();
         Launch(a.Spawn<Raroruvudev>({0, 0}, "Flyer"), {60, 0});
     },
     {{"Flyer", Mob::HIT_WALL_WHILE_PROJECTILE}}},
    {"two launched mobs meet",
     [](EnemyArena& a) {
         Mob* l = a.Spawn<Raroruvudev>({-4, 0}, "Left");
         Mob* r = a.Spawn<Raroruvudev>({4, 0}, "Right");
         a.env.Step();
         Launch(l, {40, 0});
         Launch(r, {-40, 0});
     },
     {{"Left", Mob::HIT_MOB_WHILE_PROJECTILE}, {"Right", Mob::HIT_MOB_WHILE_PROJECTILE}}},
    {"a launched mob hits a resting one hard: the resting one bursts, the launched flies on",
     [](EnemyArena& a) {
         Mob* l = a.Spawn<Raroruvudev>({-4, 0}, "Launched");
         a.Spawn<Raroruvudev>({4, 0}, "Resting");
         a.env.Step();
         // At 90 the resting mob breaks and the launched one survives. The next case has the same
         // layout at 40 and the outcome is reversed, so the two speeds lie on either side of the
         // break limit.
         Launch(l, {90, 0});
     },
     {{"Resting", Mob::EXPLODED_BY_MOB}, {"Launched", -1}}},
    {"a launched mob hits a resting one softly: the launched one bursts",
     [](EnemyArena& a) {
         Mob* l = a.Spawn<Raroruvudev>({-4, 0}, "Launched");
         a.Spawn<Raroruvudev>({4, 0}, "Resting");
         a.env.Step();
         Launch(l, {40, 0});
     },
     {{"Launched", Mob::HIT_MOB_WHILE_PROJECTILE}, {"Resting", -1}}},
    {"a launched mob hits the character",
     [](EnemyArena& a) {
         // Overrides the place the test gave the character, which is otherwise 30 units below and
         // out of the way.
         a.PlacePlayer({6, 0});
         Mob* l = a.Spawn<Raroruvudev>({0, 0}, "Launched");
         a.env.Step();
         Launch(l, {50, 0});
     },
     {{"Launched", Mob::HIT_PS_WHILE_PROJECTILE}}},
    {"the character breaks a resting mob",
     [](EnemyArena& a) {
         a.Spawn<Raroruvudev>({5, 0}, "Resting");
         a.env.Step();
         // The character is placed after the step, so the mob has finished appearing when it is
         // hit. At 90 the blow breaks the mob outright, while the next case uses 30, which only
         // launches it into the wall.
         a.PlacePlayer({0, 0}, {90, 0});
     },
     {{"Resting", Mob::EXPLODED_BY_PS}}},
    {"the character kicks a mob into a wall",
     [](EnemyArena& a) {
         a.env.Block({14, 0}, {1, 20}, "Wall");
         a.Spawn<Raroruvudev>({4, 0}, "Kicked");
         a.env.Step();
         a.PlacePlayer({0, 0}, {30, 0});
     },
     {{"Kicked", Mob::HIT_WALL_WHILE_PROJECTILE}}},
    {"a kamikaze dives into a wall",
     [](EnemyArena& a) {
         a.env.Block({10, 0}, {1, 20}, "Wall");
         Diving(a, {0, 0}, {100, 0});
     },
     {{"Kamikaze", Mob::SELF_KILLED_ON_WALL}}},
    {"a kamikaze dives into another mob",
     [](EnemyArena& a) {
         // The victim has to be spawned before Diving is called, because the step in there is the
         // one that ends its apparition.
         a.Spawn<Raroruvudev>({8, 0}, "Victim");
         Diving(a, {0, 0}, {100, 0});
     },
     {{"Kamikaze", Mob::SELF_KILLED_ON_MOB}, {"Victim", BY_A_MOB}}},
    {"a kamikaze dives into the character",
     [](EnemyArena& a) {
         a.PlacePlayer({8, 0});
         Diving(a, {0, 0}, {100, 0});
     },
     {{"Kamikaze", Mob::SELF_KILLED_ON_PS}},
     true},
};

TEST(MobTest, EachWayOfDyingIsReportedWithItsCause) {
    for (const auto& c : kDeathCases) {
        EnemyArena a;
        a.PlacePlayer({0, -30});
        c.build(a);
        // 60 frames are 1.2 seconds, enough for the launched mobs to cross the few units to their
        // targets.
        a.env.Step(60);
        for (const auto& [name, cause] : c.expected) {
            const int got = a.DeathOf(name);
            if (cause == BY_A_MOB)
                EXPECT_TRUE(got == Mob::HIT_MOB_WHILE_PROJECTILE || got == Mob::EXPLODED_BY_MOB)
                    << c.name << ": " << got;
            else
                EXPECT_EQ(got, cause) << c.name << ": " << name;
        }
        EXPECT_EQ(a.player->dead, c.playerDies) << c.name;
        // Whatever the cause, the list of current mobs must hold neither destroyed entries nor
        // mobs that have already exploded.
        for (const auto& m : GameState::instance()->currentMobs) {
            ASSERT_TRUE(m) << c.name << ": a dead mob is still a current mob";
            EXPECT_FALSE(m->isExploded) << c.name;
        }
    }
}

TEST(MobTest, AMobExplodesAndIsCollectedOnceWhenBothSidesOfAContactReportIt) {
    EnemyArena a;
    a.PlacePlayer({0, -30});
    Mob* l = a.Spawn<Raroruvudev>({-4, 0}, "Left");
    Mob* r = a.Spawn<Raroruvudev>({4, 0}, "Right");
    Mob* bystander = a.Spawn<Raroruvudev>({0, 20}, "Bystander");
    a.env.Step();
    Launch(l, {40, 0});
    Launch(r, {-40, 0});
    a.env.Step(30);
    // Both mobs take part in the same contact and each side can report it, so a mob handled twice
    // would show up here as a third death.
    EXPECT_EQ(a.deaths.size(), 2u);
    ASSERT_EQ(GameState::instance()->currentMobs.size(), 1u);
    EXPECT_EQ(GameState::instance()->currentMobs[0].get(), bystander);
}

TEST(MobTest, ALaunchedMobThatComesToRestOrFliesFreeFiveSecondsBursts) {
    EnemyArena a;
    a.PlacePlayer({0, -30});
    Mob* still = a.Spawn<Raroruvudev>({0, 0}, "Still");
    Mob* free = a.Spawn<Raroruvudev>({0, 20}, "Free");
    a.env.Step();
    // No velocity at all: this mob counts as having come to rest and must burst within two frames.
    // The other drifts at 0.5, which is enough to keep it in flight.
    Launch(still, {});
    Launch(free, {0.5f, 0});
    a.env.Step(2);
    EXPECT_EQ(a.DeathOf("Still"), Mob::HIT_WALL_WHILE_PROJECTILE);
    EXPECT_EQ(a.DeathOf("Free"), -1);
    // Another 250 frames on top of the two above takes the free mob just past its five seconds. It
    // has drifted only about 2.5 units by then, so no obstacle is involved.
    a.env.Step(int(5.f / test::STEP));
    EXPECT_EQ(a.DeathOf("Free"), Mob::HIT_WALL_WHILE_PROJECTILE);
}

TEST(MobTest, FreezeHoldsOnlyAnActiveMobAndAFrozenMobPunchedSoftlyMovesOffFast) {
    EnemyArena a;
    a.PlacePlayer({0, -30});
    Ref<Mob> m = a.Spawn<Raroruvudev>({5, 0}, "Frozen");
    // No step has been taken yet, so the mob is still appearing and must refuse.
    EXPECT_FALSE(m->Freeze()) << "still appearing";
    a.env.Step();
    Mob* launched = Launch(a.Spawn<Raroruvudev>({0, 40}, "Launched"), {1, 0});
    // The second mob needs a step of its own to finish appearing; otherwise the refusal below
    // could be due to that and not to its being a projectile.
    a.env.Step();
    EXPECT_FALSE(launched->Freeze()) << "a projectile";
    ASSERT_TRUE(m->Freeze());
    EXPECT_FALSE(m->Freeze()) << "already frozen";
    EXPECT_TRUE(m->r2D->isKinematic());
    a.player->punchIntensity = 10;
    a.PlacePlayer({2, 0}, {10, 0});
    // Stops at the first frame in which the mob has thawed or is gone. Going on for longer could
    // let it fly into something else and hide how the thaw itself went.
    ASSERT_TRUE(a.StepUntil([&] { return !m || !m->isFreezed(); }, 15));
    a.env.Step();
    // Regression: thawing restarted the touch, and the kicked mob burst on the character's push.
    ASSERT_TRUE(m) << "exploded: " << a.DeathOf("Frozen");
    // A 500 kick on a unit mass launches it; the step's travel cap then reads as 100 units/s.
    EXPECT_TRUE(m->isProjectile);
    EXPECT_GT(m->r2D->velocity().Length(), 99);
}

TEST(MobTest, AWalkerPushedPastItsBreakSpeedIsLaunchedFacingWhereItCameFrom) {
    EnemyArena a;
    a.PlacePlayer({0, -30});
    auto* m = a.Spawn<Raroruvudev>({0, 0});
    m->SetLookingRight(true);
    a.env.Step();
    // Only the body's speed is changed and SetProjectile is not called, so the launch has to come
    // from the mob noticing its own speed. It flies right and must end up facing left.
    m->r2D->SetVelocity({90, 0});
    a.env.Step();
    EXPECT_TRUE(m->isProjectile);
    EXPECT_FALSE(m->lookingRight());
    EXPECT_EQ(m->gameObject()->layer, Layers::NameToLayer("Projectile"));
}

TEST(MobTest, AWalkerBlockedByAWallTurnsAroundAtOnce) {
    EnemyArena a;
    a.PlacePlayer({0, -30});
    a.env.Block({3, 0}, {1, 10}, "Wall");
    // The wall's near face is at 2.5, about a unit from the mob. Walking would last 10 seconds, so
    // a turn within the 20 frames allowed below, 0.4 seconds, cannot come from the timer.
    auto* m = a.SpawnWith<Raroruvudev>({1.4f, 0}, [](Raroruvudev& k) {
        k.pauseTime = 0.05f;
        k.walkTime = 10;
        k.speed = 5;
    });
    m->SetLookingRight(true);
    a.env.Step(2);
    // Walking right into the wall from the start, whatever the facing drawn.
    m->currentState = WalkingMob::State::Walking;
    // Set again because the facing may have changed during the two frames above.
    m->SetLookingRight(true);
    ASSERT_TRUE(a.StepUntil([&] { return !m->lookingRight(); }, 20))
        << "it turns without waiting for its timer";
    a.env.Step(10);
    EXPECT_LT(m->r2D->velocity().x, 0);
}

TEST(MobTest, TheRunReportListsLiveMobsAndProjectilesByKindAndPlace) {
    EnemyArena a;
    a.PlacePlayer({0, -30});
    Launch(a.Spawn<Bananacopter>({3, 4}), {1, 0});
    a.ShotWith<HomingFire>({-2, 5}, 0, [](HomingFire& f) { f.speed = 0; });
    nlohmann::json report;
    // No step is taken between spawning and the report, so the given velocities have not moved
    // anything and the positions can be compared almost exactly.
    RunReport::Fill(report);
    ASSERT_EQ(report["mobs"].size(), 1u);
    EXPECT_EQ(report["mobs"][0]["kind"], "Bananacopter");
    EXPECT_EQ(report["mobs"][0]["projectile"], true);
    EXPECT_NEAR(report["mobs"][0]["position"][0].get<float>(), 3, 1e-4f);
    ASSERT_EQ(report["fires"].size(), 1u);
    EXPECT_EQ(report["fires"][0]["kind"], "HomingFire");
    EXPECT_NEAR(report["fires"][0]["position"][1].get<float>(), 5, 1e-4f);
}

// The deed runs in an arena whose save has just been reset, and it has to take all the steps it
// needs before returning.
struct DeedCase {
    const char* name;
    std::function<void(EnemyArena&)> deed;
    Achievment earned;
};

const DeedCase kDeedCases[] = {
    {"a launched mob breaks a flying one",
     [](EnemyArena& a) {
         Mob* l = a.Spawn<Raroruvudev>({-4, 0}, "Launched");
         a.Spawn<Bananapichon>({4, 0}, "Flyer");
         a.env.Step();
         Launch(l, {90, 0});
         a.env.Step(20);
     },
     Achievments::bananaception},
    {"hooking a launched mob",
     [](EnemyArena& a) {
         Mob* l = a.Spawn<Raroruvudev>({0, 0});
         a.env.Step();
         Launch(l, {1, 0});
         l->OnHooked();
     },
     Achievments::bananaToy},
    {"three seconds on the tongue",
     [](EnemyArena& a) {
         Mob* m = a.Spawn<Raroruvudev>({0, 0});
         Shoot* tongue = a.env.world.CreateObject("Shoot")->AddComponent<Shoot>();
         tongue->Init(a.player->gameObject());
         // Connecting the transform directly puts the mob on the tongue without a throw. The 160
         // frames that follow are 3.2 seconds, a little over the three required.
         tongue->connectedTransform = m->transform();
         a.env.Step(int(3.2f / test::STEP));
     },
     Achievments::bananaDanse},
    {"hooking a diving kamikaze",
     [](EnemyArena& a) {
         Diving(a, {0, 0}, {0, 1})->OnHooked();
     },
     Achievments::bananaRodeo},
    {"a second bounce in a row",
     [](EnemyArena& a) {
         auto* m = a.Spawn<Superbanana>({4, 0});
         a.env.Step();
         // Stands for a first bounce already made, so the single contact in this case counts as
         // the second in a row.
         a.player->flipperCount = 1;
         a.PlacePlayer({2, 0}, {30, 0});
         a.env.Step(10);
         EXPECT_TRUE(m->firing());
     },
     Achievments::bananaFlipper},
};

TEST(MobTest, EachAchievementOfTheFightIsEarnedByItsDeed) {
    for (const auto& c : kDeedCases) {
        EnemyArena a;
        // The save is shared between tests. It is reset before each deed so that the queue starts
        // empty, and again after the checks so that nothing earned here reaches a later case.
        Save::ResetForTests();
        Save::Init();
        a.PlacePlayer({0, -30});
        c.deed(a);
        const auto& queued = Save::instance()->achievmentsToSubmit;
        EXPECT_TRUE(std::any_of(queued.begin(), queued.end(), [&](const auto& q) {
            return q.id == c.earned.id;
        })) << c.name;
        // Exactly one entry is allowed, so a deed that also earns a neighbouring achievement
        // fails, as does one that queues its own twice.
        EXPECT_EQ(queued.size(), 1u) << c.name << ": nothing else";
        Save::ResetForTests();
    }
}

// The physics the combat rules rely on.
TEST(MobTest, SwitchingOffLaunchedMobsAgainstTheCharacterLetsThemPassThrough) {
    EnemyArena a;
    a.PlacePlayer({6, 0});
    Mob* l = a.Spawn<Raroruvudev>({0, 0}, "Launched");
    a.env.Step();
    const int projectile = Layers::NameToLayer("Projectile"), player = Layers::NameToLayer("Player");
    // The layer setting is global and outlives the arena. It must be switched back at the end, or
    // launched mobs would pass through the character in later tests too.
    Physics2D::IgnoreLayerCollision(projectile, player, true);
    Launch(l, {50, 0});
    // Ten frames at 50 units per second carry the mob 10 units, well beyond the character at 6.
    a.env.Step(10);
    EXPECT_GT(l->transform()->position().x, 7) << "through the character";
    EXPECT_EQ(a.DeathOf("Launched"), -1);
    Physics2D::IgnoreLayerCollision(projectile, player, false);
}

TEST(MobTest, ALaunchedMobMovesAtMostTwoUnitsAStepHoweverHardItWasHit) {
    EnemyArena a;
    a.PlacePlayer({0, -30});
    Mob* l = a.Spawn<Raroruvudev>({0, 0}, "Launched");
    a.env.Step();
    // Without a limit, 400 units per second would be 8 units in one step. The checks require the
    // travel to be cut to 2, and the lower bound shows that the mob still uses nearly all of it.
    Launch(l, {400, 0});
    const float x0 = l->transform()->position().x;
    a.env.Step();
    EXPECT_LE(l->transform()->position().x - x0, 2.0001f);
    EXPECT_GT(l->transform()->position().x - x0, 1.9f);
}

}  // namespace
}  // namespace pepper
