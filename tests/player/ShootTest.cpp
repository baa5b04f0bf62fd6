#include "player/Shoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/render/LineRenderer.h"
#include "play/GameState.h"
#include "player/Camera2D.h"
#include "player/Player.h"
#include "support/GameTestWorld.h"
#include "util/VectorExtensions.h"

namespace pepper {
namespace {

using test::GameTestWorld;
using test::STEP;

// The character (a body of mass 1 without gravity) and its tongue in a small world.
class TongueRig {
public:
    void MakeCharacter(Vec2 at, bool kinematic) {
        character = env.Ball(at, 0.5f, 1, "Player", "Character");
        character->SetIsKinematic(kinematic);
        SceneObject* tongue = env.world.CreateObject("Shoot");
        tongue->AddComponent<LineRenderer>();
        shoot = tongue->AddComponent<Shoot>();
        shoot->Init(character->gameObject());
    }
    void HookAt(Vec2 target) {
        shoot->Grap(target);
        for (int i = 0; i < 200 && !shoot->isHooked(); ++i) env.Step();
        ASSERT_TRUE(shoot->isHooked());
    }
    void MoveCharacterTo(Vec2 to, float stepLength = 0.1f) {
        Vec2 from = character->transform()->position2D();
        int steps = std::max(1, static_cast<int>(Distance(from, to) / stepLength));
        for (int i = 1; i <= steps; ++i) {
            character->transform()->SetPosition(To3D(Lerp(from, to, static_cast<float>(i) / steps)));
            env.Step();
        }
    }

