#include "screens/LevelSelect.h"

#include "screens/LoadingScreen.h"

namespace pepper {

bool LevelSelect::LoadLevel(const std::string& sceneName) {
    // The level click joins here with the sound layer, for accepted requests only.
    return LoadingScreen::Load(sceneName);
}

}  // namespace pepper
