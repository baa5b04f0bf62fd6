/*
 * Checks the simulation as it steps: trigger and collision callbacks, layer filtering, materials,
 * and contacts that end because something was changed or removed. Scenes are mostly a ball or box
 * dropped on a floor, with a ContactLog on the objects of interest. Each test steps until contact
 * is made, changes something, then steps again and compares callback counts and positions with the
 * outcome. Tests that run several cases either place them 10 units apart or clear up after each
 * one, so that the cases do not touch.
 */
#include <gtest/gtest.h>

#include "platform/core/Assets.h"
#include "platform/core/Layers.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/PhysicsTestWorld.h"

namespace pepper::test {
namespace {

using PhysicsWorldTest = PhysicsTestWorld;

TEST_F(PhysicsWorldTest, TriggerZoneGetsEnterAStayEveryStepAndExit) {
    Physics2D::SetGravity({0, 0});
    SceneObject* zone = Box("zone", {0, 0}, {2, 2});
    zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    SceneObject* ball = Ball("ball", {-5, 0}, 0.5f);
    auto* ballLog = ball->AddComponent<ContactLog>();
    // The ball touches the zone when its centre reaches -1 - 0.5 = -1.5. That is 3.5 units or 0.35
    // s away, about 18 steps, and it has left again after about 33, well within the 100 steps run.
    ball->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});

    Steps(100);
    for (ContactLog* log : {zoneLog, ballLog}) {
        ASSERT_EQ(log->triggerEnterSteps.size(), 1u);
        ASSERT_EQ(log->triggerExitSteps.size(), 1u);
        long long enter = log->triggerEnterSteps[0], exit = log->triggerExitSteps[0];
        // Overlapping while |x| < 1.5: 3 units at 10 units/s, 15 steps.
        EXPECT_NEAR(static_cast<double>(exit - enter), 15.0, 1.0);
        // Stays fill the steps strictly between enter and exit. Entering at step 18 and leaving at
        // 33 would give 14 of them, numbered 19 to 32.
        ASSERT_EQ(log->staySteps.size(), static_cast<size_t>(exit - enter - 1))
            << "one stay per step in between";
        for (size_t i = 0; i < log->staySteps.size(); ++i)
            EXPECT_EQ(log->staySteps[i], enter + 1 + static_cast<long long>(i));
        EXPECT_TRUE(log->enters.empty()) << "a trigger is no collision";
    }
    EXPECT_EQ(zoneLog->triggerEnters[0], ball->GetComponent<Collider2D>()) << "each side is told the other";
    EXPECT_EQ(ballLog->triggerExits[0], zone->GetComponent<Collider2D>());
    EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->velocity().x, 10.f, 1e-5f) << "and pushes nothing";
}

TEST_F(PhysicsWorldTest, WallHitReportsImpactVelocityAndNormalsFromEachSide) {
    Physics2D::SetGravity({0, 0});
    SceneObject* wall = Box("wall", {5, 0}, {1, 10});
    auto* wallLog = wall->AddComponent<ContactLog>();
    SceneObject* ball = Ball("ball", {0, 0}, 0.5f);
    auto* ballLog = ball->AddComponent<ContactLog>();
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetVelocity({10, 0});
    // The ball's front meets the wall's face when its centre is at x = 4, after 0.4 s or about 20
    // steps. The rest of the 60 would show a second enter if there were one.
    Steps(60);

    ASSERT_EQ(ballLog->enters.size(), 1u);
    ASSERT_EQ(wallLog->enters.size(), 1u);
    const Collision2D& seenByBall = ballLog->enters[0];
    // In each report, collider, rigidbody, gameObject and transform describe the other party,
    // while the fields starting with other describe the receiver itself.
    EXPECT_EQ(seenByBall.collider, wall->GetComponent<Collider2D>());
    EXPECT_EQ(seenByBall.otherCollider, ball->GetComponent<Collider2D>());
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    EXPECT_EQ(seenByBall.otherRigidbody, rb);
    EXPECT_EQ(seenByBall.gameObject, wall);
    EXPECT_EQ(seenByBall.transform, wall->transform());
    // Relative velocity is the other party's minus the receiver's own. The ball sees 0 - 10 = -10
    // and the wall, further down, sees 10 - 0 = 10.
    EXPECT_NEAR(seenByBall.relativeVelocity.x, -10.f, 1e-4f) << "before the bounce took it away";
    EXPECT_NEAR(seenByBall.relativeVelocity.y, 0.f, 1e-4f);
    ASSERT_GE(seenByBall.contactCount, 1);
    EXPECT_NEAR(seenByBall.GetContact(0).normal.x, -1.f, 1e-4f) << "from the wall into the ball";
    // The wall's near face is at 5 - 0.5 = 4.5. The tolerance leaves room for a small gap or
    // overlap between the shapes.
    EXPECT_NEAR(seenByBall.GetContact(0).point.x, 4.5f, 0.05f);

    const Collision2D& seenByWall = wallLog->enters[0];
    EXPECT_EQ(seenByWall.collider, ball->GetComponent<Collider2D>());
    EXPECT_EQ(seenByWall.rigidbody, rb);
    EXPECT_NEAR(seenByWall.relativeVelocity.x, 10.f, 1e-4f);
    EXPECT_NEAR(seenByWall.GetContact(0).normal.x, 1.f, 1e-4f) << "from the ball into the wall";
}

