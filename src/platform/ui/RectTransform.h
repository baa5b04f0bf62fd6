#pragma once
// RectTransform: the transform of an interface object. Its rectangle is placed inside the
// parent's rectangle by two anchors (fractions of the parent's rectangle, from its bottom-left),
// a pivot (fraction of its own rectangle), the pivot's offset from the anchors
// (`anchoredPosition`) and the difference between its size and the anchors' span (`sizeDelta`).
//
// Units are canvas units with y up. Under a screen-space canvas the world coordinates are screen
// pixels from the bottom-left corner (see Canvas), so `position()` of an interface object can be
// compared with any other interface object's.
//
// `anchoredPosition` is what stays put when the parent's rectangle changes; the local position
// follows it. A local or world position written through Transform moves the anchored position
// with it, so both ways of placing an object agree.
//
// Content: "rectTransform": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
//           "anchoredPosition": [0, 0], "sizeDelta": [100, 100], "rotation": 0, "scale": [1, 1, 1]}

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace pepper {

class RectTransform : public Transform {
public:
    static constexpr const char* TYPE_NAME = "RectTransform";
    static void Reflect(Fields<RectTransform>& f);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    /// The pivot's offset from the anchor reference point, canvas units.
    Vec2 anchoredPosition() const;
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    /// Changing the pivot keeps the anchored position (the rectangle moves around the pivot).
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);

    /// This rectangle in its own local space: (−pivot × size, size).
    Rect rect() const;
    Vec2 size() const;
    /// Sets the size along one axis (0 = x, 1 = y) whatever the anchors are.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 corners[4]) const;
    void GetLocalCorners(Vec3 corners[4]) const;

    /// A screen point (pixels from the top-left, as Input reports it) in this rectangle's local
    /// space; false when the transform cannot be inverted (a zero scale).
    bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;
    /// True when the screen point lies inside the rectangle.
    bool ContainsScreenPoint(Vec2 screen) const;
    /// The bounding box of the rectangle on screen, pixels from the top-left.
    Rect screenRect() const;

    /// World point (canvas world space) to screen pixels from the top-left, and back.
    static Vec2 WorldToScreen(Vec3 world);
    static Vec3 ScreenToWorld(Vec2 screen);

    /// Brings the local position up to date with the anchored position and the parent's
    /// rectangle (the canvas calls it over the whole tree each frame; setters call it on children).
    void Sync() const;

private:
    Vec2 AnchorReference() const;
    void ChildrenFollow() const;

    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    // The placement the local position was last derived from; a local position written from
    // outside (its change stamp moved) is taken back into the anchored position.
    mutable Vec2 anchoredPosition_;
    mutable Vec2 lastReference_;
    mutable unsigned seenStamp_ = 0;
    mutable const Transform* lastParent_ = nullptr;
    mutable bool synced_ = false;
};

}  // namespace pepper
