/*
 * Runs one play of a level, from its opening to the result panel and round again. Init stores the
 * level's data and calls Start, which zeroes the counters and launches StartGame; that plays the
 * opening or a lesson and then calls Next to spawn a wave. Collect takes each kill off
 * currentMobs, and the kill that empties the list leads to NextWave or LevelComplete. GameOver
 * leads to LevelFailed or LevelInfiniteComplete instead. Restart resets the scene objects and
 * comes back to Start. The long sequences are routines, most of them hosted by the level camera.
 */
#include "play/GameState.h"

// [SECTION] The run
// [SECTION] Waves
// [SECTION] Kills and score
// [SECTION] Winning and dying
// [SECTION] Restart

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "core/PepperSnapMain.h"
#include "enemies/Fire.h"
#include "enemies/Mob.h"
#include "enemies/Resetable.h"
#include "fx/AudioUtils.h"
#include "fx/ScreenFlash.h"
#include "fx/SoundManager.h"
#include "fx/Speedlines.h"
#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "play/CurrentWave.h"
#include "play/Level.h"
#include "play/MobPortal.h"
#include "play/MobScore.h"
#include "play/MobsLeft.h"
#include "play/Score.h"
#include "play/Timer.h"
#include "player/ArenaElements.h"
#include "player/Camera2D.h"
#include "player/Particle.h"
#include "player/Player.h"
#include "player/PowerFeedback.h"
#include "player/Shoot.h"
#include "progress/Achievments.h"
#include "progress/Save.h"
#include "screens/Levels.h"
#include "screens/Pause.h"
#include "screens/Retry.h"
#include "screens/StartAnimation.h"
#include "screens/Tutorial.h"
#include "screens/Victory.h"

