// The four powers in small worlds: the shockwave's reach and push, paintball's pull, the ninja's
// dash through the visible mobs, and love's freeze.

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "core/PepperSnapMain.h"
#include "enemies/Bananabunker.h"
#include "enemies/FireKinds.h"
#include "enemies/Mob.h"
#include "platform/core/Input.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/ParticleSystem.h"
#include "player/Particle.h"
#include "support/EnemyArena.h"

namespace pepper {
namespace {

using test::EnemyArena;

/// A mob that stands still and notes the shockwave it receives.
class StillMob : public Mob {
public:
    static constexpr const char* TYPE_NAME = "StillMob";
    int GetBananaType() const override { return 1; }
    const MobSounds& sounds() const override {
        // Built once and static, because the method returns a reference that must stay valid after
        // the call.
        static const MobSounds s{Sounds::raroruvudevHit,
                                 Sounds::raroruvudevHit,
                                 Sounds::raroruvudevHit,
                                 Sounds::raroruvudevHit,
                                 std::nullopt,
                                 std::nullopt,
                                 std::nullopt};
        return s;
    }
    void ApplyShockwave(Vec2 force) override {
        // Noted before the base class handles it, so the force is recorded as received while the
        // mob still reacts like any other.
        received.push_back(force);
        Mob::ApplyShockwave(force);
    }
    std::vector<Vec2> received;
};

/// An effect object holding one particle system, as the character's template holds them.
template <class P>
P* Effect(EnemyArena& a) {
    SceneObject* o = a.env.world.CreateObject(P::TYPE_NAME, a.player->transform());
    // Kept inactive until the particle system exists and its play on awake is off, so that an
    // emitting effect in a test was started by the power.
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    // Added after the particle system, so that the system is already on the object for it to use.
    P* p = o->AddComponent<P>();
    o->SetActive(true);
    return p;
}

TEST(PowersTest, TheShockwaveReachesFiftyUnitsPushingAwayHarderNearTheCentre) {
    EnemyArena a;
    a.PlacePlayer({0, 0});
    a.player->id = 0;
    Shockwave* fx = Effect<Shockwave>(a);
    // The force is 150 × (0.7 + 0.3 × (1 - distance ÷ 50)). At 10 units that is 150 × 0.94 = 141,
    // at 49 units 150 × 0.706 = 105.9. The third mob is at exactly 50, since 30² + 40² = 50², and
    // must be left alone: the edge itself is out of reach.
    struct Case {
        Vec2 at;
        float expected;  // 0: untouched
    } cases[] = {{{10, 0}, 150 * (0.7f + 0.3f * 0.8f)},
                 {{0, -49}, 150 * (0.7f + 0.3f * (1 / 50.f))},
                 {{-30, 40}, 0},  // exactly 50 away
                 {{60, 0}, 0}};
    std::vector<StillMob*> mobs;
    for (const Case& c : cases) mobs.push_back(a.Spawn<StillMob>(c.at));
    Fire* shot = a.Shot<ParableFire>({0, 20}, 0);
    a.env.Step();
    // The shot is straight above the character, so a push away from it shows in the vertical
    // speed.
    const Vec2 shotBefore = shot->r2D->velocity();
    a.player->ActivatePower();
    // No frame runs between the activation and these checks, so the whole shockwave has to happen
    // inside the call.
    EXPECT_FALSE(a.player->powerRunning) << "over at once";
    EXPECT_FALSE(a.player->isInvincible());
    EXPECT_TRUE(fx->emitting());
    for (size_t i = 0; i < mobs.size(); ++i) {
        SCOPED_TRACE(i);
        if (cases[i].expected == 0) {
            EXPECT_TRUE(mobs[i]->received.empty());
            continue;
        }
        ASSERT_EQ(mobs[i]->received.size(), 1u);
        const Vec2 f = mobs[i]->received[0];
        EXPECT_NEAR(f.Length(), cases[i].expected, 0.01f);
        // The dot product of the force and the mob's position is positive when both point the same
        // way, and the character stands at the origin.
        EXPECT_GT(f.x * cases[i].at.x + f.y * cases[i].at.y, 0) << "away from the character";
    }
    EXPECT_NE(shot->r2D->velocity().y, shotBefore.y) << "projectiles in reach are pushed too";
}

TEST(PowersTest, AShockwaveSendsABunkerFlyingIntoTheWallWhereItExplodes) {
    EnemyArena a;
    a.PlacePlayer({0, 0});
    a.env.Block({40, 0}, {2, 40}, "Wall");
    // The bunker stands between the character and the wall, so a push away from the character
    // drives it into the wall.
    a.Spawn<Bananabunker>({20, 0}, "Bunker");
    a.env.Step();
    a.player->ActivatePower();
    // A negative answer means that no death has been recorded under that name.
    ASSERT_TRUE(a.StepUntil([&] { return a.DeathOf("Bunker") >= 0; }, 120));
    EXPECT_EQ(a.DeathOf("Bunker"), Mob::HIT_WALL_WHILE_PROJECTILE);
}

TEST(PowersTest, PaintballPullsMobsWithinSeventyForSevenAndAHalfSecondsAndWarnsOnceAfterSix) {
    EnemyArena a;
    a.PlacePlayer({0, 0});
    a.player->id = 1;
    auto* flipper = Effect<Flipper>(a);
    auto* warn = Effect<FlipperWarn>(a);
    // One mob well within the reach of 70 and one just beyond it, at 75.
    StillMob* near = a.Spawn<StillMob>({30, 0});
    StillMob* far = a.Spawn<StillMob>({0, 75});
    a.env.Step();
    a.player->ActivatePower();
    EXPECT_TRUE(a.player->powerInvincible);
    EXPECT_TRUE(flipper->emitting());
    a.env.Step(10);
    // The mob is to the right of the character, so a pull shows as a negative horizontal speed.
    EXPECT_LT(near->r2D->velocity().x, -1) << "pulled toward the character";
    EXPECT_FLOAT_EQ(far->r2D->velocity().Length(), 0) << "out of reach";

    // Ten frames of the power have already gone by, which is why ten steps are taken off both the
    // 6 s and the 7.5 s below. Two steps of tolerance cover the frame on which each change is
    // noticed.
    const float start = Time::time();
    ASSERT_TRUE(a.StepUntil([&] { return warn->emitting(); }, 400));
    EXPECT_NEAR(Time::time() - start, 6 - 10 * test::STEP, 2 * test::STEP);
    // The two effects take turns: the warning replaces the first one and itself stops with the
    // power.
    EXPECT_FALSE(flipper->emitting());
    ASSERT_TRUE(a.StepUntil([&] { return !a.player->powerRunning; }, 200));
    EXPECT_NEAR(Time::time() - start, 7.5f - 10 * test::STEP, 2 * test::STEP);
    EXPECT_FALSE(a.player->powerInvincible);
    EXPECT_FALSE(warn->emitting());
}

TEST(PowersTest, TheNinjaStopsAtEveryVisibleMobAndRandomPointsThenTheyAllExplode) {
    struct Case {
        const char* name;
        std::vector<Vec2> visible;
        bool withShot;
    };
    for (const Case& c : {Case{"three mobs in view", {{5, 3}, {-6, 2}, {3, -4}}, false},
                          Case{"nothing in view, a shot in the air", {}, true}}) {
        SCOPED_TRACE(c.name);
        EnemyArena a(true);
        a.PlacePlayer({0, 0}, {10, 0});
        a.player->id = 2;
        Ninja* fx = Effect<Ninja>(a);
        std::vector<Vec2> mobAt;
        for (size_t i = 0; i < c.visible.size(); ++i) {
            a.Spawn<StillMob>(c.visible[i], "Seen" + std::to_string(i));
            mobAt.push_back(c.visible[i]);
        }
        // Far outside the view, to show that the dash picks its targets by what the camera sees.
        // It is left out of the other case, which needs a world with no mob.
        if (!c.visible.empty()) a.Spawn<StillMob>({400, 0}, "Away");
        Fire* shot = c.withShot ? a.Shot<ParableFire>({0, 30}, 0) : nullptr;
        // The shot may be destroyed during the power, which would leave the plain pointer
        // dangling. The Ref can be tested first, as the check near the end does.
        Ref<Fire> shotRef = shot;
        a.env.Step(3);
        a.player->ActivatePower();
        EXPECT_TRUE(fx->emitting());
        EXPECT_LT(PepperSnapMain::timeScale(), 0.06f);

        std::vector<Vec2> stops;
        bool hidden = false;
        ASSERT_TRUE(a.StepUntil(
            [&] {
                // The condition runs after each frame and doubles as a recorder. A horizontal
                // scale of 0 marks the hidden character, and a place counts as a new stop when it
                // is more than 0.5 from the last one, so slow drift at one stop is not counted
                // twice.
                if (a.player->container->localScale().x == 0) {
                    hidden = true;
                    const Vec2 p = a.player->container->position2D();
                    if (stops.empty() || (stops.back() - p).Length() > 0.5f)
                        stops.push_back(p);  // drifts with the body
                }
                return !a.player->powerRunning;
            },
            600));
        EXPECT_TRUE(hidden) << "the character vanishes during the dash";
        EXPECT_EQ(stops.size(), 7u) << "seven stops at least";
        for (size_t i = 0; i < mobAt.size(); ++i) {
            // The mobs take the end of the list. With 7 stops and 3 mobs the indexes are 4, 5 and
            // 6, after four random points; with no mob all seven are random.
            EXPECT_NEAR((stops[stops.size() - mobAt.size() + i] - mobAt[i]).Length(), 0, 0.1f)
                << "the last stops are the mobs, in order";
            EXPECT_EQ(a.DeathOf("Seen" + std::to_string(i)), Mob::NINJA);
        }
        if (!c.visible.empty()) {
            EXPECT_EQ(a.DeathOf("Away"), -1) << "a mob out of view is spared";
        }
        if (c.withShot) {
            EXPECT_TRUE(!shotRef || shotRef->dead) << "with no mob left the shots explode";
        }
        // From here on the checks cover what the dash changes for its duration: time, control,
        // collisions, speed limit and effect must all be back.
        EXPECT_FLOAT_EQ(PepperSnapMain::timeScale(), PepperSnapMain::defaultTimeScale());
        EXPECT_FALSE(a.player->powerInvincible);
        EXPECT_TRUE(a.player->interactivity);
        EXPECT_TRUE(a.player->col2D->enabled());
        EXPECT_FALSE(a.player->r2D->isKinematic());
        EXPECT_FLOAT_EQ(a.player->maxSpeed, a.player->currentMaxSpeed);
        EXPECT_FALSE(
            Physics2D::GetIgnoreLayerCollision(Layers::NameToLayer("Mob"), Layers::NameToLayer("Player")));
        EXPECT_FALSE(fx->emitting());
    }
}

TEST(PowersTest, LoveFreezesEveryMobWithHeartsForTenSecondsThenLetsThemGo) {
    EnemyArena a;
    a.PlacePlayer({0, -30});
    a.player->id = 3;
    StillMob* first = a.Spawn<StillMob>({5, 0});
    a.env.Step();
    a.player->ActivatePower();
    EXPECT_TRUE(a.player->powerInvincible);
    EXPECT_TRUE(first->isFreezed());
    // The argument includes inactive objects in the search, so the hearts are found whatever their
    // state.
    Love* hearts = first->gameObject()->GetComponentInChildren<Love>(true);
    ASSERT_NE(hearts, nullptr);
    EXPECT_TRUE(hearts->hearts);
    EXPECT_TRUE(hearts->emitting());

    // A mob that finishes appearing during the power is held the frame after.
    StillMob* late = a.Spawn<StillMob>({-5, 0});
    // One frame for the new mob to finish appearing and one for the power to catch it.
    a.env.Step(2);
    EXPECT_TRUE(late->isFreezed());

    // The power is two frames old here, so 10 s less two steps remain.
    const float start = Time::time();
    ASSERT_TRUE(a.StepUntil([&] { return !a.player->powerRunning; }, 600));
    EXPECT_NEAR(Time::time() - start, 10 - 2 * test::STEP, 2 * test::STEP);
    EXPECT_FALSE(first->isFreezed());
    EXPECT_FALSE(late->isFreezed());
    EXPECT_FALSE(hearts->emitting());
    EXPECT_FALSE(hearts->hearts);
    EXPECT_FALSE(a.player->powerInvincible);

    // Loved again: the same hearts burst again, no second copy.
    a.player->ActivatePower();
    EXPECT_TRUE(hearts->emitting());
    // Inactive copies are counted too, so a second set of hearts could not go unnoticed.
    EXPECT_EQ(first->gameObject()->GetComponentsInChildren<Love>(true).size(), 1u);
}

}  // namespace
}  // namespace pepper

