#pragma once
// Graphic: base of the interface components that draw (Image, Text). A graphic fills its
// object's RectTransform; the canvas draws graphics in hierarchy order (later ones on top) and
// the event system hits the topmost one under the pointer whose `raycastTarget` is set.

#include "platform/core/Animatable.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pepper {

class RectTransform;
class UiMesh;
class Canvas;

/// What a graphic needs to know to build its mesh.
struct UiDrawInfo {
    /// Screen pixels per canvas unit of the canvas being drawn (1 outside a canvas).
    float scaleFactor = 1;
    /// The canvas's reference pixels per unit (sprites' native sizes are measured against it).
    float referencePixelsPerUnit = 100;
};

class Graphic : public Component, public ColorTarget {
public:
    Color color = Color::White();
    /// Whether the pointer can hit this graphic (and so the widgets on it and above it).
    bool raycastTarget = true;

    /// The object's RectTransform; null when the object has a plain Transform (nothing is drawn).
    RectTransform* rectTransform() const;

    /// A colour multiplied into the drawn one, set by the widget this graphic shows the state of
    /// (a button's tint); white by default, and not part of `color`.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    /// Builds this graphic's triangles in its local space. Called only while it is drawn.
    virtual void PopulateMesh(UiMesh& mesh, const UiDrawInfo& info) = 0;
    /// Whether a local point (canvas units) hits the graphic; the rectangle by default.
    virtual bool HitTest(Vec2 local) const;

    Color GetAnimColor() const override { return color; }
    void SetAnimColor(Color c) override { color = c; }

    /// The canvas this graphic is drawn by (the nearest one above it), or null.
    Canvas* canvas() const;

private:
    Color tint_ = Color::White();
};

}  // namespace pepper