    GameTestWorld env;
    Rigidbody2D* character = nullptr;
    Shoot* shoot = nullptr;
};

class ShootTest : public ::testing::Test, public TongueRig {};

TEST_F(ShootTest, PullEasesInOverHalfASecondAndStopsGrowingAt300Units) {
    MakeCharacter({0, 0}, true);
    EXPECT_FLOAT_EQ(shoot->PullForce(10, 0), 35) << "20 + 10 × 0.3 × 5 right after hooking";
    EXPECT_FLOAT_EQ(shoot->PullForce(10, 0.5f), 70) << "20 + 10 × 5 from 0.5 s on";
    EXPECT_FLOAT_EQ(shoot->PullForce(400, 1), shoot->PullForce(300, 1));
    EXPECT_FLOAT_EQ(shoot->PullForce(300, 1), 20 + 300 * 5);
}

TEST_F(ShootTest, HookingAWallTenUnitsAwayPullsTheCharacterWith35ThenMore) {
    MakeCharacter({0, 0}, false);
    env.Block({11, 0}, {2, 20}, "Wall");  // its face at x = 10
    HookAt({10, 0});
    EXPECT_NEAR(shoot->transform()->position().x, 10, 1e-3);
    character->SetVelocity({});
    env.Step();
    // A continuous force of 35 on mass 1 for one 0.02 s step.
    EXPECT_NEAR(character->velocity().x, 35 * STEP, 1e-3);
    EXPECT_NEAR(character->velocity().y, 0, 1e-4);
    env.Step(30);
    EXPECT_GT(character->transform()->position().x, 0.5f) << "the character moves toward the wall";
}

TEST_F(ShootTest, DynamicModeSplitsThePullByMassSoTheLighterBodyMovesMore) {
    MakeCharacter({0, 0}, false);
    Rigidbody2D* mob = env.Ball({6, 0}, 1, 3, "Mob", "Mob");
    HookAt({6, 0});
    EXPECT_EQ(shoot->connectedTransformRigidbody.get(), mob);
    character->SetVelocity({});
    mob->SetVelocity({});
    float length = shoot->GetTotalDistance();
    env.Step();
    float force = shoot->PullForce(length, 0);
    EXPECT_NEAR(character->velocity().x, force * 0.75f / 1 * STEP, 2e-3) << "3/4 of the force on mass 1";
    EXPECT_NEAR(mob->velocity().x, -force * 0.25f / 3 * STEP, 2e-3) << "1/4 of it on mass 3";
}

// "(-1, 6) (-1, 4)": points to a hundredth, readable in a failure.
template <class Point>
std::string Describe(const std::vector<Point>& points) {
    std::string out;
    char buf[64];
    for (const Point& p : points) {
        std::snprintf(buf, sizeof buf, "%s(%.2f, %.2f)", out.empty() ? "" : " ", p.x + 0.f, p.y + 0.f);
        out += buf;
    }
    return out;
}

TEST_F(ShootTest, TheRopeIsDrawnFromWhereTheCharacterAndTheHookedBodyAreDrawn) {
    MakeCharacter({0, 0}, false);
    Rigidbody2D* mob = env.Ball({6, 0}, 1, 3, "Mob", "Mob");
    for (Rigidbody2D* body : {character, mob}) body->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
    HookAt({6, 0});
    character->SetVelocity({0, 84});
    mob->SetVelocity({0, -40});
    env.Step();
    const LineRenderer* line = shoot->gameObject()->GetComponent<LineRenderer>();
    ASSERT_EQ(line->positionCount(), 2);
    const Vec3 drawnCharacter = character->transform()->RenderTransformPoint({});
    const Vec3 characterEnd = line->GetPosition(1);
    EXPECT_LT(Distance(To2D(characterEnd), To2D(drawnCharacter)), 1e-4f);
    EXPECT_GT(Distance(To2D(characterEnd), character->transform()->position2D()), 1.5f)
        << "at 84 units/s the drawn character is most of a step behind the simulated one";
    const Vec3 tipEnd = line->GetPosition(0);
    EXPECT_LT(Distance(To2D(tipEnd), To2D(shoot->transform()->RenderTransformPoint({}))), 1e-4f)
        << "the tip's sprite is drawn at the rope's end";
    const float mobLag = mob->transform()->RenderTransformPoint({}).y - mob->transform()->position().y;
    EXPECT_GT(mobLag, 0.5f);
    EXPECT_NEAR(tipEnd.y - shoot->transform()->position().y, mobLag, 1e-4f) << "the tip rides the drawn mob";
    EXPECT_EQ(shoot->GetAllPoints().back(), character->transform()->position())
        << "physics keeps simulated places";
}

struct WrapMove {
    Vec2 to;
    float stepLength = 0.1f;  // per physics step
};

struct WrapCase {
    const char* name;
    bool box, round;
    std::vector<WrapMove> path;  // where the character goes
    std::vector<Vec3> preset;    // wrap points set before moving, if any
    std::vector<Vec2> expected;
    std::optional<Vec2> flyToward;  // shoot toward this point and move at once, without waiting for the hook
};

// Tip hooked under a ceiling at (0, 10); a 2 × 2 block centred at (0, 5) has the corners
// (−1, 6), (1, 6), (1, 4), (−1, 4). The character starts below it on the left.
const WrapCase kWrapCases[] = {
    {"sweeping right wraps the left corners, nearest first", true, false, {{{4, 0}}}, {}, {{-1, 6}, {-1, 4}}},
    {"sweeping back removes them", true, false, {{{4, 0}}, {{-4, 0}}}, {}, {}},
    {"a round map piece adds no point", false, true, {{{4, 0}}}, {}, {}},
    {"the clear line unwraps preset points", true, false, {{{-4.1f, 0}}}, {{-1, 6, 0}, {-1, 4, 0}}, {}},
    {"a round piece across the last segment blocks unwrapping",
     true,
     true,
     {{{-4.1f, 0}}},
     {{-1, 6, 0}, {-1, 4, 0}},
     {{-1, 6}, {-1, 4}}},
    // One step past both left corners and the bottom-right one: the rope bends at the two corners
    // it meets and leaves the third, instead of cutting across the block to reach it.
    {"two corners of one box in one step", true, false, {{{2.4f, 0}, 10}}, {}, {{-1, 6}, {-1, 4}}},
    // The tip rises along x = −4 while the character, having run under the block, drifts back left:
    // the tip's move sweeps the rope onto the bottom-left corner, the character's move goes the
    // other way round.
    {"the tip flies past a corner while the character moves",
     true,
     false,
     {{{3, 0}, 2.4f}, {{2, 0}, 0.05f}},
     {},
     {{-1, 4}},
     Vec2{-4, 20}},
};

TEST(ShootWrapTest, RopeWrapsAroundBoxCornersOnTheSweptSideAndUnwraps) {
    for (const auto& c : kWrapCases) {
        TongueRig rig;
        auto& env = rig.env;
        if (c.box) env.Block({0, 5}, {2, 2});
        if (c.round) env.Round(c.preset.empty() ? Vec2{0, 5} : Vec2{-2.5f, 2}, c.preset.empty() ? 1.f : 0.4f);
        env.Block({0, 10.5f}, {40, 1}, "Ceiling");
        rig.MakeCharacter({-4, 0}, true);
        if (c.flyToward) {
            rig.shoot->Grap(*c.flyToward);
        } else {
            rig.HookAt({0, 10});
            ASSERT_TRUE(rig.shoot->middlePoints.empty()) << c.name;
        }
        rig.shoot->middlePoints = c.preset;
        for (const WrapMove& m : c.path) rig.MoveCharacterTo(m.to, m.stepLength);
        EXPECT_TRUE(rig.shoot->isHooked()) << c.name;
        EXPECT_EQ(Describe(rig.shoot->middlePoints), Describe(c.expected)) << c.name;
    }
}

// How far the segment a → b runs inside `box` shrunk by `margin` on every side (0 when it stays
// out). The margin lets a rope lie along a face or touch a corner.
float LengthInside(const BoxCollider2D& box, Vec2 a, Vec2 b, float margin) {
    const Transform* t = box.transform();
    const Vec2 la = To2D(t->InverseTransformPoint(To3D(a))) - box.offset();
    const Vec2 lb = To2D(t->InverseTransformPoint(To3D(b))) - box.offset();
    const Vec2 half = box.size() * 0.5f - Vec2{margin, margin};
    if (half.x <= 0 || half.y <= 0) return 0;
    // Liang–Barsky clipping of la → lb against the box.
    float t0 = 0, t1 = 1;
    const Vec2 d = lb - la;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {la.x + half.x, half.x - la.x, la.y + half.y, half.y - la.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return 0;
            continue;
        }
        const float r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 >= t1) return 0;
    }
    return (t1 - t0) * Distance(a, b);
}

