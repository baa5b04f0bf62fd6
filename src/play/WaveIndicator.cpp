/*
 * Passes two methods, registered by name for outside callers, on to the widget's animator as
 * triggers; both do nothing when Awake found no Animator on the same object.
 */
#include "play/WaveIndicator.h"

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"

namespace pepper {

void WaveIndicator::Reflect(Fields<WaveIndicator>& f) {
    f.Method("Complete", &WaveIndicator::Complete).Method("Current", &WaveIndicator::Current);
}

void WaveIndicator::Awake() {
    animator_ = gameObject()->GetComponent<Animator>();
}

void WaveIndicator::Complete() {
    if (animator_) animator_->SetTrigger("Complete");
}

void WaveIndicator::Current() {
    if (animator_) animator_->SetTrigger("Current");
}

}  // namespace pepper
