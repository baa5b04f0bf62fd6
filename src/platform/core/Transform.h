#pragma once
// Transform: position, rotation and scale of a scene object relative to its parent.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pepper {

template <class T>
class Fields;

class Transform : public Component {
public:
    static constexpr const char* TYPE_NAME = "Transform";
    static void Reflect(Fields<Transform>& f);

    // Local placement.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Touch();
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q;
        Touch();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Touch();
    }
    /// Local z angle in degrees, [0, 360).
    float localAngle() const { return localRotation_.ZAngle(); }
    void SetLocalAngle(float degrees) { SetLocalRotation(Quat::EulerZ(degrees)); }

    // World placement.
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Vec2 position2D() const { return position().xy(); }
    Quat rotation() const;
    void SetRotation(Quat q);
    /// Product of the scales up the chain (exact without rotated non-uniform parents).
    Vec3 lossyScale() const;
    /// Local point to world point.
    Vec3 TransformPoint(Vec3 p) const;
    /// World point to local point.
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const { return rotation().Rotate(d); }

    // Hierarchy.
    Transform* parent() const;
    /// Moves this object under `parent` (null: to the scene root), as its last child. With
    /// `keepWorld` the world placement is kept, otherwise the local one.
    void SetParent(Transform* parent, bool keepWorld = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Child lookup by name or path ("Panel/Total").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    /// Changes each time this transform's own placement changes (not its parents').
    unsigned changeStamp() const { return changeStamp_; }

    /// Offset applied only when drawing (bodies interpolating between fixed steps set it).
    Vec3 renderOffset;
    float renderAngleOffset = 0;
    /// The drawn world placement: like TransformPoint / rotation but with every render offset of
    /// the chain applied.
    Vec3 RenderTransformPoint(Vec3 p) const;
    Quat RenderRotation() const;

private:
    void Touch() { ++changeStamp_; }
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    unsigned changeStamp_ = 0;
};

}  // namespace pepper
