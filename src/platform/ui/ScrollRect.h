#pragma once
// ScrollRect: a scroll view. Dragging inside the viewport moves `content` (a child rectangle,
// usually larger than the viewport) along the enabled axes. When the pointer lets go the content
// keeps its velocity and slows by `decelerationRate` per second (0.135: to 13.5 % after one
// second) with `inertia`; past the edges it springs back (Elastic, `elasticity` seconds), stops
// at them (Clamped) or goes on (Unrestricted). Motion runs in LateUpdate on real time.
//
// The normalised position is where the viewport is within the content: 0 shows the content's
// left (bottom) edge, 1 its right (top) edge. Snapping between pages is left to a component
// beside it, which reads `velocity()`, `dragging()`, the normalised position and listens to
// onBeginDrag / onEndDrag.
//
// Content: {"type": "ScrollRect", "content": {"ref": "Panel/View/Pages"}, "viewport": {"ref": "Panel/View"},
//           "horizontal": true, "vertical": false, "movementType": "Elastic", "elasticity": 0.1,
//           "inertia": true, "decelerationRate": 0.135, "scrollSensitivity": 1}

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace pepper {

template <class T>
class Fields;
class RectTransform;

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    static constexpr const char* TYPE_NAME = "ScrollRect";
    static void Reflect(Fields<ScrollRect>& f);

    Ref<RectTransform> content;
    /// The visible window; null: this object's rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    /// Seconds the content takes to spring back inside (Elastic).
    float elasticity = 0.1f;
    bool inertia = true;
    /// Fraction of the velocity left after one second without a drag.
    float decelerationRate = 0.135f;
    /// Canvas units per wheel step.
    float scrollSensitivity = 1;

    /// Called when a drag of the content begins and when it ends.
    UiEvent onBeginDrag, onEndDrag;
    /// Called when the content moved (after LateUpdate).
    UiEvent onValueChanged;

    /// Canvas units per second of the content, as the drag or the glide moves it.
    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    /// Moves the content so the viewport shows `value` of it; stops the motion along that axis.
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }

    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

    /// The rubber-band distance an overshoot of `overStretching` shows in a view of `viewSize`.
    static float RubberDelta(float overStretching, float viewSize);

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    void UpdateBounds() const;
    /// How far the content must move to sit inside the viewport after moving by `delta`.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 p);
    void SetNormalizedAxis(float value, int axis);

    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStartLocal_;
    Vec2 contentStartPosition_;
    mutable Bounds viewBounds_, contentBounds_;
    Bounds prevViewBounds_, prevContentBounds_;
    Vec2 prevPosition_;
};

}  // namespace pepper
