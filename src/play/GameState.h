#pragma once
// The referee of one level run: a plain object reached through a lazily created singleton. The
// level hands it the level's data once per scene; it starts the run, plays the opening and
// restarts the run in place without reloading the scene. Its routines run on the camera
// component, so they end with the level scene; the restart routine alone runs on the level.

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
class SoundManager;

class GameState {
public:
    static constexpr float COMBO_TIMER = 7.5f;
    static constexpr float SPAWN_DELAY = 0.1f;
    static constexpr int COMBO_MAX = 15;

    /// The singleton, created on first access.
    static GameState* instance();
    /// Whether a game state exists (without creating one).
    static bool exists();
    /// True once the run has been restarted in place in this scene.
    static bool retry;

    std::vector<WaveData> waves;
    /// Mobs of the current wave that are not dead yet.
    std::vector<Ref<SceneObject>> currentMobs;
    std::vector<Ref<SceneObject>> currentFires;
    int level = 0;
    int scoreMedal = 0;
    int timeMedal = 0;
    bool tuto = false;
    int currentScore = 0;
    int totalScore = 0;
    float lastCombo = 0;
    int maxStreak = 0;
    int streak = 0;
    int combo = 0;
    int player = 0;
    float maxComboTime = 0;
    bool infiniteMode = false;
    Sounds music = Sounds::musicLv01;
    /// The playing level music (its parameter "state" follows the streak).
    EventInstance musicLevel;
    Vec3 startPosition;
    int currentWave = 0;
    int lastIndex = -1;
    /// Number of passes through Start (the first start and each restart).
    int starts = 0;

    void Init(int level, int player, int scoreMedal, int timeMedal, std::vector<WaveData> waves, Sounds music,
              Vec3 startPosition);
    /// True when exactly one mob of the wave is left.
    bool LastOne() const { return currentMobs.size() == 1; }
    /// Restarts the run in place (on the level component).
    void Restart(bool flash, bool tutoMode);
    /// Stops and resets the scene's objects.
    static void CleanUp();
    std::string GetCurrentLevelName() const { return GetLevelName(level); }
    /// "Infinite Level" for 0, else "Level {world} - {number in world}".
    static std::string GetLevelName(int level);
    /// The world of a campaign level: 1 for levels 1–10, 2 for 11–20, ...
    static int GetWorldFor(int level) { return (level - 1) / 10 + 1; }
    /// The level scene is going away.
    void Destroy();

    /// Starts a routine on the camera component (so it ends with the level).
    static RoutineHandle StartRoutine(Routine routine);

private:
    void Start();
    /// The last-punch, interface, ninja and paintball mixes of `sounds` off (a run starts or the
    /// level goes).
    static void SwitchOffMixes(SoundManager* sounds);
    Routine StartGame();
    Routine DoRestart(bool flash, bool tutoMode);
};

}  // namespace pepper
