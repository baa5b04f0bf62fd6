#pragma once
// Rigidbody2D: puts a scene object under the physics world's control.
//
// The body simulates in world space whatever the object's parent. Before each step a transform
// that game code moved or re-parented teleports its body; after the step the body's pose is written
// back to the transform (world to local through the parent). Game code always reads and writes the
// simulated pose; `interpolation` only changes where the object is drawn (Transform::renderOffset).
//
// Every collider on this object and on descendants that have no nearer Rigidbody2D belongs to it.
// The mass is the `mass` field, never derived from collider areas: the colliders only give the
// centre of mass and the shape of the inertia, which is scaled to `mass`.
//
// What Box2D imposes and the game relies on:
//  - A body moves at most b2_maxTranslation = 2 units per step, that is 100 units/s at the
//    0.02 s step; faster velocities are clamped inside the step.
//  - Kinematic–static and kinematic–kinematic pairs never touch: no collision and no trigger
//    events between them. At least one of the two bodies must be dynamic.
//  - Sleeping bodies do not move until something touches or wakes them (forces, impulses,
//    velocity changes and teleports wake them).
//
// Units: positions in world units, angles in degrees, angular velocity in degrees/s, forces in
// mass × units/s², torques in mass × units²/s² (about the centre of mass, radians inside).
// All setters may be called at any time, also from contact callbacks; a change that Box2D cannot
// take while it is stepping is applied right after the step.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class b2Body;

namespace pepper {

template <class T>
class Fields;
class PhysicsWorld;
class Collider2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D {
    /// Continuous: applied over the next step (scaled by the step time).
    Force = 0,
    /// Instant change of momentum: velocity changes by impulse / mass at once.
    Impulse = 1,
};
enum class RigidbodyInterpolation2D { None = 0, Interpolate = 1 };

class Rigidbody2D : public Component {
public:
    static constexpr const char* TYPE_NAME = "Rigidbody2D";
    static void Reflect(Fields<Rigidbody2D>& f);
    /// Smallest mass a body can have; smaller values are raised to it.
    static constexpr float MIN_MASS = 0.0001f;

    RigidbodyType2D bodyType() const { return bodyType_; }
    /// Changing the type ends the body's contacts (they begin again at the next step if the pair
    /// still touches and may touch).
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    /// true: Kinematic; false: Dynamic.
    void SetIsKinematic(bool kinematic) {
        SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }

    float mass() const { return mass_; }
    void SetMass(float mass);
    /// Linear drag (Box2D linear damping, 1/s).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// No rotation from contacts or torques; the angle can still be set through the transform.
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    RigidbodyInterpolation2D interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation2D mode);

    /// Linear velocity of the centre of mass, units/s.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// Simulated world position of the object's origin and its angle (degrees).
    Vec2 position() const;
    float rotation() const;
    /// Moment of inertia about the centre of mass (mass × units²); 0 with freezeRotation.
    float inertia() const;
    /// World centre of mass.
    Vec2 worldCenterOfMass() const;

    /// At the centre of mass. Force: mass × units/s² over the next step. Impulse: mass × units/s,
    /// at once. Only dynamic bodies respond; wakes the body.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// At a world point (also makes the body turn).
    void AddForceAtPosition(Vec2 force, Vec2 point, ForceMode2D mode = ForceMode2D::Force);
    /// Force: torque over the next step; Impulse: angular velocity changes by impulse / inertia.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    /// Puts the body to sleep (its velocities become zero) until something wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    /// The body takes part in the simulation (component enabled, object active).
    bool isSimulated() const { return body_ != nullptr && simulated_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Rigidbody2D() override;

private:
    friend class PhysicsWorld;

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.f;
    bool freezeRotation_ = false;
    RigidbodyInterpolation2D interpolation_ = RigidbodyInterpolation2D::None;
    // Kept while there is no body (and across disabling).
    Vec2 velocity_;
    float angularVelocity_ = 0;  // degrees/s

    // Physics-world state.
    PhysicsWorld* physics_ = nullptr;
    Transform* tf_ = nullptr;  // the object's transform, kept at hand for the per-step sync
    b2Body* body_ = nullptr;
    bool simulated_ = false;
    bool gone_ = false;   // being destroyed: colliders look past it
    int index_ = -1;      // in the world's list of bodies
    unsigned stamp_ = 0;  // transform change stamp at the last sync
    // The stamp just before and right after the last write-back: a collider on the same object
    // that was in step before it needs nothing done for it.
    unsigned writeFrom_ = 0, writeTo_ = 0;
    uint64_t parentKey_ = 0;  // the ancestors' transforms and stamps at the last sync (see ParentKey)
    int depth_ = 0;           // hierarchy depth: parents are written back before children
    Vec2 writtenPos_;         // world pose of the transform right after the last sync
    Quat writtenRot_;
    Vec2 bodyPos_;         // body pose at the last write-back
    float bodyAngle_ = 0;  // radians
    Vec2 prevPos_;         // body pose before the last step (interpolation)
    float prevAngle_ = 0;
    bool offsetWritten_ = false;
};

}  // namespace pepper
