/*
 * Shows the running combo, times it out and pays it into the total. SetCurrent displays a kill and
 * restarts the timer; LateUpdate advances that timer, sizes the mask, blinks the label and calls
 * ComboComplete when the time is up. ComboComplete turns the points into tokens launched with the
 * total as their target, and Collect adds a value to the displayed total. Init has to follow Reset
 * before a run, because Reset leaves the panel inactive.
 */
#include "play/Score.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "enemies/Banana.h"
#include "fx/AudioUtils.h"
#include "fx/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/GameState.h"
#include "player/Player.h"
#include "screens/IPhoneX.h"
#include "screens/Pause.h"

namespace pepper {

Score* Score::instance = nullptr;

namespace {
constexpr float SHAKE_DURATION = 0.3f;
}  // namespace

void Score::Reflect(Fields<Score>& f) {
    f.Field("total", &Score::total)
        .Field("current", &Score::current)
        .Field("comboFront", &Score::comboFront)
        .Field("comboBack", &Score::comboBack)
        .Field("comboMask", &Score::comboMask)
        .Field("combo", &Score::combo)
        .Field("bananaPrefab", &Score::bananaPrefab)
        .Field("maxColor", &Score::maxColor)
        .Field("blinkDuration", &Score::blinkDuration, Range::NonNegative(100))
        .Field("blinkSpeed", &Score::blinkSpeed, Range::NonNegative(100));
}

Score::Split Score::SplitTokens(int points) {
    if (points <= 0) return {};
    // A combo worth less than one token still reaches the total: one token carries it all.
    const int count = std::clamp(points / BANANA_VALUE, 1, MAX_BANANA);
    const int each = points / count;
    // The remainder goes to the first token so that no point is lost: 1234 points give 50 tokens
    // of 24, the first raised to 24 + 34 = 58, and 49 * 24 + 58 = 1234. 7 points give a single
    // token of 7.
    return {count, each, each + points % count};
}

// The authored positions, scales and colour are saved before the closing call to Reset, because
// Reset writes them back; in the other order it would apply the members' defaults.
void Score::Awake() {
    instance = this;
    animator_ = gameObject()->GetComponent<Animator>();
    if (total) totalAnimator_ = total->gameObject()->GetComponent<Animator>();
    if (combo) comboInitialPosition_ = combo->anchoredPosition();
    if (comboMask) comboInitialHeight_ = comboMask->sizeDelta().y;
    if (total) initialTotalScale_ = total->transform()->localScale();
    if (current) {
        initialCurrentScale_ = current->transform()->localScale();
        initialCurrentColor_ = current->color;
    }
    if (comboFront) initialComboScale_ = comboFront->transform()->localScale();
    // Clear of the notch on a tall screen: the panel sits at the left edge.
    if (IPhoneX::isPresent())
        if (auto* r = gameObject()->GetComponent<RectTransform>())
            r->SetAnchoredPosition(r->anchoredPosition() + Vec2{WIDE_SCREEN_INSET, 0});
    Reset();
}

void Score::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Score::Init() {
    shake.reset();
    timer = 0;
    currentScore = 0;
    totalScore = 0;
    gameObject()->SetActive(true);
}

void Score::SetLabel(const std::string& label) {
    if (comboFront) comboFront->text = label;
    if (comboBack) comboBack->text = label;
}

void Score::ShowLabel(bool shown) {
    if (combo) combo->gameObject()->SetActive(shown);
}

void Score::SetCurrent(int score, int comboValue) {
    currentScore = score;
    if (animator_) animator_->SetTrigger("Point");
    if (current) current->text = std::to_string(score);
    const bool max = comboValue == GameState::COMBO_MAX;
    // Compared with the label still on show, so the sound plays on reaching the maximum and not on
    // each further kill there. SetLabel must come after this test.
    if (max && !(comboBack && comboBack->text == MAX)) AudioUtils::Play(Sounds::uiScoreMax, false);
    SetLabel(comboValue == 0 ? "" : max ? MAX : "x" + std::to_string(comboValue));
    if (comboBack) comboBack->color = max ? maxColor : Color::White();
    shake = Shake{static_cast<float>(comboValue) * 2 + 10, SHAKE_DURATION, SHAKE_DURATION};
    timer = 0;
    // A kill during the blink ends the ticking, and the cleared handle lets LateUpdate start it
    // afresh later.
    m_blinkSound.Stop(StopMode::AllowFadeOut);
    m_blinkSound.Release();
    m_blinkSound = {};
}

void Score::LateUpdate() {
    // The jiggle holds still while the game is paused.
    const bool paused = Pause::instance && Pause::instance->paused;
    if (shake && combo && !paused) {
        // The amplitude falls linearly with the time left: a multiplier of 3 starts at an
        // intensity of 16, and halfway through the offset reaches at most 8 on either axis.
        const float m = shake->timer / shake->duration * shake->intensity;
        combo->SetAnchoredPosition(comboInitialPosition_ + Vec2{Random::Range(-m, m), Random::Range(-m, m)});
        shake->timer -= Time::unscaledDeltaTime();
        if (shake->timer < 0) {
            shake.reset();
            combo->SetAnchoredPosition(comboInitialPosition_);
        }
    }
    // An empty label means no combo, so the timer rests and nothing blinks. ComboComplete clears
    // the label, which is what ends the countdown.
    if (!comboBack || comboBack->text.empty()) return;
    if (!Player::instance || !Player::instance->endWaveInvincible) timer += Time::deltaTime();
    // The mask grows from height 0 after a kill to its initial height when the time is up, and the
    // clamp holds it there.
    if (comboMask && comboFront)
        comboMask->SetSizeDelta({comboFront->preferredWidth(),
                                 std::clamp(timer / GameState::COMBO_TIMER, 0.f, 1.f) * comboInitialHeight_});
    // Time spent in the blink phase. With a COMBO_TIMER of 7.5 and a blinkDuration of 2 it turns
    // positive after 5.5 s and exceeds 2 after 7.5 s, which completes the combo.
    const float a = timer - GameState::COMBO_TIMER + blinkDuration;
    if (a <= 0) {
        ShowLabel(true);
        return;
    }
    if (a > blinkDuration) {
        ComboComplete();
        return;
    }
    // One tick at a time: starting one every frame would pile up a copy per frame.
    if (!SoundManager::IsPlaying(m_blinkSound)) m_blinkSound = AudioUtils::Play(Sounds::uiScoreBlink, false);
    // The blink opens hidden.
    const int steps = static_cast<int>(a / blinkSpeed);
    // Odd steps show the label: with a blinkSpeed of 0.1, a = 0.05 is step 0, hidden, and a = 0.15
    // is step 1, shown.
    ShowLabel(steps % 2 == 1);
}

void Score::ComboComplete(float delay) {
    if (delay <= 0) {
        ComboComplete();
        return;
    }
    StartRoutine(DelayedComplete(delay));
}

Routine Score::DelayedComplete(float delay) {
    co_await Seconds(delay);
    ComboComplete();
}

void Score::ComboComplete() {
    // A delayed completion may arrive after the countdown has already paid out; the score is then
    // 0 and nothing is thrown twice.
    if (currentScore == 0) return;
    m_blinkSound.Stop(StopMode::Immediate);
    m_blinkSound.Release();
    m_blinkSound = {};
    AudioUtils::Play(Sounds::uiScoreComplete, false);
    if (GameState::exists()) GameState::instance()->ResetStreakParameter();
    ShowLabel(false);
    SetLabel("");
    if (animator_) animator_->SetTrigger("Complete");

    const Split split = SplitTokens(currentScore);
    if (bananaPrefab && current) {
        const Vec3 from = current->transform()->position();
        const float w = current->preferredWidth();
        for (int i = 0; i < split.count; ++i) {
            const float phi = Random::Range(0.f, 360.f);
            const float offset = Random::Range(-w / 2, w / 2);
            // Tokens are made as children of the panel, which is how Reset finds those still in
            // flight.
            SceneObject* token = World::Current()->Instantiate(
                bananaPrefab.get(), {from.x + offset, from.y, from.z}, Quat::EulerZ(phi), transform());
            token->name = bananaPrefab->name;
            token->transform()->SetLocalScale({1, 1, 1});
            token->transform()->SetAsFirstSibling();
            if (auto* banana = token->GetComponent<Banana>()) {
                if (total) banana->target = total->transform();
                // The angle that turned the token also sets its launch direction, as a unit
                // vector.
                banana->Init({std::cos(phi * DEG2RAD), std::sin(phi * DEG2RAD)},
                             i == 0 ? split.first : split.each);
            }
        }
    } else {
        // No token to throw (a panel without its template): the points go straight to the total.
        Collect(currentScore);
    }
    // Cleared last, because both the split and the direct payment read it.
    currentScore = 0;
}

void Score::Collect(int value) {
    totalScore += value;
    if (total) total->text = std::to_string(totalScore);
    if (totalAnimator_) totalAnimator_->SetTrigger("Point");
}

void Score::Reset() {
    StopAllRoutines();
    if (total) {
        total->transform()->SetLocalScale(initialTotalScale_);
        total->text = "0";
    }
    if (current) {
        current->transform()->SetLocalScale(initialCurrentScale_);
        current->color = initialCurrentColor_;
        current->text = "";
    }
    if (comboFront) comboFront->transform()->SetLocalScale(initialComboScale_);
    SetLabel("");
    if (comboBack) comboBack->color = Color::White();
    if (combo) combo->SetAnchoredPosition(comboInitialPosition_);
    shake.reset();
    currentScore = totalScore = 0;
    timer = 0;
    // Tokens still in flight go with the run.
    std::vector<Banana*> tokens = gameObject()->GetComponentsInChildren<Banana>(true);
    for (Banana* token : tokens) token->Reset();
    gameObject()->SetActive(false);
}

}  // namespace pepper
