/*
 * Makes Animator and AnimatorPreset known as component types, so that content can declare them.
 */
#include "platform/anim/AnimationComponents.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorPreset.h"
#include "platform/core/Fields.h"

namespace pepper {

void RegisterAnimationComponents() {
    Register<Animator>();
    Register<AnimatorPreset>();
}

}  // namespace pepper
