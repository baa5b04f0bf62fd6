/*
 * Shows the banner between waves and slides its text. Awake works out where the slide starts and
 * hides the banner, and Init or InitInfinite resets the count for a run. The game state then
 * awaits Next, which moves the text until the playing flag falls, cleared by Complete or Hide.
 */
#include "play/CurrentWave.h"

#include <string>

#include "fx/AudioUtils.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace pepper {

CurrentWave* CurrentWave::instance = nullptr;

void CurrentWave::Reflect(Fields<CurrentWave>& f) {
    f.Field("text", &CurrentWave::text)
        .Field("offsetX", &CurrentWave::offsetX, Range::Position())
        .Field("speed", &CurrentWave::speed, Range::NonNegative(1e4))
        .Method("Complete", &CurrentWave::Complete);
}

void CurrentWave::Awake() {
    instance = this;
    animator_ = gameObject()->GetComponent<Animator>();
    // The slide starts offsetX left of where the scene put the text: a text resting at x = 0 with
    // offsetX 200 starts at -200.
    if (text)
        if (auto* rt = text->gameObject()->GetComponent<RectTransform>())
            textPosition = rt->anchoredPosition() - Vec2{static_cast<float>(offsetX), 0};
    gameObject()->SetActive(false);
}

void CurrentWave::OnDestroy() {
    // A newer banner may already have taken the pointer; only its own is cleared.
    if (instance == this) instance = nullptr;
}

void CurrentWave::Init(int count) {
    current = 0;
    waveCount = count;
    infinite = false;
    Hide();
}

void CurrentWave::InitInfinite() {
    current = 0;
    infinite = true;
    Hide();
}

void CurrentWave::Hide() {
    playing = false;
    gameObject()->SetActive(false);
}

Routine CurrentWave::Next() {
    gameObject()->SetActive(true);
    playing = true;
    ++current;
    AudioUtils::Play(Sounds::uiCurrentWaveIn, false);
    if (text) {
        // The first wave has no banner, so the first call, with current just raised to 1, reads
        // "WAVE 2/5" in a five-wave level.
        text->text =
            "WAVE " + std::to_string(current + 1) + (infinite ? "" : "/" + std::to_string(waveCount));
        // Back to the start, since the last banner left the text where its slide ended.
        if (auto* rt = text->gameObject()->GetComponent<RectTransform>())
            rt->SetAnchoredPosition(textPosition);
    }
    if (animator_) animator_->SetTrigger("Display");
    // Without its animation nothing would ever end the banner.
    if (!animator_) playing = false;
    while (playing) {
        co_await NextFrame();
        if (text)
            if (auto* rt = text->gameObject()->GetComponent<RectTransform>())
                rt->SetAnchoredPosition(rt->anchoredPosition() + Vec2{speed * Time::deltaTime(), 0});
    }
    AudioUtils::Play(Sounds::uiCurrentWaveOut, false);
    gameObject()->SetActive(false);
}

}  // namespace pepper