TEST_F(PhysicsWorldTest, ContactsReachTheBodysObjectWhenTheColliderIsOnAChild) {
    SceneObject* floor = Box("floor", {0, 0}, {20, 1});
    SceneObject* body = Object("body", {0, 3}, Body::Dynamic);
    auto* bodyLog = body->AddComponent<ContactLog>();
    SceneObject* foot = world.CreateObject("foot", body->transform());
    foot->transform()->SetLocalPosition({0, -1, 0});
    // The foot has no Rigidbody2D of its own, so its collider belongs to the parent's body, and
    // both objects are told of its contacts.
    foot->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    auto* footLog = foot->AddComponent<ContactLog>();
    (void)floor;
    Steps(100);
    EXPECT_EQ(footLog->enters.size(), 1u);
    EXPECT_EQ(bodyLog->enters.size(), 1u);
    ASSERT_FALSE(bodyLog->enters.empty());
    EXPECT_EQ(bodyLog->enters[0].otherCollider, foot->GetComponent<Collider2D>());
    // Floor top 0.5, plus the foot's radius 0.25, plus the 1 unit the foot hangs below the body,
    // makes 1.75.
    EXPECT_NEAR(body->transform()->position().y, 0.5f + 0.25f + 1.f, 0.02f);
}

// A row says whether a ball on one layer comes to rest on a floor of another. rests is the
// opposite of the ignore flag for that pair.
struct MatrixCase {
    const char* falling;
    const char* floor;
    bool rests;
};
constexpr MatrixCase kMatrixCases[] = {
    {"Player", "Map", true},     {"Mob", "Map", true},
    {"Pieces", "Map", true},     {"Pieces", "Mob", false},
    {"Pieces", "Player", false}, {"Projectile", "Pieces", false},
    {"Player", "Mob", true},     {"Projectile", "Projectile", true},
    {"UI", "Map", false},        {"Mob", "UI", false},
};

TEST_F(PhysicsWorldTest, ProjectLayerMatrixDecidesWhoRestsOnWhom) {
    // The shared fixture does not load the project's layers. After these two calls the names
    // resolve and the matrix is expected to match the project's, so both come before the first
    // lookup and the first collider.
    Layers::Load(Assets::root() / "project" / "layers.json");
    physics().ResetLayerCollisions();
    int column = 0;
    for (const MatrixCase& c : kMatrixCases) {
        // Floors are 4 wide and 10 apart, so neighbouring columns stay clear of each other. The
        // second loop must walk the table in the same order to find the same columns.
        float x = 10.f * column++;
        int fallingLayer = Layers::NameToLayer(c.falling), floorLayer = Layers::NameToLayer(c.floor);
        ASSERT_GE(fallingLayer, 0) << c.falling;
        ASSERT_GE(floorLayer, 0) << c.floor;
        EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(fallingLayer, floorLayer), !c.rests)
            << c.falling << "/" << c.floor;
        // The floor is a kinematic body so that layer pairs of any kind can meet a dynamic faller.
        Box(std::string("floor-") + c.floor, {x, 0}, {4, 1}, Body::Kinematic, floorLayer);
        Ball(std::string("ball-") + c.falling, {x, 2}, 0.5f, Body::Dynamic, fallingLayer);
    }
    // Two seconds: a ball that nothing holds has fallen nearly 20 units by then, far below its
    // probe point.
    Steps(100);
    column = 0;
    for (const MatrixCase& c : kMatrixCases) {
        // A resting ball covers y from 0.5 to 1.5, so y = 1 is its centre. The floor's top is at
        // 0.5 and cannot answer for it.
        Vec2 probe{10.f * column++, 1.f};
        // Asking on all layers keeps the result independent of what the default mask covers.
        bool rested = Physics2D::OverlapPoint(probe, Physics2D::ALL_LAYERS) != nullptr;
        EXPECT_EQ(rested, c.rests) << c.falling << " on " << c.floor;
    }
}

