/*
 * Counts scaled time and shows it as minutes and seconds. Awake hides the widget, Init restarts
 * the count at 0 and shows it, and Update adds the frame's time for as long as started is set.
 * Stopping leaves the last time on show and readable.
 */
#include "play/Timer.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/IPhoneX.h"

namespace pepper {

Timer* Timer::instance = nullptr;

void Timer::Reflect(Fields<Timer>& f) {
    f.Field("text", &Timer::text);
}

std::string Timer::Format(float seconds) {
    if (!(seconds > 0)) seconds = 0;  // negative and NaN alike
    int minutes = static_cast<int>(seconds / 60);
    // Fractions are cut off, as in levelTime: 125.7 gives 2 minutes and 5 seconds, shown as 02:05.
    int secs = static_cast<int>(std::fmod(seconds, 60.f));
    if (secs >= 60) {
        secs = 0;
        ++minutes;
    }
    return fmt::format("{:02}:{:02}", minutes, secs);
}

void Timer::Awake() {
    instance = this;
    gameObject()->SetActive(false);
    // Clear of the notch on a tall screen: the timer sits at the right edge.
    if (IPhoneX::isPresent())
        if (auto* r = gameObject()->GetComponent<RectTransform>())
            r->SetAnchoredPosition(r->anchoredPosition() + Vec2{-WIDE_SCREEN_INSET, 0});
}

void Timer::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Timer::Init() {
    time = 0;
    started = false;
    gameObject()->SetActive(true);
    Display();
    started = true;
}

void Timer::Reset() {
    // time and started keep their values here; Init sets both for the next run.
    gameObject()->SetActive(false);
}

void Timer::Update() {
    if (!started) return;
    time += Time::deltaTime();
    Display();
}

void Timer::Display() {
    if (text) text->text = Format(time);
}

}  // namespace pepper
