#pragma once
// The referee of one level run: a plain object reached through a lazily created singleton. The
// level hands it the level's data once per scene; it plays the opening, spawns each wave through
// the spawn points, scores the kills into combos and streaks, decides when a wave is cleared, when
// the level is won and what a death does, and restarts the run in place without reloading the
// scene. Its routines run on the camera component, so they end with the level scene (and a
// restart cancels them); the restart routine alone runs on the level.
//
// [SECTION] Data
// [SECTION] The run
// [SECTION] Kills and score
// [SECTION] Routines

#include <string>
#include <vector>

#include "fx/Sounds.h"
#include "platform/audio/EventInstance.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "play/WaveData.h"

namespace pepper {

class SceneObject;
class Mob;
class Fire;
class MobPortal;
class SoundManager;

class GameState {
public:
    // [SECTION] Data
    static constexpr float COMBO_TIMER = 7.5f;
    static constexpr float SPAWN_DELAY = 0.1f;
    static constexpr int COMBO_MAX = 15;
    /// Real seconds after a death before the run restarts by itself; a tap restarts it once
    /// fewer than TAP_RETRY_REMAINING are left.
    static constexpr float FAILURE_COUNTDOWN = 4.f;
    static constexpr float TAP_RETRY_REMAINING = 1.8f;

    /// The singleton, created on first access: by the level bootstrap, and by code that runs
    /// while a level plays. Code that may run while a level unloads, after `Destroy` (destroy and
    /// disable hooks, routine clean-ups), or outside a level reads `current()` instead, so that it
    /// never brings a discarded game state back for the next scene.
    static GameState* instance();
    /// The game state if one exists, else null; never creates one.
    static GameState* current();
    /// Whether a game state exists (without creating one).
    static bool exists();
    /// True once the run has been restarted in place in this scene.
    static bool retry;

    /// The points popup template.
    Ref<SceneObject> mobScore;
    /// Every spawn point of the scene, gathered once by Init.
    std::vector<Ref<MobPortal>> mobPortals;
    std::vector<WaveData> waves;
    /// Mobs of the current wave that are not dead yet, those created but not yet shown included.
    std::vector<Ref<Mob>> currentMobs;
    /// Living enemy projectiles.
    std::vector<Ref<Fire>> currentFires;
    int level = 0;
    int scoreMedal = 0;
    int timeMedal = 0;
    bool tuto = false;
    /// Points of the running combo, not yet banked.
    int currentScore = 0;
    /// Banked points of the run.
    int totalScore = 0;
    /// Scaled time of the last kill, or of the start of the current wave.
    float lastCombo = 0;
    int maxStreak = 0;
    int streak = 0;
    /// Current combo multiplier, 0 to 15.
    int combo = 0;
    int player = 0;
    float maxComboTime = 0;
    bool infiniteMode = false;
    Sounds music = Sounds::musicLv01;
    /// The playing level music (its parameter "state" follows the combo).
    EventInstance musicLevel;
    Vec3 startPosition;
    /// Campaign: index of the wave being played. Endless: waves cleared so far.
    int currentWave = 0;
    /// Endless: the wave last drawn; -1 before the first draw.
    int lastIndex = -1;

    // What the run came to, for the report and the trace.
    /// Number of passes through Start (the first start and each restart).
    int starts = 0;
    int kills = 0;
    bool gameOver = false;
    int killerType = 0;
    /// Set when the last campaign wave is cleared; cleared by the next Start.
    bool levelWon = false;
    /// Levels won in this scene, and the level time (seconds) of the first win (-1 before it).
    int wins = 0;
    float firstWinTime = -1;

    /// False in endless mode; otherwise every wave is cleared.
    bool levelComplete() const;
    /// A tutorial lesson is showing: no score display, popup or wave transition.
    bool tutoDisplay() const;

    // [SECTION] The run
    void Init(int level, int player, int scoreMedal, int timeMedal, std::vector<WaveData> waves,
              Ref<SceneObject> mobScore, Sounds music, Vec3 startPosition);
    /// True when exactly one mob of the wave is left.
    bool LastOne() const { return currentMobs.size() == 1; }
    /// Restarts the run in place (on the level component).
    void Restart(bool flash, bool tutoMode);
    /// Stops and resets the scene's objects.
    static void CleanUp();
    /// The player leaves the level from the pause screen.
    void OnQuit();
    std::string GetCurrentLevelName() const { return GetLevelName(level); }
    /// "Infinite Level" for 0, else "Level {world} - {number in world}".
    static std::string GetLevelName(int level);
    /// The world of a campaign level: 1 for levels 1–10, 2 for 11–20, ...
    static int GetWorldFor(int level) { return (level - 1) / 10 + 1; }
    /// The level scene is going away.
    void Destroy();

    /// Starts a routine on the camera component (so it ends with the level). Without a camera the
    /// routine cannot run: that is logged as an error and the routine is dropped.
    static RoutineHandle StartRoutine(Routine routine);

    /// Index of the wave to play next: the campaign's current wave, or an endless draw that never
    /// repeats the last one when there are two or more.
    int DrawWave();
    /// Chooses and spawns a wave; `sync` spawns every mob at once.
    void Next(bool sync);

    // [SECTION] Kills and score
    /// A mob has died; `destroydBy` is a Mob::DestroyedBy value.
    void Collect(Mob* mob, int destroydBy);
    /// Banks the running combo into the total; the score display ends its combo after `delay` s.
    void CompleteCombo(float delay);
    /// The level music's "state" back to 0.
    void ResetStreakParameter();
    /// The kill table: the score multiplier and the popup size of each way to die.
    static float KillMultiplier(int destroydBy);
    static int PopupSize(int destroydBy);

    /// The character was hit fatally by a banana of type `killerType` (0: not a banana).
    void GameOver(int killerType);
    /// A projectile was created / has exploded.
    void AddFire(Fire* fire);
    void RemoveFire(Fire* fire);
    /// Explodes every living projectile.
    void ExplodeFires();

private:
    // [SECTION] Routines
    void Start();
    void DisplayUI();
    /// The last-punch, interface, ninja and paintball mixes of `sounds` off (a run starts or the
    /// level goes).
    static void SwitchOffMixes(SoundManager* sounds);
    void Spawn(const SceneObject* mobTemplate, const std::vector<MobPortal*>& shuffledPortals,
               std::vector<int>& alreadyUsedPortalIndexes, bool sync);
    Routine StartGame();
    Routine SpawnRoutine(float delay, Ref<MobPortal> portal, Ref<Mob> mob);
    Routine NextWave();
    Routine LevelComplete();
    Routine LevelFailed(int killerType);
    Routine LevelInfiniteComplete(int killerType);
    Routine DoRestart(bool flash, bool tutoMode);
};

}  // namespace pepper
