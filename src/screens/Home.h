#pragma once
// The home screen "Main": Play (the next unfinished level), Levels, Credits, settings and the
// sound toggles. Escape leaves the game, or closes the settings panel when it is open.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Button;
class RectTransform;
class SettingsPanel;

class Home : public Component {
public:
    static constexpr const char* TYPE_NAME = "Home";
    static void Reflect(Fields<Home>& f);

    Ref<Button> playButton, levelButton, gameCenterButton, creditsButton, musicButton, sfxButton,
        settingsButton;
    /// The character on the home screen and the marker above it.
    Ref<RectTransform> pepperSnap, achievementGoal;
    Ref<SettingsPanel> settings;
    /// The home-screen achievement was already granted by this scene.
    bool achievement = false;

    void OnPlay();
    void OnLevels();
    void OnGameCenter();
    void OnCredits();
    void OnSettings();
    /// Adds `dx` to a control's anchored x.
    static void Offset(RectTransform* control, float dx);
    static void Offset(Button* control, float dx);

    void Start() override;
    void Update() override;
};

}  // namespace pepper
