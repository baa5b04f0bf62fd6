#pragma once
// Start-up of the engine layer: registers every component type the engine offers to content.

namespace pepper {

void RegisterPlatformComponents();

}  // namespace pepper
