#include "player/Shoot.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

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

struct WrapCase {
    const char* name;
    bool box, round;
    std::vector<Vec2> path;       // where the character goes, in small moves
    std::vector<Vec3> preset;     // wrap points set before moving, if any
    std::vector<Vec2> expected;
};

// Tip hooked under a ceiling at (0, 10); a 2 × 2 block centred at (0, 5) has the corners
// (−1, 6), (1, 6), (1, 4), (−1, 4). The character starts below it on the left.
const WrapCase kWrapCases[] = {
    {"sweeping right wraps the left corners, nearest first", true, false, {{4, 0}}, {}, {{-1, 6}, {-1, 4}}},
    {"sweeping back removes them", true, false, {{4, 0}, {-4, 0}}, {}, {}},
    {"a round map piece adds no point", false, true, {{4, 0}}, {}, {}},
    {"the clear line unwraps preset points", true, false, {{-4.1f, 0}}, {{-1, 6, 0}, {-1, 4, 0}}, {}},
    {"a round piece across the last segment blocks unwrapping", true, true, {{-4.1f, 0}}, {{-1, 6, 0}, {-1, 4, 0}},
     {{-1, 6}, {-1, 4}}},
};

TEST(ShootWrapTest, RopeWrapsAroundBoxCornersOnTheSweptSideAndUnwraps) {
    for (const auto& c : kWrapCases) {
        TongueRig rig;
        auto& env = rig.env;
        if (c.box) env.Block({0, 5}, {2, 2});
        if (c.round) env.Round(c.preset.empty() ? Vec2{0, 5} : Vec2{-2.5f, 2}, c.preset.empty() ? 1.f : 0.4f);
        env.Block({0, 10.5f}, {40, 1}, "Ceiling");
        rig.MakeCharacter({-4, 0}, true);
        rig.HookAt({0, 10});
        ASSERT_TRUE(rig.shoot->middlePoints.empty()) << c.name;
        rig.shoot->middlePoints = c.preset;
        for (Vec2 p : c.path) rig.MoveCharacterTo(p);
        std::vector<Vec2> got;
        for (Vec3 p : rig.shoot->middlePoints) got.push_back({std::round(p.x * 100) / 100, std::round(p.y * 100) / 100});
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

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
