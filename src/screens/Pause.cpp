/*
 * Stops and resumes the running level and handles the pause panel's buttons. Two requests feed one
 * state: visualPause, the panel opened by the player, and silencePause, a freeze without a panel.
 * Toggle and ToggleSilent each flip their own flag and then call UpdatePause, which alone freezes
 * or resumes time, player input and the pause mix, with paused recording the result. Reset clears
 * all three flags directly for a restart.
 */
#include "screens/Pause.h"

#include "core/PepperSnapMain.h"
#include "fx/AudioUtils.h"
#include "fx/SoundManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Fields.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/GameState.h"
#include "player/Player.h"
#include "progress/Save.h"
#include "screens/IPhoneX.h"
#include "screens/LoadingScreen.h"
#include "screens/SettingsPanel.h"
#include "screens/Victory.h"

namespace pepper {

Pause* Pause::instance = nullptr;

namespace {
// Does nothing for a null component or one without a RectTransform, so the caller can pass
// optional references straight in.
void ShiftX(Component* c, float dx) {
    auto* r = c ? c->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!r) return;
    Vec2 p = r->anchoredPosition();
    r->SetAnchoredPosition({p.x + dx, p.y});
}
}  // namespace

void Pause::Reflect(Fields<Pause>& f) {
    f.Field("pauseButton", &Pause::pauseButton)
        .Field("backButton", &Pause::backButton)
        .Field("retryButton", &Pause::retryButton)
        .Field("levelsButton", &Pause::levelsButton)
        .Field("gameCenterButton", &Pause::gameCenterButton)
        .Field("musicButton", &Pause::musicButton)
        .Field("sfxButton", &Pause::sfxButton)
        .Field("settingsButton", &Pause::settingsButton)
        .Field("levelNameText", &Pause::levelNameText)
        .Field("levelNameText2", &Pause::levelNameText2)
        .Field("scoreText", &Pause::scoreText)
        .Field("timeText", &Pause::timeText)
        .Field("objectives", &Pause::objectives)
        .Field("scoreMedal", &Pause::scoreMedal)
        .Field("timeMedal", &Pause::timeMedal)
        .Field("panel", &Pause::panel)
        .Field("settings", &Pause::settings)
        .Field("wideScreenOffset", &Pause::wideScreenOffset, Range::Position())
        .Field("windowWideScreenOffset", &Pause::windowWideScreenOffset, Range::Position());
}

void Pause::Awake() {
    instance = this;
    if (SoundManager* sound = SoundManager::existing())
        if (!sound->pauseMixEvent.empty()) mixPause = Audio().CreateInstance(sound->pauseMixEvent);
    // The leaderboard button arrives with the platform game service; until then it is not shown.
    if (gameCenterButton) gameCenterButton->gameObject()->SetActive(false);
    if (backButton) backButton->onClick.AddListener([this] { OnBack(); });
    if (retryButton) retryButton->onClick.AddListener([this] { OnRetry(); });
    if (levelsButton) levelsButton->onClick.AddListener([this] { OnLevels(); });
    if (pauseButton) pauseButton->onClick.AddListener([this] { OnPause(); });
    if (settingsButton)
        settingsButton->onClick.AddListener([this] {
            if (settings) settings->Open();
        });
    if (panel) panel->SetActive(false);
    // The button stays hidden until Init. Update reads its active state as permission to pause, so
    // neither Escape nor a lost focus opens the panel before then.
    if (pauseButton) pauseButton->gameObject()->SetActive(false);
    // The name and objectives move by the window offset and the buttons by its negative, so with a
    // positive offset the two groups shift in opposite directions. The pause button has an offset
    // of its own.
    if (IPhoneX::isPresent()) {
        ShiftX(pauseButton.get(), wideScreenOffset);
        ShiftX(levelNameText.get(), windowWideScreenOffset);
        if (objectives) ShiftX(objectives->GetComponent<RectTransform>(), windowWideScreenOffset);
        for (Button* b : {backButton.get(), retryButton.get(), levelsButton.get(), musicButton.get(),
                          sfxButton.get(), gameCenterButton.get(), settingsButton.get()})
            ShiftX(b, -windowWideScreenOffset);
    }
}

void Pause::OnDestroy() {
    // Leaving the level while paused never leaves the game frozen.
    if (paused) PepperSnapMain::ResetTimeScale();
    mixPause.Stop(StopMode::AllowFadeOut);
    mixPause.Release();
    if (instance == this) instance = nullptr;
}

void Pause::Init() {
    if (pauseButton) pauseButton->gameObject()->SetActive(true);
}

void Pause::Toggle() {
    // The texts are filled in on the first toggle and later only by Reset, not on each opening.
    if (!initialized) {
        UpdateTexts();
        initialized = true;
    }
    // Read before the flag flips: an open panel is about to close, so it plays the start sound.
    AudioUtils::Play(visualPause ? Sounds::uiGameStart : Sounds::uiGamePause, false);
    visualPause = !visualPause;
    if (panel) panel->SetActive(visualPause);
    // Closing the panel closes the settings too, so they do not stay open over the running game.
    if (!visualPause && settings) settings->Close();
    UpdatePause();
}

void Pause::ToggleSilent() {
    silencePause = !silencePause;
    UpdatePause();
}

