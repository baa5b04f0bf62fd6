#include "core/GameComponents.h"

#include <filesystem>

#include "core/PepperSnapMain.h"
#include "platform/core/Assets.h"
#include "platform/core/Fields.h"
#include "platform/core/RunReport.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/GameState.h"
#include "play/Level.h"
#include "play/MobPortal.h"
#include "play/Portal.h"
#include "player/Camera2D.h"
#include "player/Player.h"
#include "player/PlayerEventReceiver.h"
#include "player/Shoot.h"
#include "progress/Save.h"
#include "screens/ScreenComponents.h"
#include "screens/SettingsPanel.h"

namespace pepper {

void RegisterGameComponents() {
    Register<PepperSnapMain>();
    Register<Level>();
    Register<Player>();
    Register<PlayerEventReceiver>();
    Register<Shoot>();
    Register<Camera2D>();
    Register<MobPortal>();
    Register<Portal>();
    RegisterScreenComponents();

    // What a headless run's report says about the character and its tongue.
    RunReport::AddSection("player", []() -> nlohmann::json {
        Player* p = Player::instance;
        if (!p) return nullptr;
        Vec3 pos = p->transform()->position();
        Vec2 v = p->r2D ? p->r2D->velocity() : Vec2{};
        return {{"position", {pos.x, pos.y}}, {"velocity", {v.x, v.y}}, {"dead", p->dead}};
    });
    RunReport::AddSection("tongue", []() -> nlohmann::json {
        Shoot* s = Shoot::instance;
        if (!s) return nullptr;
        return {{"out", s->gameObject()->activeSelf()},
                {"hooked", s->isHooked()},
                {"wrapPoints", s->middlePoints.size()}};
    });
    RunReport::AddSection("run", []() -> nlohmann::json {
        if (!GameState::exists()) return nullptr;
        return {{"starts", GameState::instance()->starts}, {"retry", GameState::retry}};
    });
    // What the run left in the player's progress.
    RunReport::AddSection("save", []() -> nlohmann::json {
        if (!Save::exists()) return nullptr;
        const Save* save = Save::instance();
        return {{"levels", save->GetLevelCompletedCount()},
                {"medals", save->GetMedalCount()},
                {"characters", save->data.availablePlayers},
                {"endless", save->IsInfiniteLevelAvailable()}};
    });
}

void LoadProjectSettings() {
    LoadPhysicsSettings();
}

void ApplyDeviceSettings() {
    SettingsPanel::ApplyStored();
}

void OnGameExit() {
    Save::LazySerialize();
}

}  // namespace pepper
