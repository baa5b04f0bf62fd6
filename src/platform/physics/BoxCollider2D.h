#pragma once
// BoxCollider2D: a rectangle of `size` centred on `offset` in the object's local space.

#include <array>

#include "platform/physics/Collider2D.h"

namespace pepper {

template <class T>
class Fields;

class BoxCollider2D : public Collider2D {
public:
    static constexpr const char* TYPE_NAME = "BoxCollider2D";
    static void Reflect(Fields<BoxCollider2D>& f);

    /// Width and height in local units (the object's scale applies on top).
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

    /// The four corners in world space, in the order top-left, top-right, bottom-right,
    /// bottom-left of the local rectangle (offset ± size / 2), through the object's transform.
    std::array<Vec2, 4> GetWorldCorners() const;

    void BuildShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace pepper