TEST_F(PhysicsWorldTest, IgnoringLayersAtRunTimeEndsAnExistingRestingContact) {
    const int player = 10, map = 8;
    SceneObject* floor = Box("floor", {0, 0}, {10, 1}, Body::None, map);
    auto* floorLog = floor->AddComponent<ContactLog>();
    SceneObject* box = Box("box", {0, 1.5f}, {1, 1}, Body::Dynamic, player);
    auto* boxLog = box->AddComponent<ContactLog>();
    Steps(100);  // settled and asleep
    ASSERT_EQ(boxLog->enters.size(), 1u);
    // Sleep matters here: the change to the matrix has to end a contact that a sleeping body would
    // otherwise simply keep.
    ASSERT_TRUE(box->GetComponent<Rigidbody2D>()->IsSleeping());

    Physics2D::IgnoreLayerCollision(player, map, true);
    // Asked with the layers swapped, because the setting holds for the pair in either order.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(map, player));
    Steps(1);
    EXPECT_EQ(boxLog->exits.size(), 1u);
    EXPECT_EQ(floorLog->exits.size(), 1u);
    Steps(30);
    // In 31 steps, 0.62 s, the box falls about 1.9 units from its resting height of 1, to roughly
    // -0.9.
    EXPECT_LT(box->transform()->position().y, -0.5f) << "falls through the floor";
    EXPECT_EQ(boxLog->enters.size(), 1u);

    Physics2D::IgnoreLayerCollision(player, map, false);
    // Lifted above the floor again with its speed cleared, so that the second landing starts from
    // rest and not from the fall before.
    box->transform()->SetPosition({0, 1.6f, 0});
    box->GetComponent<Rigidbody2D>()->SetVelocity({});
    Steps(50);
    EXPECT_EQ(boxLog->enters.size(), 2u) << "and lands again once the pair collides";
    // Floor top 0.5 plus half the box's height.
    EXPECT_NEAR(box->transform()->position().y, 1.f, 0.03f);
}

TEST_F(PhysicsWorldTest, ChangingAnObjectsLayerRefiltersItsContacts) {
    SceneObject* floor = Box("floor", {0, 0}, {10, 1}, Body::None, 8);
    SceneObject* box = Box("box", {0, 1.5f}, {1, 1}, Body::Dynamic, 10);
    auto* boxLog = box->AddComponent<ContactLog>();
    physics().IgnoreLayerCollision(12, 8, true);
    (void)floor;
    Steps(60);
    ASSERT_EQ(boxLog->enters.size(), 1u);
    // A plain assignment, with no call to the physics world. The steps that follow have to notice
    // the new layer and drop the contact, since 12 and 8 were set to ignore each other above.
    box->layer = 12;  // a dead character becomes a piece
    Steps(30);
    EXPECT_EQ(boxLog->exits.size(), 1u);
    EXPECT_LT(box->transform()->position().y, 0.f);
}

