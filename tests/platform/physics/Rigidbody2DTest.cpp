/*
 * Checks how Rigidbody2D moves transforms through Box2D and how changes made by game code reach
 * the body. The tests share one pattern: build objects with the fixture's helpers, change the body
 * or a transform, run fixed steps of 0.02 s with Steps, then compare poses, velocities or point
 * queries with values worked out by hand. A transform changed from outside is taken over by the
 * body before the next step moves it, so many expected positions hold an extra velocity × 0.02.
 * Where gravity is turned off, that motion is the only one left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/PhysicsTestWorld.h"
#include "platform/physics/PolygonCollider2D.h"

namespace pepper::test {
namespace {

using Rigidbody2DTest = PhysicsTestWorld;

// Semi-implicit Euler, as Box2D integrates: v += g·h, then y += v·h.
float IntegratedDrop(float g, float h, int steps) {
    // After k steps the speed is g·h·k, so the drop is g·h² · (1 + 2 + … + n) = g·h² · n(n + 1) /
    // 2. For 9.81, h = 0.02 and 50 steps that is 5.003, where the continuous ½·g·t² gives 4.905;
    // the difference is far beyond the tests' tolerances.
    return g * h * h * steps * (steps + 1) / 2.f;
}

TEST_F(Rigidbody2DTest, DroppedBodyFallsAsTheIntegratorSaysWhateverItsMass) {
    // A collider without density would leave Box2D's body massless: it would ignore gravity.
    for (float mass : {0.5f, 1.f, 7.f}) {
        SceneObject* o = Box("drop", {0, 100}, {1, 1}, Body::Dynamic);
        o->GetComponent<Rigidbody2D>()->SetMass(mass);
        Steps(50);
        EXPECT_NEAR(o->transform()->position().y, 100.f - IntegratedDrop(9.81f, STEP, 50), 1e-3f) << mass;
        EXPECT_NEAR(o->GetComponent<Rigidbody2D>()->velocity().y, -9.81f, 1e-3f) << mass;
        world.Destroy(o);
        Steps(1);
    }
}

TEST_F(Rigidbody2DTest, GravityScaleScalesTheFall) {
    SceneObject* o = Ball("drop", {0, 100}, 0.5f);
    o->GetComponent<Rigidbody2D>()->SetGravityScale(2.f);
    Steps(50);
    EXPECT_NEAR(o->transform()->position().y, 100.f - IntegratedDrop(2 * 9.81f, STEP, 50), 2e-3f);
}

struct ForceCase {
    float mass;
    ForceMode2D mode;
    // Both modes come to 10 / mass. A force of 10 over 50 steps of 0.02 s adds up to an impulse of
    // 10, so mass 2.5 ends at 4, and one impulse of 10 on mass 4 gives 2.5.
    float expectedSpeed;  // after 50 steps of pushing (force) or one push (impulse)
};
constexpr ForceCase kForceCases[] = {
    {1.f, ForceMode2D::Force, 10.f},   {2.5f, ForceMode2D::Force, 4.f},   {10.f, ForceMode2D::Force, 1.f},
    {1.f, ForceMode2D::Impulse, 10.f}, {4.f, ForceMode2D::Impulse, 2.5f},
};

TEST_F(Rigidbody2DTest, ForcesAndImpulsesScaleWithOneOverMass) {
    Physics2D::SetGravity({0, 0});
    for (const ForceCase& c : kForceCases) {
        SceneObject* o = Box("pushed", {0, 0}, {1, 1}, Body::Dynamic);
        auto* rb = o->GetComponent<Rigidbody2D>();
        rb->SetMass(c.mass);
        if (c.mode == ForceMode2D::Impulse) {
            rb->AddForce({10, 0}, ForceMode2D::Impulse);
            EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f)
                << "an impulse acts at once, mass " << c.mass;
        } else {
            for (int i = 0; i < 50; ++i) {
                rb->AddForce({10, 0});  // applies over the frame's one step, then is cleared
                Steps(1);
            }
            EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f) << "mass " << c.mass;
        }
        world.Destroy(o);
        Steps(1);
    }
}

TEST_F(Rigidbody2DTest, InertiaComesFromTheShapesScaledToTheMassAboutTheCentreOfMass) {
    Physics2D::SetGravity({0, 0});
    // A 2 × 1 box of mass 3: I = m (w² + h²) / 12 = 1.25, also when the box is off the origin.
    SceneObject* o = Box("spun", {0, 0}, {2, 1}, Body::Dynamic);
    o->GetComponent<BoxCollider2D>()->SetOffset({1, 0});
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->SetMass(3);
    rb->SetAngularDrag(0);
    // Measured about the object's origin it would be 1.25 + 3 · 1² = 4.25, so this tells the two
    // reference points apart.
    EXPECT_NEAR(rb->inertia(), 1.25f, 1e-4f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1.f, 1e-5f);
    // An angular impulse changes the spin by impulse / inertia, here 1.25 / 1.25 = 1 rad/s;
    // Rigidbody2D reports it in degrees, about 57.3.
    rb->AddTorque(1.25f, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->angularVelocity(), RAD2DEG, 1e-3f) << "1 rad/s";
    Steps(25);
    EXPECT_NEAR(o->transform()->rotation().ZAngle(), 0.5f * RAD2DEG, 0.05f) << "half a second at 1 rad/s";

    rb->SetFreezeRotation(true);
    EXPECT_EQ(rb->angularVelocity(), 0.f);
    rb->AddTorque(10.f, ForceMode2D::Impulse);
    EXPECT_EQ(rb->angularVelocity(), 0.f);
    rb->AddForce({3, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-5f) << "freezing rotation keeps the mass";
}

TEST_F(Rigidbody2DTest, BodyTypesAndSleep) {
    SceneObject* o = Ball("b", {0, 10}, 0.5f, Body::Kinematic);
    auto* rb = o->GetComponent<Rigidbody2D>();
    EXPECT_TRUE(rb->isKinematic());
    Steps(10);
    EXPECT_EQ(o->transform()->position().y, 10.f) << "a kinematic body ignores gravity";
    rb->SetVelocity({5, 0});
    Steps(10);
    EXPECT_NEAR(o->transform()->position().x, 1.f, 1e-4f) << "and moves with its velocity";

    rb->SetIsKinematic(false);
    rb->SetVelocity({0, 0});
    Steps(10);
    EXPECT_LT(o->transform()->position().y, 10.f) << "dynamic again: falls";

    // The body is falling when it is put to sleep. Box2D skips sleeping bodies, so neither its
    // speed nor gravity moves it until WakeUp.
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    float y = o->transform()->position().y;
    Steps(5);
    EXPECT_EQ(o->transform()->position().y, y) << "asleep: still";
    rb->WakeUp();
    Steps(5);
    EXPECT_LT(o->transform()->position().y, y);
}

TEST_F(Rigidbody2DTest, GameCodeMovingTheTransformTeleportsTheBody) {
    Physics2D::SetGravity({0, 0});
    SceneObject* o = Ball("b", {0, 0}, 0.5f);
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->SetVelocity({1, 0});
    Steps(5);
    o->transform()->SetPosition({20, 5, 3});
    o->transform()->SetLocalAngle(90);
    Steps(1);
    // The new place is taken over first and then the step adds 1 · 0.02, which gives 20.02; the
    // body's old x of 0.1 leaves no trace.
    EXPECT_NEAR(rb->position().x, 20.02f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 5.f, 1e-5f);
    EXPECT_NEAR(rb->rotation(), 90.f, 1e-3f);
    EXPECT_EQ(o->transform()->position().z, 3.f) << "the body leaves z alone";
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-5f) << "a teleport keeps the velocity";
    EXPECT_EQ(Physics2D::OverlapPoint({20.02f, 5}), o->GetComponent<Collider2D>()) << "queries see it there";
}

TEST_F(Rigidbody2DTest, BodiesSimulateInWorldSpaceUnderAMovedParent) {
    Physics2D::SetGravity({0, 0});
    SceneObject* parent = world.CreateObject("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalAngle(90);
    parent->transform()->SetLocalScale({2, 2, 1});
    // The position given is in world space. Local (1, 0) is scaled to (2, 0), turned to (0, 2) and
    // shifted by 10 to (10, 2).
    SceneObject* child = Object("child", {10, 2}, Body::Dynamic, 0, parent->transform());
    child->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    auto* rb = child->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(child->transform()->localPosition().x, 1.f, 1e-5f) << "(10, 2) is local (1, 0)";
    EXPECT_TRUE(Physics2D::OverlapPoint({10.45f, 2})) << "radius 0.25 scaled by 2";

    rb->SetVelocity({5, 0});  // world +x is the parent's local −y
    Steps(10);
    EXPECT_NEAR(child->transform()->position().x, 11.f, 1e-4f);
    EXPECT_NEAR(child->transform()->position().y, 2.f, 1e-4f);
    // World (11, 2) less the parent's (10, 0) is (1, 2); turned back by 90 degrees it is (2, -1),
    // and halved (1, -0.5).
    EXPECT_NEAR(child->transform()->localPosition().y, -0.5f, 1e-4f) << "written back through the parent";

    parent->transform()->SetPosition({0, 0, 0});  // the child goes with its parent: a teleport to (1, 2)
    Steps(1);
    EXPECT_NEAR(rb->position().x, 1.1f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 2.f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 5.f, 1e-4f);

    Vec3 local = child->transform()->localPosition();
    // Without the parent the local numbers become world numbers, so the body jumps to (1, -0.55)
    // and loses the parent's 90 degrees and scale; the step then adds 5 · 0.02 = 0.1 to x.
    child->transform()->SetParent(nullptr, false);  // keeps the local pose: moves in the world
    Steps(1);
    EXPECT_NEAR(rb->position().x, local.x + 0.1f, 1e-4f);
    EXPECT_NEAR(rb->position().y, local.y, 1e-4f);
    EXPECT_NEAR(rb->rotation(), 0.f, 1e-4f) << "and takes the new world rotation";
}

TEST_F(Rigidbody2DTest, BodiesAndCollidersUnderParentsFollowEveryChangeAboveThem) {
    // A moving body and a static collider two levels down: after steps in which only the
    // physics wrote the transforms, each change game code makes (to the grandparent, the parent,
    // or the body's own transform) reaches Box2D at the next step.
    Physics2D::SetGravity({0, 0});
    SceneObject* top = world.CreateObject("top");
    SceneObject* mid = world.CreateObject("mid", top->transform());
    SceneObject* ball = Object("ball", {0, 0}, Body::Dynamic, 0, mid->transform());
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    SceneObject* post = Object("post", {0, -5}, Body::None, 0, mid->transform());
    auto* postBox = post->AddComponent<BoxCollider2D>();
    postBox->SetSize({1, 1});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetVelocity({1, 0});
    Steps(20);
    ASSERT_NEAR(rb->position().x, 0.4f, 1e-4f);

    top->transform()->SetPosition({10, 0, 0});  // grandparent
    Steps(1);
    EXPECT_NEAR(rb->position().x, 10.42f, 1e-4f) << "carried by the grandparent";
    EXPECT_EQ(Physics2D::OverlapPoint({10, -5}), postBox) << "the static collider too";

    // The ball's local x of 0.42 doubles to 0.84, and one more step gives 10.86. The post goes
    // from y = -5 to -10 and is now 2 high, so its top is at -9; at its old size it would end at
    // -9.5 and miss the query.
    mid->transform()->SetLocalScale({2, 2, 1});  // parent: sizes the shapes, spreads the children
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({10, -9.1f}), postBox) << "the post, twice as far and as big";
    EXPECT_NEAR(rb->position().x, 10.86f, 1e-4f);
    EXPECT_TRUE(Physics2D::OverlapPoint({rb->position().x + 0.9f, 0})) << "radius 0.5 scaled by 2";

    // Three steps of write-backs come just before the change, so a check that mistakes the body's
    // own last write for the present transform would lose the move to -3.
    Steps(3);
    ball->transform()->SetPosition({-3, 1, 0});  // the body's own transform, right after write-backs
    Steps(1);
    EXPECT_NEAR(rb->position().x, -2.98f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 1.f, 1e-4f);
}

TEST_F(Rigidbody2DTest, NestedBodiesAreWrittenBackParentFirst) {
    Physics2D::SetGravity({0, 0});
    // The child body is created first, so a write-back in creation order would place it against
    // its parent's old pose and drift.
    SceneObject* outer = world.CreateObject("outer");
    // The helper gives inner its Rigidbody2D before outer gets one below; that order is the point
    // of the test and must stay.
    SceneObject* inner = Object("inner", {3, 0}, Body::Dynamic, 0, outer->transform());
    inner->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    auto* outerRb = outer->AddComponent<Rigidbody2D>();
    outer->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    outerRb->SetVelocity({1, 0});
    // Inner has a body of its own, so outer does not carry it. Its world x stays at 3, while its
    // local x has to shrink by 0.02 a step, from 3 to 2, as outer moves.
    inner->GetComponent<Rigidbody2D>()->SetVelocity({0, 1});
    Steps(50);
    EXPECT_NEAR(outer->transform()->position().x, 1.f, 1e-4f);
    EXPECT_NEAR(inner->transform()->position().x, 3.f, 1e-4f);
    EXPECT_NEAR(inner->transform()->position().y, 1.f, 1e-4f);
}

TEST_F(Rigidbody2DTest, ObjectScaleSizesTheColliders) {
    Physics2D::SetGravity({0, 0});
    SceneObject* o = Box("scaled", {0, 0}, {1, 1}, Body::Dynamic);
    o->transform()->SetLocalScale({2, 4, 1});
    Steps(1);
    EXPECT_TRUE(Physics2D::OverlapPoint({0.95f, 1.95f}));
    EXPECT_FALSE(Physics2D::OverlapPoint({1.05f, 0}));

    o->transform()->SetLocalScale({-1, 1, 1});  // mirrored: still a unit box
    Steps(1);
    EXPECT_TRUE(Physics2D::OverlapPoint({-0.45f, 0.45f}));
    EXPECT_FALSE(Physics2D::OverlapPoint({0.55f, 0}));

    // A collider on a child object rides with the parent's body at its local placement.
    SceneObject* arm = world.CreateObject("arm", o->transform());
    arm->transform()->SetLocalPosition({3, 0, 0});
    auto* armBox = arm->AddComponent<BoxCollider2D>();
    EXPECT_EQ(armBox->attachedRigidbody(), o->GetComponent<Rigidbody2D>());
    EXPECT_TRUE(Physics2D::OverlapPoint({-3, 0})) << "mirrored parent: the arm is at −3";
    o->GetComponent<Rigidbody2D>()->SetVelocity({0, 10});
    Steps(10);
    EXPECT_TRUE(Physics2D::OverlapPoint({-3, 2}));
}

TEST_F(Rigidbody2DTest, ARigidbodyAddedAfterItsColliderTakesItOver) {
    SceneObject* o = Box("late", {0, 10}, {1, 1});
    auto* box = o->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    Steps(5);
    EXPECT_EQ(o->transform()->position().y, 10.f) << "static without a body";
    auto* rb = o->AddComponent<Rigidbody2D>();
    EXPECT_EQ(box->attachedRigidbody(), rb);
    Steps(5);
    EXPECT_LT(o->transform()->position().y, 10.f);
    // Destroys the component, not the object. The height is read after the next step, since the
    // body may still fall until the removal is done.
    world.Destroy(rb);
    Steps(1);
    float y = o->transform()->position().y;
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    Steps(5);
    EXPECT_EQ(o->transform()->position().y, y) << "static again once the body is gone";
    EXPECT_TRUE(Physics2D::OverlapPoint({0, y})) << "and still in the world";
}

TEST_F(Rigidbody2DTest, InterpolationDrawsBetweenTheLastTwoSteps) {
    Physics2D::SetGravity({0, 0});
    SceneObject* smooth = Ball("smooth", {0, 0}, 0.5f);
    SceneObject* plain = Ball("plain", {0, 5}, 0.5f);
    smooth->GetComponent<Rigidbody2D>()->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
    for (SceneObject* o : {smooth, plain}) o->GetComponent<Rigidbody2D>()->SetVelocity({12, 0});

    // 60 frames per second over 50 Hz physics: the simulated pose moves in 0.24 steps, 0 to 2 per frame.
    const float perFrame = 12.f / 60.f;
    float lastDrawn = 0, lastSim = 0, worstDrawn = 0, worstSim = 0;
    for (int frame = 0; frame < 120; ++frame) {
        world.Frame(1.0 / 60.0);
        float drawn = smooth->transform()->RenderTransformPoint({}).x;
        float sim = smooth->transform()->position().x;
        // Leaves out the first frames, where there may not yet be two steps to draw between.
        if (frame > 5) {
            worstDrawn = std::max(worstDrawn, std::fabs(drawn - lastDrawn - perFrame));
            // A frame without a step moves the simulated ball by 0, which is 0.2 off the even
            // pace; a frame with one step is 0.04 off.
            worstSim = std::max(worstSim, std::fabs(sim - lastSim - perFrame));
        }
        EXPECT_LE(drawn, sim + 1e-4f) << "drawn between the previous step and this one";
        lastDrawn = drawn;
        lastSim = sim;
    }
    EXPECT_LT(worstDrawn, 0.01f);
    // Shows that there is uneven motion to smooth; without it the check on the drawn pose would
    // prove nothing.
    EXPECT_GT(worstSim, 0.1f);
    EXPECT_EQ(plain->transform()->renderOffset, Vec3{}) << "not interpolating: drawn where simulated";
    EXPECT_NEAR(smooth->transform()->position().x, plain->transform()->position().x, 1e-4f)
        << "interpolation never changes the simulation";

    smooth->transform()->SetPosition({100, 0, 0});  // a teleport between steps is drawn at once
    // A frame of zero length runs no physics step: one would have added 0.24 to x.
    world.Frame(0);
    EXPECT_EQ(smooth->transform()->RenderTransformPoint({}), (Vec3{100, 0, 0}));
}

TEST_F(Rigidbody2DTest, ConcavePolygonIsOneColliderOfSeveralPieces) {
    // A U: two prongs on a base, the notch between them empty.
    SceneObject* o = world.CreateObject("U");
    auto* poly = o->AddComponent<PolygonCollider2D>();
    // The points run counter-clockwise. The prongs cover x from 0 to 1 and from 2 to 3 up to y =
    // 2, and the base between them ends at y = 1.
    poly->SetPoints({{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 1.5f}), poly);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.5f}), poly);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}), nullptr);
    EXPECT_EQ(Physics2D::LinecastAll({-1, 1.5f}, {4, 1.5f}).size(), 1u) << "one hit per collider";

    // A plank across both prongs touches two pieces: still one contact.
    SceneObject* plank = Box("plank", {1.5f, 3}, {3, 0.5f}, Body::Dynamic);
    auto* log = plank->AddComponent<ContactLog>();
    Steps(100);
    EXPECT_EQ(log->enters.size(), 1u);
    EXPECT_EQ(log->exits.size(), 0u);
    // Prong tops at 2 plus half the plank's 0.5 height; the tolerance leaves room for the small
    // gap or overlap Box2D allows between resting shapes.
    EXPECT_NEAR(plank->transform()->position().y, 2.25f, 0.03f);
}

}  // namespace
}  // namespace pepper::test
