/*
 * Passes a scene name to LoadingScreen::Load and plays the level click only once the request is
 * accepted.
 */
#include "screens/LevelSelect.h"

#include "fx/AudioUtils.h"
#include "screens/LoadingScreen.h"

namespace pepper {

bool LevelSelect::LoadLevel(const std::string& sceneName) {
    if (!LoadingScreen::Load(sceneName)) return false;
    AudioUtils::Play(Sounds::uiBtnLevel, false);
    return true;
}

}  // namespace pepper
