/*
 * Ties the game to the engine at start-up and at exit. It registers the component types by which
 * the engine knows the game's classes, then hands the run report and the frame trace a set of
 * callbacks. The callbacks capture no game objects; each looks up the current player, game state
 * or save when it is called, so it keeps working across scene changes and gives null or an empty
 * list when there is none. The main program registers the types and loads the settings before it
 * builds the world, applies device settings once a window exists, and calls the exit step after
 * the last frame.
 */
#include "core/GameComponents.h"

#include <filesystem>

#include "core/PepperSnapMain.h"
#include "enemies/Banana.h"
#include "enemies/BananaDino.h"
#include "enemies/Bananaballon.h"
#include "enemies/Bananabunker.h"
#include "enemies/Banazai.h"
#include "enemies/DestroyOnComplete.h"
#include "enemies/FireKinds.h"
#include "enemies/Mob.h"
#include "enemies/MobEventReceiver.h"
#include "enemies/SimpleBananas.h"
#include "enemies/Superbanana.h"
#include "fx/BigSpeedlines.h"
#include "fx/BlackLines.h"
#include "fx/GlobalAlpha.h"
#include "fx/GlobalColor.h"
#include "fx/GlobalHeight.h"
#include "fx/OneShotEventEmitter.h"
#include "fx/Parallax.h"
#include "fx/ScreenFlash.h"
#include "fx/SoundManager.h"
#include "fx/Speedlines.h"
#include "fx/UISoundPlayer.h"
#include "platform/core/Assets.h"
#include "platform/core/Fields.h"
#include "platform/core/RunReport.h"
#include "platform/core/RunTrace.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/CurrentWave.h"
#include "play/GameState.h"
#include "play/Level.h"
#include "play/MobPortal.h"
#include "play/MobScore.h"
#include "play/MobsLeft.h"
#include "play/Portal.h"
#include "play/Score.h"
#include "play/Timer.h"
#include "play/WaveIndicator.h"
#include "player/Camera2D.h"
#include "player/Player.h"
#include "player/PlayerEventReceiver.h"
#include "player/PlayerPowerComponents.h"
#include "player/PowerFeedback.h"
#include "player/Shoot.h"
#include "progress/Save.h"
#include "screens/ScreenComponents.h"
#include "screens/SettingsPanel.h"

