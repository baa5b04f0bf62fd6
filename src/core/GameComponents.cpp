#include "core/GameComponents.h"

#include <filesystem>

#include "platform/core/Assets.h"
#include "platform/core/Layers.h"

namespace pepper {

void RegisterGameComponents() {}

void LoadProjectSettings() {
    auto layers = Assets::root() / "project" / "layers.json";
    if (std::filesystem::exists(layers)) Layers::Load(layers);
}

}  // namespace pepper
