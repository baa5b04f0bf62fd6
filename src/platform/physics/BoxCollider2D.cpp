/*
 * A rectangular collider that hands the physics side one four-point polygon. Changing the size
 * requests a rebuild through the base class, while the world corners are computed on demand from
 * the object's transform.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsCodecs.h"

namespace pepper {

void BoxCollider2D::Reflect(Fields<BoxCollider2D>& f) {
    f.Property<Vec2>(
        "size", [](const BoxCollider2D& c) { return c.size(); },
        [](BoxCollider2D& c, const Vec2& v) { c.SetSize(v); }, Range::Positive(Range::WORLD_SIZE));
    ReflectColliderFields(f);
}

void BoxCollider2D::SetSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

std::array<Vec2, 4> BoxCollider2D::GetWorldCorners() const {
    const Vec2 o = offset();
    const float hw = size_.x * 0.5f, hh = size_.y * 0.5f;
    const Transform* t = transform();
    return {t->TransformPoint({o.x - hw, o.y + hh, 0}).xy(), t->TransformPoint({o.x + hw, o.y + hh, 0}).xy(),
            t->TransformPoint({o.x + hw, o.y - hh, 0}).xy(), t->TransformPoint({o.x - hw, o.y - hh, 0}).xy()};
}

void BoxCollider2D::BuildShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const {
    const Vec2 o = offset();
    // Absolute half sizes keep the corner order below counter-clockwise even when a size component
    // is negative.
    const float hw = std::fabs(size_.x) * 0.5f, hh = std::fabs(size_.y) * 0.5f;
    const Vec2 local[4] = {
        {o.x - hw, o.y - hh}, {o.x + hw, o.y - hh}, {o.x + hw, o.y + hh}, {o.x - hw, o.y + hh}};
    ColliderShape s;
    s.count = 4;
    // A mirrored frame turns the winding round; keep it counter-clockwise.
    const bool mirrored = frame.Det() < 0.f;
    // Mirroring reverses the winding, so the corners are then taken as 3, 2, 1, 0. With ex (-1, 0)
    // and ey (0, 1) the determinant is -1 and this order applies.
    for (int i = 0; i < 4; ++i) s.points[i] = frame.Apply(local[mirrored ? 3 - i : i]);
    out.push_back(s);
}

}  // namespace pepper
