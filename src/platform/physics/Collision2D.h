#pragma once
// Collision2D: what a component receives in OnCollisionEnter2D / OnCollisionExit2D.
//
// Seen from the receiving side ("own"): `collider` is the other collider, `otherCollider` the own
// one (the common engine naming). Normals point from the other collider into the own one, so a
// ball landing on the floor reads (0, 1) and the floor reads (0, −1) for the same contact.

#include "platform/core/Math.h"

namespace pepper {

class Collider2D;
class Rigidbody2D;
class SceneObject;
class Transform;

struct ContactPoint2D {
    /// World point of contact.
    Vec2 point;
    /// Unit normal from the other collider into the own one.
    Vec2 normal;
    /// Signed distance between the shapes at this point (negative: overlapping).
    float separation = 0;
};

struct Collision2D {
    static constexpr int MAX_CONTACTS = 2;

    /// The other collider, its body (null for a collider without one), object and transform.
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    SceneObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// The own collider and its body.
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    /// Other body's linear velocity minus the own one, in units/s. For an enter: taken when the
    /// contact began, before the collision response changed either velocity. For an exit: when
    /// the contact ended.
    Vec2 relativeVelocity;
    /// Points of contact (none for an exit).
    int contactCount = 0;
    ContactPoint2D contacts[MAX_CONTACTS];

    const ContactPoint2D& GetContact(int i) const { return contacts[i]; }
};

}  // namespace pepper
