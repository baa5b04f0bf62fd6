// Aim lines: a fixed one keeps its angle, a following one ends at the character; both narrow and
// turn red over their warm-up and end when the shot leaves.

#include "enemies/FirePreviews.h"

#include <gtest/gtest.h>

#include <cmath>

#include "enemies/FireKinds.h"
#include "enemies/SimpleBananas.h"
#include "support/EnemyArena.h"
#include "util/VectorExtensions.h"

namespace pepper {
namespace {

using test::EnemyArena;

/// World direction (degrees) and end point of a two-point line.
float WorldAngle(const LineRenderer* line) {
    // The line's points are local to its transform. Converting both to world space first means
    // that a mirrored or turned mob is included in the measured angle.
    const Vec3 a = line->transform()->TransformPoint(line->GetPosition(0));
    const Vec3 b = line->transform()->TransformPoint(line->GetPosition(1));
    return std::atan2(b.y - a.y, b.x - a.x) * RAD2DEG;
}
Vec2 WorldEnd(const LineRenderer* line) {
    return To2D(line->transform()->TransformPoint(line->GetPosition(1)));
}

TEST(FirePreviewTest, AFixedLineOfAMobFacingLeftPointsAlongItsAngleAndKeepsItWhileTheCharacterMoves) {
    EnemyArena a;
    a.PlacePlayer({-10, 3});
    auto* m = a.Spawn<Raroruvudev>({0, 0});
    m->SetLookingRight(false);
    // Start takes the angle in radians and as a world direction: 145 degrees points up and to the
    // left, matching the way the mob faces.
    m->firePreview->Start((180 - 35) * DEG2RAD);
    LineRenderer* line = m->firePreview->lineRenderer.get();
    a.env.Step();
    EXPECT_NEAR(WorldAngle(line), 180 - 35, 0.01f);
    EXPECT_NEAR(Distance(WorldEnd(line), m->transform()->position2D()), FirePreview::DEFAULT_MAGNITUDE,
                1e-3f);
    // The character moves to the other side of the line's height, so a line that followed it would
    // change its angle within these five frames.
    a.PlacePlayer({-20, -8});
    a.env.Step(5);
    EXPECT_NEAR(WorldAngle(line), 180 - 35, 0.01f);
}

TEST(FirePreviewTest, AFollowingLineEndsAtTheCharacterWhereverItGoesUntilTheShotLeaves) {
    EnemyArena a;
    a.PlacePlayer({-12, 2});
    SceneObject* missile = a.FireTemplate("HomingFire");
    // The fire template has to be on the mob before the shot, so it is set in the spawn callback.
    auto* m = a.SpawnWith<Bananacopter>({0, 0}, [&](Bananacopter& k) { k.fire = missile; });
    m->SetLookingRight(false);
    a.env.Step();
    m->firePreview->Start();
    LineRenderer* line = m->firePreview->lineRenderer.get();
    // Each new place is followed by one step, because the line's end only catches up with the
    // character when the frame is updated.
    for (Vec2 at : {Vec2{-12, 2}, Vec2{-5, 9}, Vec2{-20, -4}}) {
        a.PlacePlayer(at);
        a.env.Step();
        EXPECT_LT(Distance(WorldEnd(line), a.player->transform()->position2D()), 0.01f) << at.x;
    }
    // Firing hides the line at once, without waiting for a step. The shot itself is counted one
    // frame later.
    m->Fire();
    EXPECT_FALSE(m->firePreview->shown());
    a.env.Step();
    EXPECT_EQ(a.Fires<HomingFire>().size(), 1u);
}

TEST(FirePreviewTest, TheFarEndNarrowsAndBothEndsTurnRedOverTheWarmUpAndARestartStartsOver) {
    EnemyArena a;
    SceneObject* o = a.env.world.CreateObject("Line");
    auto* line = o->AddComponent<LineRenderer>();
    // The warm-up lasts one second, which is 50 updates of 0.02 s each.
    StaticFirePreview preview(1.0f);
    preview.Init(line);
    EXPECT_FALSE(line->enabled());
    preview.Update();
    // The update above ran on a hidden line. Putting the timer back to zero makes the 25 updates
    // below exactly half of the warm-up.
    preview.timer = 0;
    preview.Start(0.f);
    ASSERT_TRUE(line->enabled());
    for (int i = 0; i < 25; ++i) preview.Update();  // half-way: the curve gives 0.25
    // With the curve at 0.25 the width is 12 - 0.25 × 11.5 = 9.125, and green has dropped by the
    // same quarter to 0.75.
    EXPECT_NEAR(line->endWidth, 12 + 0.25f * (0.5f - 12), 0.05f);
    EXPECT_NEAR(line->startColor.g, 0.75f, 0.01f);
    // This makes 65 updates, or 1.3 seconds, which is past the end of the warm-up. Width and
    // colours must hold their final values and not run beyond them.
    for (int i = 0; i < 40; ++i) preview.Update();
    EXPECT_FLOAT_EQ(line->endWidth, 0.5f);
    EXPECT_EQ(line->startColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(line->endColor, (Color{1, 0, 0, 0.15f}));
    preview.Start(0.f);
    preview.Update();
    EXPECT_GT(line->endWidth, 11.9f) << "a new start begins thick and yellow again";

    preview.Stop();
    // The width is remembered after Stop so that the next update can be shown to change nothing.
    const float width = line->endWidth;
    preview.Update();
    EXPECT_FLOAT_EQ(line->endWidth, width) << "a hidden line is left alone";
}

TEST(FirePreviewTest, StartingALineInTheWrongFormLeavesItHidden) {
    EnemyArena a;
    auto* fixedLine = a.env.world.CreateObject("Fixed")->AddComponent<LineRenderer>();
    auto* followLine = a.env.world.CreateObject("Follow")->AddComponent<LineRenderer>();
    StaticFirePreview fixed(1);
    DynamicFirePreview follow(1);
    fixed.Init(fixedLine);
    follow.Init(followLine);
    // The fixed line needs an angle and the following line takes none. Each is started here with
    // the other's form, and neither may switch its renderer on.
    fixed.Start();
    follow.Start(0.5f);
    EXPECT_FALSE(fixedLine->enabled());
    EXPECT_FALSE(followLine->enabled());
}

}  // namespace
}  // namespace pepper
