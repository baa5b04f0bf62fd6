/*
 * Checks ray, line and overlap queries against boxes and balls placed by hand, with expected hits
 * worked out from their sizes and positions. Objects come from the builders of the shared fixture,
 * and box sizes are full widths, so edges lie half a size from the centre. No test here steps the
 * world: colliders are queried where they were made, or where SyncTransforms has put them after a
 * change to the transform. Start points and touching edges get the most attention, because there a
 * query must decide between a hit at distance 0 and a miss.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/PhysicsTestWorld.h"

namespace pepper::test {
namespace {

class Physics2DTest : public PhysicsTestWorld {
protected:
    void SetUp() override {
        PhysicsTestWorld::SetUp();
        // Must follow the base SetUp, which sets gravity to -9.81 and would overwrite the zero.
        Physics2D::SetGravity({0, 0});
    }
};

// Turns counter-clockwise for positive degrees: (1, 0) turned by 90 becomes (0, 1), within
// rounding.
Vec2 Rotate(Vec2 v, float degrees) {
    float c = std::cos(degrees * DEG2RAD), s = std::sin(degrees * DEG2RAD);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

TEST_F(Physics2DTest, BoxCornersAreTopLeftTopRightBottomRightBottomLeftInWorldSpace) {
    SceneObject* o = Box("block", {10, 5}, {2, 1});
    auto* box = o->GetComponent<BoxCollider2D>();
    box->SetOffset({0.5f, 0});
    o->transform()->SetLocalScale({2, 2, 1});
    auto c = box->GetWorldCorners();
    // The scale doubles the size to 4 by 2 and the offset to (1, 0). The centre is then (11, 5),
    // which gives x from 9 to 13 and y from 4 to 6. The corners must follow the scale without a
    // sync in between.
    const Vec2 expected[4] = {{9, 6}, {13, 6}, {13, 4}, {9, 4}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(c[i].y, expected[i].y, 1e-5f) << i;
    }
    EXPECT_EQ(box->size(), (Vec2{2, 1})) << "size and offset stay unscaled";
    EXPECT_EQ(box->offset(), (Vec2{0.5f, 0}));
}

TEST_F(Physics2DTest, CastsFromInsideAColliderHitAtTheirStart) {
    auto* box = Box("box", {0, 0}, {2, 2})->GetComponent<Collider2D>();
    auto* ball = Ball("ball", {10, 0}, 1, Body::Dynamic)->GetComponent<Collider2D>();
    struct Case {
        Vec2 origin;
        Collider2D* expected;
    };
    // The box reaches 1 unit from its centre, so (0.7, -0.9) is well off centre yet inside. (10.2,
    // 0.3) is about 0.36 from the ball's centre, and (11, 0) lies exactly on its rim, which counts
    // as inside.
    const Case cases[] = {{{0, 0}, box}, {{0.7f, -0.9f}, box}, {{10.2f, 0.3f}, ball}, {{11, 0}, ball}};
    for (const Case& c : cases) {
        RaycastHit2D hit = Physics2D::Raycast(c.origin, {0, 1});
        ASSERT_TRUE(hit) << c.origin.x << "," << c.origin.y;
        EXPECT_EQ(hit.collider, c.expected);
        EXPECT_EQ(hit.point, c.origin);
        EXPECT_EQ(hit.distance, 0.f);
        EXPECT_EQ(hit.fraction, 0.f);
        // A cast that starts inside crosses no surface that could supply a normal, so the reversed
        // direction stands in: (0, 1) gives (0, -1).
        EXPECT_EQ(hit.normal, (Vec2{0, -1})) << "opposite to the cast";
        // The line runs sideways while the ray ran upwards, so the collider found must depend on
        // the start point and not on the direction.
        EXPECT_EQ(Physics2D::Linecast(c.origin, c.origin + Vec2{3, 0}).collider, c.expected);
    }
    RaycastHit2D hit = Physics2D::Raycast({10, 0}, {0, 1});
    EXPECT_EQ(hit.rigidbody, ball->attachedRigidbody());
    EXPECT_EQ(hit.transform, ball->transform());
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}).rigidbody, nullptr) << "a static collider has no body";
}

TEST_F(Physics2DTest, CastsFromACornerOfARotatedBoxHitThatCorner) {
    SceneObject* o = Box("block", {3, 2}, {2, 1});
    o->transform()->SetLocalAngle(30);
    Physics2D::SyncTransforms();  // turned after it was made: bring the world up to date
    auto* box = o->GetComponent<BoxCollider2D>();
    auto corners = box->GetWorldCorners();
    for (int i = 0; i < 4; ++i) {
        Vec2 outward = Normalize(corners[i] - Vec2{3, 2});
        // Outward and its two turns by 60 degrees leave the box at once, and only -outward passes
        // through it. For the first three the corner point itself has to count as a hit.
        for (Vec2 dir : {outward, Rotate(outward, 60), Rotate(outward, -60), -outward}) {
            RaycastHit2D hit = Physics2D::Raycast(corners[i], dir, 5);
            ASSERT_TRUE(hit) << "corner " << i;
            EXPECT_EQ(hit.collider, box);
            // Compared exactly, although the corner went through a rotation: the hit must hand
            // back the origin it was given, not a recomputed point.
            EXPECT_EQ(hit.point, corners[i]);
            EXPECT_EQ(hit.distance, 0.f);
        }
    }
    // Starts 0.01 further out on the line from the centre through the corner, so the tolerance
    // that accepts the corner must be smaller than that.
    EXPECT_FALSE(Physics2D::Raycast(corners[0] + Normalize(corners[0] - Vec2{3, 2}) * 0.01f,
                                    Normalize(corners[0] - Vec2{3, 2})))
        << "just off the corner, casting away, misses";
}

TEST_F(Physics2DTest, CastsAlongAnEdge) {
    auto* box = Box("block", {0, 0}, {2, 2})->GetComponent<BoxCollider2D>();
    // c[0] is the top left corner (-1, 1) and c[1] the top right (1, 1), following the order fixed
    // by the corner test above.
    auto c = box->GetWorldCorners();
    // From corner to corner along the top edge: hit at the start, once.
    auto along = Physics2D::LinecastAll(c[0], c[1]);
    ASSERT_EQ(along.size(), 1u);
    EXPECT_EQ(along[0].point, c[0]);
    EXPECT_EQ(along[0].distance, 0.f);
    // Grazing the top edge from outside touches its near corner.
    RaycastHit2D graze = Physics2D::Linecast({-5, 1}, {5, 1});
    ASSERT_TRUE(graze);
    EXPECT_NEAR(graze.point.x, -1.f, 1e-5f);
    EXPECT_NEAR(graze.point.y, 1.f, 1e-5f);
    EXPECT_NEAR(graze.distance, 4.f, 1e-5f);
    EXPECT_NEAR(graze.fraction, 0.4f, 1e-6f);
    // Parallel to the edge, a hair outside: clear.
    EXPECT_FALSE(Physics2D::Linecast({-5, 1.01f}, {5, 1.01f}));
}

TEST_F(Physics2DTest, LinecastAllReportsEveryColliderOnceNearestFirst) {
    // Created out of order; a trigger and an object on another layer in the way.
    auto* far = Box("far", {8, 0}, {1, 1})->GetComponent<Collider2D>();
    auto* near = Box("near", {2, 0}, {1, 1})->GetComponent<Collider2D>();
    auto* mid = Box("mid", {5, 0}, {1, 1})->GetComponent<Collider2D>();
    auto* zone = Box("zone", {6.5f, 0}, {1, 1})->GetComponent<BoxCollider2D>();
    zone->SetIsTrigger(true);
    // Layer 9 is let in by the default mask but left out by the mask 1 << 0 used further down.
    auto* other = Box("other", {3.5f, 0}, {0.5f, 0.5f}, Body::None, 9)->GetComponent<Collider2D>();

    auto hits = Physics2D::LinecastAll({0, 0}, {10, 0});
    ASSERT_EQ(hits.size(), 5u);
    const Collider2D* order[] = {near, other, mid, zone, far};
    // Each distance is the centre's x minus half the width: 2 - 0.5 = 1.5 for near, 3.5 - 0.25 =
    // 3.25 for other, 6.5 - 0.5 = 6 for zone. The line is 10 long, so a fraction is a tenth of its
    // distance.
    const float distances[] = {1.5f, 3.25f, 4.5f, 6.f, 7.5f};
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].collider, order[i]) << i;
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-4f) << i;
        EXPECT_NEAR(hits[i].fraction, distances[i] / 10.f, 1e-5f) << i;
        EXPECT_EQ(hits[i].normal, (Vec2{-1, 0})) << i;
    }

    // The mask keeps layer 0 and so drops other; the final false drops the trigger zone. Three of
    // the five remain.
    auto solidMapOnly = Physics2D::LinecastAll({0, 0}, {10, 0}, 1 << 0, false);
    ASSERT_EQ(solidMapOnly.size(), 3u);
    EXPECT_EQ(solidMapOnly[0].collider, near);
    EXPECT_EQ(solidMapOnly[1].collider, mid);
    EXPECT_EQ(solidMapOnly[2].collider, far);

    // Starting inside `near`: it comes first at distance 0, and only once.
    auto fromInside = Physics2D::LinecastAll({2, 0}, {10, 0}, 1 << 0, false);
    ASSERT_EQ(fromInside.size(), 3u);
    EXPECT_EQ(fromInside[0].collider, near);
    EXPECT_EQ(fromInside[0].distance, 0.f);
    // From x = 2 to the left side of mid at 4.5.
    EXPECT_NEAR(fromInside[1].distance, 2.5f, 1e-4f);

    // Nearest first is measured from the start of the line, so swapping its ends reverses the
    // order.
    auto backwards = Physics2D::LinecastAll({10, 0}, {0, 0}, 1 << 0, false);
    ASSERT_EQ(backwards.size(), 3u);
    EXPECT_EQ(backwards[0].collider, far);
    EXPECT_EQ(backwards[2].collider, near);
    EXPECT_EQ(Physics2D::Linecast({0, 0}, {10, 0}, 1 << 0, false).collider, near);
}

TEST_F(Physics2DTest, InfiniteRaysReachFarColliders) {
    auto* wall = Box("wall", {500, 0}, {1, 100})->GetComponent<Collider2D>();
    auto* ball = Ball("ball", {0, -50}, 2, Body::Kinematic)->GetComponent<Collider2D>();
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 499.5f, 1e-2f);
    EXPECT_NEAR(hit.point.x, 499.5f, 1e-2f);
    // The direction has length 3, but distances stay in world units: the ball's top is at -50 + 2
    // = -48, so the hit is 48 away and not 16.
    RaycastHit2D down = Physics2D::Raycast({0, 0}, {0, -3}, INFINITY);
    ASSERT_TRUE(down);
    EXPECT_EQ(down.collider, ball);
    EXPECT_NEAR(down.distance, 48.f, 1e-3f);
    EXPECT_NEAR(down.normal.y, 1.f, 1e-4f);
    // The ball lies off this ray, so an unlimited cast still returns just the wall.
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}).size(), 1u);

    RaycastHit2D miss = Physics2D::Raycast({0, 0}, {-1, 0});
    EXPECT_FALSE(miss);
    EXPECT_EQ(miss.collider, nullptr);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 100)) << "a finite ray stops short";
}

TEST_F(Physics2DTest, OverlapsIncludeEdgesAndHonourMasksAndTriggers) {
    auto* box = Box("box", {0, 0}, {2, 2})->GetComponent<BoxCollider2D>();
    auto* zone = Box("zone", {7, 0}, {2, 2}, Body::None, 4)->GetComponent<BoxCollider2D>();
    zone->SetIsTrigger(true);
    auto* ball = Ball("ball", {0, 5}, 1, Body::Kinematic)->GetComponent<Collider2D>();

    struct Case {
        Vec2 point;
        Collider2D* expected;
    };
    // Corners and rims count as inside: (1, 1) for the box, (0, 6) for the ball, (6, -1) for the
    // zone. (0.71, 5.71) is about 1.004 from the ball's centre, so it misses the circle although
    // it lies within the square around it.
    const Case points[] = {
        {{1, 1}, box},  {{1, 0}, box}, {{1.001f, 0}, nullptr}, {{0, 6}, ball}, {{0.71f, 5.71f}, nullptr},
        {{6, -1}, zone}};
    for (const Case& c : points)
        EXPECT_EQ(Physics2D::OverlapPoint(c.point), c.expected) << c.point.x << "," << c.point.y;
    EXPECT_EQ(Physics2D::OverlapPoint({7, 0}, Physics2D::DEFAULT_RAYCAST_LAYERS, false), nullptr)
        << "triggers skipped";
    EXPECT_EQ(Physics2D::OverlapPoint({7, 0}, 1 << 0), nullptr) << "layer 4 not in the mask";
    EXPECT_TRUE(box->OverlapPoint({-1, -1}));

    // The circle's centre is 1.5 from the box's side at x = 1. A radius of 1.5 just touches it and
    // 1.4 falls short.
    EXPECT_EQ(Physics2D::OverlapCircle({2.5f, 0}, 1.5f), box) << "touching the side";
    EXPECT_EQ(Physics2D::OverlapCircle({2.5f, 0}, 1.4f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 3}, 1.f), ball) << "two circles touching";
    // Radius 3.6 reaches the box, 1.5 away, and the zone, whose side at x = 6 is 3.5 away. The
    // ball's rim is about 4.6 away and stays out. Without triggers the box alone is left.
    EXPECT_EQ(Physics2D::OverlapCircleAll({2.5f, 0}, 3.6f).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapCircleAll({2.5f, 0}, 3.6f, Physics2D::DEFAULT_RAYCAST_LAYERS, false).size(),
              1u);
}

TEST_F(Physics2DTest, QueriesSeeMovesAfterTheStepOrASync) {
    SceneObject* o = Box("box", {0, 0}, {1, 1});
    // Moves the transform alone. Queries go on seeing the old place until the physics world takes
    // over the new one.
    o->transform()->SetPosition({10, 0, 0});
    EXPECT_TRUE(Physics2D::OverlapPoint({0, 0})) << "not synced yet";
    Physics2D::SyncTransforms();
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}));
    EXPECT_TRUE(Physics2D::OverlapPoint({10, 0}));

    o->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_FALSE(Physics2D::OverlapPoint({10, 0})) << "a disabled collider is gone at once";
    o->GetComponent<BoxCollider2D>()->SetEnabled(true);
    EXPECT_TRUE(Physics2D::OverlapPoint({10, 0}));
    // Deactivating the object takes its collider out of queries with no step or sync, just as
    // disabling the collider does.
    o->SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast({8, 0}, {1, 0}));
}

}  // namespace
}  // namespace pepper::test
