/*
 * Makes the screens' component types known by registering them, then adds three sections to the
 * run report. The report functions capture nothing: each looks up the current state when it runs
 * and answers null when there is nothing to tell.
 */
#include "screens/ScreenComponents.h"

#include "platform/core/Fields.h"
#include "platform/core/RunReport.h"
#include "screens/Credits.h"
#include "screens/Gift.h"
#include "screens/Home.h"
#include "screens/HomeHop.h"
#include "screens/IPhoneX.h"
#include "screens/LevelAvailableSpriteSwitch.h"
#include "screens/LevelButton.h"
#include "screens/LevelSelect.h"
#include "screens/Levels.h"
#include "screens/LoadingScreen.h"
#include "screens/Medal.h"
#include "screens/NewReward.h"
#include "screens/Pause.h"
#include "screens/Retry.h"
#include "screens/ScreenTiming.h"
#include "screens/ScrollRectSnap.h"
#include "screens/SettingsPanel.h"
#include "screens/SingleLoadingScreen.h"
#include "screens/SocialButton.h"
#include "screens/SoundButton.h"
#include "screens/StartAnimation.h"
#include "screens/TextAlign.h"
#include "screens/Victory.h"

namespace pepper {

void RegisterScreenComponents() {
    Register<LoadingScreen>();
    Register<SingleLoadingScreen>();
    Register<Home>();
    Register<IPhoneX>();
    Register<LevelAvailableSpriteSwitch>();
    Register<LevelButton>();
    Register<LevelSelect>();
    Register<Levels>();
    Register<ScrollRectSnap>();
    Register<SettingsPanel>();
    Register<SoundButton>();
    Register<HomeHop>();
    Register<StartAnimation>();
    Register<Credits>();
    Register<SocialButton>();
    Register<TextAlign>();
    Register<Gift>();
    Register<Medal>();
    Register<NewReward>();
    Register<Pause>();
    Register<Retry>();
    Register<Victory>();

    // The topmost panel a player sees: a reward reveal covers the victory panel.
    RunReport::AddSection("screen", []() -> nlohmann::json {
        if (NewReward::instance && NewReward::instance->isShown()) return "reward";
        // isOpen() reads visualPause, not paused, so a freeze without the panel is not reported as
        // "pause".
        if (Pause::instance && Pause::instance->isOpen()) return "pause";
        if (Victory::instance && Victory::instance->isShown()) return "victory";
        return nullptr;
    });
    RunReport::AddSection("startup", []() -> nlohmann::json {
        const double s = ScreenTiming::firstMenuFrameSeconds();
        // The time stays at -1 until the first menu frame is marked, so a run that never got there
        // reports null instead of a negative number.
        if (s < 0) return nullptr;
        return {{"firstMenuFrameSeconds", s}};
    });
    RunReport::AddSection("loading", []() -> nlohmann::json {
        // This check has to come first, because the pointer fetched below is used without a null
        // check.
        if (!LoadingScreen::exists()) return nullptr;
        const LoadingScreen* l = LoadingScreen::instance();
        // The curtain overwrites lastSceneSeconds after each load it runs. It measures from the
        // load request to the new scene's first frame, so the slides before and after are not
        // counted.
        return {{"loads", l->loadsDone},
                {"last", l->lastScene},
                {"sceneSeconds", l->lastSceneSeconds},
                {"loading", l->isLoading}};
    });
}

}  // namespace pepper
