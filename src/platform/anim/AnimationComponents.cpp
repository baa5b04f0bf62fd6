#include "platform/anim/AnimationComponents.h"

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"

namespace pepper {

void RegisterAnimationComponents() {
    Register<Animator>();
}

}  // namespace pepper
