#pragma once
// PolygonCollider2D: a simple polygon (one closed outline, in either winding) moved by `offset`.
// A convex outline of up to 8 points is one shape; any other is split into triangles (ear
// clipping), which the physics world treats as one collider (one enter / exit per pair).

#include <vector>

#include "platform/physics/Collider2D.h"

namespace pepper {

template <class T>
class Fields;

class PolygonCollider2D : public Collider2D {
public:
    static constexpr const char* TYPE_NAME = "PolygonCollider2D";
    static void Reflect(Fields<PolygonCollider2D>& f);

    /// Outline in local units; fewer than 3 points (or zero area) make no shape.
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

    void BuildShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const override;

private:
    std::vector<Vec2> points_;
};

}  // namespace pepper
