/*
 * Connects the menu buttons to their handlers in Start, then watches Escape and the character's
 * height in Update. Play, Levels and Credits each ask LoadingScreen for a scene and play their
 * sound only when that call returns true. The save is touched in two places: its pending settings
 * are written before quitting, and the height check queues an achievement in it.
 */
#include "screens/Home.h"

#include "fx/AudioUtils.h"
#include "platform/core/Application.h"
#include "platform/core/Fields.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progress/Achievments.h"
#include "progress/Save.h"
#include "screens/IPhoneX.h"
#include "screens/LevelButton.h"
#include "screens/LoadingScreen.h"
#include "screens/ScreenTiming.h"
#include "screens/SettingsPanel.h"

namespace pepper {

namespace {
constexpr float WIDE_SCREEN_OFFSET = 170;
}

void Home::Reflect(Fields<Home>& f) {
    f.Field("playButton", &Home::playButton)
        .Field("levelButton", &Home::levelButton)
        .Field("gameCenterButton", &Home::gameCenterButton)
        .Field("creditsButton", &Home::creditsButton)
        .Field("musicButton", &Home::musicButton)
        .Field("sfxButton", &Home::sfxButton)
        .Field("settingsButton", &Home::settingsButton)
        .Field("pepperSnap", &Home::pepperSnap)
        .Field("achievementGoal", &Home::achievementGoal)
        .Field("settings", &Home::settings);
}

// Shifts relative to the current position, so calling it twice moves the control twice. An x of
// -100 with dx = -170 becomes -270; a null control is ignored.
void Home::Offset(RectTransform* control, float dx) {
    if (!control) return;
    Vec2 p = control->anchoredPosition();
    control->SetAnchoredPosition({p.x + dx, p.y});
}

void Home::Offset(Button* control, float dx) {
    if (control) Offset(control->gameObject()->GetComponent<RectTransform>(), dx);
}

void Home::Start() {
    if (playButton) playButton->onClick.AddListener([this] { OnPlay(); });
    if (levelButton) levelButton->onClick.AddListener([this] { OnLevels(); });
    if (creditsButton) creditsButton->onClick.AddListener([this] { OnCredits(); });
    if (settingsButton) settingsButton->onClick.AddListener([this] { OnSettings(); });
    // The game-service button arrives with the platform services; until then it is not shown.
    if (gameCenterButton) gameCenterButton->gameObject()->SetActive(false);
    // Start applies the shift once per scene object. The opposite signs move gameCenterButton
    // right and the other four left.
    if (IPhoneX::isPresent()) {
        Offset(gameCenterButton.get(), WIDE_SCREEN_OFFSET);
        Offset(creditsButton.get(), -WIDE_SCREEN_OFFSET);
        Offset(musicButton.get(), -WIDE_SCREEN_OFFSET);
        Offset(sfxButton.get(), -WIDE_SCREEN_OFFSET);
        Offset(settingsButton.get(), -WIDE_SCREEN_OFFSET);
    }
}

void Home::Update() {
    ScreenTiming::MarkFirstMenuFrame();
    if (Input::GetKeyDown(Key::Escape)) {
        if (settings && settings->isOpen()) {
            settings->Close();
        } else {
            // Mute settings, the preferred player and the submission queues are only marked dirty
            // when they change, so they must be written before the process ends.
            Save::LazySerialize();
            Application::Quit();
        }
    }
    // World positions are compared because the two objects may have different parents. The flag
    // makes this happen once per Home object; the save itself skips an achievement that is already
    // queued.
    if (!achievement && pepperSnap && achievementGoal &&
        pepperSnap->transform()->position().y > achievementGoal->transform()->position().y) {
        achievement = true;
        Save::instance()->AddAchievment(Achievments::homeScreen);
    }
}

// NextPlayableLevel can return 0, which makes the scene name "level0", the endless level.
void Home::OnPlay() {
    // The start's analytics event joins here with the analytics layer.
    if (LoadingScreen::Load("level" + std::to_string(LevelButton::NextPlayableLevel())))
        AudioUtils::Play(Sounds::uiBtnStart, false);
}

void Home::OnLevels() {
    if (LoadingScreen::Load("LevelSelect")) AudioUtils::Play(Sounds::uiBtnStart, false);
}

void Home::OnGameCenter() {}

void Home::OnCredits() {
    if (LoadingScreen::Load("Credits")) AudioUtils::Play(Sounds::uiBtnStart, false);
}

void Home::OnSettings() {
    AudioUtils::Play(Sounds::uiBtnValidation, false);
    if (settings) settings->Open();
}

}  // namespace pepper
