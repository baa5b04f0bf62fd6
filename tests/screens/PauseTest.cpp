// Pausing gives back exactly what it took: the time scale and the player's control.

#include "screens/Pause.h"

#include <gtest/gtest.h>

#include "core/PepperSnapMain.h"
#include "platform/core/SceneManager.h"
#include "player/Player.h"
#include "screens/ScreenTestSupport.h"

namespace pepper {
namespace {

TEST(PauseTest, ResumesAtTheTimeScaleAndControlItFound) {
    struct Case {
        float timeScale;
        bool control;
    };
    for (const Case c : {Case{1, true}, Case{0.05f, true}, Case{1, false}}) {
        test::ScreenTestWorld w;
        w.env.world.scenes().LoadNow("level2");
        w.env.Step(2);
        Pause* pause = Pause::instance;
        ASSERT_NE(pause, nullptr);
        ASSERT_NE(Player::instance, nullptr);
        PepperSnapMain::SetTimeScale(c.timeScale);
        Player::instance->interactivity = c.control;
        pause->Toggle();
        EXPECT_TRUE(pause->paused);
        EXPECT_EQ(PepperSnapMain::timeScale(), 0.f);
        EXPECT_FALSE(Player::instance->interactivity);
        pause->Toggle();
        EXPECT_FALSE(pause->paused);
        EXPECT_FLOAT_EQ(PepperSnapMain::timeScale(), c.timeScale);
        EXPECT_EQ(Player::instance->interactivity, c.control);

        // A silent pause holds while the panel opens and closes over it.
        pause->ToggleSilent();
        pause->Toggle();
        pause->Toggle();
        EXPECT_TRUE(pause->paused);
        pause->ToggleSilent();
        PepperSnapMain::ResetTimeScale();
    }
}

}  // namespace
}  // namespace pepper
