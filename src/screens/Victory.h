#pragma once
// The result panel of a level scene. After a win the score and the time count up with scrambling
// digits, new records are marked, the medals the run earned are handed out one after another and
// fly to the medal counter, a new reward or world is revealed, and Next / Retry / Levels wait.
// After an endless run the same panel counts the score and the wave. Hidden until filled; a
// restart hides it again.
//
// [SECTION] Fields
// [SECTION] Filling the panel
// [SECTION] Helpers

#include <string>

#include "enemies/Resetable.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/audio/EventInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace pepper {

template <class T>
class Fields;
class Button;
class CanvasGroup;
class Gift;
class Image;
class Medal;
class SceneObject;
class Text;

class Victory : public Component, public Resetable {
public:
    static constexpr const char* TYPE_NAME = "Victory";
    static void Reflect(Fields<Victory>& f);

    // [SECTION] Fields
    static Victory* instance;

    /// Shape of the crown blink over normalised time.
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 0);
    Ref<Text> levelText, levelInfiniteText, highscoreText, bestTimeText, highscoreInfiniteText,
        highestWaveText;
    Ref<Text> scoreText, timeOrWaveText, timeOrWaveTitleText;
    Ref<Image> completedMedal, scoreMedal, timeMedal;
    Ref<Text> completedMedalText, scoreMedalText, timeMedalText;
    /// The flying medal's template.
    Ref<SceneObject> medalTemplate;
    Ref<Image> medalIcon, giftSprite, allMedalsSprite;
    Ref<Text> medalText;
    std::string medalSprite = "ui/medal";
    Ref<Button> nextButton, retryButton, levelsButton, gameCenterButton;
    Ref<CanvasGroup> topCrowns, bottomCrowns;
    Ref<SceneObject> rewardContainer, leftContainer, rightContainer, leftInfiniteContainer,
        rightInfiniteContainer;
    Ref<Gift> gift;
    /// How far the side pieces move inwards on a tall phone (canvas units); a layout that keeps
    /// everything in a centred window sets 0.
    float wideScreenOffset = 120;
    /// The panel's own dimmed backdrop and window: shown and hidden with the panel.
    Ref<SceneObject> panel;

    int score = 0, time = 0, wave = 0, bestTime = 0, highscore = 0, highestWave = 0;
    int objectiveScore = 0, objectiveTime = 0;
    int medalCount = 0, medalCountUntilNextReward = 0, medalCountForNextReward = 0;
    bool gotTimeMedal = false, justGotTimeMedal = false, gotScoreMedal = false, justGotScoreMedal = false;
    bool justGotCompletedMedal = false, firstInfinite = false, infinite = false;
    std::string justGotReward, justUnlockedNewWorld;
    Vec2 retryPosition, nextPosition;
    /// The display routine has run to its end (buttons usable, nothing more to come).
    bool displayDone = false;
    /// The looping count-up and reward sounds.
    EventInstance sndScoreLp, sndTimeLp, sndRewardLp;

    // [SECTION] Filling the panel
    /// After a won level; `time` and `bestTime` in whole seconds.
    void Init(int score, int time, int highscore, int bestTime, int objectiveScore, int objectiveTime,
              int medalCount, int medalCountUntilNextReward, int medalCountForNextReward, bool gotTimeMedal,
              bool justGotTimeMedal, bool gotScoreMedal, bool justGotScoreMedal, bool justGotCompletedMedal,
              const std::string& justGotReward, const std::string& justUnlockedNewWorld);
    /// After an endless run; `wave` counted from 1.
    void InitInfinite(int score, int wave, int highscore, int highestWave, bool firstInfinite);
    /// The panel is showing.
    bool isShown() const;
    void Reset() override;
    /// Called when the panel's appearance ends: freezes and resets the arena behind it.
    void Complete();

    void OnNext();
    void OnRetry();
    void OnLevels();
    void OnGameCenter();

    /// Levels, Retry and Next usable exactly when false.
    void SetPreventInputs(bool value);

    // [SECTION] Helpers
    /// Minutes and seconds, at least two digits each: 75 → "01:15", 3600 → "60:00".
    static std::string GetString(float seconds);
    /// `current` with every character that differs from `expected` at its place replaced by a
    /// random digit.
    static std::string GetRandomString(const std::string& current, const std::string& expected);
    /// mode 0: "owned/threshold"; 1: the slash and threshold invisible; 2: all invisible.
    std::string MedalCountText(int mode) const;
    void SetMedalCount(int mode);
    void SetMedalSprite(Image* image);
    void DisplayBestTime(int seconds);
    void DisplayHighscore(int value);
    void DisplayHighestWave(int value);
    void AddMedal();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine Appear();
    Routine DisplayScoreCoroutine();
    Routine DisplayInfiniteScoreCoroutine();
    Routine DisplayMedal(Image* slot, Text* caption, float factor);
    Routine DisplayNextReward();
    Routine Blink(CanvasGroup* group, float intensity, float duration);
    /// A quick swell of `target` (and a flash of its colour when `flash`), on real time.
    void Pulse(SceneObject* target, float intensity, float duration, bool flash);
    void Show(bool shown);
    void StopLoop(EventInstance& loop);
    void StopLoops();
    /// The HUD's score, timer and pause button make way for the panel.
    void HideHud();
    void SetTime(int shown);
};

}  // namespace pepper