bool Inside(const BoxCollider2D& box, Vec2 p, float margin) {
    const Vec2 local = To2D(box.transform()->InverseTransformPoint(To3D(p))) - box.offset();
    const Vec2 half = box.size() * 0.5f - Vec2{margin, margin};
    return std::fabs(local.x) < half.x && std::fabs(local.y) < half.y;
}

// Random play in each arena: quick zig-zags of taps, each held for a short while, released, shot
// again, one sequence on from where the last one left the character. Whatever the character and the tip do,
// no stretch of the rope may pass through a block.
class RopeInArenaTest : public ::testing::TestWithParam<const char*> {
protected:
    struct Worst {
        float inside = 0;
        std::string where;
    };
    // Plays one seeded tap sequence on from wherever the character is, checking every step.
    Worst PlaySequence(unsigned seed, Player& player, const std::vector<const BoxCollider2D*>& blocks,
                       Rect bounds) {
        constexpr int TAPS = 12, HOLD_MIN = 5, HOLD_MAX = 60, REST_MAX = 2;
        constexpr float CORNER_SHARE = 0.7f, MARGIN = 0.02f;
        std::mt19937 random(seed);
        auto uniform = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(random);
        };
        auto frames = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        Shoot& shoot = *player.shoot;
        Worst worst;
        for (int tap = 0; tap < TAPS; ++tap) {
            // Most taps aim just past a block's corner, where the rope has most to do.
            Vec2 at{uniform(bounds.xMin(), bounds.xMax()), uniform(bounds.yMin(), bounds.yMax())};
            if (uniform(0, 1) < CORNER_SHARE) {
                const std::vector<Vec2> corners =
                    Shoot::GetEdges(blocks[frames(0, static_cast<int>(blocks.size()) - 1)]);
                at = corners[frames(0, 3)] + Vec2{uniform(-2, 2), uniform(-2, 2)};
            }
            player.StartHook(at);
            const int hold = frames(HOLD_MIN, HOLD_MAX), rest = frames(0, REST_MAX);
            for (int f = 0; f < hold + rest; ++f) {
                if (f == hold) player.StopHook();
                env.Step();
                if (!shoot.gameObject()->activeSelf()) continue;
                // The rope as the step wrapped it: the physics step after it has moved the
                // character on, and the next step wraps that move.
                std::vector<Vec3> points{shoot.previousPosition};
                points.insert(points.end(), shoot.middlePoints.begin(), shoot.middlePoints.end());
                points.push_back(shoot.previousSourcePosition);
                // A hooked mob can be shoved into a block; a rope to it cannot stay out of it.
                const Vec2 tip = To2D(points.front());
                if (std::any_of(blocks.begin(), blocks.end(),
                                [&](const BoxCollider2D* b) { return Inside(*b, tip, MARGIN); }))
                    continue;
                for (size_t i = 1; i < points.size(); ++i)
                    for (const BoxCollider2D* block : blocks) {
                        const float inside =
                            LengthInside(*block, To2D(points[i - 1]), To2D(points[i]), MARGIN);
                        if (inside <= worst.inside) continue;
                        worst = {inside, "tap " + std::to_string(tap + 1) + " toward (" +
                                             std::to_string(at.x) + ", " + std::to_string(at.y) +
                                             "), segment " + std::to_string(i) + " of " +
                                             std::to_string(points.size() - 1) + ", inside " +
                                             block->gameObject()->name};
                    }
            }
        }
        return worst;
    }
    GameTestWorld env;
};

