/*
 * Places and sizes a rectangle relative to its parent's through anchors, a pivot and a size delta.
 * The base Transform holds the real local position, while anchoredPosition_ is its offset from an
 * anchor reference point. Sync reconciles the two on demand, using a change stamp to notice moves
 * made through Transform, so setters call it before they change anything. Sizes are not cached but
 * computed up the parent chain.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Fields.h"
#include "platform/core/Input.h"

namespace pepper {

void RectTransform::Reflect(Fields<RectTransform>& f) {
    // The anchored position comes last so that, when a copy is made field by field, it is not
    // disturbed by the anchors and pivot set before it.
    f.Base<Transform>()
        .Property<Vec2>(
            "anchorMin", [](const RectTransform& t) { return t.anchorMin_; },
            [](RectTransform& t, const Vec2& v) { t.SetAnchorMin(v); }, Range::Between(-10, 10))
        .Property<Vec2>(
            "anchorMax", [](const RectTransform& t) { return t.anchorMax_; },
            [](RectTransform& t, const Vec2& v) { t.SetAnchorMax(v); }, Range::Between(-10, 10))
        .Property<Vec2>(
            "pivot", [](const RectTransform& t) { return t.pivot_; },
            [](RectTransform& t, const Vec2& v) { t.SetPivot(v); }, Range::Between(-10, 10))
        .Property<Vec2>(
            "sizeDelta", [](const RectTransform& t) { return t.sizeDelta_; },
            [](RectTransform& t, const Vec2& v) { t.SetSizeDelta(v); }, Range::Position())
        .Property<Vec2>(
            "anchoredPosition", [](const RectTransform& t) { return t.anchoredPosition(); },
            [](RectTransform& t, const Vec2& v) { t.SetAnchoredPosition(v); }, Range::Position());
}

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

Vec2 RectTransform::AnchorReference() const {
    const auto* p = dynamic_cast<const RectTransform*>(parent());
    if (!p) return {};
    const Rect pr = p->rect();
    // The pivot picks the point between the anchors. For a parent spanning -200 to 200, anchors 0
    // and 1 with pivot 0.5 give reference x 0; both anchors at 1 give 200.
    const Vec2 anchor = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return Vec2{pr.x, pr.y} + Mul(anchor, Vec2{pr.width, pr.height});
}

void RectTransform::Sync() const {
    auto* self = const_cast<RectTransform*>(this);
    const Transform* par = parent();
    const Vec2 reference = AnchorReference();
    const bool parentChanged = par != lastParent_;
    if (changeStamp() != seenStamp_) {
        // Someone placed us through Transform. After a re-parent that kept the world placement
        // the local position is already relative to the new parent.
        const Vec2 base = parentChanged ? reference : lastReference_;
        // With a reference of 50, a local x set to 80 from outside becomes an anchored x of 30.
        // The old reference is used because the move was made against it.
        anchoredPosition_ = localPosition().xy() - base;
    }
    lastParent_ = par;
    // When the reference moved, the anchored offset is kept and the local position follows. z is
    // left alone.
    if (!(reference == lastReference_) || parentChanged) {
        const Vec3 local = localPosition();
        const Vec2 p = reference + anchoredPosition_;
        if (!(p == local.xy())) self->SetLocalPosition({p.x, p.y, local.z});
    }
    lastReference_ = reference;
    // Read after the write above, so that our own move is not taken for an outside one on the next
    // call.
    seenStamp_ = changeStamp();
}

void RectTransform::ChildrenFollow() const {
    // The walk stops at a child with a plain Transform; rectangles below such a child have a zero
    // reference and do not depend on this size.
    for (const auto& child : gameObject()->children())
        if (auto* rt = dynamic_cast<const RectTransform*>(child->transform())) {
            rt->Sync();
            rt->ChildrenFollow();
        }
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    anchoredPosition_ = v;
    const Vec3 local = localPosition();
    const Vec2 p = lastReference_ + v;
    SetLocalPosition({p.x, p.y, local.z});
    seenStamp_ = changeStamp();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    // The first Sync takes in outside moves under the old anchors, the second moves to the new
    // reference. The same order serves SetAnchorMax and SetPivot.
    Sync();
    anchorMin_ = v;
    Sync();
    ChildrenFollow();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    Sync();
    anchorMax_ = v;
    Sync();
    ChildrenFollow();
}

void RectTransform::SetPivot(Vec2 v) {
    Sync();
    pivot_ = v;
    Sync();
    ChildrenFollow();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    sizeDelta_ = v;
    // Our own reference depends on the parent's size, not on ours, so only the children need to
    // move.
    ChildrenFollow();
}

Vec2 RectTransform::size() const {
    Vec2 parentSize;
    if (const auto* p = dynamic_cast<const RectTransform*>(parent())) parentSize = p->size();
    // In a parent 400 wide, anchors 0 and 1 with a delta of -20 give 380. Without a parent
    // rectangle the size is just sizeDelta.
    return sizeDelta_ + Mul(anchorMax_ - anchorMin_, parentSize);
}

Rect RectTransform::rect() const {
    const Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// Solves size() for the delta: a width of 300 stretched across a parent 400 wide needs -100. Any
// axis other than 0 means height.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float value) {
    Vec2 parentSize;
    if (const auto* p = dynamic_cast<const RectTransform*>(parent())) parentSize = p->size();
    Vec2 d = sizeDelta_;
    if (axis == 0)
        d.x = value - (anchorMax_.x - anchorMin_.x) * parentSize.x;
    else
        d.y = value - (anchorMax_.y - anchorMin_.y) * parentSize.y;
    SetSizeDelta(d);
}

void RectTransform::GetLocalCorners(Vec3 corners[4]) const {
    const Rect r = rect();
    // Bottom left, top left, top right, bottom right, with y upwards.
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    Sync();
    GetLocalCorners(corners);
    for (int i = 0; i < 4; ++i) corners[i] = TransformPoint(corners[i]);
}

Vec2 RectTransform::WorldToScreen(Vec3 world) {
    return {world.x, static_cast<float>(Screen::height()) - world.y};
}

Vec3 RectTransform::ScreenToWorld(Vec2 screen) {
    return {screen.x, static_cast<float>(Screen::height()) - screen.y, 0};
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
    Sync();
    const Vec3 s = lossyScale();
    // A zero scale cannot be inverted, so the call fails and leaves local untouched.
    if (s.x == 0 || s.y == 0) return false;
    local = InverseTransformPoint(ScreenToWorld(screen)).xy();
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenPointToLocal(screen, local) && rect().Contains(local);
}

Rect RectTransform::screenRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    Vec2 lo = WorldToScreen(c[0]), hi = lo;
    // All four corners are needed, since under rotation any of them can be the extreme one.
    for (int i = 1; i < 4; ++i) {
        const Vec2 p = WorldToScreen(c[i]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace pepper
