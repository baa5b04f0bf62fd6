#include "screens/Credits.h"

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
    // The home click and the screen-visit event join here with the sound and analytics layers.
    LoadingScreen::Load("Main");
}

}  // namespace pepper
