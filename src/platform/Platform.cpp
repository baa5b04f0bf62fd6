/*
 * Calls the registration function of each engine component group, so start-up needs one call; a
 * component group added to the engine needs its own line here to be included.
 */
#include "platform/Platform.h"

#include "platform/anim/AnimationComponents.h"
#include "platform/demo/SandboxComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"

namespace pepper {

void RegisterPlatformComponents() {
    RegisterDemoComponents();
    RegisterRenderComponents();
    RegisterAnimationComponents();
    RegisterPhysicsComponents();
    RegisterUiComponents();
}

}  // namespace pepper