TEST_F(PhysicsWorldTest, ReassignedMaterialReachesContactsThatAlreadyExist) {
    Box("floor", {0, 0}, {100, 1});
    SceneObject* box = Box("sled", {0, 1}, {1, 1}, Body::Dynamic);
    auto ice = std::make_shared<PhysicsMaterial2D>();
    ice->friction = 0;
    auto* collider = box->GetComponent<Collider2D>();
    collider->SetSharedMaterial(ice);
    auto* rb = box->GetComponent<Rigidbody2D>();
    // The box starts exactly on the floor. These steps make sure the contact exists, with the ice
    // friction in it, before the material is changed.
    Steps(20);
    rb->SetVelocity({5, 0});
    Steps(20);
    EXPECT_NEAR(rb->velocity().x, 5.f, 1e-3f) << "no friction on ice";
    ice->friction = 1;
    // No step has run since the edit. This confirms the speed just before the material is applied
    // again.
    EXPECT_NEAR(rb->velocity().x, 5.f, 1e-3f);
    collider->SetSharedMaterial(ice);  // the same material again: re-applied
    // The combined friction is about 0.63, which slows the box by about 6.2 units/s each second.
    // It stops from 5 in about 0.8 s or 40 steps, well before 60.
    Steps(60);
    EXPECT_NEAR(rb->velocity().x, 0.f, 1e-3f) << "friction sqrt(1 × 0.4) stops it while it keeps touching";
    EXPECT_EQ(box->AddComponent<ContactLog>()->exits.size(), 0u);
}

TEST_F(PhysicsWorldTest, TurningRoundByScaleKeepsTheContacts) {
    Box("floor", {0, 0}, {10, 1});
    SceneObject* mob = Box("mob", {0, 1}, {1, 1}, Body::Dynamic);
    // The offset puts the box off centre, from x = -0.3 to 0.7, so each flip really moves the
    // shape, to between -0.7 and 0.3 and back. It stays over the floor throughout, so neither an
    // exit nor a new enter may be sent.
    mob->GetComponent<BoxCollider2D>()->SetOffset({0.2f, 0});
    auto* log = mob->AddComponent<ContactLog>();
    Steps(30);
    ASSERT_EQ(log->enters.size(), 1u);
    for (int i = 0; i < 4; ++i) {
        Vec3 s = mob->transform()->localScale();
        mob->transform()->SetLocalScale({-s.x, s.y, s.z});
        Steps(5);
    }
    EXPECT_EQ(log->enters.size(), 1u);
    EXPECT_EQ(log->exits.size(), 0u);
    EXPECT_TRUE(Physics2D::OverlapPoint({0.65f, 1}));  // the offset follows the flips (4: back to +x)
    EXPECT_FALSE(Physics2D::OverlapPoint({-0.65f, 1}));
}

enum class Removal {
    DisableOwnCollider,
    DeactivateOwnObject,
    DestroyOwnObject,
    DisableFloorCollider,
    DestroyFloor
};
// The exits each side must have counted one step after the removal.
struct RemovalCase {
    Removal removal;
    size_t ballExits, floorExits;
};
// Destroying an object still lets its own log hear the exit, unlike deactivating it. The other
// side hears it once in each case.
constexpr RemovalCase kRemovalCases[] = {
    {Removal::DisableOwnCollider, 1, 1},
    {Removal::DeactivateOwnObject, 0, 1},  // an inactive object's
                                           // components hear nothing
    {Removal::DestroyOwnObject, 1, 1},
    {Removal::DisableFloorCollider, 1, 1},
    {Removal::DestroyFloor, 1, 1},
};