// Brings the game into line with the two flags. While silencePause is set the game stays frozen
// whatever the panel does; once it is cleared, visualPause decides. If the panel is opened during
// a silent pause and the silent pause then ends, visualPause equals paused and nothing changes;
// closing the panel resumes the game.
void Pause::UpdatePause() {
    if (silencePause) {
        if (paused) return;
    } else {
        if (visualPause == paused) return;
        paused = visualPause;
        if (!paused) {
            // Goes back to the scale found when the pause began rather than to 1, so a game paused
            // at 0.5 resumes at 0.5.
            PepperSnapMain::SetTimeScale(currentTimeScale);
            if (Player::instance) Player::instance->interactivity = currentPlayerInteractivity;
            mixPause.Stop(StopMode::AllowFadeOut);
            return;
        }
    }
    // Reached only on the change from running to paused. Both early returns above matter here: a
    // second pass while frozen would save a time scale of 0 and a disabled player as the values to
    // restore.
    paused = true;
    currentTimeScale = PepperSnapMain::timeScale();
    PepperSnapMain::SetTimeScale(0);
    if (Player::instance) {
        currentPlayerInteractivity = Player::instance->interactivity;
        Player::instance->interactivity = false;
    }
    mixPause.Start();
}

void Pause::UpdateTexts() {
    const std::string name = GameState::exists() ? GameState::instance()->GetCurrentLevelName() : "";
    if (levelNameText) levelNameText->text = name;
    if (levelNameText2) levelNameText2->text = name;
    const int level = GameState::exists() ? GameState::instance()->level : 0;
    // Level 0 and a missing GameState skip the save lookup and take the name-only branch below.
    const LevelData* result = level > 0 ? Save::instance()->GetLevel(level) : nullptr;
    if (result) {
        if (levelNameText) levelNameText->gameObject()->SetActive(false);
        // The objectives take the place of the first name text, while the second name text stays
        // as it is. The figures shown are the level's medal targets from GameState; the marks
        // beside them come from the saved result.
        if (objectives) objectives->SetActive(true);
        if (scoreText) scoreText->text = std::to_string(GameState::instance()->scoreMedal);
        if (timeText)
            timeText->text = Victory::GetString(static_cast<float>(GameState::instance()->timeMedal));
        if (scoreMedal) scoreMedal->gameObject()->SetActive(result->hasScoreMedal);
        if (timeMedal) timeMedal->gameObject()->SetActive(result->hasTimeMedal);
    } else {
        // A level never won shows only its name.
        if (levelNameText) levelNameText->gameObject()->SetActive(true);
        if (objectives) objectives->SetActive(false);
    }
}

void Pause::OnPause() {
    AudioUtils::Play(Sounds::uiPlaceHolder, false);
    Toggle();
    // The screen-visit event joins here with the analytics layer.
}

void Pause::OnBack() {
    AudioUtils::Play(Sounds::uiBtnHome, false);
    Toggle();
}

void Pause::OnRetry() {
    // While a scene change runs the button does nothing, so a level on its way out is not
    // restarted.
    if (LoadingScreen::loading()) return;
    AudioUtils::Play(Sounds::uiBtnRetry, false);
    // The restart resets this panel; resuming first gives the run its time back at once.
    Reset();
    PepperSnapMain::ResetTimeScale();
    if (GameState::exists()) GameState::instance()->Restart(false, false);
}

void Pause::OnLevels() {
    if (LoadingScreen::loading()) return;
    // OnQuit runs before the load is requested, while the level is still in place. The time scale
    // is not restored here; OnDestroy does that when the level goes away paused.
    if (GameState::exists()) GameState::instance()->OnQuit();
    if (LoadingScreen::Load("LevelSelect")) AudioUtils::Play(Sounds::uiBtnLevel, false);
}

void Pause::OnGameCenter() {}

// Clears the flags without going through UpdatePause, so the time scale is left to the caller;
// OnRetry resets it straight afterwards. The texts are refreshed because the attempt just ended
// may have changed the saved result.
void Pause::Reset() {
    UpdateTexts();
    paused = silencePause = visualPause = false;
    if (panel) panel->SetActive(false);
    if (settings) settings->Close();
    mixPause.Stop(StopMode::AllowFadeOut);
}

void Pause::Update() {
    const bool focused = Input::hasFocus();
    // True only in the frame in which focus is lost. Regaining focus does not resume the game; the
    // player closes the panel.
    const bool lostFocus = hadFocus_ && !focused;
    hadFocus_ = focused;
    // A new pause needs a visible pause button, no scene change under way and no victory panel on
    // screen.
    const bool canPause = pauseButton && pauseButton->gameObject()->activeSelf() &&
                          !LoadingScreen::loading() && !(Victory::instance && Victory::instance->isShown());
    if (lostFocus) {
        // The input layer lifts whatever was held when the window went away.
        if (canPause && !visualPause) Toggle();
        // Skips the Escape check in this frame, so a key press arriving with the focus change
        // cannot close the panel just opened.
        return;
    }
    if (Input::GetKeyDown(Key::Escape)) {
        // Escape goes back one step at a time: open settings close first, and the next press
        // closes the panel. A panel already open can be closed even when a new pause would not be
        // allowed.
        if (settings && settings->isOpen())
            settings->Close();
        else if (canPause || visualPause)
            Toggle();
    }
}

}  // namespace pepper
