/*
 * Sets a bool on the sibling Animator and plays a state, once from Start and then on a timer in
 * Update.
 */
#include "platform/anim/AnimatorPreset.h"

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace pepper {

void AnimatorPreset::Reflect(Fields<AnimatorPreset>& f) {
    f.Field("state", &AnimatorPreset::state)
        .Field("setBool", &AnimatorPreset::setBool)
        .Field("repeat", &AnimatorPreset::repeat, Range::NonNegative(1e4));
}

void AnimatorPreset::Apply() {
    auto* animator = gameObject()->GetComponent<Animator>();
    if (!animator) return;
    if (!setBool.empty()) animator->SetBool(setBool, true);
    if (!state.empty()) animator->Play(state);
}

void AnimatorPreset::Start() {
    timer_ = 0;
    Apply();
}

void AnimatorPreset::Update() {
    if (repeat <= 0) return;
    timer_ += Time::deltaTime();
    if (timer_ < repeat) return;
    // Subtracting keeps the overshoot, so replays do not drift: with repeat 1.5, a timer at 1.6
    // continues from 0.1.
    timer_ -= repeat;
    Apply();
}

}  // namespace pepper
