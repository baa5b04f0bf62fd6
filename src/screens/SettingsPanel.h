#pragma once
// The settings window, reached from the home screen and from the pause panel: music and sound
// toggles (the save's mute flags), full screen, screen shake and screen flashes. The last three
// are device settings kept in the preference store; shake and flashes are on until turned off,
// for players who are sensitive to them.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Button;
class Text;

class SettingsPanel : public Component {
public:
    static constexpr const char* TYPE_NAME = "SettingsPanel";
    static void Reflect(Fields<SettingsPanel>& f);

    static constexpr const char* FULL_SCREEN_KEY = "settings.fullScreen";
    static constexpr const char* SCREEN_SHAKE_KEY = "settings.screenShake";
    static constexpr const char* SCREEN_FLASHES_KEY = "settings.screenFlashes";

    /// Whether camera shakes play (on by default).
    static bool ScreenShakeOn();
    /// Whether full-screen flashes play (on by default).
    static bool ScreenFlashesOn();
    static bool FullScreenOn();
    static void SetScreenShake(bool on);
    static void SetScreenFlashes(bool on);
    static void SetFullScreen(bool on);
    /// Applies the stored full-screen wish to the window (start-up).
    static void ApplyStored();

    Ref<Button> closeButton, fullScreenButton, shakeButton, flashesButton;
    Ref<Text> fullScreenText, shakeText, flashesText;

    bool isOpen() const;
    void Open();
    void Close();
    void Refresh();

    void Awake() override;
    void Start() override;
};

}  // namespace pepper
