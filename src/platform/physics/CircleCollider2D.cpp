/*
 * A circular collider that yields a single circle, with its centre mapped through the frame and
 * its radius scaled separately.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/physics/PhysicsCodecs.h"

namespace pepper {

void CircleCollider2D::Reflect(Fields<CircleCollider2D>& f) {
    f.Property<float>(
        "radius", [](const CircleCollider2D& c) { return c.radius(); },
        [](CircleCollider2D& c, const float& v) { c.SetRadius(v); }, Range::Positive(Range::WORLD_SIZE));
    ReflectColliderFields(f);
}

void CircleCollider2D::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const {
    ColliderShape s;
    s.circle = true;
    s.center = frame.Apply(offset());
    // A circle cannot become an ellipse, so uneven scaling uses the larger axis: radius 0.5 under
    // scales 2 and 3 gives 1.5.
    s.radius = std::fabs(radius_) * frame.MaxScale();
    out.push_back(s);
}

}  // namespace pepper
