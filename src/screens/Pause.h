#pragma once
// The in-level pause button and the pause panel it opens: the level's name or its medal
// objectives, Resume, Retry, Levels, settings and the sound toggles. Pausing freezes game time and
// takes control away from the player; resuming gives back exactly what was there. Escape and the
// window losing focus pause too. A silent pause (the tuning panel's) freezes without the panel.

#include "enemies/Resetable.h"
#include "platform/audio/EventInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Button;
class Image;
class SceneObject;
class SettingsPanel;
class Text;

class Pause : public Component, public Resetable {
public:
    static constexpr const char* TYPE_NAME = "Pause";
    static void Reflect(Fields<Pause>& f);

    static Pause* instance;

    Ref<Button> pauseButton, backButton, retryButton, levelsButton, gameCenterButton, musicButton, sfxButton,
        settingsButton;
    Ref<Text> levelNameText, levelNameText2, scoreText, timeText;
    Ref<SceneObject> objectives;
    Ref<Image> scoreMedal, timeMedal;
    /// The panel (its dimmed backdrop and window); the pause button stays outside it.
    Ref<SceneObject> panel;
    Ref<SettingsPanel> settings;
    /// How far the pieces move inwards on a tall phone (canvas units): the pause button, the name
    /// and objectives to the right, the buttons to the left.
    float wideScreenOffset = 120;
    /// The same for the window's pieces alone; a centred window sets 0.
    float windowWideScreenOffset = 120;

    /// The game is actually paused (read by the run's countdowns and glides).
    bool paused = false;
    bool silencePause = false;
    bool visualPause = false;
    float currentTimeScale = 1;
    bool currentPlayerInteractivity = false;
    bool initialized = false;
    /// The pause mix snapshot (none when the sound manager names none).
    EventInstance mixPause;

    /// Shows the pause button (the HUD's start).
    void Init();
    void Toggle();
    void ToggleSilent();
    void UpdatePause();
    void UpdateTexts();
    void OnPause();
    void OnBack();
    void OnRetry();
    void OnLevels();
    void OnGameCenter();
    void Reset() override;
    /// The panel is open.
    bool isOpen() const { return visualPause; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool hadFocus_ = true;
};

}  // namespace pepper
