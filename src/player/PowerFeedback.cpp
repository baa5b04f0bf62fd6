/*
 * Charges a power gauge frame by frame and shows a marker at a tapped point. Init or
 * SetReadyForTuto empties the gauge and shows it, then Update adds time to currentCd until it
 * passes cooldown and the power is announced. A power gesture after that leads to Activate, which
 * empties the gauge and hands over to the Player. Both components publish themselves through a
 * static instance set in Awake.
 */
#include "player/PowerFeedback.h"

#include <algorithm>

#include "fx/AudioUtils.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "play/GameState.h"
#include "player/Particle.h"
#include "player/Player.h"
#include "screens/IPhoneX.h"

namespace pepper {

PowerFeedback* PowerFeedback::instance = nullptr;
Feedback* Feedback::instance = nullptr;

void PowerFeedback::Reflect(Fields<PowerFeedback>& f) {
    f.Field("image", &PowerFeedback::image).Field("fireAnimator", &PowerFeedback::fireAnimator);
}

bool PowerFeedback::PowerInput() {
    return Input::touchCount() > 1 || Input::GetMouseButtonDown(1) || Input::GetKeyDown(Key::Space);
}

void PowerFeedback::Awake() {
    instance = this;
    animator = GetComponent<Animator>();
    inputCheck = &PowerInput;
    gameObject()->SetActive(false);
    // Clear of the notch of a very wide screen.
    if (IPhoneX::isPresent())
        if (auto* rect = GetComponent<RectTransform>())
            rect->SetAnchoredPosition(rect->anchoredPosition() - Vec2{120, 0});
}

void PowerFeedback::OnDestroy() {
    // An instance that has since taken over the pointer stays registered.
    if (instance == this) instance = nullptr;
}

bool PowerFeedback::available() const {
    const Player* p = Player::instance;
    // The comparison is strict: with a cooldown of 10, a charge of exactly 10 is not yet
    // available.
    return p && !p->dead && currentCd > cooldown;
}

float PowerFeedback::fill() const {
    // The clamp caps the last step's overshoot, as Update calls this before clearing reloading:
    // 10.02 of 10 gives 1.
    return reloading ? std::clamp(currentCd / cooldown, 0.f, 1.f) : 1.f;
}

void PowerFeedback::Init() {
    currentCd = 0;
    if (image) image->fillAmount = 0;
    underBlackLines = false;
    reloading = true;
    runningTuto = false;
    cooldown = Player::instance ? Player::instance->powerCooldown : 10.f;
    gameObject()->SetActive(true);
}

void PowerFeedback::SetReadyForTuto() {
    // Init must run first, since it clears runningTuto and overwrites cooldown.
    Init();
    runningTuto = true;
    cooldown = 1;
}

void PowerFeedback::Reset() {
    gameObject()->SetActive(false);
}

void PowerFeedback::Update() {
    Player* p = Player::instance;
    if (!p) return;
    if (runningTuto) {
        const float dt = Time::unscaledDeltaTime();
        if (fireAnimator && fireAnimator->updateMode == AnimatorUpdateMode::Manual) fireAnimator->Update(dt);
        if (animator && animator->updateMode == AnimatorUpdateMode::Manual) animator->Update(dt);
    }
    const bool levelComplete = GameState::exists() && GameState::instance()->levelComplete();
    // Input is tested before this frame's charge is added, so a gesture in the frame that fills
    // the gauge does not fire.
    if (inputCheck && inputCheck() && available() && p->interactivity && !levelComplete) {
        Activate();
        return;
    }
    // Sampled before charging so that the block below runs only in the crossing frame, such as
    // 9.99 to 10.01 of 10.
    const bool wasAvailable = available();
    if (!p->powerRunning && !p->dead && !p->endWaveInvincible)
        currentCd += runningTuto ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (image) image->fillAmount = fill();
    if (available() && !wasAvailable) {
        reloading = false;
        if (!runningTuto) {
            BurstIf<PowerReady>();
            // The power-full analytics event (character, level) is sent here with analytics.
        }
        // While hidden, the announcement waits for StopHidingUnderBlackLines.
        if (!underBlackLines) Announce();
    }
}

void PowerFeedback::Announce() {
    AudioUtils::Play(Sounds::uiPowerFeedback, false, transform());
    ++announcements;
    if (animator) animator->SetTrigger("Available");
}

void PowerFeedback::Activate() {
    if (runningTuto) {
        runningTuto = false;
        // No charge exceeds infinity, so the power stays unavailable and the gauge empty until
        // Init sets another cooldown.
        cooldown = std::numeric_limits<float>::infinity();
    } else {
        // The power-usage analytics event (character, level) is sent here with analytics.
        StopIf<PowerReady>(true);
    }
    if (animator) animator->SetTrigger("Activation");
    currentCd = 0;
    reloading = true;
    if (image) image->fillAmount = 0;
    if (Player::instance) Player::instance->ActivatePower();
}

void PowerFeedback::HideUnderBlackLines() {
    // Only the animation changes here; the charge is kept, so the power can be announced again
    // later.
    if (available() && animator) animator->SetTrigger("Activation");
    underBlackLines = true;
}

void PowerFeedback::StopHidingUnderBlackLines() {
    if (available()) Announce();
    underBlackLines = false;
}

void Feedback::Reflect(Fields<Feedback>&) {}

void Feedback::Awake() {
    instance = this;
    animator = GetComponent<Animator>();
}

void Feedback::Start() {
    gameObject()->SetActive(false);
}

void Feedback::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Feedback::Trigger(Vec2 point) {
    gameObject()->SetActive(true);
    transform()->SetPosition({point.x, point.y, 0});
    if (animator) animator->SetTrigger("Start");
}

void Feedback::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace pepper
