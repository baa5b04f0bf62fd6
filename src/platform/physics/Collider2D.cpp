/*
 * Shared collider behaviour: enabling finds the physics module and joins it, and later setters
 * store their value and pass the change on to that module. Before the first enable there is no
 * module pointer, so setters only store.
 */
#include "platform/physics/Collider2D.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace pepper {

namespace {
// What a collider without a material uses.
constexpr float DEFAULT_FRICTION = 0.4f;
constexpr float DEFAULT_BOUNCINESS = 0.f;
}  // namespace

Collider2D::~Collider2D() {
    // A negative index means the collider is not in the world's list, so there is nothing to
    // forget.
    if (physics_ && index_ >= 0) physics_->ForgetCollider(*this);
}

void Collider2D::OnEnable() {
    physics_ = &gameObject()->world()->Module<PhysicsWorld>();
    physics_->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (physics_) physics_->RemoveCollider(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (physics_) physics_->RebuildCollider(*this, false);
}

void Collider2D::SetOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
    // There is no equality check here, unlike the other setters, because assigning the same
    // material again must re-apply its edited values.
    material_ = std::move(material);
    if (physics_) physics_->ApplyMaterial(*this);
}

float Collider2D::friction() const {
    return material_ ? material_->friction : DEFAULT_FRICTION;
}
float Collider2D::bounciness() const {
    return material_ ? material_->bounciness : DEFAULT_BOUNCINESS;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // While listed in the world, the cached body answers; otherwise the hierarchy is searched.
    if (index_ >= 0) return attached_;
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody2D>() : nullptr;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    return physics_ && index_ >= 0 && physics_->ColliderContains(*this, worldPoint);
}

void Collider2D::ShapeChanged() {
    if (physics_) physics_->RebuildCollider(*this, true);
}

}  // namespace pepper
