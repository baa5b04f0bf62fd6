#pragma once
// CircleCollider2D: a circle of `radius` centred on `offset`; the larger axis of the object's
// scale scales the radius.

#include "platform/physics/Collider2D.h"

namespace pepper {

template <class T>
class Fields;

class CircleCollider2D : public Collider2D {
public:
    static constexpr const char* TYPE_NAME = "CircleCollider2D";
    static void Reflect(Fields<CircleCollider2D>& f);

    float radius() const { return radius_; }
    void SetRadius(float radius);

    void BuildShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace pepper
