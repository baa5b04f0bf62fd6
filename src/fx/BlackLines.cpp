/*
 * Passes the start and end of the bars to the animator as triggers, reachable through a shared
 * `instance`.
 */
#include "fx/BlackLines.h"

#include "fx/AudioUtils.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"

namespace pepper {

BlackLines* BlackLines::instance = nullptr;

void BlackLines::Reflect(Fields<BlackLines>&) {}

void BlackLines::Awake() {
    instance = this;
    animator = GetComponent<Animator>();
}

void BlackLines::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void BlackLines::Begin() {
    if (animator) animator->SetTrigger("Start");
}

void BlackLines::End(bool sound) {
    if (animator) animator->SetTrigger("End");
    // Without a transform the sound is placed at the world origin.
    if (sound) AudioUtils::Play(Sounds::uiPannelOpen, false);
}

}  // namespace pepper
