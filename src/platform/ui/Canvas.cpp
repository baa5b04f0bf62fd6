/*
 * Works out how many screen pixels a canvas unit covers and sets the root rectangle so that, once
 * scaled, it fills the screen. ScaleFactorFor only calculates; FitScreen applies the result and
 * stores it in appliedScale_, which scaleFactor reads back from the root canvas. Enabling
 * registers the canvas with the world's CanvasSystem and fits it at once, and disabling removes
 * it.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"

namespace pepper {

void Canvas::Reflect(Fields<Canvas>& f) {
    f.Field("sortingOrder", &Canvas::sortingOrder, Range::Between(-32768, 32767))
        .Field("referenceResolution", &Canvas::referenceResolution, Range::Positive(1e5))
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, Range::Fraction())
        .Field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
        .Field("constantScaleFactor", &Canvas::constantScaleFactor, Range::Positive(1000))
        .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit, Range::Positive(1e4));
}

float Canvas::ScaleFactorFor(int width, int height) const {
    if (!scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.f;
    // A zero size would make a logarithm infinite and the scale 0 or NaN, and FitScreen divides by
    // the scale.
    if (width <= 0 || height <= 0) return 1.f;
    // Blending the logarithms keeps the result symmetric: a screen twice as wide and half as
    // high as the reference gives 1 at a match of 0.5, as it should.
    // In double: in float 1920 × (2/3) comes out a few hundredths past 1280, and the canvas then
    // pokes out of the screen.
    const double logWidth = std::log2(static_cast<double>(width) / referenceResolution.x);
    const double logHeight = std::log2(static_cast<double>(height) / referenceResolution.y);
    const double match = Clamp01(matchWidthOrHeight);
    // For a 3840 × 1080 screen and a 1920 × 1080 reference the logarithms are 1 and 0; a match of
    // 0.5 gives 2^0.5, about 1.41.
    return static_cast<float>(std::exp2(logWidth + (logHeight - logWidth) * match));
}

bool Canvas::isRootCanvas() const {
    for (SceneObject* o = gameObject()->parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::scaleFactor() const {
    // The nearest canvas above asks its own parents in turn, so the answer is the root's.
    for (SceneObject* o = gameObject()->parent(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c->scaleFactor();
    return appliedScale_;
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

void Canvas::FitScreen(int width, int height) {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) return;
    const float s = ScaleFactorFor(width, height);
    appliedScale_ = s;
    // The size is in canvas units, the centre in pixels: at scale 2, a 3840 × 2160 screen gives a
    // size of 1920 × 1080 centred at (1920, 1080).
    const Vec2 size{static_cast<float>(width) / s, static_cast<float>(height) / s};
    const Vec2 centre{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
    // Each property is written only when it differs, so repeated calls for an unchanged screen
    // write nothing.
    if (!(rt->anchorMin() == Vec2{}) || !(rt->anchorMax() == Vec2{})) {
        rt->SetAnchorMin({});
        rt->SetAnchorMax({});
    }
    if (!(rt->pivot() == Vec2{0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});
    if (!(rt->sizeDelta() == size)) rt->SetSizeDelta(size);
    if (!(rt->anchoredPosition() == centre)) rt->SetAnchoredPosition(centre);
    if (!(rt->localScale() == Vec3{s, s, 1})) rt->SetLocalScale({s, s, 1});
    if (!(rt->localRotation() == Quat::Identity())) rt->SetLocalRotation(Quat::Identity());
}

void Canvas::OnEnable() {
    auto& system = CanvasSystem::Of(*gameObject()->world());
    system.Add(this);
    FitScreen(Screen::width(), Screen::height());
}

void Canvas::OnDisable() {
    // Looked up without Of, which would create and hook a system just to remove from it.
    if (auto* system = gameObject()->world()->GetModule<CanvasSystem>()) system->Remove(this);
}

}  // namespace pepper
