#pragma once
// The aim line an enemy shows before it fires: a two-point line renderer of the mob's template
// that narrows and turns from yellow to red over the warm-up time. A static preview points along
// an angle fixed when the firing starts; a dynamic one runs from the mob to the character and
// follows it every frame. A plain object owned by its mob.

#include <optional>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace pepper {

class LineRenderer;

class FirePreview {
public:
    static constexpr float DEFAULT_START_WIDTH = 0;
    static constexpr float DEFAULT_END_WIDTH_FROM = 12;
    static constexpr float DEFAULT_END_WIDTH_TO = 0.5f;
    static constexpr float DEFAULT_MAGNITUDE = 25;
    static constexpr Color DEFAULT_START_COLOR_FROM{1, 1, 0, 1};
    static constexpr Color DEFAULT_START_COLOR_TO{1, 0, 0, 1};
    static constexpr Color DEFAULT_END_COLOR_FROM{1, 1, 0, 0.15f};
    static constexpr Color DEFAULT_END_COLOR_TO{1, 0, 0, 0.15f};
    /// t² on [0, 1]: keys (0, 0, tangents 0) and (1, 1, tangents 2).
    static AnimationCurve DEFAULT_WIDTH_CURVE();
    static AnimationCurve DEFAULT_COLOR_CURVE() { return DEFAULT_WIDTH_CURVE(); }

    FirePreview(float startWidth, float endWidthFrom, float endWidthTo, float tweenDuration,
                Color startColorFrom, Color startColorTo, Color endColorFrom, Color endColorTo,
                AnimationCurve widthCurve, AnimationCurve colorCurve, std::optional<float> magnitude);
    virtual ~FirePreview() = default;

    const float startWidth, endWidthFrom, endWidthTo, tweenDuration;
    const Color startColorFrom, startColorTo, endColorFrom, endColorTo;
    const AnimationCurve widthCurve, colorCurve;
    /// Line length of a static preview; none for a dynamic one.
    const std::optional<float> magnitude;
    Ref<LineRenderer> lineRenderer;
    float timer = 0;
    /// The mob faces left: the line's local x is mirrored back.
    bool flipped = false;

    /// Keeps the renderer, hides it and sets its start width.
    void Init(LineRenderer* renderer);
    /// Starts a following preview (an error for a static one: the line stays hidden).
    void Start();
    /// Starts a fixed preview along `radAngle` (radians, world frame of a mob facing right; an
    /// error for a dynamic one).
    void Start(float radAngle);
    /// Each late update of the mob; nothing while the line is hidden.
    void Update();
    void Stop();
    void Flip() { flipped = !flipped; }
    bool shown() const;
    bool isDynamic() const { return !magnitude.has_value(); }
};

class StaticFirePreview : public FirePreview {
public:
    explicit StaticFirePreview(float duration);
    StaticFirePreview(float startWidth, float endWidthFrom, float endWidthTo, float tweenDuration,
                      Color startColorFrom, Color startColorTo, Color endColorFrom, Color endColorTo,
                      AnimationCurve widthCurve, AnimationCurve colorCurve, float magnitude);
};

class DynamicFirePreview : public FirePreview {
public:
    explicit DynamicFirePreview(float duration);
    DynamicFirePreview(float startWidth, float endWidthFrom, float endWidthTo, float tweenDuration,
                       Color startColorFrom, Color startColorTo, Color endColorFrom, Color endColorTo,
                       AnimationCurve widthCurve, AnimationCurve colorCurve);
};

}  // namespace pepper
