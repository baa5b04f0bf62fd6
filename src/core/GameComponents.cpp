#include "core/GameComponents.h"

#include <filesystem>

#include "core/PepperSnapMain.h"
#include "platform/core/Assets.h"
#include "platform/core/Fields.h"
#include "platform/physics/PhysicsComponents.h"
#include "play/GameState.h"
#include "play/Level.h"
#include "player/Camera2D.h"
#include "player/Player.h"
#include "player/PlayerEventReceiver.h"
#include "player/Shoot.h"

namespace pepper {

void RegisterGameComponents() {
    Register<PepperSnapMain>();
    Register<Level>();
    Register<Player>();
    Register<PlayerEventReceiver>();
    Register<Shoot>();
    Register<Camera2D>();
}

void LoadProjectSettings() { LoadPhysicsSettings(); }

}  // namespace pepper
