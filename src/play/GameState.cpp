#include "play/GameState.h"

#include <memory>

#include "core/PepperSnapMain.h"
#include "enemies/Resetable.h"
#include "fx/AudioUtils.h"
#include "fx/ScreenFlash.h"
#include "fx/SoundManager.h"
#include "fx/Speedlines.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "play/Level.h"
#include "player/Camera2D.h"
#include "player/Player.h"
#include "player/Shoot.h"

namespace pepper {

namespace {
std::unique_ptr<GameState>& slot() {
    static std::unique_ptr<GameState> s;
    return s;
}
constexpr float OPENING_ZOOM = 20;
constexpr float OPENING_OVERVIEW = 1;
constexpr float OPENING_ZOOM_IN = 0.7f;
constexpr float END_TUTO_WAIT = 1.5f;
constexpr float RETRY_FLASH = 0.2f;
}  // namespace

bool GameState::retry = false;

GameState* GameState::instance() {
    if (!slot()) slot() = std::make_unique<GameState>();
    return slot().get();
}

bool GameState::exists() {
    return slot() != nullptr;
}

RoutineHandle GameState::StartRoutine(Routine routine) {
    if (!Camera2D::instance) return {};
    return Camera2D::instance->StartRoutine(std::move(routine));
}

std::string GameState::GetLevelName(int level) {
    if (level == 0) return "Infinite Level";
    int world = GetWorldFor(level);
    return "Level " + std::to_string(world) + " - " + std::to_string(level - 10 * world + 10);
}

void GameState::Init(int level_, int player_, int scoreMedal_, int timeMedal_, std::vector<WaveData> waves_,
                     Sounds music_, Vec3 startPosition_) {
    infiniteMode = level_ == 0;
    music = music_;
    player = player_;
    level = level_;
    scoreMedal = scoreMedal_;
    timeMedal = timeMedal_;
    tuto = level_ == 1;
    waves = std::move(waves_);
    startPosition = startPosition_;
    // The spawn points are gathered here once they exist.
    Start();
}

void GameState::Start() {
    ++starts;
    maxComboTime = 0;
    combo = currentScore = totalScore = maxStreak = streak = currentWave = 0;
    lastIndex = -1;
    currentMobs.clear();
    currentFires.clear();
    if (Player::instance) Player::instance->transform()->SetPosition({startPosition.x, startPosition.y, 0});
    if (Camera2D::instance) Camera2D::instance->position = startPosition;
    // The level-start event joins here with analytics.
    // A restart keeps the music going without a break.
    if (!retry) {
        musicLevel.Stop(StopMode::AllowFadeOut);
        musicLevel.Release();
        musicLevel = AudioUtils::Play(music, false);
    }
    SwitchOffMixes(SoundManager::instance());
    StartRoutine(StartGame());
}

Routine GameState::StartGame() {
    PepperSnapMain::ResetTimeScale();
    // The lesson states come with the tutorial; until then a lesson is never just finished.
    const bool endTuto = false;
    if (!retry && !endTuto) {
        if (Camera2D::instance) {
            Camera2D::instance->UpdateOverride(true);
            Camera2D::instance->SetOrthoSize(OPENING_ZOOM);
        }
        co_await Seconds(OPENING_OVERVIEW);
        if (Camera2D::instance) Camera2D::instance->UpdateOverride(false);
        co_await Seconds(OPENING_ZOOM_IN);
    } else if (endTuto) {
        co_await Seconds(END_TUTO_WAIT);
    } else {
        if (Player::instance) co_await Player::instance->Spawn();
    }
    // The intro banner and the HUD join here (not on a restart) with the loading screens and HUD.
    if (Player::instance) Player::instance->StartMove();
    if (Player::instance) Player::instance->UpdateInteractivity(true);
    // The first wave is chosen and spawned here once spawn points and mobs exist.
}

void GameState::Restart(bool flash, bool tutoMode) {
    if (!Level::instance) return;
    Level::instance->StartRoutine(DoRestart(flash, tutoMode));
}

Routine GameState::DoRestart(bool flash, bool /*tutoMode*/) {
    if (flash) co_await Seconds(RETRY_FLASH);  // the retry flash shows here with the pause screen
    retry = true;
    musicLevel.SetParameter("state", 0);
    if (Speedlines::instance) Speedlines::instance->gameObject()->SetActive(false);
    if (ScreenFlash::instance) ScreenFlash::instance->gameObject()->SetActive(false);
    // HUD, pause, power gauge, victory and tutorial resets join here as they are built.
    CleanUp();
    if (Camera2D::instance) Camera2D::instance->Reset();
    if (Player::instance) Player::instance->Reset();
    Start();
}

void GameState::CleanUp() {
    if (Camera2D* camera = Camera2D::instance) {
        if (camera->cam) camera->cam->SetEnabled(false);
        camera->SetEnabled(false);
    }
    if (Player* p = Player::instance) {
        p->SetEnabled(false);
        if (p->r2D) p->r2D->SetIsKinematic(true);
        if (p->shoot) p->shoot->Stop();
    }
    if (!Level::instance) return;
    for (Component* c : Level::instance->gameObject()->GetComponentsInChildren<Component>(true))
        if (auto* r = dynamic_cast<Resetable*>(c)) r->Reset();
}

void GameState::SwitchOffMixes(SoundManager* sounds) {
    if (sounds) {
        sounds->SetLastPunchMix(false);
        sounds->SetUiMix(false);
        sounds->SetPowerNinjaMix(false);
        sounds->SetPowerPaintballMix(false);
    }
}

void GameState::Destroy() {
    if (slot()) {
        // The level is going (perhaps with the whole world): make no manager now.
        SwitchOffMixes(SoundManager::existing());
        slot()->musicLevel.Stop(StopMode::AllowFadeOut);
        slot()->musicLevel.Release();
    }
    slot().reset();
}

}  // namespace pepper
