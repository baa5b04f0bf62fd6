/*
 * Fills and animates the end panel of a normal level or of the infinite mode. Init or InitInfinite
 * stores the run's results, shows the matching layout and starts two routines: Appear for the
 * fade, and a display routine that counts up the figures and marks new records. For a normal level
 * that routine then flies the new medals and shows the rewards. `displayDone` is set at its end.
 * Show(false) stops the routines and sound loops, and Reset builds on it to make the panel ready
 * for another run.
 */
#include "screens/Victory.h"

#include <cmath>

#include "fx/AudioUtils.h"
#include "fx/Bounce.h"
#include "fx/Flash.h"
#include "platform/anim/AnimationFields.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "play/GameState.h"
#include "play/Score.h"
#include "play/Timer.h"
#include "progress/Save.h"
#include "screens/Gift.h"
#include "screens/IPhoneX.h"
#include "screens/LoadingScreen.h"
#include "screens/Medal.h"
#include "screens/NewReward.h"
#include "screens/Pause.h"

namespace pepper {

Victory* Victory::instance = nullptr;

namespace {
// Serves both as the counter's increment and as the wait in seconds between two updates, so a
// counter value roughly equals the seconds elapsed.
constexpr float STEP = 0.03f;
// The counter value at which the time or wave reaches its full figure. The score is done at 1,
// when a time of 100 seconds has only got to 57.
constexpr float TIME_SPAN = 1.75f;
constexpr float RECORD_HIGHLIGHT = 0.2f;
constexpr int LAST_LEVEL = 40;
constexpr float APPEAR_SECONDS = 0.35f;
// Fully transparent rich-text colour: the characters stay in the string and keep their width, so a
// blinking count does not shift.
const char* const INVISIBLE = "<color=#00000000>";
const char* const INVISIBLE_END = "</color>";

void SetShown(SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
template <class T>
void SetShown(const Ref<T>& c, bool shown) {
    // Switches the whole object the component sits on, not just the component.
    if (c) c->gameObject()->SetActive(shown);
}
void Write(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}
void ShiftX(Component* c, float dx) {
    if (!c) return;
    if (auto* r = c->gameObject()->GetComponent<RectTransform>()) {
        Vec2 p = r->anchoredPosition();
        r->SetAnchoredPosition({p.x + dx, p.y});
    }
}
void ShiftX(SceneObject* o, float dx) {
    if (!o) return;
    if (auto* r = o->GetComponent<RectTransform>()) {
        Vec2 p = r->anchoredPosition();
        r->SetAnchoredPosition({p.x + dx, p.y});
    }
}
Vec2 Anchored(Component* c) {
    // An absent component or RectTransform gives a default Vec2 instead of a position.
    auto* r = c ? c->gameObject()->GetComponent<RectTransform>() : nullptr;
    return r ? r->anchoredPosition() : Vec2{};
}
void SetAnchored(Component* c, Vec2 p) {
    if (auto* r = c ? c->gameObject()->GetComponent<RectTransform>() : nullptr) r->SetAnchoredPosition(p);
}
}  // namespace

void Victory::Reflect(Fields<Victory>& f) {
    f.Field("curve", &Victory::curve)
        .Field("levelText", &Victory::levelText)
        .Field("levelInfiniteText", &Victory::levelInfiniteText)
        .Field("highscoreText", &Victory::highscoreText)
        .Field("bestTimeText", &Victory::bestTimeText)
        .Field("highscoreInfiniteText", &Victory::highscoreInfiniteText)
        .Field("highestWaveText", &Victory::highestWaveText)
        .Field("scoreText", &Victory::scoreText)
        .Field("timeOrWaveText", &Victory::timeOrWaveText)
        .Field("timeOrWaveTitleText", &Victory::timeOrWaveTitleText)
        .Field("completedMedal", &Victory::completedMedal)
        .Field("scoreMedal", &Victory::scoreMedal)
        .Field("timeMedal", &Victory::timeMedal)
        .Field("completedMedalText", &Victory::completedMedalText)
        .Field("scoreMedalText", &Victory::scoreMedalText)
        .Field("timeMedalText", &Victory::timeMedalText)
        .Field("medalTemplate", &Victory::medalTemplate)
        .Field("medalIcon", &Victory::medalIcon)
        .Field("giftSprite", &Victory::giftSprite)
        .Field("allMedalsSprite", &Victory::allMedalsSprite)
        .Field("medalText", &Victory::medalText)
        .Field("medalSprite", &Victory::medalSprite)
        .Field("nextButton", &Victory::nextButton)
        .Field("retryButton", &Victory::retryButton)
        .Field("levelsButton", &Victory::levelsButton)
        .Field("gameCenterButton", &Victory::gameCenterButton)
        .Field("topCrowns", &Victory::topCrowns)
        .Field("bottomCrowns", &Victory::bottomCrowns)
        .Field("rewardContainer", &Victory::rewardContainer)
        .Field("leftContainer", &Victory::leftContainer)
        .Field("rightContainer", &Victory::rightContainer)
        .Field("leftInfiniteContainer", &Victory::leftInfiniteContainer)
        .Field("rightInfiniteContainer", &Victory::rightInfiniteContainer)
        .Field("gift", &Victory::gift)
        .Field("panel", &Victory::panel)
        .Field("wideScreenOffset", &Victory::wideScreenOffset, Range::Position())
        .Method("Complete", &Victory::Complete);
}

// [SECTION] Creation and buttons

void Victory::Awake() {
    instance = this;
    if (nextButton) nextButton->onClick.AddListener([this] { OnNext(); });
    if (retryButton) retryButton->onClick.AddListener([this] { OnRetry(); });
    if (levelsButton) levelsButton->onClick.AddListener([this] { OnLevels(); });
    // The leaderboard button arrives with the platform game service; until then it is not shown.
    SetShown(gameCenterButton, false);
    if (IPhoneX::isPresent()) {
        // The texts in this list move by the offset, while the buttons and the reward container
        // below move by the same amount the other way.
        for (Component* c :
             {static_cast<Component*>(levelText.get()), static_cast<Component*>(highscoreText.get()),
              static_cast<Component*>(bestTimeText.get()), static_cast<Component*>(levelInfiniteText.get()),
              static_cast<Component*>(gameCenterButton.get())})
            ShiftX(c, wideScreenOffset);
        for (Component* c :
             {static_cast<Component*>(retryButton.get()), static_cast<Component*>(levelsButton.get()),
              static_cast<Component*>(nextButton.get())})
            ShiftX(c, -wideScreenOffset);
        ShiftX(rewardContainer.get(), -wideScreenOffset);
    }
    // Taken after the wide-screen shift. Init and InitInfinite put buttons back at these places,
    // so recording them earlier would undo the shift.
    retryPosition = Anchored(retryButton.get());
    nextPosition = Anchored(nextButton.get());
    Show(false);
}

void Victory::OnDestroy() {
    StopLoops();
    if (instance == this) instance = nullptr;
}

bool Victory::isShown() const {
    return panel && panel->activeSelf();
}

void Victory::Show(bool shown) {
    SetShown(panel.get(), shown);
    if (shown) return;
    // Hiding the panel in the middle of a count also ends the fade, the display routine and its
    // blinks; `displayDone` then stays false.
    StopAllRoutines();
    StopLoops();
}

void Victory::SetPreventInputs(bool value) {
    for (Button* b : {nextButton.get(), retryButton.get(), levelsButton.get()})
        if (b) b->SetInteractable(!value);
}

void Victory::OnNext() {
    if (LoadingScreen::loading()) return;
    AudioUtils::Play(Sounds::uiBtnValidation, false);
    if (!justUnlockedNewWorld.empty())
        Save::instance()->SetPreferredPlayer(Save::instance()->GetAvailableWorldCount() - 1);
    const int level = GameState::exists() ? GameState::instance()->level : 0;
    // The last level and the infinite mode have no next level to go to.
    if (level >= LAST_LEVEL || infinite) {
        LoadingScreen::Load("LevelSelect");
        return;
    }
    // A next arena that is not built yet sends the player to the level select instead.
    const std::string next = "level" + std::to_string(level + 1);
    LoadingScreen::Load(LoadingScreen::SceneExists(next) ? next : "LevelSelect");
}

void Victory::OnRetry() {
    if (LoadingScreen::loading()) return;
    AudioUtils::Play(Sounds::uiBtnRetry, false);
    // The restart resets the panel too; hiding it here keeps a press from ever showing it twice.
    Reset();
    if (GameState::exists()) GameState::instance()->Restart(false, false);
}

void Victory::OnLevels() {
    if (LoadingScreen::loading()) return;
    // The sound depends on Load returning true, whereas the other two buttons play theirs before
    // anything is loaded.
    if (LoadingScreen::Load("LevelSelect")) AudioUtils::Play(Sounds::uiBtnHome, false);
}

void Victory::OnGameCenter() {}

// Registered by name in Reflect and also called at the end of Appear.
void Victory::Complete() {
    GameState::CleanUp();
}

Routine Victory::Appear() {
    // The backdrop fades in over the arena; once it covers it the arena is frozen behind it.
    CanvasGroup* group = panel ? panel->GetComponent<CanvasGroup>() : nullptr;
    // Held as a Ref because the panel can go away between frames; it is tested again after each
    // wait.
    Ref<CanvasGroup> fade = group;
    for (float t = 0; t < APPEAR_SECONDS; t += Time::deltaTime()) {
        if (fade) fade->alpha = t / APPEAR_SECONDS;
        co_await NextFrame();
    }
    // The loop leaves off just short of full alpha, so the last step is set by hand before the
    // arena behind is cleaned up.
    if (fade) fade->alpha = 1;
    Complete();
}

void Victory::Reset() {
    StopLoops();
    SetPreventInputs(false);
    if (panel)
        for (Medal* m : panel->GetComponentsInChildren<Medal>(true)) m->Reset();
    // Stops the display routine as well, so nothing can set `displayDone` again after the next
    // line.
    Show(false);
    displayDone = false;
}

// [SECTION] Filling the panel

void Victory::Init(int score_, int time_, int highscore_, int bestTime_, int objectiveScore_,
                   int objectiveTime_, int medalCount_, int untilNext, int forNext, bool gotTime,
                   bool justGotTime, bool gotScore, bool justGotScore, bool justCompleted,
                   const std::string& reward, const std::string& newWorld) {
    score = score_;
    time = time_;
    highscore = highscore_;
    bestTime = bestTime_;
    objectiveScore = objectiveScore_;
    objectiveTime = objectiveTime_;
    // Has to come in without the medals this run has just won, because AddMedal adds one for each
    // as it arrives: 11 with two new medals ends on 13.
    medalCount = medalCount_;
    medalCountUntilNextReward = untilNext;
    medalCountForNextReward = forNext;
    gotTimeMedal = gotTime;
    justGotTimeMedal = justGotTime;
    gotScoreMedal = gotScore;
    justGotScoreMedal = justGotScore;
    justGotCompletedMedal = justCompleted;
    justGotReward = reward;
    justUnlockedNewWorld = newWorld;
    // Set before DisplayHighscore is called below, which uses it to choose the text it writes to.
    infinite = false;
    displayDone = false;

    // Locks the buttons when a reward or a new world is due, so the player cannot leave before
    // seeing it; the display routine unlocks them at its end. With neither due they work during
    // the count.
    SetPreventInputs(!justGotReward.empty() || !justUnlockedNewWorld.empty());
    // Medals won by this run stay empty until their turn comes.
    if (gotTimeMedal && !justGotTimeMedal) SetMedalSprite(timeMedal.get());
    if (gotScoreMedal && !justGotScoreMedal) SetMedalSprite(scoreMedal.get());
    if (justGotCompletedMedal) {
        // A first completion has no earlier record to show. The display routine skips its record
        // checks under the same flag.
        SetShown(highscoreText, false);
        SetShown(bestTimeText, false);
    } else {
        SetMedalSprite(completedMedal.get());
        SetShown(highscoreText, true);
        SetShown(bestTimeText, true);
        DisplayBestTime(bestTime);
        DisplayHighscore(highscore);
    }
    SetShown(highscoreInfiniteText, false);
    SetShown(highestWaveText, false);
    SetShown(leftContainer.get(), true);
    SetShown(rightContainer.get(), true);
    SetShown(leftInfiniteContainer.get(), false);
    SetShown(rightInfiniteContainer.get(), false);
    SetShown(rewardContainer.get(), true);
    SetShown(nextButton, true);
    SetShown(levelText, true);
    SetShown(levelInfiniteText, false);
    // InitInfinite puts Retry where Next stands, so a normal level has to move it back.
    SetAnchored(retryButton.get(), retryPosition);
    SetAnchored(nextButton.get(), nextPosition);
    Write(levelText, GameState::exists() ? GameState::instance()->GetCurrentLevelName() : "");
    Write(scoreMedalText, std::to_string(objectiveScore));
    Write(timeMedalText, GetString(static_cast<float>(objectiveTime)));
    Write(timeOrWaveTitleText, "Time :");
    SetMedalCount(0);
    const bool all = medalCount == Save::TOTAL_MEDAL;
    SetShown(allMedalsSprite, all);
    SetShown(giftSprite, !all);
    Show(true);
    // Both routines run side by side: the count begins while the panel is still fading in.
    StartRoutine(Appear());
    StartRoutine(DisplayScoreCoroutine());
}

void Victory::InitInfinite(int score_, int wave_, int highscore_, int highestWave_, bool firstInfinite_) {
    score = score_;
    wave = wave_;
    highscore = highscore_;
    highestWave = highestWave_;
    firstInfinite = firstInfinite_;
    // Has to precede DisplayHighscore, which would otherwise write to the normal level's text.
    infinite = true;
    displayDone = false;
    // The first infinite run has nothing to compare with, so the record lines stay hidden and the
    // display routine announces no record.
    if (firstInfinite) {
        SetShown(highscoreInfiniteText, false);
        SetShown(highestWaveText, false);
    } else {
        SetShown(highscoreInfiniteText, true);
        SetShown(highestWaveText, true);
        DisplayHighscore(highscore);
        DisplayHighestWave(highestWave);
    }
    // Levels takes Retry's place and Retry takes Next's.
    SetAnchored(levelsButton.get(), retryPosition);
    SetAnchored(retryButton.get(), nextPosition);
    SetShown(nextButton, false);
    SetShown(rewardContainer.get(), false);
    SetShown(highscoreText, false);
    SetShown(bestTimeText, false);
    SetShown(levelText, false);
    SetShown(leftContainer.get(), false);
    SetShown(rightContainer.get(), false);
    SetShown(leftInfiniteContainer.get(), true);
    SetShown(rightInfiniteContainer.get(), true);
    SetShown(levelInfiniteText, true);
    Show(true);
    StartRoutine(Appear());
    Write(timeOrWaveTitleText, "Wave :");
    StartRoutine(DisplayInfiniteScoreCoroutine());
}

void Victory::SetTime(int shown) {
    // The digits that already match the final time stand still while the others keep changing at
    // random.
    Write(timeOrWaveText,
          GetRandomString(GetString(static_cast<float>(shown)), GetString(static_cast<float>(time))));
}

Routine Victory::DisplayScoreCoroutine() {
    AudioUtils::Play(Sounds::uiVictoryPannelClose, false);
    const std::string expectedTime = GetString(static_cast<float>(time));
    sndScoreLp = AudioUtils::Play(Sounds::uiVictoryScore, false);
    sndTimeLp = AudioUtils::Play(Sounds::uiVictoryTime, false);
    float i = 0;
    for (; i < 1; i += STEP) {
        // After ten steps i is about 0.3, so a score of 505 shows 151.
        Write(scoreText, std::to_string(static_cast<int>(i * static_cast<float>(score))));
        SetTime(static_cast<int>(i / TIME_SPAN * static_cast<float>(time)));
        co_await Seconds(STEP);
    }
    // The loop stops before i gives the full value, so the exact score is written here.
    Write(scoreText, std::to_string(score));
    HideHud();
    StopLoop(sndScoreLp);
    AudioUtils::Play(Sounds::uiVictoryScoreEnd, false);

    float h = 0;
    // Only a higher score counts; an equal one is no record.
    if (!justGotCompletedMedal && score > highscore) {
        AudioUtils::Play(Sounds::uiVictoryNewRecord, false);
        DisplayHighscore(score);
        if (highscoreText) Pulse(highscoreText->gameObject(), 0.1f, 0.2f, true);
        if (scoreText) Pulse(scoreText->gameObject(), 0.1f, 0.2f, true);
        h = RECORD_HIGHLIGHT;
        // Keeps the time counting while the record is highlighted, instead of pausing it.
        for (i = 1; i < 1 + h; i += STEP) {
            SetTime(static_cast<int>(i / TIME_SPAN * static_cast<float>(time)));
            co_await Seconds(STEP);
        }
    }
    // Carries on from 1.2 after a score record and from 1 otherwise, so a record does not lengthen
    // the count.
    for (i = 1 + h; i < TIME_SPAN; i += STEP) {
        SetTime(static_cast<int>(i / TIME_SPAN * static_cast<float>(time)));
        co_await Seconds(STEP);
    }
    StopLoop(sndTimeLp);
    AudioUtils::Play(Sounds::uiVictoryTimeEnd, false);
    Write(timeOrWaveText, expectedTime);
    // For times lower is better, and an equal time is no record.
    if (!justGotCompletedMedal && time < bestTime) {
        AudioUtils::Play(Sounds::uiVictoryNewRecord, false);
        DisplayBestTime(time);
        if (bestTimeText) Pulse(bestTimeText->gameObject(), 0.1f, 0.2f, true);
        if (timeOrWaveText) Pulse(timeOrWaveText->gameObject(), 0.1f, 0.2f, true);
        co_await Seconds(RECORD_HIGHLIGHT);
    }
    co_await Seconds(0.6f);

    if (justGotCompletedMedal) {
        co_await DisplayMedal(completedMedal.get(), completedMedalText.get(), 1);
        AddMedal();
        co_await Seconds(0.05f);
    }
    if (justGotScoreMedal) {
        // The medal that completes the score and time pair gets the stronger effect. Here that
        // needs a time medal from an earlier run: if both are won now, the score medal gets 2 and
        // the time medal, shown after it, gets 4.
        const float factor = gotTimeMedal && !justGotTimeMedal ? 4.f : 2.f;
        co_await DisplayMedal(scoreMedal.get(), scoreMedalText.get(), factor);
        AddMedal();
        co_await Seconds(0.05f);
    }
    if (justGotTimeMedal) {
        // A score medal won in this run has already been shown above, so holding it is enough
        // here.
        const float factor = gotScoreMedal ? 4.f : 2.f;
        co_await DisplayMedal(timeMedal.get(), timeMedalText.get(), factor);
        AddMedal();
        co_await Seconds(0.05f);
    }

    bool revealWorld = !justUnlockedNewWorld.empty();
    if (justGotReward.empty()) {
        if (revealWorld) co_await Seconds(0.5f);
    } else {
        if (gift) gift->Bounce();
        co_await Seconds(0.1f);
        bool alternate = true;
        // Blinks the whole count for about 1.5 seconds, starting hidden. The plain count written
        // after the loop makes it visible whichever phase came last.
        for (float b = 0; b < 1.5f; b += 0.075f) {
            SetMedalCount(alternate ? 2 : 0);
            alternate = !alternate;
            co_await Seconds(0.075f);
        }
        if (gift) gift->Stop();
        SetMedalCount(0);
        // Checked again because AddMedal may have raised the count since Init chose the picture.
        const bool all = medalCount == Save::TOTAL_MEDAL;
        SetShown(allMedalsSprite, all);
        SetShown(giftSprite, !all);
        if (NewReward::instance) co_await NewReward::instance->Display(justGotReward, false);
        // With every medal owned there is no further threshold to move to.
        if (medalCount != Save::TOTAL_MEDAL) co_await DisplayNextReward();
        co_await Seconds(0.05f);
        if (revealWorld) co_await Seconds(0.5f);
    }
    if (revealWorld) {
        if (NewReward::instance) co_await NewReward::instance->Display(justUnlockedNewWorld, true);
        co_await Seconds(0.05f);
    }
    // Lifts the lock set in Init. It comes after both reward displays, which are awaited and so
    // finish first.
    SetPreventInputs(false);
    displayDone = true;
    // The analytics client resumes sending here once it exists.
}

Routine Victory::DisplayInfiniteScoreCoroutine() {
    AudioUtils::Play(Sounds::uiVictoryPannelClose, false);
    const std::string expectedWave = std::to_string(wave);
    sndScoreLp = AudioUtils::Play(Sounds::uiVictoryScore, false);
    // The lambda refers to `expectedWave` in this routine's frame, so both last across the waits
    // below.
    auto showWave = [&](float i) {
        Write(timeOrWaveText,
              GetRandomString(std::to_string(static_cast<int>(i / TIME_SPAN * static_cast<float>(wave))),
                              expectedWave));
    };
    float i = 0;
    for (; i < 1; i += STEP) {
        // A score of 0 would show a motionless 0 for the whole count, so a random digit runs
        // instead until the real score is written.
        Write(scoreText, score == 0 ? std::to_string(Random::Range(0, 10))
                                    : std::to_string(static_cast<int>(i * static_cast<float>(score))));
        showWave(i);
        co_await Seconds(STEP);
    }
    Write(scoreText, std::to_string(score));
    HideHud();
    StopLoop(sndScoreLp);
    AudioUtils::Play(Sounds::uiVictoryScoreEnd, false);
    float h = 0;
    if (!firstInfinite && score > highscore) {
        AudioUtils::Play(Sounds::uiVictoryNewRecord, false);
        DisplayHighscore(score);
        if (highscoreInfiniteText) Pulse(highscoreInfiniteText->gameObject(), 0.1f, 0.2f, true);
        if (scoreText) Pulse(scoreText->gameObject(), 0.1f, 0.2f, true);
        h = RECORD_HIGHLIGHT;
        for (i = 1; i < 1 + h; i += STEP) {
            showWave(i);
            co_await Seconds(STEP);
        }
    }
    // Starts at 1.2 if the score record was highlighted above, as in the normal level's count.
    for (i = 1 + h; i < TIME_SPAN; i += STEP) {
        showWave(i);
        co_await Seconds(STEP);
    }
    Write(timeOrWaveText, expectedWave);
    if (!firstInfinite && wave > highestWave) {
        AudioUtils::Play(Sounds::uiVictoryNewRecord, false);
        DisplayHighestWave(wave);
        if (highestWaveText) Pulse(highestWaveText->gameObject(), 0.1f, 0.2f, true);
        if (timeOrWaveText) Pulse(timeOrWaveText->gameObject(), 0.1f, 0.2f, true);
        co_await Seconds(RECORD_HIGHLIGHT);
    }
    displayDone = true;
}

// Fills the slot at once, then flies a copy of the template and ends with the flight, so the
// caller's AddMedal raises the count only after it.
Routine Victory::DisplayMedal(Image* slotImage, Text* captionText, float factor) {
    Ref<Image> slot = slotImage;
    Ref<Text> caption = captionText;
    AudioUtils::Play(Sounds::uiVictoryCrownNew, false, "crown", factor);
    // The factor scales the bounce: at 4 the caption gets 0.4 and the slot 0.7, at 1 only 0.1 and
    // 0.175.
    if (caption) Pulse(caption->gameObject(), factor * 0.1f, 0.3f, true);
    if (slot) Pulse(slot->gameObject(), factor * 0.175f, 0.3f, false);
    if (topCrowns) StartRoutine(Blink(topCrowns.get(), 0.6f, 0.3f));
    if (bottomCrowns) StartRoutine(Blink(bottomCrowns.get(), 0.6f, 0.3f));
    SetMedalSprite(slot.get());
    // Without these there is no flight; the routine ends here and the caller still counts the
    // medal.
    if (!slot || !medalTemplate || !panel) co_return;
    SceneObject* flying = World::Current()->Instantiate(medalTemplate.get(), slot->transform()->position(),
                                                        Quat::Identity(), panel->transform());
    flying->name = medalTemplate->name;
    flying->SetActive(true);
    // Last among its siblings, so the flying medal is drawn over the rest of the panel.
    flying->transform()->SetAsLastSibling();
    if (Medal* m = flying->GetComponent<Medal>()) {
        Ref<Medal> medal = m;
        // The flight runs on the medal, so a restart that destroys it ends the wait too.
        RoutineHandle flight = m->StartRoutine(m->Execute(medalIcon ? medalIcon->transform() : nullptr));
        co_await flight;
    }
}

void Victory::AddMedal() {
    AudioUtils::Play(Sounds::uiVictoryCrownAdd, false);
    for (Component* c : {static_cast<Component*>(medalIcon.get()), static_cast<Component*>(medalText.get()),
                         static_cast<Component*>(giftSprite.get())})
        if (c) Pulse(c->gameObject(), 0.1f, 0.2f, false);
    // Raised before the text is rewritten, since the text is built from this member.
    ++medalCount;
    SetMedalCount(0);
}

Routine Victory::DisplayNextReward() {
    sndRewardLp = AudioUtils::Play(Sounds::uiVictoryReward, false);
    bool alternate = true;
    for (float i = 0; i < 1; i += 0.075f) {
        // Mode 1 hides only the number after the slash, so the owned count stands still while the
        // threshold blinks.
        SetMedalCount(alternate ? 1 : 0);
        alternate = !alternate;
        co_await Seconds(0.075f);
    }
    // Swapped only once the blinking is over: a count of 10/10 blinks its second number and then
    // becomes, say, 10/20.
    medalCountUntilNextReward = medalCountForNextReward;
    SetMedalCount(0);
    StopLoop(sndRewardLp);
    AudioUtils::Play(Sounds::uiVictoryRewardEnd, false);
}

Routine Victory::Blink(CanvasGroup* groupPtr, float intensity, float duration) {
    Ref<CanvasGroup> group = groupPtr;
    // Read without a test, so callers have to pass a group that exists.
    const float base = group->alpha;
    // Puts the alpha back however the routine ends, including when it is stopped halfway and its
    // frame is destroyed. It is declared after `group`, so it is destroyed first and its reference
    // still holds.
    struct Restore {
        Ref<CanvasGroup>& g;
        float a;
        ~Restore() {
            if (g) g->alpha = a;
        }
    } restore{group, base};
    for (float t = 0; t < duration && group; t += Time::deltaTime()) {
        group->alpha = base + curve.Evaluate(t / duration) * intensity;
        co_await NextFrame();
    }
}

// Bounces the object and, if asked, flashes it; an object lacking the component for one of the
// effects just goes without it.
void Victory::Pulse(SceneObject* targetObject, float intensity, float duration, bool flash) {
    if (!targetObject) return;
    if (auto* r = targetObject->GetComponent<RectTransform>()) Bounce::Do(this, r, intensity, duration);
    if (flash)
        if (auto* g = targetObject->GetComponent<Graphic>()) Flash::Do(this, g, duration);
}

// Takes the handle by reference and leaves it empty, because hiding, disabling and destroying the
// panel can each stop the same loops again.
void Victory::StopLoop(EventInstance& loop) {
    loop.Stop(StopMode::AllowFadeOut);
    loop.Release();
    loop = EventInstance();
}

void Victory::StopLoops() {
    StopLoop(sndScoreLp);
    StopLoop(sndTimeLp);
    StopLoop(sndRewardLp);
}

void Victory::OnDisable() {
    StopLoops();
}

// Called once the final score stands on the panel, so the in-game score, timer and pause button
// leave together.
void Victory::HideHud() {
    if (Score::instance) Score::instance->gameObject()->SetActive(false);
    if (Timer::instance) Timer::instance->gameObject()->SetActive(false);
    if (Pause::instance && Pause::instance->pauseButton)
        Pause::instance->pauseButton->gameObject()->SetActive(false);
    // The power gauge hides here once it exists.
}

// [SECTION] Helpers

std::string Victory::GetString(float seconds) {
    int minutes = static_cast<int>(seconds / 60.f);
    // Seconds are rounded up, which can give 60: 59.2 becomes 60 and is carried over to read 01:00
    // instead of 00:60. A plain 125 reads 02:05.
    int rest = static_cast<int>(std::ceil(std::fmod(seconds, 60.f)));
    if (rest == 60) {
        rest = 0;
        ++minutes;
    }
    auto two = [](int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); };
    return two(minutes) + ":" + two(rest);
}

// Keeps each character that equals the expected one at the same place and replaces the others with
// random digits. With 00:41 on the way to 01:10, the first 0 and the colon stay. The length is
// that of `current`, so a wave count heading for 12 shows one digit until it reaches 10.
std::string Victory::GetRandomString(const std::string& current, const std::string& expected) {
    std::string out = current;
    for (size_t i = 0; i < out.size(); ++i)
        if (i >= expected.size() || expected[i] != current[i])
            out[i] = static_cast<char>('0' + Random::Range(0, 10));
    return out;
}

// Mode 1 hides the threshold, mode 2 hides the whole text, and other values show both numbers.
// Hidden parts are made transparent, not removed.
std::string Victory::MedalCountText(int mode) const {
    const std::string owned = std::to_string(medalCount),
                      threshold = std::to_string(medalCountUntilNextReward);
    switch (mode) {
        case 1:
            return owned + "/" + INVISIBLE + threshold + INVISIBLE_END;
        case 2:
            return std::string(INVISIBLE) + owned + "/" + threshold + INVISIBLE_END;
        default:
            return owned + "/" + threshold;
    }
}

void Victory::SetMedalCount(int mode) {
    Write(medalText, MedalCountText(mode));
}

void Victory::SetMedalSprite(Image* image) {
    if (!image) return;
    image->SetSprite(medalSprite);
    image->color = Color::White();
    // A won medal also gets its shadow, if the slot has one.
    if (auto* s = image->gameObject()->GetComponent<Shadow>()) s->SetEnabled(true);
}

void Victory::DisplayBestTime(int seconds) {
    Write(bestTimeText, "Best Time : " + GetString(static_cast<float>(seconds)));
}

void Victory::DisplayHighscore(int value) {
    // The two modes have separate highscore texts, so `infinite` has to be up to date before this
    // is called.
    Write(infinite ? highscoreInfiniteText : highscoreText, "Highscore : " + std::to_string(value));
}

void Victory::DisplayHighestWave(int value) {
    Write(highestWaveText, "Highest Wave : " + std::to_string(value));
}

}  // namespace pepper