namespace pepper {

namespace {
// Holds the one game state. As a function-local static it is built at first use, whatever order
// other statics start in.
std::unique_ptr<GameState>& slot() {
    static std::unique_ptr<GameState> s;
    return s;
}
// The camera's orthographic size in the opening view, followed by two times in seconds: how long
// that view is held, and the wait after the camera is let go.
constexpr float OPENING_ZOOM = 20;
constexpr float OPENING_OVERVIEW = 1;
constexpr float OPENING_ZOOM_IN = 0.7f;
constexpr float END_TUTO_WAIT = 1.5f;
/// The first level's play proper starts at its third wave; the first two are the lessons'.
constexpr int TUTORIAL_FIRST_WAVE = 2;
constexpr float RETRY_FLASH = 0.2f;
constexpr float NEXT_WAVE_WAIT = 0.8f;
// These two are handed to the score display through CompleteCombo as its delay; they do not hold
// back the banking of the points.
constexpr float GAME_OVER_COMBO_DELAY = 0.1f;
constexpr float LEVEL_COMPLETE_COMBO_DELAY = 0.75f;
constexpr float VICTORY_WAIT = 3.f;
constexpr float INFINITE_RESULT_WAIT = 1.f;
/// Until the result screens exist, a finished run starts again after this long (real seconds).
constexpr float RESULT_RESTART_WAIT = 2.f;
constexpr int POWERLESS_LEVEL = 30;
}  // namespace

// Set by DoRestart before it calls Start. While true, Start leaves the music alone and StartGame
// skips the opening view.
bool GameState::retry = false;

// Creates the state when there is none. Code that must not bring one to life, such as during
// teardown, should ask exists() or current(), which may return null.
GameState* GameState::instance() {
    if (!slot()) slot() = std::make_unique<GameState>();
    return slot().get();
}

GameState* GameState::current() {
    return slot().get();
}

bool GameState::exists() {
    return slot() != nullptr;
}

RoutineHandle GameState::StartRoutine(Routine routine) {
    if (!Camera2D::instance) {
        Log::Error("A game routine was asked for with no level camera to run on; it does not run");
        return {};
    }
    // The routine belongs to the camera component, so it depends on that component for its life
    // and not on this object.
    return Camera2D::instance->StartRoutine(std::move(routine));
}

bool GameState::levelComplete() const {
    // currentWave counts cleared waves, so in a five-wave level it is 5 only after the last one is
    // cleared. An endless run never completes.
    return !infiniteMode && currentWave == static_cast<int>(waves.size()) && currentMobs.empty();
}

bool GameState::tutoDisplay() const {
    // States 0 to 2 are the lessons. While they run, Collect shows no score and starts no next
    // wave, because StartGame drives the lesson itself.
    return tuto && Tutorial::instance && Tutorial::instance->state < 3;
}

std::string GameState::GetLevelName(int level) {
    if (level == 0) return "Infinite Level";
    int world = GetWorldFor(level);
    // Numbers the level inside its world: level 23 in world 3 gives 23 - 30 + 10 = 3, so "Level 3
    // - 3".
    return "Level " + std::to_string(world) + " - " + std::to_string(level - 10 * world + 10);
}

// [SECTION] The run

void GameState::Init(int level_, int player_, int scoreMedal_, int timeMedal_, std::vector<WaveData> waves_,
                     Ref<SceneObject> mobScore_, Sounds music_, Vec3 startPosition_) {
    // Level 0 stands for the endless mode and level 1 carries the lessons; both flags follow from
    // the number alone.
    infiniteMode = level_ == 0;
    music = music_;
    player = player_;
    level = level_;
    scoreMedal = scoreMedal_;
    timeMedal = timeMedal_;
    tuto = level_ == 1;
    waves = std::move(waves_);
    mobScore = mobScore_;
    startPosition = startPosition_;
    // Portals are gathered afresh from the loaded world, since those of an earlier level may be
    // gone.
    mobPortals.clear();
    for (MobPortal* portal : World::Current()->FindObjectsOfType<MobPortal>()) {
        mobPortals.emplace_back(portal);
        // Spawn points are invisible; they keep working while inactive.
        portal->gameObject()->SetActive(false);
    }
    // The first explosion must not be the moment its debris' files are read.
    for (const WaveData& wave : waves)
        for (const WaveMobData& group : wave.waveDatas)
            if (const Mob* mob = group.mob ? group.mob->GetComponent<Mob>() : nullptr)
                Pieces::Warm(mob->pieces.get());
    Start();
}

// Shared by a first start and a restart, so any per-run value added to the class must be zeroed
// here. The totals starts, kills and wins are left to run on across restarts.
void GameState::Start() {
    // The level-start event joins here with analytics.
    ++starts;
    maxComboTime = 0;
    combo = currentScore = totalScore = maxStreak = streak = currentWave = 0;
    // -1 means no wave drawn yet, which lets DrawWave pick among all of them the first time.
    lastIndex = -1;
    gameOver = levelWon = false;
    killerType = 0;
    currentMobs.clear();
    currentFires.clear();
    // The character is placed at depth 0, while the camera keeps the z of startPosition.
    if (Player::instance) Player::instance->transform()->SetPosition({startPosition.x, startPosition.y, 0});
    if (Camera2D::instance) Camera2D::instance->position = startPosition;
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
    if (CurrentWave* banner = CurrentWave::instance) {
        if (infiniteMode)
            banner->InitInfinite();
        else
            banner->Init(static_cast<int>(waves.size()));
    }
    Tutorial* tutorial = tuto ? Tutorial::instance : nullptr;
    // Read before the state moves from 3 to 4 below. The later tests need the old answer to know
    // that this start follows the last lesson and should get the intro.
    const bool endTuto = tutorial && tutorial->state == 3;
    bool intro = true;
    // Three ways in: a fresh start shows the opening view, a start after the last lesson only
    // waits, and any other restart goes straight to the character's spawn with no intro.
    if (!retry && !endTuto) {
        if (Camera2D::instance) {
            Camera2D::instance->UpdateOverride(true);
            Camera2D::instance->SetOrthoSize(OPENING_ZOOM);
        }
        co_await Seconds(OPENING_OVERVIEW);
        if (Camera2D::instance) Camera2D::instance->UpdateOverride(false);
        co_await Seconds(OPENING_ZOOM_IN);
    } else if (endTuto) {
        tutorial->state = 4;
        co_await Seconds(END_TUTO_WAIT);
    } else {
        // On a restart during the lessons the score, timer, pause and power displays are not
        // brought up.
        if (!tutorial || tutorial->state == 4) DisplayUI();
        if (Player::instance) co_await Player::instance->Spawn();
        intro = false;
    }
    // Skipped when the lessons are still running. After the last lesson endTuto is true, so the
    // intro plays and the interface appears for the first time in this level.
    if (intro && !(tutorial && !endTuto)) {
        AudioUtils::Play(Sounds::uiBananaIntro, false);
        if (StartAnimation::instance) co_await StartAnimation::instance->RunAnimation();
        DisplayUI();
    }
    if (Player::instance) Player::instance->StartMove();
    if (tutorial) {
        // Each lesson case ends with a restart and co_return, so none falls through to the
        // ordinary start below. The next pass through StartGame looks at the state again.
        switch (tutorial->state) {
            case 0:
                co_await tutorial->DisplayMoveTuto();
                Restart(true, true);
                co_return;
            case 1:
                Next(false);
                co_await tutorial->DisplayKillBananaTuto();
                Restart(true, true);
                co_return;
            case 2:
                // Makes Next take the second wave, waves[1]. The true passed after it spawns the
                // whole wave without staggering.
                currentWave = 1;
                Next(true);
                co_await tutorial->DisplayPowerTuto();
                Restart(true, true);
                co_return;
            default:
                currentWave = TUTORIAL_FIRST_WAVE;
                break;
        }
    }
    // Reached when there are no lessons or they are over; the lesson cases have returned by now.
    if (Player::instance) Player::instance->UpdateInteractivity(true);
    Next(false);
}

void GameState::DisplayUI() {
    // The timer is left out of the endless mode, which has no time medal to measure.
    if (!infiniteMode && Timer::instance) Timer::instance->Init();
    if (Score::instance) Score::instance->Init();
    if (Pause::instance) Pause::instance->Init();
    if (PowerFeedback::instance) PowerFeedback::instance->Init();
}

void GameState::OnQuit() {
    // The level-quit event (level, character, currentWave, maxStreak) is sent here with analytics.
}

void GameState::SwitchOffMixes(SoundManager* sounds) {
    // Destroy may pass null here when no sound manager was ever made.
    if (!sounds) return;
    sounds->SetLastPunchMix(false);
    sounds->SetUiMix(false);
    sounds->SetPowerNinjaMix(false);
    sounds->SetPowerPaintballMix(false);
    sounds->SetPowerLoveMix(false);
}

void GameState::Destroy() {
    // The level is going, perhaps with the whole world: make no sound manager now.
    SwitchOffMixes(SoundManager::existing());
    musicLevel.Stop(StopMode::AllowFadeOut);
    musicLevel.Release();
    // Deletes this object, so it has to stay the last statement: the music handle above is a
    // member and must be released first. A later instance() call builds a fresh state.
    slot().reset();
}

// [SECTION] Waves

int GameState::DrawWave() {
    // Gives the index into waves. A level plays them in order; the endless mode draws at random
    // without repeating the wave just played, unless there is only one. With no waves it returns
    // 0, which Next rejects by its range check.
    const int count = static_cast<int>(waves.size());
    if (!infiniteMode) return currentWave;
    if (count <= 1) return 0;
    if (lastIndex < 0) return Random::Range(0, count);
    // Uniform among every wave but the last one.
    const int r = Random::Range(0, count - 1);
    // Steps over lastIndex: with four waves and lastIndex 1, draws of 0, 1 and 2 become 0, 2 and
    // 3.
    return r >= lastIndex ? r + 1 : r;
}

void GameState::Next(bool sync) {
    struct Keyed {
        float key;
        MobPortal* portal;
    };
    // Shuffles the portals by sorting them on random keys, so mobs come from different places each
    // time a wave is played.
    std::vector<Keyed> keyed;
    for (const Ref<MobPortal>& p : mobPortals)
        if (p) keyed.push_back({Random::value(), p.get()});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::vector<MobPortal*> shuffled;
    // Portals are filtered by the running wave number, not by the drawn index. In the endless mode
    // the two differ: the mobs come from a random wave while the portals follow how far the run
    // has got.
    for (const Keyed& k : keyed)
        if (k.portal->IsUsedFor(currentWave)) shuffled.push_back(k.portal);

    const int index = DrawWave();
    lastIndex = index;
    if (index >= 0 && index < static_cast<int>(waves.size())) {
        // Shared by all groups of the wave, so no portal serves two mobs. The entries are
        // positions in shuffled, which must therefore not change while spawning goes on.
        std::vector<int> used;
        for (const WaveMobData& group : waves[index].waveDatas)
            for (int i = 0; i < group.count; ++i) Spawn(group.mob.get(), shuffled, used, sync);
    }
    if (Player::instance) Player::instance->AllowLastPunch();
    if (SoundManager* sounds = SoundManager::instance()) sounds->SetLastPunchMix(false);
}

void GameState::Spawn(const SceneObject* mobTemplate, const std::vector<MobPortal*>& shuffledPortals,
                      std::vector<int>& alreadyUsedPortalIndexes, bool sync) {
    if (!mobTemplate) return;
    if (Player::instance && Player::instance->dead) return;
    // A flying mob needs a flying portal and a walking one a ground portal; a template with no Mob
    // counts as not flying.
    const Mob* proto = mobTemplate->GetComponent<Mob>();
    const bool flying = proto && proto->flying;
    for (int i = 0; i < static_cast<int>(shuffledPortals.size()); ++i) {
        if (std::find(alreadyUsedPortalIndexes.begin(), alreadyUsedPortalIndexes.end(), i) !=
            alreadyUsedPortalIndexes.end())
            continue;
        if (shuffledPortals[i]->flying != flying) continue;
        // The number of portals already taken sets the stagger: the first mob waits 0, the third 2
        // * SPAWN_DELAY. With sync they all come at once.
        const float delay = sync ? 0.f : static_cast<float>(alreadyUsedPortalIndexes.size()) * SPAWN_DELAY;
        // Created inactive and counted at once, so the wave cannot be cleared while mobs are to come.
        Transform* parent = Level::instance ? Level::instance->transform() : nullptr;
        SceneObject* created = World::Current()->Instantiate(
            mobTemplate, shuffledPortals[i]->transform()->position(), Quat::Identity(), parent);
        created->name = mobTemplate->name;
        created->SetActive(false);
        Mob* mob = created->GetComponent<Mob>();
        if (mob) currentMobs.emplace_back(mob);
        alreadyUsedPortalIndexes.push_back(i);
        StartRoutine(SpawnRoutine(delay, shuffledPortals[i], mob));
        return;
    }
    // A mob without a portal is dropped and never joins currentMobs, so the wave can still be
    // cleared without it.
    Log::Warning("Cannot find available portal for mob " + mobTemplate->name + "!");
}

Routine GameState::SpawnRoutine(float delay, Ref<MobPortal> portal, Ref<Mob> mob) {
    co_await Seconds(delay);
    // A restart or a kill during the delay may have removed either one, hence the test after the
    // wait and not before.
    if (portal && mob) portal->Spawn(mob->gameObject());
}

Routine GameState::NextWave() {
    co_await Seconds(NEXT_WAVE_WAIT);
    if (CurrentWave* banner = CurrentWave::instance) co_await banner->Next();
    // The pause and the banner must not eat up the combo: Collect measures the gap from lastCombo,
    // so it is moved to now and a combo can carry over into the next wave.
    lastCombo = Time::time();
    // The character's protection between waves ends just before new mobs arrive.
    if (Player::instance) Player::instance->endWaveInvincible = false;
    Next(false);
}

// [SECTION] Kills and score

float GameState::KillMultiplier(int destroydBy) {
    // Rewards kills made with launched mobs or by another mob, and halves those where the mob
    // killed itself. PopupSize sorts the same causes into the same groups, so a new cause belongs
    // in both.
    switch (destroydBy) {
        case Mob::HIT_WALL_WHILE_PROJECTILE:
        case Mob::HIT_MOB_WHILE_PROJECTILE:
            return 1.5f;
        case Mob::EXPLODED_BY_MOB:
            return 2.f;
        case Mob::SELF_KILLED_ON_WALL:
        case Mob::SELF_KILLED_ON_MOB:
        case Mob::SELF_KILLED_ON_PS:
            return 0.5f;
        default:
            return 1.f;
    }
}

int GameState::PopupSize(int destroydBy) {
    // Follows KillMultiplier: 0.5 shows LOW, 1 NORMAL, 1.5 HIGH and 2 VERY_HIGH.
    switch (destroydBy) {
        case Mob::HIT_WALL_WHILE_PROJECTILE:
        case Mob::HIT_MOB_WHILE_PROJECTILE:
            return MobScore::HIGH;
        case Mob::EXPLODED_BY_MOB:
            return MobScore::VERY_HIGH;
        case Mob::SELF_KILLED_ON_WALL:
        case Mob::SELF_KILLED_ON_MOB:
        case Mob::SELF_KILLED_ON_PS:
            return MobScore::LOW;
        default:
            return MobScore::NORMAL;
    }
}

void GameState::Collect(Mob* mob, int destroydBy) {
    if (Player::instance && Player::instance->dead) return;

    const float now = Time::time();
    // Nothing here ends a combo the moment it times out; the next kill notices. The old combo is
    // banked first, so this kill starts a new one at 1.
    if (now - lastCombo > COMBO_TIMER) CompleteCombo(0);
    // Tested before the increment, so the time is noted by the kill that reaches the cap and not
    // by later ones while the combo stays there.
    if (combo == COMBO_MAX - 1) maxComboTime = now;
    combo = std::min(combo + 1, COMBO_MAX);
    ++streak;
    ++kills;
    lastCombo = now;
    maxStreak = std::max(maxStreak, streak);
    // Scales the combo to the music's range: 0 for none, 5 at half the cap, 10 at the cap.
    musicLevel.SetParameter("state", static_cast<float>(combo) / COMBO_MAX * 10);
    // Points are the mob's bananas times the combo times the kill multiplier, rounded down: 3
    // bananas at combo 3 with 1.5 give 13.5, so 13. No mob gives 0.
    const int bananaCount = mob ? mob->bananaCount : 0;
    const int points =
        static_cast<int>(std::floor(KillMultiplier(destroydBy) * static_cast<float>(bananaCount * combo)));
    currentScore += points;

    // A kill that was not of the current wave (one that lands after its wave was cleared, during
    // the last punch) scores, but must not clear the next wave.
    const bool ofThisWave =
        std::erase_if(currentMobs, [mob](const Ref<Mob>& m) { return !m || m.get() == mob; }) > 0;

    if (!tutoDisplay()) {
        if (Score::instance) Score::instance->SetCurrent(currentScore, combo);
        if (mobScore && mob) {
            Transform* parent = Level::instance ? Level::instance->transform() : nullptr;
            SceneObject* popup = World::Current()->Instantiate(mobScore.get(), mob->transform()->position(),
                                                               Quat::Identity(), parent);
            popup->name = mobScore->name;
            // The popup grows with the combo, up to 1.5 times its size at the cap.
            if (auto* ms = popup->GetComponent<MobScore>())
                ms->Init(points, static_cast<float>(combo) / COMBO_MAX * 0.5f + 1.f, PopupSize(destroydBy));
        }
    }

    if (!ofThisWave || !currentMobs.empty()) return;
    // From here currentWave is the number of waves cleared as well as the index of the next: in a
    // five-wave level it goes from 4 to 5 and the level is won. levelWon is set at once, so a late
    // hit cannot turn the win into a loss.
    ++currentWave;
    if (!infiniteMode && currentWave == static_cast<int>(waves.size())) {
        levelWon = true;
        StartRoutine(LevelComplete());
        return;
    }
    // The wave-win event (level, character, currentWave) is sent here with analytics.
    if (!tutoDisplay()) StartRoutine(NextWave());
}

void GameState::CompleteCombo(float delay) {
    // Points earned in a combo reach totalScore only here. Both ends of a run call this before
    // they read totalScore; otherwise the last combo would be missing from the result.
    totalScore += currentScore;
    currentScore = 0;
    // The combo-max event (when the combo reached 15) is sent here with analytics.
    streak = 0;
    combo = 0;
    if (!tutoDisplay() && Score::instance) Score::instance->ComboComplete(delay);
    ResetStreakParameter();
}

void GameState::ResetStreakParameter() {
    musicLevel.SetParameter("state", 0);
}

void GameState::AddFire(Fire* fire) {
    // Null and fires already listed are ignored, so adding one twice is harmless.
    if (fire && std::none_of(currentFires.begin(), currentFires.end(),
                             [fire](const Ref<Fire>& f) { return f.get() == fire; }))
        currentFires.push_back(fire);
}

void GameState::RemoveFire(Fire* fire) {
    // Also sweeps out entries whose fire no longer exists.
    std::erase_if(currentFires, [fire](const Ref<Fire>& f) { return !f || f.get() == fire; });
}

void GameState::ExplodeFires() {
    // A copy: exploding removes from the list.
    const std::vector<Ref<Fire>> fires = currentFires;
    // Tested one by one, because an explosion may have ended another fire in the copy.
    for (const Ref<Fire>& f : fires)
        if (f && !f->dead) f->Explode();
}

// [SECTION] Winning and dying

void GameState::GameOver(int killerType_) {
    Player* p = Player::instance;
    // A second hit on a dead character stops here, so one death starts one ending.
    if (!p || p->isInvincible() || p->dead) return;
    // A won level is over: a projectile still in flight during the wait for the result panel must
    // not start the failure countdown, whose restart would tear the panel away.
    if (levelWon) return;
    if (SoundManager* sounds = SoundManager::instance()) {
        sounds->SetUiMix(true);
        sounds->SetLastPunchMix(true);
    }
    if (Timer::instance) Timer::instance->StopTimer();
    p->Kill();
    currentMobs.clear();
    gameOver = true;
    killerType = killerType_;
    // Must come before the ending routine starts, since the endless one saves totalScore.
    CompleteCombo(GAME_OVER_COMBO_DELAY);
    if (infiniteMode)
        StartRoutine(LevelInfiniteComplete(killerType_));
    else
        StartRoutine(LevelFailed(killerType_));
}

Routine GameState::LevelFailed(int /*killerType*/) {
    // The level-fail event joins here with analytics.
    AudioUtils::Play(Sounds::musicJingleGameOver, false);
    float remaining = FAILURE_COUNTDOWN;
    for (;;) {
        // Early taps are ignored until the countdown drops below TAP_RETRY_REMAINING, so a tap
        // left over from play does not skip the failure. With no tap the restart comes when the
        // time runs out.
        if (Input::GetMouseButtonDown(0) && remaining < TAP_RETRY_REMAINING) break;
        co_await NextFrame();
        // The countdown halts while the game is paused.
        if (!Pause::instance || !Pause::instance->paused) remaining -= Time::unscaledDeltaTime();
        if (remaining <= 0) break;
    }
    Restart(true, tuto);
}

Routine GameState::LevelInfiniteComplete(int killerType_) {
    // currentWave counts cleared waves, so dying in the first one is reported as wave 1.
    const int wave = currentWave + 1;
    // The endless-mode event joins here with analytics.
    AudioUtils::Play(Sounds::musicJingleGameOver, false);
    Save* save = Save::instance();
    // The old records are read before SaveInfiniteResult, which may replace them; the panel needs
    // them to compare with this run.
    const bool neverPlayed = !save->HasPlayedInfiniteLevel();
    const int highscore = neverPlayed ? 0 : save->GetInfiniteHighscore();
    const int highestWave = neverPlayed ? 0 : save->GetInfiniteHighestWave();
    save->SaveInfiniteResult(totalScore, wave);
    co_await Seconds(INFINITE_RESULT_WAIT);
    Log::Info("Endless run over: score {} (best {}), wave {} (best {}), killed by banana type {}", totalScore,
              highscore, wave, highestWave, killerType_);
    if (Victory::instance) {
        Victory::instance->InitInfinite(totalScore, wave, highscore, highestWave, neverPlayed);
    } else {
        // A scene without the result panel starts the run again after a short pause.
        co_await RealSeconds(RESULT_RESTART_WAIT);
        Restart(true, false);
    }
}

Routine GameState::LevelComplete() {
    BurstIf<Finish>();
    if (Timer::instance) Timer::instance->StopTimer();
    // Banks the last combo first, as the medal tests and the save below use totalScore.
    CompleteCombo(LEVEL_COMPLETE_COMBO_DELAY);
    const int levelTime = Timer::instance ? Timer::instance->levelTime() : 0;
    if (wins++ == 0) firstWinTime = Timer::instance ? Timer::instance->time : 0.f;
    Save* save = Save::instance();
    // Taken before SaveResult, so that medalCount + gained does not count the new medals twice.
    const int medalCount = save->GetMedalCount();
    // A copy: the routine waits seconds before it shows the panel, and a record added meanwhile
    // (a merged cloud copy) may move the stored records.
    std::optional<LevelData> before;
    if (const LevelData* stored = save->GetLevel(level)) before = *stored;
    // No stored record means the level was never finished before.
    const bool justCompleted = !before.has_value();
    const int highscore = before ? before->highScore : 0;
    const int bestTime = before ? before->bestTime : 0;
    const bool scoreObtained = totalScore >= scoreMedal;
    const bool timeObtained = levelTime <= timeMedal;
    // When justCompleted is true, before is empty; the short circuit keeps it from being read,
    // here and in the time medal's test.
    const bool justGotScoreMedal = scoreObtained && (justCompleted || !before->hasScoreMedal);
    const bool justGotTimeMedal = timeObtained && (justCompleted || !before->hasTimeMedal);
    const int untilNext = save->GetNextRewardMedalCount();
    // Finishing a level for the first time is worth a medal of its own, so one run can gain up to
    // 3.
    const int gained = (justCompleted ? 1 : 0) + (justGotScoreMedal ? 1 : 0) + (justGotTimeMedal ? 1 : 0);
    const int newCount = medalCount + gained;
    std::string newReward;
    // With 9 medals, 2 gained and the next reward at 10, the count reaches 11 and the reward for
    // 10 is shown.
    if (gained > 0 && newCount >= untilNext) newReward = Save::GetExtraIllustrationPath(untilNext);
    std::string newWorldIllustration;
    // Only the first completion of a world's last level brings the new character. With ten levels
    // to a world, level 20 asks for the picture of world 2.
    if (justCompleted && level % Save::LEVEL_COUNT_PER_WORLD == 0)
        newWorldIllustration = Save::GetNewPlayerIllustrationPath(level / Save::LEVEL_COUNT_PER_WORLD);
    // The attitude-unlock, character-unlock and level-win events are sent here with analytics.

    if (level >= 1 && level <= Save::TOTAL_LEVEL)
        save->SaveResult(level, totalScore, levelTime, scoreObtained, timeObtained);
    // Asked again after the save when a reward was reached, since the threshold has moved on;
    // otherwise the old one still holds.
    const int forNext = newReward.empty() ? untilNext : save->GetNextRewardMedalCount();
    if (level == POWERLESS_LEVEL && Player::instance && !Player::instance->powerUsed)
        save->AddAchievment(Achievments::powerIsForNoobs);

    while (Player::instance && Player::instance->punching) co_await NextFrame();
    // Held back until the last punch has finished.
    AudioUtils::Play(Sounds::musicJingleWin, false);
    if (SoundManager* sounds = SoundManager::instance()) sounds->SetUiMix(true);
    // The finish burst joins here with the effects.
    co_await Seconds(VICTORY_WAIT);

    Log::Info(
        "Level {} complete: score {} (best {}), time {} s (best {}), medals {} -> {} (next reward at {}){}{}",
        level, totalScore, highscore, levelTime, bestTime, medalCount, newCount, forNext,
        newReward.empty() ? "" : ", new reward " + newReward,
        newWorldIllustration.empty() ? "" : ", new character " + newWorldIllustration);
    // A world just completed: the next level-select visit opens on the newest page.
    if (!newWorldIllustration.empty()) Levels::startOnWorld = 0;
    if (Victory::instance) {
        // The panel gets the medals held, whether won now or earlier, apart from the flags for
        // those just won.
        const bool hasTimeMedal = timeObtained || (before && before->hasTimeMedal);
        const bool hasScoreMedal = scoreObtained || (before && before->hasScoreMedal);
        Victory::instance->Init(totalScore, levelTime, highscore, bestTime, scoreMedal, timeMedal, medalCount,
                                untilNext, forNext, hasTimeMedal, justGotTimeMedal, hasScoreMedal,
                                justGotScoreMedal, justCompleted, newReward, newWorldIllustration);
    } else {
        // A scene without the result panel starts the level again after a short pause.
        co_await RealSeconds(RESULT_RESTART_WAIT);
        Restart(false, false);
    }
}

// [SECTION] Restart

void GameState::Restart(bool flash, bool tutoMode) {
    if (!Level::instance) return;
    // Runs on the level and not through StartRoutine, whose host, the camera, is disabled and
    // reset along the way. Without a level nothing is restarted.
    Level::instance->StartRoutine(DoRestart(flash, tutoMode));
}

Routine GameState::DoRestart(bool flash, bool tutoMode) {
    if (flash) {
        if (Retry::instance) Retry::instance->Display();
        co_await Seconds(RETRY_FLASH);
    }
    // Has to be set before Start, which reads it to decide about the music.
    retry = true;
    // The music plays on through a restart, so its intensity must be brought down by hand.
    ResetStreakParameter();
    if (Speedlines::instance) Speedlines::instance->gameObject()->SetActive(false);
    if (ScreenFlash::instance) ScreenFlash::instance->gameObject()->SetActive(false);
    if (Score::instance) Score::instance->Reset();
    if (Timer::instance) Timer::instance->Reset();
    if (MobsLeft::instance) MobsLeft::instance->Reset();
    if (CurrentWave::instance) CurrentWave::instance->Hide();
    // The panels live beside the HUD, outside the level root, so they are reset by name.
    if (Pause::instance) Pause::instance->Reset();
    if (Victory::instance) Victory::instance->Reset();
    if (PowerFeedback::instance) PowerFeedback::instance->Reset();
    if (Tutorial* tutorial = Tutorial::instance) {
        if (tutoMode)
            tutorial->ResetTuto();
        else
            tutorial->Reset();
    }
    // Disables the camera and the character and resets the level's contents, so it goes before the
    // two are reset themselves.
    CleanUp();
    // The last punch's guard gives the camera its follow and zoom settings back when the
    // character's routines stop. That must come before the camera's reset, which starts the follow
    // smoothing from those settings: after it, a restart during the last punch would leave the
    // camera following with no smoothing for seconds.
    if (Player::instance) Player::instance->StopAllRoutines();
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
        // A kinematic body is not moved by forces or gravity while the scene is being put back.
        if (p->r2D) p->r2D->SetIsKinematic(true);
        if (p->shoot) p->shoot->Stop();
    }
    if (!Level::instance) return;
    // The true includes inactive objects, which matters because mobs waiting for their spawn delay
    // are inactive children of the level.
    for (Component* c : Level::instance->gameObject()->GetComponentsInChildren<Component>(true))
        if (auto* r = dynamic_cast<Resetable*>(c)) r->Reset();
}

}  // namespace pepper
