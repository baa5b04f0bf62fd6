/*
 * Keeps three on/off device settings in the preference store and the window's labels in step with
 * them. The static getters read the store on each call, so a change counts from the next time
 * someone asks and there is no cached copy to update. A click flips a setting, stores it and
 * refreshes the labels. Full screen also has a live window state, and the button and label follow
 * that instead of the stored flag.
 */
#include "screens/SettingsPanel.h"

#include "fx/AudioUtils.h"
#include "platform/core/Application.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace pepper {

namespace {
bool Flag(const char* key, bool defaultValue) {
    // Flags are stored as integers: a key that was never written gives the default, and a value
    // other than 0 counts as on.
    return Preferences::Get().GetInt(key, defaultValue ? 1 : 0) != 0;
}
void SetFlag(const char* key, bool on) {
    Preferences::Get().SetInt(key, on ? 1 : 0);
    // A device setting is small and rare: written at once so a crash never forgets it.
    Preferences::Get().Save();
}
std::string OnOff(const char* what, bool on) {
    return std::string(what) + (on ? ": On" : ": Off");
}
}  // namespace

void SettingsPanel::Reflect(Fields<SettingsPanel>& f) {
    f.Field("closeButton", &SettingsPanel::closeButton)
        .Field("fullScreenButton", &SettingsPanel::fullScreenButton)
        .Field("shakeButton", &SettingsPanel::shakeButton)
        .Field("flashesButton", &SettingsPanel::flashesButton)
        .Field("fullScreenText", &SettingsPanel::fullScreenText)
        .Field("shakeText", &SettingsPanel::shakeText)
        .Field("flashesText", &SettingsPanel::flashesText);
}

bool SettingsPanel::ScreenShakeOn() {
    return Flag(SCREEN_SHAKE_KEY, true);
}
bool SettingsPanel::ScreenFlashesOn() {
    return Flag(SCREEN_FLASHES_KEY, true);
}
bool SettingsPanel::FullScreenOn() {
    return Flag(FULL_SCREEN_KEY, false);
}
void SettingsPanel::SetScreenShake(bool on) {
    SetFlag(SCREEN_SHAKE_KEY, on);
}
void SettingsPanel::SetScreenFlashes(bool on) {
    SetFlag(SCREEN_FLASHES_KEY, on);
}
void SettingsPanel::SetFullScreen(bool on) {
    SetFlag(FULL_SCREEN_KEY, on);
    // Storing the flag does not touch the window, so the change is applied here too; otherwise it
    // would wait for the next ApplyStored().
    Application::SetFullScreen(on);
}
void SettingsPanel::ApplyStored() {
    // The window is switched only when it differs from the stored flag, so a start that already
    // matches causes no mode change.
    if (FullScreenOn() != Application::fullScreen()) Application::SetFullScreen(FullScreenOn());
}

void SettingsPanel::Awake() {
    gameObject()->SetActive(false);
}

void SettingsPanel::Start() {
    if (closeButton) closeButton->onClick.AddListener([this] { Close(); });
    if (fullScreenButton)
        fullScreenButton->onClick.AddListener([this] {
            // Flips the window's actual state, not the stored flag. If the window is full screen
            // while the flag says off, one click still leaves full screen.
            SetFullScreen(!Application::fullScreen());
            Refresh();
        });
    if (shakeButton)
        shakeButton->onClick.AddListener([this] {
            SetScreenShake(!ScreenShakeOn());
            Refresh();
        });
    if (flashesButton)
        flashesButton->onClick.AddListener([this] {
            SetScreenFlashes(!ScreenFlashesOn());
            Refresh();
        });
    Refresh();
}

bool SettingsPanel::isOpen() const {
    return gameObject()->activeSelf();
}

void SettingsPanel::Open() {
    gameObject()->SetActive(true);
    // Settings may have changed while the panel was hidden, so the labels are rebuilt at each
    // opening.
    Refresh();
}

void SettingsPanel::Close() {
    // The sound depends on the panel still being active, so it must come before the hiding, and
    // closing a hidden panel stays silent.
    if (isOpen()) AudioUtils::Play(Sounds::uiBtnHome, false);
    gameObject()->SetActive(false);
}

void SettingsPanel::Refresh() {
    // F11 can change full screen behind the panel's back: the window's state is the truth.
    if (fullScreenText) fullScreenText->text = OnOff("Full screen", Application::fullScreen());
    if (shakeText) shakeText->text = OnOff("Screen shake", ScreenShakeOn());
    if (flashesText) flashesText->text = OnOff("Screen flashes", ScreenFlashesOn());
}

}  // namespace pepper