TEST_F(PhysicsWorldTest, RemovingAColliderWhileTouchingSendsItsExits) {
    int column = 0;
    for (const RemovalCase& c : kRemovalCases) {
        float x = 10.f * column++;
        SceneObject* floor = Box("floor", {x, 0}, {4, 1});
        // The counters live in the test because a log may be destroyed with its object before the
        // counts are read.
        int floorExits = 0, ballExits = 0;
        floor->AddComponent<ContactLog>()->exitCount = &floorExits;
        SceneObject* ball = Ball("ball", {x, 1.5f}, 0.5f);
        auto* ballLog = ball->AddComponent<ContactLog>();
        ballLog->exitCount = &ballExits;
        // The ball has 0.5 units to fall, about 16 steps, so it is resting on the floor before the
        // removal.
        Steps(30);
        ASSERT_EQ(ballLog->enters.size(), 1u);
        switch (c.removal) {
            case Removal::DisableOwnCollider:
                ball->GetComponent<Collider2D>()->SetEnabled(false);
                break;
            case Removal::DeactivateOwnObject:
                ball->SetActive(false);
                break;
            case Removal::DestroyOwnObject:
                world.Destroy(ball);
                break;
            case Removal::DisableFloorCollider:
                floor->GetComponent<Collider2D>()->SetEnabled(false);
                break;
            case Removal::DestroyFloor:
                world.Destroy(floor);
                break;
        }
        Steps(1);  // destruction happens at the end of the frame
        EXPECT_EQ(floorExits, static_cast<int>(c.floorExits)) << static_cast<int>(c.removal);
        EXPECT_EQ(ballExits, static_cast<int>(c.ballExits)) << static_cast<int>(c.removal);
        // More steps after the exit, to show that it is not sent again.
        Steps(5);
        EXPECT_EQ(floorExits, static_cast<int>(c.floorExits)) << "exactly once";
    }
}

enum class Reaction {
    MakeOwnBodyKinematic,
    DisableOwnCollider,
    DisableOtherCollider,
    DeactivateOther,
    MakeTrigger
};

// Each reaction alters the bodies or colliders in contact while the callback for that contact is
// still running. Afterwards there must have been a single enter and a single exit, and the ball
// must behave according to its new state.
TEST_F(PhysicsWorldTest, ChangingTheWorldFromInsideAContactCallbackIsSafe) {
    for (Reaction reaction :
         {Reaction::MakeOwnBodyKinematic, Reaction::DisableOwnCollider, Reaction::DisableOtherCollider,
          Reaction::DeactivateOther, Reaction::MakeTrigger}) {
        SceneObject* floor = Box("floor", {0, 0}, {4, 1});
        SceneObject* ball = Ball("ball", {0, 3}, 0.5f);
        auto* log = ball->AddComponent<ContactLog>();
        auto* rb = ball->GetComponent<Rigidbody2D>();
        auto* own = ball->GetComponent<CircleCollider2D>();
        int calls = 0;
        Vec2 velocityWhenTurnedKinematic;
        log->onEnter = [&](const Collision2D& c) {
            ++calls;
            // Taken before the reaction, so it is the velocity the ball has when it turns
            // kinematic. A kinematic body is not pulled by gravity, so the value must be unchanged
            // when the steps are over, and it is compared exactly.
            velocityWhenTurnedKinematic = rb->velocity();
            switch (reaction) {
                case Reaction::MakeOwnBodyKinematic:
                    rb->SetIsKinematic(true);
                    break;
                case Reaction::DisableOwnCollider:
                    own->SetEnabled(false);
                    break;
                case Reaction::DisableOtherCollider:
                    c.collider->SetEnabled(false);
                    break;
                case Reaction::DeactivateOther:
                    c.gameObject->SetActive(false);
                    break;
                case Reaction::MakeTrigger:
                    own->SetIsTrigger(true);
                    break;
            }
        };
        // The ball falls 2 units before it touches, about 32 steps. The 28 or so left are enough
        // for it to drop from y = 1 to below 0 once nothing holds it.
        Steps(60);
        EXPECT_EQ(calls, 1) << static_cast<int>(reaction);
        // Each of the five reactions ends the collision, and turning the collider into a trigger
        // counts as an end too.
        EXPECT_EQ(log->exits.size(), 1u) << static_cast<int>(reaction);
        if (reaction == Reaction::MakeOwnBodyKinematic) {
            EXPECT_TRUE(rb->isKinematic());
            EXPECT_EQ(rb->velocity(), velocityWhenTurnedKinematic) << "no gravity, no contact any more";
        } else {
            EXPECT_LT(ball->transform()->position().y, 0.f)
                << "nothing holds it up: " << static_cast<int>(reaction);
        }
        // The next case builds at the same spot, so both objects must be gone first. Destruction
        // waits for the end of a frame, which is why a step follows.
        world.Destroy(floor);
        world.Destroy(ball);
        Steps(1);
    }
}

}  // namespace
}  // namespace pepper::test
