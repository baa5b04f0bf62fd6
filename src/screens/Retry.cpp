/*
 * Drives the flash through the object's active state: switching the object on starts the fade, and
 * the end of the fade switches it off again.
 */
#include "screens/Retry.h"

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/SettingsPanel.h"

namespace pepper {

Retry* Retry::instance = nullptr;

void Retry::Reflect(Fields<Retry>& f) {
    f.Field("duration", &Retry::duration, Range::NonNegative(60)).Method("OnEnd", &Retry::OnEnd);
}

void Retry::Awake() {
    instance = this;
    gameObject()->SetActive(false);
}

void Retry::OnDestroy() {
    // Only the current holder clears the pointer, so destroying an older object does not wipe out
    // a newer one's entry.
    if (instance == this) instance = nullptr;
}

void Retry::Display() {
    // Switching off first makes the next line a fresh activation, so OnEnable() runs again even
    // while a flash is still showing.
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
}

void Retry::OnEnable() {
    // Players who turned flashes off get the restart without the white-out.
    if (!SettingsPanel::ScreenFlashesOn()) {
        OnEnd();
        return;
    }
    StartRoutine(Fade());
}

Routine Retry::Fade() {
    CanvasGroup* group = gameObject()->GetComponent<CanvasGroup>();
    // Unscaled time keeps the fade moving while game time is frozen. A duration of 0 skips the
    // loop, so the division never meets a zero.
    for (float t = 0; t < duration; t += Time::unscaledDeltaTime()) {
        if (group) group->alpha = 1 - t / duration;
        co_await NextFrame();
    }
    OnEnd();
}

void Retry::OnEnd() {
    gameObject()->SetActive(false);
}

}  // namespace pepper
