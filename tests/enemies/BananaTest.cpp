// The score token: thrown outwards, then homing in on the total, where it adds its points to the
// displayed total (the game state banked them when the combo ended).

#include "enemies/Banana.h"

#include <gtest/gtest.h>

#include "play/GameState.h"
#include "play/Score.h"
#include "support/GameTestWorld.h"

namespace pepper {
namespace {

class BananaTest : public ::testing::Test {
protected:
    // Gravity is switched off so that only the token's own steering moves it. The target is
    // assigned here, but the token isn't thrown until the test calls Init with a direction and its
    // points.
    Banana* Token(Vec2 at, Vec2 target) {
        SceneObject* total = env.world.CreateObject("Total");
        total->transform()->SetPosition({target.x, target.y, 0});
        SceneObject* o = env.world.CreateObject("Token");
        o->transform()->SetPosition({at.x, at.y, 0});
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        auto* b = o->AddComponent<Banana>();
        b->target = total->transform();
        return b;
    }
    void SetUp() override { score = env.world.CreateObject("Score")->AddComponent<Score>(); }
    // The game state is one shared instance, so it is destroyed after each test to keep its totals
    // out of the next one.
    void TearDown() override { GameState::instance()->Destroy(); }
    Score* score = nullptr;
    test::GameTestWorld env;
};

TEST_F(BananaTest, ATokenBurstsOutwardsThenHomesInAndBanksItsPointsOnce) {
    score->Collect(100);
    Ref<Banana> b = Token({0, 0}, {0, 60});
    b->Init({0, -1}, 25);
    // The total is 60 units away and the expected top speed is 120, which makes the top-speed time
    // half a second.
    EXPECT_NEAR(b->maxSpeed, 120, 1e-3f) << "the distance over the top-speed time";
    // The start speed is checked as a band around 80, from 56 to 104, because no single value is
    // guaranteed.
    EXPECT_GE(b->speed, 0.7f * 80);
    EXPECT_LE(b->speed, 1.3f * 80);
    env.Step();
    EXPECT_LT(b->transform()->position().y, 0) << "thrown away from the total first";
    // The Ref turns false once the token is destroyed, so the loop ends at collection and 300
    // frames is only the upper limit.
    for (int i = 0; i < 300 && b; ++i) env.Step();
    EXPECT_FALSE(b) << "collected";
    EXPECT_EQ(score->totalScore, 125);
    EXPECT_EQ(GameState::instance()->totalScore, 0) << "the game state banked them already";
}

TEST_F(BananaTest, ATokenAlreadyAtTheTotalIsCollectedAtOnce) {
    Ref<Banana> b = Token({0, 0}, {3, 0});
    b->Init({1, 0}, 7);
    env.Step();
    EXPECT_FALSE(b);
    EXPECT_EQ(score->totalScore, 7);
}

}  // namespace
}  // namespace pepper