TEST_P(RopeInArenaTest, NoRopeSegmentRunsInsideABlock) {
    Random::Seed(1);  // the mobs play the same whichever tests ran before in this process
    GameState::retry = false;
    env.world.scenes().LoadNow(GetParam());
    for (int i = 0; i < 300 && !(Player::instance && Player::instance->interactivity); ++i) env.Step();
    Player* player = Player::instance;
    ASSERT_TRUE(player && player->interactivity) << "the opening hands control to the player";
    std::vector<const BoxCollider2D*> blocks;
    for (BoxCollider2D* box : env.world.FindObjectsOfType<BoxCollider2D>())
        if (box->gameObject()->layer == Layers::NameToLayer("Map")) blocks.push_back(box);
    ASSERT_GE(blocks.size(), 8u);

    // Before the rope swept its two ends in order, about one sequence in twenty-five cut a block.
    constexpr unsigned SEQUENCES = 40;
    for (unsigned seed = 1; seed <= SEQUENCES; ++seed) {
        const Worst worst = PlaySequence(seed, *player, blocks, Camera2D::instance->bounds);
        EXPECT_EQ(worst.inside, 0) << GetParam() << ", sequence " << seed << ": " << worst.where;
    }
}

INSTANTIATE_TEST_SUITE_P(Arenas, RopeInArenaTest, ::testing::Values("level2", "level3", "level4"));

TEST_F(ShootTest, AGrapTowardTheCharacterItselfNeverLeavesItAndStopHidesTheTongue) {
    MakeCharacter({0, 0}, true);
    shoot->Grap({0, 0});
    env.Step(10);
    EXPECT_TRUE(shoot->gameObject()->activeSelf());
    EXPECT_FALSE(shoot->isHooked());
    EXPECT_NEAR(shoot->transform()->position().x, 0, 1e-5);
    shoot->Stop();
    EXPECT_FALSE(shoot->gameObject()->activeSelf());
}

}  // namespace
}  // namespace pepper
