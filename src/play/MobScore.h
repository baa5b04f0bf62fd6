#pragma once
// The points popup of one kill: rises from where the mob died, fading and scaling along its curves,
// then removes itself. It is a small canvas of its own under the level root, so a restart sweeps
// it; its text follows the kill's world position on screen.

#include "enemies/Resetable.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Text;

class MobScore : public Component, public Resetable {
public:
    static constexpr const char* TYPE_NAME = "MobScore";
    static void Reflect(Fields<MobScore>& f);

    /// Popup sizes, from the kill table.
    static constexpr int LOW = 0, NORMAL = 1, HIGH = 2, VERY_HIGH = 3;

    AnimationCurve alphaTween = AnimationCurve::Linear(0, 1, 1, 0);
    AnimationCurve scaleTween = AnimationCurve::Constant(0, 1, 1);
    AnimationCurve positionTween = AnimationCurve::Linear(0, 0, 1, 1);
    /// World units the popup rises over its life.
    float directionY = 2;
    /// Seconds of scaled time it lives.
    float duration = 1;
    Color lowColor{0.8f, 0.8f, 0.8f, 1}, normalColor = Color::White(), highColor{1, 0.85f, 0.2f, 1},
                                         veryHighColor{1, 0.35f, 0.2f, 1};
    Ref<Text> text;

    float timer = 0;
    float initialY = 0;
    Vec3 initialScale{1, 1, 1};

    /// Shows `value` points, scaled by `scale`, coloured by `size` (LOW … VERY_HIGH).
    void Init(int value, float scale, int size);
    /// A popup never outlives a restart.
    void Reset() override;

    void Awake() override;
    void Update() override;

private:
    void Place(float t);
    float worldX_ = 0;
};

}  // namespace pepper
