#pragma once
// Collider2D: the shape of a scene object in the physics world; base of BoxCollider2D,
// CircleCollider2D and PolygonCollider2D.
//
// A collider belongs to the nearest Rigidbody2D on its object or an ancestor (`attachedRigidbody`);
// without one it is static, fixed to its own transform. Its size follows the object's lossy scale.
// Enabling or disabling the component (or its object) adds or removes it from the world at once; a
// collider removed while touching sends the exits of its contacts to both sides.
// A trigger (`isTrigger`) reports enter / stay / exit and does not push anything.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class b2Body;
class b2Fixture;

namespace pepper {

class PhysicsWorld;
class PhysicsMaterial2D;
class Rigidbody2D;

/// Affine map from collider-local points to its body's frame (rotation, scale, mirroring and
/// placement of the collider's object relative to the body's object).
struct ShapeFrame {
    Vec2 ex{1, 0}, ey{0, 1}, t;
    Vec2 Apply(Vec2 p) const { return ex * p.x + ey * p.y + t; }
    float Det() const { return Cross(ex, ey); }
    /// Factor for radii: the larger of the two axis scales.
    float MaxScale() const { return std::max(ex.Length(), ey.Length()); }
    bool operator==(const ShapeFrame&) const = default;
};

/// One convex piece of a collider in its body's frame.
struct ColliderShape {
    static constexpr int MAX_POINTS = 8;
    bool circle = false;
    Vec2 center;       // circle
    float radius = 0;  // circle
    int count = 0;     // polygon: counter-clockwise points
    Vec2 points[MAX_POINTS];
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    /// Changing it ends the collider's contacts; they begin again as the new kind.
    void SetIsTrigger(bool trigger);
    /// Centre of the shape in the object's local space (unscaled).
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    /// Shared material; null means the defaults (friction 0.4, bounciness 0). Assigning (also the
    /// same one again after changing its values) re-applies it to the collider and its contacts.
    const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);
    float friction() const;
    float bounciness() const;

    /// The body this collider moves with; null for a static collider without one.
    Rigidbody2D* attachedRigidbody() const;
    /// The collider is in the physics world (enabled, object active, body simulated).
    bool isSimulated() const { return !fixtures_.empty(); }
    /// Is the world point inside or on the edge of the shape (1e-4 tolerance)?
    bool OverlapPoint(Vec2 worldPoint) const;

    /// The convex pieces of the shape through `frame`, in its body's frame.
    virtual void BuildShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// A shape field changed: the world rebuilds the collider.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    Vec2 offset_;
    std::shared_ptr<PhysicsMaterial2D> material_;

    // Physics-world state.
    PhysicsWorld* physics_ = nullptr;
    Transform* tf_ = nullptr;          // the object's transform, kept at hand for the per-step sync
    int index_ = -1;                   // in the world's list of colliders
    unsigned serial_ = 0;              // registration order: a stable key for contact pairs
    unsigned stamp_ = 0;               // transform change stamp at the last sync
    uint64_t parentKey_ = 0;           // the ancestors' transforms and stamps at the last sync
    Rigidbody2D* attached_ = nullptr;  // the body it belongs to (null: static)
    b2Body* ownBody_ = nullptr;        // static body of a collider without Rigidbody2D
    std::vector<b2Fixture*> fixtures_;
    ShapeFrame frame_;  // frame the fixtures were built with
    int layer_ = 0;     // object layer the fixtures were filtered with
    Vec2 writtenPos_;   // pose of the own static body
    Quat writtenRot_;
};

}  // namespace pepper
