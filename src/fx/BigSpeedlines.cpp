/*
 * Shows and hides the spinning lines by switching their object on and off around the animator's
 * triggers. Awake leaves the object inactive, Display wakes it, and Hide only starts the closing
 * animation, whose end calls OnComplete to switch it off.
 */
#include "fx/BigSpeedlines.h"

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace pepper {

BigSpeedlines* BigSpeedlines::instance = nullptr;

void BigSpeedlines::Reflect(Fields<BigSpeedlines>& f) {
    f.Field("container", &BigSpeedlines::container).Method("OnComplete", &BigSpeedlines::OnComplete);
}

void BigSpeedlines::Awake() {
    instance = this;
    animator = GetComponent<Animator>();
    gameObject()->SetActive(false);
}

void BigSpeedlines::OnDestroy() {
    // A newer instance may have taken the pointer; leave that one registered.
    if (instance == this) instance = nullptr;
}

void BigSpeedlines::Display() {
    gameObject()->SetActive(true);
}

void BigSpeedlines::Transition() {
    if (animator) animator->SetTrigger("transition");
}

void BigSpeedlines::Hide() {
    if (animator) animator->SetTrigger("hide");
}

void BigSpeedlines::OnComplete() {
    gameObject()->SetActive(false);
}

void BigSpeedlines::Update() {
    if (!container) return;
    container->SetLocalAngle(container->localAngle() + Time::unscaledDeltaTime() * SPIN_SPEED);
}

}  // namespace pepper
