/*
 * Plays the level's opening banner and tells the waiting caller when the first wave may start.
 * RunAnimation sets up the lines, the banner and its text, starts Play as a separate routine and
 * waits on the shared `complete` flag. Play raises that flag partway through the stay by way of
 * StartWave, then carries on by itself through the slide out. It ends in OnComplete, which closes
 * the lines and, outside the tutorial, destroys the object.
 */
#include "screens/StartAnimation.h"

#include <algorithm>

#include "fx/BlackLines.h"
#include "platform/core/Fields.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/GameState.h"
#include "player/Camera2D.h"
#include "screens/IPhoneX.h"

namespace pepper {

StartAnimation* StartAnimation::instance = nullptr;

void StartAnimation::Reflect(Fields<StartAnimation>& f) {
    f.Field("levelText", &StartAnimation::levelText)
        .Field("banner", &StartAnimation::banner)
        .Field("shakeDuration", &StartAnimation::shakeDuration, Range::NonNegative(10))
        .Field("shakeIntensity", &StartAnimation::shakeIntensity, Range::NonNegative(10))
        .Field("shakeSmooth", &StartAnimation::shakeSmooth)
        .Field("slideIn", &StartAnimation::slideIn, Range::Positive(10))
        .Field("stay", &StartAnimation::stay, Range::NonNegative(10))
        .Field("slideOut", &StartAnimation::slideOut, Range::Positive(10));
}

void StartAnimation::Awake() {
    instance = this;
    if (banner) banner->gameObject()->SetActive(false);
}

void StartAnimation::OnDestroy() {
    // The pointer is cleared only while it still names this object, so a newer banner that has
    // already registered itself is kept.
    if (instance == this) instance = nullptr;
}

Routine StartAnimation::RunAnimation() {
    if (BlackLines::instance) BlackLines::instance->Begin();
    if (banner) banner->gameObject()->SetActive(true);
    if (levelText)
        levelText->text =
            (GameState::exists() ? GameState::instance()->GetCurrentLevelName() : std::string()) +
            (IPhoneX::isPresent() ? "     " : "");
    // Cleared before Play starts: a flag left true by an earlier run would end the wait below at
    // once.
    complete = false;
    StartRoutine(Play());
    co_await Until([this] { return complete; });
}

Routine StartAnimation::Play() {
    RectTransform* b = banner.get();
    const float width = b ? b->size().x : 0;
    const float screen = 2400;  // wider than any canvas: the banner starts and ends off screen
    auto place = [&](float x) {
        if (b) b->SetAnchoredPosition({x, b->anchoredPosition().y});
    };
    for (float t = 0; t < slideIn; t += Time::deltaTime()) {
        // Eases out: halfway through the time k is 0.75, so only a quarter of the distance is left
        // to cover.
        const float k = 1 - (1 - t / slideIn) * (1 - t / slideIn);
        place(-(screen + width) * 0.5f * (1 - k));
        co_await NextFrame();
    }
    place(0);
    StartShake();
    // The stay is split at 0.6 seconds. With a stay of 1.1 the wave is released after 0.6 and the
    // banner rests 0.5 more; a stay below 0.6 releases the wave at its end and makes the second
    // wait zero.
    co_await Seconds(std::min(0.6f, stay));
    StartWave();
    co_await Seconds(std::max(0.f, stay - 0.6f));
    for (float t = 0; t < slideOut; t += Time::deltaTime()) {
        // The exit eases in instead: halfway through the time the banner has covered a quarter of
        // its way.
        const float k = t / slideOut;
        place((screen + width) * 0.5f * k * k);
        co_await NextFrame();
    }
    OnComplete();
}

void StartAnimation::StartShake() {
    if (Camera2D::instance) Camera2D::instance->Shake(shakeDuration, shakeIntensity, shakeSmooth);
}

void StartAnimation::OnComplete() {
    complete = true;
    if (banner) banner->gameObject()->SetActive(false);
    if (BlackLines::instance) BlackLines::instance->End(true);
    const bool tutorial = GameState::exists() && GameState::instance()->tuto;
    if (!tutorial) {
        World::Current()->Destroy(gameObject());
        Resources::UnloadUnusedAssets();
    }
}

}  // namespace pepper
