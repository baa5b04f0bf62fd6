/*
 * Scrolls by changing the content's anchored position. UpdateBounds measures the view and the
 * content in the view's local space, and CalculateOffset works from those stored bounds, so they
 * must be fresh before it is called. The drag and wheel handlers move the content directly, while
 * LateUpdate measures the drag's velocity, then glides or springs the content once the drag is
 * over. LateUpdate also raises onValueChanged, by comparing bounds and position with those it
 * stored at the last change.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFields.h"

namespace pepper {

PEPPER_NAMED_ENUM_CODEC(ScrollMovement, {"Unrestricted", ScrollMovement::Unrestricted},
                        {"Elastic", ScrollMovement::Elastic}, {"Clamped", ScrollMovement::Clamped})

void ScrollRect::Reflect(Fields<ScrollRect>& f) {
    f.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity, Range::NonNegative(100))
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate, Range::Fraction())
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity, Range::Between(-1000, 1000))
        .Field("onBeginDrag", &ScrollRect::onBeginDrag)
        .Field("onEndDrag", &ScrollRect::onEndDrag)
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .Method("StopMovement", &ScrollRect::StopMovement);
}

namespace {
// Returns a reference so the loops over both axes can write through it. The overload below reads
// const vectors and temporaries.
float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

// The result is null when no viewport is set and this object's transform is not a RectTransform,
// so callers test it.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

// The result grows with the overshoot but stays below the view's size, and keeps the overshoot's
// sign. An overshoot of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43. An empty view
// returns 0 before the division.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Sign(overStretching);
}

void ScrollRect::UpdateBounds() const {
    const RectTransform* view = viewRect();
    if (!view) return;
    const Rect vr = view->rect();
    viewBounds_ = {{vr.xMin(), vr.yMin()}, {vr.xMax(), vr.yMax()}};
    const RectTransform* c = content.get();
    if (!c) {
        contentBounds_ = {};
        return;
    }
    // Going through world space takes the content's scale and rotation into account. The minimum
    // and maximum over all four corners then give an upright box even when the content is turned.
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    Vec2 lo = view->InverseTransformPoint(corners[0]).xy(), hi = lo;
    for (int i = 1; i < 4; ++i) {
        const Vec2 p = view->InverseTransformPoint(corners[i]).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view counts as the view's size, grown around the content's pivot,
    // so it rests where its pivot says rather than against an edge.
    Vec2 size = hi - lo, centre = (lo + hi) * 0.5f;
    const Vec2 viewSize = viewBounds_.size(), pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // With a view 400 high and content from -100 to 0 with pivot y 1, the excess is 300. The
        // centre moves from -50 to -200 and the size becomes 400, so the box is -400 to 0 and the
        // top edge stays where it was.
        const float excess = Axis(viewSize, axis) - Axis(size, axis);
        if (excess > 0) {
            Axis(centre, axis) -= excess * (Axis(pivot, axis) - 0.5f);
            Axis(size, axis) = Axis(viewSize, axis);
        }
    }
    contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == ScrollMovement::Unrestricted) return offset;
    const Vec2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
    if (horizontal) {
        // A negative minOffset is a gap at the left edge, a positive maxOffset one at the right.
        // With the view at 0 to 100 and the content at 10 to 310, minOffset is -10, the move that
        // closes the gap. The 0.001 tolerance ignores rounding noise.
        const float minOffset = viewBounds_.min.x - min.x, maxOffset = viewBounds_.max.x - max.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        const float minOffset = viewBounds_.min.y - min.y, maxOffset = viewBounds_.max.y - max.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vec2 current = c->anchoredPosition();
    // An axis that is switched off keeps its current coordinate, whatever the caller computed for
    // it.
    if (!horizontal) p.x = current.x;
    if (!vertical) p.y = current.y;
    if (!(p == current)) {
        c->SetAnchoredPosition(p);
        // The stored bounds describe the content before the move, so they are measured again for
        // later readers.
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Drops any glide velocity, whether or not a drag follows.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = viewRect();
    if (!isActiveAndEnabled() || !content || !view) return;
    UpdateBounds();
    // If the point cannot be converted, the drag does not start and no event is raised.
    if (!view->ScreenPointToLocal(e.position, pointerStartLocal_)) return;
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
    onBeginDrag.Invoke();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = viewRect();
    if (!dragging_ || !isActiveAndEnabled() || !content || !view) return;
    Vec2 local;
    if (!view->ScreenPointToLocal(e.position, local)) return;
    UpdateBounds();
    // The position is worked out from where the drag began, not from the last event, so
    // rubber-band corrections do not pile up from one event to the next.
    Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
    // The bounds belong to the content's current position, so the offset is asked for the
    // difference between the wanted position and that one. Adding it puts the content exactly at
    // the edge, and Elastic then lets part of the pull show again.
    const Vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == ScrollMovement::Elastic) {
        // The pull past an edge shows as a shrinking part of itself: a rubber band.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // OnDisable may already have ended the drag, in which case onEndDrag is not raised.
    if (!dragging_) return;
    dragging_ = false;
    onEndDrag.Invoke();
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vec2 delta = e.scrollDelta;
    // A wheel scrolls whichever axis the view has.
    if (vertical && !horizontal) {
        // The stronger direction wins, so in a vertical view a wheel delta of (3, 1) becomes (0,
        // 3).
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Only Clamped is corrected at once. Elastic content may pass the edge here and is pulled back
    // by LateUpdate.
    if (movementType == ScrollMovement::Clamped)
        position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    const Vec2 offset = CalculateOffset({});
    // Content at rest inside its bounds is left alone, and so is content being dragged, which
    // OnDrag places.
    if (!dragging_ && dt > 0 && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
        Vec2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Axis(velocity_, axis);
            if (movementType == ScrollMovement::Elastic && Axis(offset, axis) != 0) {
                float speed = v;
                const float now = Axis(position, axis);
                // The target is the edge itself, the current position plus the offset. The axis
                // velocity enters as the starting speed and the result is stored back, so a throw
                // past the edge runs on into the spring.
                Axis(position, axis) = SmoothDamp(now, now + Axis(offset, axis), speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                v = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135, two half-second steps each multiply by about 0.367, together again 0.135.
                // Speeds under one unit per second are cut to zero so the glide ends.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Axis(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == ScrollMovement::Clamped) {
            UpdateBounds();
            position += CalculateOffset(position - c->anchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // The drag's speed, smoothed over about a tenth of a second so one jerky frame does not
        // decide the throw.
        const Vec2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Lerp(velocity_, newVelocity, dt * 10);
    }
    // The bounds are compared too, so resizing the view or the content also raises the event. The
    // stored position is read after the call, so a move made by a listener does not count as a new
    // change next frame.
    if (!(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        !(c->anchoredPosition() == prevPosition_)) {
        onValueChanged.Invoke();
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = c->anchoredPosition();
    }
}

float ScrollRect::horizontalNormalizedPosition() const {
    UpdateBounds();
    // The hidden length is what does not fit in the view. With the view at 0 to 100 and the
    // content at -50 to 250 it is 200, and the position is 50 / 200 = 0.25. With nothing hidden
    // there is no fraction to compute, so the result is 0 or 1.
    const float hidden = contentBounds_.size().x - viewBounds_.size().x;
    if (hidden <= 0.0001f) return viewBounds_.min.x > contentBounds_.min.x ? 1.f : 0.f;
    return (viewBounds_.min.x - contentBounds_.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
    UpdateBounds();
    const float hidden = contentBounds_.size().y - viewBounds_.size().y;
    if (hidden <= 0.0001f) return viewBounds_.min.y > contentBounds_.min.y ? 1.f : 0.f;
    return (viewBounds_.min.y - contentBounds_.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    const float hidden = Axis(contentBounds_.size(), axis) - Axis(viewBounds_.size(), axis);
    // This reverses the getters: for a view starting at 0 with 200 hidden, a value of 0.25 puts
    // the content's lower edge at -50. The value is not limited to 0 to 1, and the axis moves even
    // if dragging along it is switched off.
    const float contentMin = Axis(viewBounds_.min, axis) - value * hidden;
    Vec2 position = c->anchoredPosition();
    const float target = Axis(position, axis) + contentMin - Axis(contentBounds_.min, axis);
    if (std::fabs(Axis(position, axis) - target) > 0.01f) {
        Axis(position, axis) = target;
        c->SetAnchoredPosition(position);
        // Without this a running glide would carry the content away from the position just set.
        Axis(velocity_, axis) = 0;
        UpdateBounds();
    }
}

}  // namespace pepper
