/*
 * Drives a TrailRenderer with fixed frame steps and counts the points it keeps. Each frame may add
 * a point at the object's position and drops those that have outlived the trail's time.
 */
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/TrailRenderer.h"

namespace pepper {
namespace {

// An exact binary fraction, so four steps add up to exactly 0.5 with no rounding at the expiry
// limit.
constexpr double DT = 0.125;

TEST(TrailRendererTest, PointsExpireOldestFirstAfterTheirTime) {
    World world;
    auto* trail = world.CreateObject("Comet")->AddComponent<TrailRenderer>();
    trail->time = 0.5f;  // four frames
    trail->minVertexDistance = 0.1f;
    // Frame k leaves a point at x = k. At frame 5 the point at 1 is 0.5 old and goes, leaving 2 to
    // 5.
    for (int k = 1; k <= 5; ++k) {
        trail->transform()->SetPosition({static_cast<float>(k), 0, 0});
        world.Frame(DT);
    }
    EXPECT_EQ(trail->positionCount(), 4) << "the first point expired while the others were left";
    // With no new points, the next frame only expires x = 2.
    trail->emitting = false;
    world.Frame(DT);
    ASSERT_EQ(trail->positionCount(), 3);
    EXPECT_FLOAT_EQ(trail->GetPosition(0).x, 3) << "oldest first";
    EXPECT_FLOAT_EQ(trail->GetPosition(2).x, 5);
    world.Frame(DT);
    world.Frame(DT);
    world.Frame(DT);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST(TrailRendererTest, NewPointOnlyAfterMovingTheMinimumDistance) {
    World world;
    auto* trail = world.CreateObject("Slow")->AddComponent<TrailRenderer>();
    // Eight frames last 1 second, so nothing expires and only distance decides the count.
    trail->time = 10;
    trail->minVertexDistance = 0.1f;
    for (int k = 0; k < 8; ++k) {
        trail->transform()->SetPosition({0.06f * static_cast<float>(k), 0, 0});
        world.Frame(DT);
    }
    // Points at 0, 0.12, 0.24, 0.36: every other frame.
    EXPECT_EQ(trail->positionCount(), 4);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
}  // namespace pepper