namespace pepper {

namespace {
// One section in both the exit report and the per-frame trace.
void AddRunSection(const std::string& key, const RunTrace::Section& section) {
    RunTrace::AddSection(key, section);
    // Captures section by value, because the parameter refers to an object that may be gone when
    // the report is written. Dumping to text and parsing again turns the trace's JSON value into
    // the report's JSON type.
    RunReport::AddSection(key, [section]() { return nlohmann::json::parse(section().dump()); });
}
}  // namespace

// Has to run before the first scene loads. Some sections are registered separately for the report
// and the trace because their contents differ; those that are the same in both go through
// AddRunSection.
void RegisterGameComponents() {
    Register<PepperSnapMain>();
    Register<Level>();
    Register<Player>();
    Register<PlayerEventReceiver>();
    Register<Shoot>();
    Register<Camera2D>();
    Register<MobPortal>();
    Register<Score>();
    Register<MobScore>();
    Register<Timer>();
    Register<CurrentWave>();
    Register<MobsLeft>();
    Register<MobsLeftArrow>();
    Register<WaveIndicator>();
    Register<Portal>();
    Register<MobEventReceiver>();
    Register<Banana>();
    Register<DestroyOnComplete>();
    Register<Raroruvudev>();
    Register<Bananacopter>();
    Register<Banazai>();
    Register<Bananagrenade>();
    Register<Superbanana>();
    Register<Bananabunker>();
    Register<Bananapichon>();
    Register<Bananaballon>();
    Register<BananaDino>();
    Register<ParableFire>();
    Register<HomingFire>();
    Register<Grenade>();
    Register<Mine>();
    Register<Sun>();
    Register<ScreenFlash>();
    Register<Speedlines>();
    Register<BigSpeedlines>();
    Register<BlackLines>();
    Register<GlobalAlpha>();
    Register<GlobalColor>();
    Register<GlobalHeight>();
    Register<Parallax>();
    Register<OneShotEventEmitter>();
    Register<SoundManager>();
    Register<UISoundPlayer>();
    RegisterScreenComponents();
    RegisterPlayerPowerComponents();

    // What a headless run's report says about the character and its tongue.
    RunReport::AddSection("player", []() -> nlohmann::json {
        // Read on each call and not kept, since the player may change with the scene. Without one
        // the section is JSON null, which a reader can tell from a player standing at the origin.
        Player* p = Player::instance;
        if (!p) return nullptr;
        Vec3 pos = p->transform()->position();
        // A player without a body reports zero velocity, and a missing gauge below likewise reads
        // 0.
        Vec2 v = p->r2D ? p->r2D->velocity() : Vec2{};
        const float gauge = PowerFeedback::instance ? PowerFeedback::instance->fill() : 0.f;
        return {{"position", {pos.x, pos.y}},
                {"velocity", {v.x, v.y}},
                {"dead", p->dead},
                {"gauge", gauge},
                {"powerRunning", p->powerRunning}};
    });
    RunReport::AddSection("tongue", []() -> nlohmann::json {
        Shoot* s = Shoot::instance;
        if (!s) return nullptr;
        // The tongue counts as out while its object is active. The report gives only the number of
        // wrap points; the trace lists the points themselves.
        return {{"out", s->gameObject()->activeSelf()},
                {"hooked", s->isHooked()},
                {"wrapPoints", s->middlePoints.size()}};
    });

    // Each frame of a traced run: where the character is and what its tongue does, the rope's
    // points running from the character through the wrap points to the tip.
    RunTrace::AddSection("player", []() -> RunTrace::Json {
        // Like the report's player section but without the dead flag, and called once for each
        // traced frame, so it should stay cheap.
        Player* p = Player::instance;
        if (!p) return nullptr;
        Vec3 pos = p->transform()->position();
        Vec2 v = p->r2D ? p->r2D->velocity() : Vec2{};
        const float gauge = PowerFeedback::instance ? PowerFeedback::instance->fill() : 0.f;
        return {{"position", {pos.x, pos.y}},
                {"velocity", {v.x, v.y}},
                {"gauge", gauge},
                {"powerRunning", p->powerRunning}};
    });
    RunTrace::AddSection("tongue", []() -> RunTrace::Json {
        Shoot* s = Shoot::instance;
        if (!s) return nullptr;
        RunTrace::Json points = RunTrace::Json::array();
        // The points are asked for only while the tongue is out; otherwise the trace shows an
        // empty array, so the key is always present when there is a tongue.
        const bool out = s->gameObject()->activeSelf();
        if (out) {
            const std::vector<Vec3> rope = s->GetAllPoints();
            // GetAllPoints starts at the tip, so the list is walked backwards: tip, wrap,
            // character is written as character, wrap, tip.
            for (auto p = rope.rbegin(); p != rope.rend(); ++p) points.push_back({p->x, p->y});
        }
        return {{"out", out}, {"hooked", s->isHooked()}, {"points", points}};
    });

    // The run's sections go to the report at exit and to the trace every frame alike.
    AddRunSection("mobs", []() -> RunTrace::Json {
        // Without a game state this stays an empty array and not null, so a reader can loop over
        // it in every frame.
        RunTrace::Json list = RunTrace::Json::array();
        if (const GameState* gs = GameState::current()) {
            for (const Ref<Mob>& m : gs->currentMobs) {
                // An entry can be empty while it is still in the list, so it is skipped before
                // use. The section may therefore be shorter than currentMobs.
                if (!m) continue;
                const Vec3 p = m->transform()->position();
                // A mob without a type is still listed, with an empty kind.
                list.push_back({{"kind", m->type() ? m->type()->name : ""},
                                {"position", {p.x, p.y}},
                                {"projectile", m->isProjectile}});
            }
        }
        return list;
    });
    AddRunSection("fires", []() -> RunTrace::Json {
        RunTrace::Json list = RunTrace::Json::array();
        if (const GameState* gs = GameState::current()) {
            for (const Ref<Fire>& f : gs->currentFires) {
                // Same rule as for the mobs: empty entries are passed over.
                if (!f) continue;
                const Vec3 p = f->transform()->position();
                list.push_back({{"kind", f->type() ? f->type()->name : ""}, {"position", {p.x, p.y}}});
            }
        }
        return list;
    });
    AddRunSection("run", []() -> RunTrace::Json {
        const GameState* gs = GameState::current();
        if (!gs) return nullptr;
        int alive = 0;
        // Counts the entries that still refer to a mob, as the list's size would include empty
        // ones: five entries with two empty give 3.
        for (const Ref<Mob>& m : gs->currentMobs) alive += m ? 1 : 0;
        // Most values come from the current game state. The time comes from the timer, or is 0
        // without one, and retry belongs to the GameState class and not to this one object.
        return {{"wave", gs->currentWave},
                {"waves", gs->waves.size()},
                {"mobsAlive", alive},
                {"kills", gs->kills},
                {"score", gs->currentScore},
                {"totalScore", gs->totalScore},
                {"combo", gs->combo},
                {"maxStreak", gs->maxStreak},
                {"levelComplete", gs->levelWon},
                {"gameOver", gs->gameOver},
                {"killerType", gs->killerType},
                {"time", Timer::instance ? Timer::instance->time : 0.f},
                {"wins", gs->wins},
                {"firstWinTime", gs->firstWinTime},
                {"starts", gs->starts},
                {"retry", GameState::retry}};
    });
    // What the run left in the player's progress.
    AddRunSection("save", []() -> RunTrace::Json {
        // Asks whether a save exists before fetching it, so a run without one reports null.
        if (!Save::exists()) return nullptr;
        const Save* save = Save::instance();
        return {{"levels", save->GetLevelCompletedCount()},
                {"medals", save->GetMedalCount()},
                {"characters", save->data.availablePlayers},
                {"endless", save->IsInfiniteLevelAvailable()}};
    });
}

// Called after the components are registered and before the world is built.
void LoadProjectSettings() {
    LoadPhysicsSettings();
}

// Called for windowed runs only, after the full-screen handlers are set; a headless run leaves the
// stored device settings alone.
void ApplyDeviceSettings() {
    SettingsPanel::ApplyStored();
}

// Called once the loop has ended, while the preference store is still open to take the save.
void OnGameExit() {
    Save::LazySerialize();
}

}  // namespace pepper
