/*
 * Animates the two-point line that warns of a shot. Init binds a renderer and hides it, one of the
 * two Start overloads shows it and resets the timer, Update moves the tween on while it is
 * visible, and Stop hides it. Whether magnitude is set decides everything that differs between the
 * kinds: which Start is accepted, and whether Update moves the end point to the character. A null
 * renderer is tolerated throughout and simply shows nothing.
 */
#include "enemies/FirePreviews.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/LineRenderer.h"
#include "player/Player.h"

namespace pepper {

namespace {
// The factor is not clamped here: 0 gives a, 1 gives b, and a curve that leaves that range would
// overshoot the colours.
Color LerpColor(Color a, Color b, float c) {
    return {a.r + (b.r - a.r) * c, a.g + (b.g - a.g) * c, a.b + (b.b - a.b) * c, a.a + (b.a - a.a) * c};
}
}  // namespace

// Each key is time, value, incoming and outgoing tangent. At half time the curve gives 0.25, so
// the line changes slowly at first and fastest just before the shot.
AnimationCurve FirePreview::DEFAULT_WIDTH_CURVE() {
    return AnimationCurve({{0, 0, 0, 0}, {1, 1, 2, 2}});
}

FirePreview::FirePreview(float startWidth_, float endWidthFrom_, float endWidthTo_, float tweenDuration_,
                         Color startColorFrom_, Color startColorTo_, Color endColorFrom_, Color endColorTo_,
                         AnimationCurve widthCurve_, AnimationCurve colorCurve_,
                         std::optional<float> magnitude_)
    : startWidth(startWidth_),
      endWidthFrom(endWidthFrom_),
      endWidthTo(endWidthTo_),
      tweenDuration(tweenDuration_),
      startColorFrom(startColorFrom_),
      startColorTo(startColorTo_),
      endColorFrom(endColorFrom_),
      endColorTo(endColorTo_),
      widthCurve(std::move(widthCurve_)),
      colorCurve(std::move(colorCurve_)),
      magnitude(magnitude_) {}

StaticFirePreview::StaticFirePreview(float duration)
    : FirePreview(DEFAULT_START_WIDTH, DEFAULT_END_WIDTH_FROM, DEFAULT_END_WIDTH_TO, duration,
                  DEFAULT_START_COLOR_FROM, DEFAULT_START_COLOR_TO, DEFAULT_END_COLOR_FROM,
                  DEFAULT_END_COLOR_TO, DEFAULT_WIDTH_CURVE(), DEFAULT_COLOR_CURVE(), DEFAULT_MAGNITUDE) {}

StaticFirePreview::StaticFirePreview(float sw, float ewf, float ewt, float d, Color scf, Color sct, Color ecf,
                                     Color ect, AnimationCurve wc, AnimationCurve cc, float magnitude_)
    : FirePreview(sw, ewf, ewt, d, scf, sct, ecf, ect, std::move(wc), std::move(cc), magnitude_) {}

// Passing no magnitude is what makes the preview dynamic.
DynamicFirePreview::DynamicFirePreview(float duration)
    : FirePreview(DEFAULT_START_WIDTH, DEFAULT_END_WIDTH_FROM, DEFAULT_END_WIDTH_TO, duration,
                  DEFAULT_START_COLOR_FROM, DEFAULT_START_COLOR_TO, DEFAULT_END_COLOR_FROM,
                  DEFAULT_END_COLOR_TO, DEFAULT_WIDTH_CURVE(), DEFAULT_COLOR_CURVE(), std::nullopt) {}

DynamicFirePreview::DynamicFirePreview(float sw, float ewf, float ewt, float d, Color scf, Color sct,
                                       Color ecf, Color ect, AnimationCurve wc, AnimationCurve cc)
    : FirePreview(sw, ewf, ewt, d, scf, sct, ecf, ect, std::move(wc), std::move(cc), std::nullopt) {}

// Two points must exist before Start or Update sets positions 0 and 1. The start width is written
// once here, as the tween changes just the end width.
void FirePreview::Init(LineRenderer* renderer) {
    lineRenderer = renderer;
    if (!renderer) return;
    renderer->SetEnabled(false);
    renderer->useWorldSpace = false;  // the points are in the mob's frame, mirrored with it
    renderer->SetPositionCount(2);
    renderer->startWidth = startWidth;
}

// The renderer's own enabled flag is the state, so there is no second flag to keep in step with
// Start and Stop.
bool FirePreview::shown() const {
    return lineRenderer && lineRenderer->enabled();
}

// Leaves the points to the next Update, which knows where the character is.
void FirePreview::Start() {
    if (magnitude) {
        Log::Error("Cannot start following FirePreview with magnitude!");
        return;
    }
    if (!lineRenderer) return;
    lineRenderer->SetEnabled(true);
    timer = 0;
}

void FirePreview::Start(float radAngle) {
    if (!magnitude) {
        Log::Error("Cannot start fixed FirePreview without magnitude!");
        return;
    }
    if (!lineRenderer) return;
    lineRenderer->SetEnabled(true);
    lineRenderer->SetPosition(0, {0, 0, 0});
    // The mob's frame is mirrored when it faces left, so x is negated to cancel that. At angle 0
    // and magnitude 25 the local x is -25 when flipped, which still points to the right in the
    // world. The y value is not affected by mirroring.
    lineRenderer->SetPosition(
        1, {*magnitude * std::cos(radAngle) * (flipped ? -1.f : 1.f), *magnitude * std::sin(radAngle), 0});
    timer = 0;
}

void FirePreview::Update() {
    if (!shown()) return;
    LineRenderer* line = lineRenderer.get();
    if (!magnitude && Player::instance) {
        line->SetPosition(0, {0, 0, 0});
        // The offset is taken in world space and then mirrored back like the fixed line, which
        // relies on the mob's frame differing from the world's by position and mirroring alone.
        Vec3 d = Player::instance->transform()->position() - line->transform()->position();
        line->SetPosition(1, {flipped ? -d.x : d.x, d.y, d.z});
    }
    timer += Time::deltaTime();
    // A duration of zero or less shows the final look at once instead of dividing by zero. After
    // the tween t stays at 1, so the line keeps that look until Stop.
    const float t = tweenDuration > 0 ? Clamp01(timer / tweenDuration) : 1.f;
    // With the default widths 12 and 0.5, half time gives 12 - 0.25 * 11.5 = 9.125.
    line->endWidth = endWidthFrom + widthCurve.Evaluate(t) * (endWidthTo - endWidthFrom);
    const float c = colorCurve.Evaluate(t);
    line->startColor = LerpColor(startColorFrom, startColorTo, c);
    line->endColor = LerpColor(endColorFrom, endColorTo, c);
}

void FirePreview::Stop() {
    if (lineRenderer) lineRenderer->SetEnabled(false);
}

}  // namespace pepper
