#include "fx/ScreenFlash.h"

#include "platform/core/Fields.h"
#include "screens/SettingsPanel.h"

namespace pepper {

ScreenFlash* ScreenFlash::instance = nullptr;

void ScreenFlash::Reflect(Fields<ScreenFlash>& f) {
    f.Method("End", &ScreenFlash::End);
}

void ScreenFlash::Awake() {
    instance = this;
    End();
}

void ScreenFlash::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ScreenFlash::Flash() {
    // Turned off in the settings by players who are sensitive to flashes.
    if (!SettingsPanel::ScreenFlashesOn()) return;
    // Deactivating first rewinds the animator, so a second flash starts from full white.
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
    gameObject()->SetActive(true);
}

void ScreenFlash::End() {
    gameObject()->SetActive(false);
}

}  // namespace pepper
