#include "player/Shoot.h"

// [SECTION] Set-up and shooting
// [SECTION] Each physics step: flight and pull
// [SECTION] Each frame: tip slide and drawing
// [SECTION] Wrapping the rope around box corners

#include <algorithm>
#include <cmath>
#include <optional>

#include "enemies/Element.h"
#include "platform/core/Fields.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "util/VectorExtensions.h"

namespace pepper {

// [SECTION] Set-up and shooting

Shoot* Shoot::instance = nullptr;
const std::vector<std::string> Shoot::movingHookedLayers = {"Mob", "Projectile"};
const std::vector<std::string> Shoot::hookableLayers = {"Map", "Mob", "Projectile"};
const std::vector<std::string> Shoot::lineBreakLayers = {"Map"};

namespace {
int MaskOf(const std::vector<std::string>& names) {
    int mask = 0;
    for (const auto& n : names) mask |= 1 << (Layers::NameToLayer(n) & 31);
    return mask;
}
float SignOf(float v) {
    return v > 0.f ? 1.f : (v < 0.f ? -1.f : 0.f);
}
}  // namespace

int Shoot::hookableLayerMask() {
    return MaskOf(hookableLayers);
}
int Shoot::lineBreakLayerMask() {
    return MaskOf(lineBreakLayers);
}

void Shoot::Reflect(Fields<Shoot>& f) {
    f.Field("shootSpeed", &Shoot::shootSpeed, Range::Positive(1e4))
        .Field("elasticity", &Shoot::elasticity, Range::NonNegative(1e4))
        .Field("baseElasticity", &Shoot::baseElasticity, Range::NonNegative(1e4))
        .Field("forceMode", &Shoot::forceMode, Range::Between(Shoot::Off, Shoot::Dynamic))
        .Field("smoothElasticity", &Shoot::smoothElasticity, Range::NonNegative(1e4));
}

void Shoot::Awake() {
    hookableMask = hookableLayerMask();
    lineBreakMask = lineBreakLayerMask();
    movingHookedMask = MaskOf(movingHookedLayers);
    lineRenderer = gameObject()->GetComponentInChildren<LineRenderer>(true);
    if (lineRenderer) lineRenderer->useWorldSpace = true;
    middlePoints.clear();
    Stop();
    ResetRope();
}

void Shoot::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Shoot::Init(SceneObject* src) {
    instance = this;
    source = src;
    sourceRigidbody = src ? src->GetComponent<Rigidbody2D>() : nullptr;
    if (instance == this && !src) instance = nullptr;
}

void Shoot::ResetRope() {
    if (lineRenderer) lineRenderer->SetPositionCount(0);
    direction.reset();
    connectedTransform = nullptr;
    connectedTransformRigidbody = nullptr;
    middlePoints.clear();
    currentSmoothElasticity = 0;
}

Vec3 Shoot::TipPosition() const {
    return transform()->position();
}
void Shoot::SetTipPosition(Vec3 p) {
    transform()->SetPosition({p.x, p.y, 0});
}
Vec3 Shoot::SourcePosition() const {
    return source ? source->transform()->position() : Vec3{};
}

void Shoot::Grap(Vec2 target) {
    ResetRope();
    SetTipPosition(SourcePosition());
    previousSourcePosition = SourcePosition();
    previousPosition = TipPosition();
    direction = (target - To2D(SourcePosition())).Normalized();
    gameObject()->SetActive(true);
}

void Shoot::Stop() {
    gameObject()->SetActive(false);
    connectedTransform = nullptr;
    connectedTransformRigidbody = nullptr;
}

bool Shoot::IsConnectedTo(const Transform* t) const {
    return t && connectedTransform.get() == t;
}

Vec3 Shoot::LastPoint() const {
    return middlePoints.empty() ? TipPosition() : middlePoints.back();
}
Vec3 Shoot::FirstPoint() const {
    return middlePoints.empty() ? SourcePosition() : middlePoints.front();
}

std::vector<Vec3> Shoot::GetAllPoints() const {
    std::vector<Vec3> points;
    points.reserve(middlePoints.size() + 2);
    points.push_back(TipPosition());
    points.insert(points.end(), middlePoints.begin(), middlePoints.end());
    points.push_back(SourcePosition());
    return points;
}

float Shoot::GetTotalDistance() const {
    auto points = GetAllPoints();
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += Distance(To2D(points[i - 1]), To2D(points[i]));
    return total;
}

// [SECTION] Each physics step: flight and pull

void Shoot::FixedUpdate() {
    if (isHooked())
        ApplyPull();
    else
        MoveTip();
    UpdateWrapPoints();
}

void Shoot::MoveTip() {
    if (!direction) return;
    Vec2 from = To2D(TipPosition());
    Vec2 to = from + *direction * (shootSpeed * Time::fixedDeltaTime());
    RaycastHit2D hit = Physics2D::Linecast(from, to, hookableMask);
    if (!hit) {
        SetTipPosition(To3D(to));
        return;
    }
    direction.reset();
    connectedTransform = hit.transform;
    connectedTransformRigidbody = hit.rigidbody;
    for (auto& handler : OnConnected)
        if (handler) handler();
    positionOffset = connectedTransform->InverseTransformPoint(To3D(hit.point));
    if (auto* element = hit.transform->gameObject()->GetComponentInParent<Element>()) element->OnHooked();
    SetTipPosition(To3D(hit.point));
}

float Shoot::PullForce(float length, float smoothed) const {
    if (smoothed < smoothElasticity) {
        float t = Clamp01(smoothElasticity > 0 ? smoothed / smoothElasticity : 1.f);
        float s = 3 * t * t - 2 * t * t * t;
        // Right after hooking the rope acts as if it were 30 % of its length.
        length *= s + (1 - s) * 0.3f;
    }
    return baseElasticity + std::min(length, MAX_DISTANCE) * elasticity;
}

void Shoot::ApplyPull() {
    SetTipPosition(connectedTransform->TransformPoint(positionOffset));
    float force = PullForce(GetTotalDistance(), currentSmoothElasticity);
    if (currentSmoothElasticity < smoothElasticity) currentSmoothElasticity += Time::fixedDeltaTime();

    // The rope point nearest the character, not the tip: pulling toward the tip would drag the
    // character through the corner it is wrapped around.
    Vec2 dirC = (To2D(LastPoint()) - To2D(SourcePosition())).Normalized();
    Rigidbody2D* hooked = connectedTransformRigidbody.get();
    if (!hooked) {
        if (sourceRigidbody) sourceRigidbody->AddForce(dirC * force);
        return;
    }
    float kC = 1, kH = 1;
    if (forceMode == Static) {
        kC = kH = 0.5f;
    } else if (forceMode != Off) {
        float mC = sourceRigidbody ? sourceRigidbody->mass() : 1.f;
        float mH = hooked->mass();
        float total = mC + mH;
        // Two massless bodies would divide by zero; share the force evenly then.
        kC = total > 0 ? 1 - mC / total : 0.5f;
        kH = total > 0 ? 1 - mH / total : 0.5f;
    }
    if (sourceRigidbody) sourceRigidbody->AddForce(dirC * (force * kC));
    Vec2 dirH = (To2D(FirstPoint()) - To2D(TipPosition())).Normalized();
    hooked->AddForce(dirH * (force * kH));
}

// [SECTION] Each frame: tip slide and drawing

void Shoot::Update() {
    if (isHooked() && ((movingHookedMask >> (connectedTransform->gameObject()->layer & 31)) & 1)) {
        // The tip slides to the centre of a hooked mob or projectile.
        float k = Clamp01(Time::deltaTime() * 4);
        positionOffset = {LerpUnclamped(positionOffset.x, 0, k), LerpUnclamped(positionOffset.y, 0, k), 0};
        SetTipPosition(connectedTransform->TransformPoint(positionOffset));
    }
}

// The rope is drawn after the frame's animation pass, when the bodies' drawn places for this frame
// are known: a body that interpolates between physics steps is drawn up to a step behind where it
// simulates (1.7 units at 84 units/s), and a rope drawn from simulated places would end that far
// from the sprites. The tip is drawn on the hooked object where that object is drawn. Physics
// and the wrapping keep the simulated places.
void Shoot::LateUpdate() {
    const Vec3 tip = TipPosition();
    Vec3 drawnTip = tip;
    if (isHooked()) drawnTip = connectedTransform->RenderTransformPoint(positionOffset);
    Transform* parent = transform()->parent();
    transform()->renderOffset =
        parent ? parent->InverseTransformPoint(drawnTip) - parent->InverseTransformPoint(tip)
               : drawnTip - tip;
    if (!lineRenderer) return;
    const int count = static_cast<int>(middlePoints.size()) + 2;
    lineRenderer->SetPositionCount(count);
    lineRenderer->SetPosition(0, {drawnTip.x, drawnTip.y, 0});
    for (int i = 1; i < count - 1; ++i)
        lineRenderer->SetPosition(i, middlePoints[static_cast<size_t>(i - 1)]);
    const Vec3 drawnSource = source ? source->transform()->RenderTransformPoint({}) : Vec3{};
    lineRenderer->SetPosition(count - 1, {drawnSource.x, drawnSource.y, 0});
}

// [SECTION] Wrapping the rope around box corners

// The tip and the character can both move in one physics step: in flight, in the step the tip
// hooks, and whenever a hooked body carries the tip. The two moves are swept one after the other,
// the tip's first, pivoting on where the character was before the step, then the character's,
// pivoting on the tip's new place. Sweeping the character's move first, against a tip that has
// already moved, takes the swept side from a triangle the rope never covered and wraps corners on
// the far side of a block, leaving the rope running through it.
void Shoot::UpdateWrapPoints() {
    const Vec2 source = To2D(SourcePosition()), tip = To2D(TipPosition());
    const Vec2 previousSource = To2D(previousSourcePosition), previousTip = To2D(previousPosition);
    bool tipCrossed = false, sourceCrossed = false;
    if (!EqualTo(tip, previousTip)) {
        const Vec2 pivot = middlePoints.empty() ? previousSource : To2D(middlePoints.front());
        tipCrossed = Wrap(pivot, previousTip, tip, true);
    }
    if (!EqualTo(source, previousSource))
        sourceCrossed = Wrap(To2D(LastPoint()), previousSource, source, false);
    RemoveSlack(tip, source, tipCrossed, sourceCrossed);
    previousSourcePosition = To3D(source);
    previousPosition = To3D(tip);
}

namespace {
constexpr int MAX_WRAPS_PER_STEP = 16;
constexpr float SWEEP_TOLERANCE = 1e-5f;

// Whether `k` lies in the triangle the segment pivot → end covers while `end` moves from
// `previousEnd`, edges included; `side` is the sign of (end − pivot) × (previousEnd − pivot).
bool InSweep(Vec2 pivot, Vec2 previousEnd, Vec2 end, float side, Vec2 k) {
    auto onSide = [](Vec2 a, Vec2 b, Vec2 k, float sign) {
        const float scale = std::max(1.f, (b - a).Length() * (k - a).Length());
        return Cross(b - a, k - a) * sign >= -SWEEP_TOLERANCE * scale;
    };
    return onSide(pivot, end, k, side) && onSide(pivot, previousEnd, k, -side) &&
           onSide(previousEnd, end, k, SignOf(Cross(end - previousEnd, pivot - previousEnd)));
}
}  // namespace

bool Shoot::Wrap(Vec2 pivot, Vec2 previousEnd, Vec2 end, bool atTip) {
    std::vector<Collider2D*> colliders = LinecastAll(pivot, end);
    if (colliders.empty()) return false;
    // The rope meets the corners one at a time as it swings: the first corner the sweep reaches
    // (the smallest turn away from the old segment) becomes the new pivot, and the rest of the
    // move swings about it. Only corners of blocks the rope would cross count.
    std::vector<Vec2> added;
    for (int n = 0; n < MAX_WRAPS_PER_STEP && !colliders.empty(); ++n) {
        const float side = SignOf(Cross(end - pivot, previousEnd - pivot));
        if (side == 0) break;
        const Vec2 from = previousEnd - pivot;
        std::optional<Vec2> first;
        float firstTurn = 0;
        for (const Collider2D* c : colliders)
            for (Vec2 k : GetEdges(c)) {
                if (EqualTo(k, pivot) || !InSweep(pivot, previousEnd, end, side, k)) continue;
                const Vec2 to = k - pivot;
                const float turn = std::atan2(std::fabs(Cross(from, to)), Dot(from, to));
                const bool nearer = first && std::fabs(turn - firstTurn) < 1e-6f &&
                                    Distance(k, pivot) < Distance(*first, pivot);
                if (!first || turn < firstTurn - 1e-6f || nearer) {
                    first = k;
                    firstTurn = turn;
                }
            }
        if (!first) break;
        added.push_back(*first);
        // Where the moving end was when the rope met the corner: the old segment of the next swing.
        const Vec2 d = *first - pivot, e = end - previousEnd;
        const float denominator = Cross(e, d);
        const float v =
            std::fabs(denominator) > 1e-9f ? Clamp01(Cross(pivot - previousEnd, d) / denominator) : 0.f;
        previousEnd = previousEnd + e * v;
        pivot = *first;
        colliders = LinecastAll(pivot, end);
    }
    // `added` runs from the pivot toward the moving end; the wrap points run from the tip.
    for (Vec2 k : added) {
        if (atTip)
            middlePoints.insert(middlePoints.begin(), To3D(k));
        else
            middlePoints.push_back(To3D(k));
    }
    return true;
}

// Keeps only the corners the taut rope touches: a wrap point whose neighbours see each other, with
// nothing between that straight line and the point, is slack and goes. An end that crossed a
// collider in this step keeps its point (a round piece across it holds the rope there).
void Shoot::RemoveSlack(Vec2 tip, Vec2 source, bool keepTipEnd, bool keepSourceEnd) {
    for (size_t i = 0; i < middlePoints.size();) {
        const bool tipEnd = i == 0, sourceEnd = i + 1 == middlePoints.size();
        if ((tipEnd && keepTipEnd) || (sourceEnd && keepSourceEnd)) {
            ++i;
            continue;
        }
        const Vec2 before = tipEnd ? tip : To2D(middlePoints[i - 1]);
        const Vec2 after = sourceEnd ? source : To2D(middlePoints[i + 1]);
        const Vec2 corner = To2D(middlePoints[i]);
        if (LineIntersect(before, after) ||
            LineIntersect(ProjectPointOnLine(before, after, corner), corner)) {
            ++i;
            continue;
        }
        middlePoints.erase(middlePoints.begin() + static_cast<std::ptrdiff_t>(i));
        if (i > 0) --i;  // the point before may hang slack now
    }
}

std::vector<Collider2D*> Shoot::LinecastAll(Vec2 from, Vec2 to) const {
    const int mask = lineBreakMask;
    std::vector<RaycastHit2D> hits = Physics2D::LinecastAll(from, to, mask);
    std::vector<RaycastHit2D> back = Physics2D::LinecastAll(to, from, mask);
    hits.insert(hits.end(), back.begin(), back.end());
    hits.erase(
        std::remove_if(hits.begin(), hits.end(),
                       [&](const RaycastHit2D& h) { return EqualTo(h.point, from) || EqualTo(h.point, to); }),
        hits.end());
    std::stable_sort(hits.begin(), hits.end(), [&](const RaycastHit2D& a, const RaycastHit2D& b) {
        return Distance(a.point, from) < Distance(b.point, from);
    });
    std::vector<Collider2D*> colliders;
    for (const auto& h : hits)
        if (std::find(colliders.begin(), colliders.end(), h.collider) == colliders.end())
            colliders.push_back(h.collider);
    return colliders;
}

std::vector<Vec2> Shoot::GetEdges(const Collider2D* collider) {
    auto* box = dynamic_cast<const BoxCollider2D*>(collider);
    if (!box) return {};
    Vec2 o = box->offset(), half = box->size() * 0.5f;
    const Vec2 local[4] = {{o.x - half.x, o.y + half.y},
                           {o.x + half.x, o.y + half.y},
                           {o.x + half.x, o.y - half.y},
                           {o.x - half.x, o.y - half.y}};
    std::vector<Vec2> corners;
    for (Vec2 p : local) corners.push_back(To2D(box->transform()->TransformPoint(To3D(p))));
    return corners;
}

bool Shoot::LineIntersect(Vec2 a, Vec2 b) const {
    const int mask = lineBreakMask;
    RaycastHit2D ab = Physics2D::Linecast(a, b, mask);
    RaycastHit2D ba = Physics2D::Linecast(b, a, mask);
    if (!ab && !ba) return false;
    if (ab && ba) return !EqualTo(ab.point, ba.point);
    if (ab) return !EqualTo(ab.point, a);
    return !EqualTo(ba.point, b);
}

Vec2 Shoot::ProjectPointOnLine(Vec2 a, Vec2 b, Vec2 p) {
    Vec2 u = (b - a).Normalized();
    float t = Dot(p - a, u);
    if (t <= 0) return a;
    if (t >= Distance(a, b)) return b;
    return a + u * t;
}

}  // namespace pepper
