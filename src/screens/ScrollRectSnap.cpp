/*
 * Divides a scroll view's normalised range into evenly spaced pages and glides to one of them. A
 * press stops a running glide, a release picks the page to glide to, and Update() closes part of
 * the remaining distance each frame. SetTargetH() feeds the same glide from outside. All of this
 * relies on SetUp() having found the scroll view and filled the points, which both Start() and
 * SetScreenCount() see to.
 */
#include "screens/ScrollRectSnap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/ScrollRect.h"

namespace pepper {

void ScrollRectSnap::Reflect(Fields<ScrollRectSnap>& f) {
    f.Field("screens", &ScrollRectSnap::screens, Range::Between(1, 100))
        .Field("snapSpeed", &ScrollRectSnap::snapSpeed, Range::NonNegative(1000))
        .Field("inertiaCutoffMagnitude", &ScrollRectSnap::inertiaCutoffMagnitude, Range::NonNegative(1e6))
        .Field("snapInH", &ScrollRectSnap::snapInH)
        .Field("snapInV", &ScrollRectSnap::snapInV);
}

void ScrollRectSnap::Start() {
    SetUp();
}

void ScrollRectSnap::SetScreenCount(int n) {
    screens = std::max(1, n);
    SetUp();
}

void ScrollRectSnap::SetUp() {
    scroll = gameObject()->GetComponent<ScrollRect>();
    if (scroll) scroll->inertia = true;
    screens = std::max(1, screens);
    points.assign(static_cast<size_t>(screens), 0.f);
    // With one screen there is nothing to step to: the one point is 0.
    stepSize = screens > 1 ? 1.f / static_cast<float>(screens - 1) : 0.f;
    for (int i = 0; i < screens; ++i) points[static_cast<size_t>(i)] = static_cast<float>(i) * stepSize;
}

// An empty list also gives 0, which is no valid index there, so DragEnd() checks for points before
// it uses the result.
int ScrollRectSnap::FindNearest(float position, const std::vector<float>& pts) {
    int best = 0;
    float bestDistance = INFINITY;
    for (size_t i = 0; i < pts.size(); ++i) {
        const float d = std::fabs(pts[i] - position);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void ScrollRectSnap::SetTargetH(int index) {
    if (points.empty()) return;
    targetH = points[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(points.size()) - 1))];
    LerpH = true;
    // Makes the next Update() pass over a mouse release, so the click that chose this page does
    // not also run DragEnd() and replace the target.
    manualTarget = true;
}

void ScrollRectSnap::Update() {
    if (!scroll) return;
    if (Input::GetMouseButtonDown(0))
        OnDrag();
    else if (Input::GetMouseButtonUp(0) && !manualTarget)
        DragEnd();
    manualTarget = false;
    // The share of the remaining distance covered this frame: a snapSpeed of 10 and a frame of
    // 0.02 s give 0.2. The cap at 1 makes a very long frame land on the target instead of
    // overshooting it.
    const float k = std::clamp(snapSpeed * Time::deltaTime(), 0.f, 1.f);
    if (LerpH) {
        float p = scroll->horizontalNormalizedPosition();
        p += (targetH - p) * k;
        scroll->SetHorizontalNormalizedPosition(p);
        // Each step covers only part of what is left, so the glide slows down without quite
        // arriving. Within 1e-4 it is placed exactly on the target and ends.
        if (Approximately(p, targetH) || std::fabs(p - targetH) < 1e-4f) {
            scroll->SetHorizontalNormalizedPosition(targetH);
            LerpH = false;
        }
    }
    if (LerpV) {
        float p = scroll->verticalNormalizedPosition();
        p += (targetV - p) * k;
        scroll->SetVerticalNormalizedPosition(p);
        if (Approximately(p, targetV) || std::fabs(p - targetV) < 1e-4f) {
            scroll->SetVerticalNormalizedPosition(targetV);
            LerpV = false;
        }
    }
}

void ScrollRectSnap::OnDrag() {
    if (!scroll) return;
    // The start page is kept until DragEnd() sets the flag again, so further calls in between
    // cannot move it.
    if (dragInit) {
        dragStartNearest = FindNearest(scroll->horizontalNormalizedPosition(), points);
        dragInit = false;
    }
    LerpH = LerpV = false;
}

void ScrollRectSnap::DragEnd() {
    if (!scroll || points.empty()) return;
    int target = FindNearest(scroll->horizontalNormalizedPosition(), points);
    const Vec2 v = scroll->velocity();
    // Applies only while the nearest page is still the start page; a drag that already crossed the
    // half-way mark is not moved on twice. With five screens, a drag from page 1 released at 0.3
    // is still nearest to page 1, and a velocity of (-900, 0) beats the cutoff of 800, so the
    // target becomes page 2 at 0.5.
    if (target == dragStartNearest && std::sqrt(v.x * v.x + v.y * v.y) > inertiaCutoffMagnitude) {
        // A flick: one page on, even short of the half-way mark. (The test against 1, not 0, for
        // a rightward flick is the behaviour players know; it only ignores crawls.)
        if (v.x < 0)
            target += 1;
        else if (v.x > 1)
            target -= 1;
        target = std::clamp(target, 0, static_cast<int>(points.size()) - 1);
    }
    const float h = scroll->horizontalNormalizedPosition();
    // At or beyond either end no glide is started.
    if (scroll->horizontal && snapInH && h > 0 && h < 1) {
        LerpH = true;
        targetH = points[static_cast<size_t>(target)];
    }
    const float vv = scroll->verticalNormalizedPosition();
    if (scroll->vertical && snapInV && vv > 0 && vv < 1) {
        LerpV = true;
        targetV = points[static_cast<size_t>(target)];
    }
    dragInit = true;
}

}  // namespace pepper
