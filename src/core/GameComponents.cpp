#include "core/GameComponents.h"

#include <filesystem>

#include "core/PepperSnapMain.h"
#include "platform/core/Assets.h"
#include "platform/core/Fields.h"
#include "platform/core/Layers.h"

namespace pepper {

void RegisterGameComponents() { Register<PepperSnapMain>(); }

void LoadProjectSettings() {
    auto layers = Assets::root() / "project" / "layers.json";
    if (std::filesystem::exists(layers)) Layers::Load(layers);
}

}  // namespace pepper
