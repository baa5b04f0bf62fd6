#include "screens/ScreenComponents.h"

#include "platform/core/Fields.h"
#include "platform/core/RunReport.h"
#include "screens/LoadingScreen.h"
#include "screens/SingleLoadingScreen.h"

namespace pepper {

void RegisterScreenComponents() {
    Register<LoadingScreen>();
    Register<SingleLoadingScreen>();

    RunReport::AddSection("loading", []() -> nlohmann::json {
        if (!LoadingScreen::exists()) return nullptr;
        const LoadingScreen* l = LoadingScreen::instance();
        return {{"loads", l->loadsDone},
                {"last", l->lastScene},
                {"sceneSeconds", l->lastSceneSeconds},
                {"loading", l->isLoading}};
    });
}

}  // namespace pepper
