/*
 * Shared ground for the physics tests: a fixture that owns a World, helpers that assemble objects
 * in it, and a component that records contact callbacks. A test builds its objects, adds a log to
 * those it wants to watch, advances time and then reads what the log gathered. Callbacks fill the
 * log while the world steps, so it has to be attached before the contact begins.
 */
#pragma once
// A small world for physics tests: 0.02 s fixed steps, one step per Frame(0.02), gravity −9.81
// unless a test says otherwise, and builders for boxes and balls.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace pepper::test {

constexpr float STEP = 0.02f;

/// Records the contacts its object receives; `onEnter` runs inside the collision-enter callback.
struct ContactLog : Component {
    std::vector<Collision2D> enters, exits;
    std::vector<Collider2D*> triggerEnters, triggerExits;
    // Step numbers from the physics world's counter. Enter and exit entries match the collider
    // lists above by index; stays keep just the step.
    std::vector<long long> triggerEnterSteps, staySteps, triggerExitSteps;
    std::function<void(const Collision2D&)> onEnter;
    int* exitCount = nullptr;  // outlives the log when its object is destroyed

    // Needs a current World that already has its physics module, as is the case inside a physics
    // callback.
    static long long Step() { return World::Current()->GetModule<PhysicsWorld>()->stepCount(); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        // Stored before the hook runs, so the entry is there whatever the hook does to the world.
        enters.push_back(c);
        if (onEnter) onEnter(c);
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        exits.push_back(c);
        if (exitCount) ++*exitCount;
    }
    void OnTriggerEnter2D(Collider2D* other) override {
        triggerEnters.push_back(other);
        triggerEnterSteps.push_back(Step());
    }
    void OnTriggerStay2D(Collider2D*) override { staySteps.push_back(Step()); }
    void OnTriggerExit2D(Collider2D* other) override {
        triggerExits.push_back(other);
        triggerExitSteps.push_back(Step());
    }
};

// None adds no Rigidbody2D at all, so contacts report a null rigidbody; Static adds a body of
// static type.
enum class Body { None, Dynamic, Kinematic, Static };

class PhysicsTestWorld : public ::testing::Test {
protected:
    World world;

    void SetUp() override {
        Time::SetFixedDeltaTime(STEP);
        Physics2D::SetGravity({0, -9.81f});
    }

    PhysicsWorld& physics() { return world.Module<PhysicsWorld>(); }

    SceneObject* Object(const std::string& name, Vec2 position, Body body, int layer = 0,
                        Transform* parent = nullptr) {
        // The world owns the object and the pointer is borrowed. Layer and position are set before
        // the body here and the collider in Box or Ball are added, so both start out in their
        // final place without a sync.
        SceneObject* o = world.CreateObject(name, parent);
        o->layer = layer;
        o->transform()->SetPosition({position.x, position.y, 0});
        if (body != Body::None) {
            // A new body is left as it is for Dynamic, so there is no branch for that value.
            auto* rb = o->AddComponent<Rigidbody2D>();
            if (body == Body::Kinematic) rb->SetBodyType(RigidbodyType2D::Kinematic);
            if (body == Body::Static) rb->SetBodyType(RigidbodyType2D::Static);
        }
        return o;
    }
    SceneObject* Box(const std::string& name, Vec2 position, Vec2 size, Body body = Body::None,
                     int layer = 0) {
        SceneObject* o = Object(name, position, body, layer);
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        return o;
    }
    // Dynamic unless told otherwise, whereas Box has no body by default: a plain Ball falls onto a
    // plain Box.
    SceneObject* Ball(const std::string& name, Vec2 position, float radius, Body body = Body::Dynamic,
                      int layer = 0) {
        SceneObject* o = Object(name, position, body, layer);
        o->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return o;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(STEP);
    }
};

}  // namespace pepper::test
