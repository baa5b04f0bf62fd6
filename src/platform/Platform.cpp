#include "platform/Platform.h"

#include "platform/demo/SandboxComponents.h"

namespace pepper {

void RegisterPlatformComponents() {
    RegisterDemoComponents();
}

}  // namespace pepper
