/*
 * Sends the home button and the Escape key through the same exit, OnHome, which asks LoadingScreen
 * for the scene "Main" and plays the button sound only when that call returns true.
 */
#include "screens/Credits.h"

#include "fx/AudioUtils.h"
#include "platform/core/Fields.h"
#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "screens/LoadingScreen.h"

namespace pepper {

void Credits::Reflect(Fields<Credits>& f) {
    f.Field("homeButton", &Credits::homeButton);
}

void Credits::Start() {
    if (homeButton) homeButton->onClick.AddListener([this] { OnHome(); });
}

void Credits::Update() {
    if (Input::GetKeyDown(Key::Escape)) OnHome();
}

void Credits::OnHome() {
    // The screen-visit event joins here with the analytics layer.
    if (LoadingScreen::Load("Main")) AudioUtils::Play(Sounds::uiBtnHome, false);
}

}  // namespace pepper
