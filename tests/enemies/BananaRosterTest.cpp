// One behaviour per banana kind: what makes each one itself.

#include <gtest/gtest.h>

#include <cmath>

#include "enemies/BananaDino.h"
#include "enemies/Bananaballon.h"
#include "enemies/Bananabunker.h"
#include "enemies/Banazai.h"
#include "enemies/FireKinds.h"
#include "enemies/FirePreviews.h"
#include "enemies/SimpleBananas.h"
#include "enemies/Superbanana.h"
#include "player/Shoot.h"
#include "support/EnemyArena.h"

namespace pepper {
namespace {

using test::EnemyArena;

// Degrees, read as a positive angle: a shot straight down is expected at 270, not at -90.
float Heading(const Fire* f) {
    return f->transform()->rotation().ZAngle();
}

TEST(BananaRosterTest, RaroruvudevFiresARocketAtItsFixedAngleWhenTheCharacterIsInSight) {
    EnemyArena a(true);
    a.PlacePlayer({15, 3});
    SceneObject* rocket = a.FireTemplate("ParableFire");
    auto* m = a.SpawnWith<Raroruvudev>({0, 0}, [&](Raroruvudev& k) {
        k.fire = rocket;
        k.fireCooldown = 0.1f;
    });
    m->SetLookingRight(true);
    ASSERT_TRUE(a.StepUntil([&] { return m->firing(); }, 30)) << "the character stands in its sight";
    m->Fire();  // the clip's event
    a.env.Step();
    auto shots = a.Fires<ParableFire>();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(Heading(shots[0]), 35, 0.5f);
    EXPECT_EQ(shots[0]->owner(), 1);
    EXPECT_FALSE(m->firePreview->shown()) << "the aim line ends when the shot leaves";

    m->FireComplete();
    EXPECT_FALSE(m->firing());
    a.PlacePlayer({-15, 3});  // behind it: out of sight
    // With the cooldown already over, only the missing line of sight can keep it from firing.
    m->cooldownTimer = 0;
    a.env.Step(5);
    EXPECT_FALSE(m->firing());
}

struct LobCase {
    float playerDx;
    bool right;
    float degrees;
};
// The angle falls evenly from 85 degrees at distance 0 to 30 at 56, so 28, half way, gives 57.5.
// Beyond 56 it stays at 30. Facing left mirrors it: 180 - 57.5 = 122.5.
constexpr LobCase kLobCases[] = {
    {0, true, 85}, {28, true, 57.5f}, {56, true, 30}, {80, true, 30}, {-28, false, 180 - 57.5f}};

TEST(BananaRosterTest, BananagrenadeLobsSteeplyAtANearCharacterAndFlatterAtTheFarEdgeOfSight) {
    EnemyArena a;
    auto* m = a.Spawn<Bananagrenade>({0, 0});
    for (const auto& c : kLobCases) {
        m->SetLookingRight(c.right);
        a.PlacePlayer({c.playerDx, 2});
        EXPECT_NEAR(m->firingAngle() * RAD2DEG, c.degrees, 0.01f) << c.playerDx;
    }
}

TEST(BananaRosterTest, BananaDinoFiresAFanOfThreeAndIsNeverLaunchedOnlyBroken) {
    EnemyArena a;
    a.PlacePlayer({10, 2});
    SceneObject* shot = a.FireTemplate("ParableFire");
    auto* m = a.SpawnWith<BananaDino>({0, 0}, [&](BananaDino& k) { k.fire = shot; });
    m->SetLookingRight(true);
    a.env.Step();
    m->SetFiring(true);
    // The three clip events are called by hand. Their order fixes the order of the shots checked
    // below: upper, middle, lower.
    m->Fire1();
    m->Fire2();
    m->Fire();
    a.env.Step();
    auto shots = a.Fires<ParableFire>();
    ASSERT_EQ(shots.size(), 3u);
    const float step = BananaDino::FAN_STEP * RAD2DEG;
    EXPECT_NEAR(Heading(shots[0]), 45 + step, 0.5f);
    EXPECT_NEAR(Heading(shots[1]), 45, 0.5f);
    // The lowest shot points below the horizontal, so a full turn is added to match the positive
    // angle that Heading returns.
    EXPECT_NEAR(Heading(shots[2]), 360 + 45 - step, 0.5f);
    for (auto* s : shots) EXPECT_EQ(s->owner(), 9);

    m->r2D->SetVelocity({95, 0});
    a.env.Step(2);
    EXPECT_FALSE(m->isProjectile) << "a blow past its break speed moves it but never launches it";
}

TEST(BananaRosterTest, BananabunkerClosesOnTheTongueStaysClosedAQuarterSecondAndItsSpikesKill) {
    EnemyArena a;
    a.PlacePlayer({0, -30});
    Shoot* tongue = a.env.world.CreateObject("Shoot")->AddComponent<Shoot>();
    tongue->Init(a.player->gameObject());
    auto* b = a.Spawn<Bananabunker>({0, 0});
    a.env.Step();
    // Setting and clearing the connection by hand stands for the tongue sticking and letting go;
    // no shot has to be flown.
    tongue->connectedTransform = b->transform();
    a.env.Step();
    EXPECT_TRUE(b->mine);
    tongue->connectedTransform = nullptr;
    a.env.Step(int(0.2f / test::STEP));
    EXPECT_TRUE(b->mine) << "still closed 0.2 s after the release";
    // Brings the time since the release to about 0.3 s, past the quarter second, after the check
    // at 0.2 s found it still closed.
    a.env.Step(int(0.1f / test::STEP));
    EXPECT_FALSE(b->mine);

    b->SetDangerous();
    a.PlacePlayer({-4, 0}, {20, 0});
    a.env.Step(20);
    EXPECT_TRUE(a.player->dead) << "spikes out: touching it ends the run";
}

TEST(BananaRosterTest, BananabunkerIsLaunchedByAShockwaveThoughItRefusesBlows) {
    EnemyArena a;
    a.PlacePlayer({0, -30});
    a.env.Block({10, 0}, {1, 20}, "Wall");
    auto* b = a.Spawn<Bananabunker>({0, 0}, "Bunker");
    a.env.Step();
    // A refused launch must leave it able to react to the shockwave that follows, which takes
    // another path to the same projectile state. The wall at x = 10 then ends the flight.
    EXPECT_FALSE(b->SetProjectile());
    b->ApplyShockwave({40, 0});
    EXPECT_TRUE(b->isProjectile);
    a.env.Step(30);
    EXPECT_EQ(a.DeathOf("Bunker"), Mob::HIT_WALL_WHILE_PROJECTILE);
}

TEST(BananaRosterTest, BanazaiDivesAtTheCharacterThroughLooseBodiesAndEndsTheRun) {
    EnemyArena a;
    a.PlacePlayer({30, 0});
    auto* m = a.Spawn<Banazai>({0, 0}, "Kamikaze");
    // Lies on the straight line between the diver at 0 and the character at 30, so passing x = 13
    // shows that it was not stopped.
    a.env.Ball({12, 0}, 0.5f, 1, "Projectile", "Loose");
    a.env.Step();
    m->Fire();  // the clip lets go
    EXPECT_TRUE(m->kamikaze);
    EXPECT_FLOAT_EQ(m->r2D->mass(), Banazai::kamikazeMass);
    EXPECT_NEAR(m->r2D->velocity().x, Banazai::kamikazeSpeed, 0.01f);
    EXPECT_FALSE(m->Freeze()) << "a dive cannot be held";
    a.env.Step(8);
    EXPECT_GT(m->transform()->position().x, 13) << "through the loose body";
    // Here -1 stands for no recorded death: the loose body must not have killed it, and only
    // reaching the character may.
    EXPECT_EQ(a.DeathOf("Kamikaze"), -1);
    a.env.Step(20);
    EXPECT_EQ(a.DeathOf("Kamikaze"), Mob::SELF_KILLED_ON_PS);
    EXPECT_TRUE(a.player->dead);
}

TEST(BananaRosterTest, SuperbananaBouncesTheCharacterOncePerBounceAndCannotBePunched) {
    EnemyArena a;
    a.PlacePlayer({0, 0}, {30, 0});
    auto* m = a.SpawnWith<Superbanana>({4, 0}, [](Superbanana& k) { k.bounceStrength = 80; });
    ASSERT_TRUE(a.StepUntil([&] { return m->firing(); }, 30));
    EXPECT_EQ(a.player->flipperCount, 1);
    EXPECT_LT(a.playerBody->velocity().x, -70) << "thrown back at its bounce strength";
    EXPECT_FALSE(m->isExploded);
    // Puts the character back in contact, moving in again, before FireComplete has ended the
    // bounce. The count must stay at one.
    a.PlacePlayer({2.4f, 0}, {30, 0});  // touches it again during the same bounce
    a.env.Step(5);
    EXPECT_EQ(a.player->flipperCount, 1);
    m->FireComplete();
    EXPECT_FALSE(m->firing());
    // A cooldown this large never runs out in play, so only a touch can start its firing.
    EXPECT_EQ(m->cooldownTimer > 1e30f, true) << "it never starts a firing itself";
}

TEST(BananaRosterTest, FlyersNeedAClearLineToStartAndOnlyADynamicAimGivesUpWhenTheMapBlocksIt) {
    EnemyArena a(true);
    a.PlacePlayer({10, 0});
    auto* pichon = a.SpawnWith<Bananapichon>({0, 4}, [](Bananapichon& k) { k.fireCooldown = 0.1f; });
    auto* kamikaze = a.SpawnWith<Banazai>({0, -4}, [](Banazai& k) { k.fireCooldown = 0.1f; });
    pichon->SetLookingRight(true);
    kamikaze->SetLookingRight(true);
    ASSERT_TRUE(a.StepUntil([&] { return pichon->firing() && kamikaze->firing(); }, 30));
    // The wall goes up only after both are aiming, and it is tall enough to cut both lines, from y
    // = 4 and from y = -4. What differs afterwards is therefore the kind of aim.
    a.env.Block({5, 0}, {1, 30}, "Wall");
    a.env.Step(3);
    EXPECT_TRUE(pichon->firing()) << "a fixed aim fires on";
    EXPECT_FALSE(kamikaze->firing()) << "a following aim needs to see the character";
    // Giving up starts the full cooldown again; the tolerance allows for the few steps that have
    // already run.
    EXPECT_NEAR(kamikaze->cooldownTimer, kamikaze->fireCooldown, 0.05f);
}

TEST(BananaRosterTest, BananacopterKeepsStationThirtyFiveToTheSideItIsOn) {
    EnemyArena a;
    a.PlacePlayer({0, 0});
    auto* m = a.SpawnWith<Bananacopter>({-8, 3}, [](Bananacopter& k) { k.lerpSpeed = 400; });
    a.env.Step(150);
    EXPECT_TRUE(m->lookingRight()) << "it faces the character";
    const Vec2 station = m->StationPoint();
    // It began at x = -8, left of the character at 0, so the station must lie on the negative
    // side, at least 35 away.
    EXPECT_LE(station.x, -35);
    EXPECT_GE(station.x, -60);
    // It brakes at its acceleration cap, so it hovers about the point rather than on it.
    EXPECT_LT(Distance(m->transform()->position2D(), station), 4);
}

TEST(BananaRosterTest, BananaballonHoversFortyAboveAndDropsItsFirstMineFourTimesSooner) {
    EnemyArena a(true);
    a.PlacePlayer({0, 0});
    SceneObject* mine = a.FireTemplate("Mine");
    auto* m = a.SpawnWith<Bananaballon>({0, 8}, [&](Bananaballon& k) {
        k.fireCooldown = 4;
        k.fire = mine;
    });
    // The mob's own offset is taken out first, leaving the fixed height of 40 above a character
    // standing at y = 0.
    EXPECT_NEAR(m->StationPoint().y - m->offsetPlayerPosition.y, 40, 1e-4f);
    // A quarter of the 4 s cooldown is 1 s, so at 0.9 s nothing may have started yet.
    a.env.Step(int(0.9f / test::STEP));
    EXPECT_FALSE(m->firing());
    ASSERT_TRUE(a.StepUntil([&] { return m->firing(); }, 10)) << "first drop after a quarter of the cooldown";
    m->Fire();
    a.env.Step();
    auto mines = a.Fires<Mine>();
    ASSERT_EQ(mines.size(), 1u);
    EXPECT_NEAR(Heading(mines[0]), 270, 0.5f) << "dropped straight down";
    EXPECT_EQ(mines[0]->owner(), 8);
}

}  // namespace
}  // namespace pepper