namespace pepper {
namespace {

TEST(PowersTest, TheNinjasRandomStopsStayInViewAndFarApartEvenOnASquareScreen) {
    struct Case {
        int width, height;
    } cases[] = {{1280, 720}, {800, 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // Set before the arena is built, so that its camera starts with this shape.
        Screen::Set(c.width, c.height);
        test::EnemyArena a(true);
        a.env.Step();
        Camera* cam = a.camera->cam;
        const Vec2 centre = cam->transform()->position2D();
        // The orthographic size is half the height of the view, and times the aspect it is half
        // the width. The 0.95 below keeps the points off the very edge.
        const float s = cam->orthographicSize, r = cam->aspect();
        Vec2 previous = centre;  // the worst place to be away from on a square screen
        for (int i = 0; i < 50; ++i) {
            const Vec2 p = a.player->RandomPosition(&previous);
            EXPECT_LE(std::fabs(p.x - centre.x), 0.95f * r * s + 1e-3f);
            EXPECT_LE(std::fabs(p.y - centre.y), 0.95f * s + 1e-3f);
            if (c.width > c.height) {
                // At 1280 × 720 a corner of the allowed area is about 1.94 s from the centre, so
                // 1.6 s can be met even from there. On the square screen a corner is 0.95 × √2 =
                // 1.34 s away, so from the centre 1.6 s is impossible and a lower limit applies.
                EXPECT_GE((p - previous).Length(), 1.6f * s) << "a wide view always has room";
            } else {
                EXPECT_GT((p - previous).Length(), 0.9f * s) << "the farthest draw is far all the same";
            }
            // Alternates between the centre, the hardest start, and the point just drawn, as in a
            // real chain of stops.
            previous = i % 2 ? centre : p;
        }
    }
    // The screen size is global, so the tests that follow get the usual one back.
    Screen::Set(1280, 720);
}

}  // namespace
}  // namespace pepper

namespace pepper {
namespace {

TEST(PowersTest, AFreezeDuringTheNinjasReturnToSpeedHoldsItUntilTheWorldMovesAgain) {
    test::EnemyArena a(true);
    a.player->id = 2;
    a.player->ActivatePower();
    // Control returns before the power ends: the character can act while time is still climbing
    // back to normal, and the freeze has to fall in that stretch.
    ASSERT_TRUE(a.StepUntil([&] { return a.player->interactivity; }, 400)) << "the dash is over";
    ASSERT_LT(PepperSnapMain::timeScale(), PepperSnapMain::defaultTimeScale());
    // Kept because the end of a pause puts back the speed it found, not the normal one.
    const float slow = PepperSnapMain::timeScale();
    PepperSnapMain::SetTimeScale(0);  // a pause opens
    // Thirty frames give the climb every chance to write a new speed, so a scale still at 0 shows
    // that it is waiting.
    a.env.Step(30);
    EXPECT_FLOAT_EQ(PepperSnapMain::timeScale(), 0);
    PepperSnapMain::SetTimeScale(slow);  // and closes
    // With the speed above 0 again the climb must go on by itself, reach the normal speed and end
    // the power.
    ASSERT_TRUE(a.StepUntil([&] { return !a.player->powerRunning; }, 100));
    EXPECT_FLOAT_EQ(PepperSnapMain::timeScale(), PepperSnapMain::defaultTimeScale());
}

}  // namespace
}  // namespace pepper
