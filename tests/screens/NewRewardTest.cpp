// The reward reveal: its captions and the taps that move it on.

#include "screens/NewReward.h"

#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"
#include "screens/ScreenTestSupport.h"

namespace pepper {
namespace {

// Checks the reward reveal from its caption text to its dismissal. The caption case calls a static
// function; the other two load a level, start Display as a routine on the scene's NewReward and
// drive it with scripted taps. A first tap ends the drum roll, a later one closes the screen, and
// the routine handle tells when the whole sequence has finished.
TEST(NewRewardTest, CaptionsSayWhatWasUnlocked) {
    EXPECT_EQ(NewReward::Caption("Illustrations/all_lastKeke1", true),
              "World complete!\nEndless mode unlocked!");
    EXPECT_EQ(NewReward::Caption("Illustrations/gn_lastKeke1", true),
              "World complete!\nNew character unlocked!");
    EXPECT_EQ(NewReward::Caption("Illustrations/rs_lastPunch2", false), "New attack skin unlocked!");
}

TEST(NewRewardTest, ATapInTheFirstHalfSecondOfTheRevealIsIgnored) {
    test::ScreenTestWorld w;
    test::Hands hands;
    w.env.world.SetInputSource(&hands);
    w.env.world.scenes().LoadNow("level2");
    w.env.Step(2);
    NewReward* reward = NewReward::instance;
    ASSERT_NE(reward, nullptr);
    RoutineHandle shown = reward->StartRoutine(reward->Display("Illustrations/gn_lastKeke1", true));
    w.env.Step(10);
    EXPECT_TRUE(reward->isShown());
    EXPECT_FALSE(reward->text->gameObject()->activeSelf()) << "the drum roll hides the caption";
    hands.Tap({640, 360});
    w.env.Step(5);
    EXPECT_TRUE(reward->text->gameObject()->activeSelf()) << "the first tap reveals";
    EXPECT_EQ(reward->psHolder->transform()->childCount(), 1)
        << "the new character stands in for its picture";
    hands.Tap({640, 360});  // within the first half second
    // At 0.02 s a frame the ignored tap lands about 0.1 s after the reveal; these 30 frames add
    // 0.6 s, so the next tap falls outside the half second and closes the screen.
    w.env.Step(30);
    EXPECT_TRUE(reward->isShown());
    hands.Tap({640, 360});
    w.env.Step(30);
    EXPECT_FALSE(reward->isShown());
    EXPECT_FALSE(shown.IsRunning());
    // The hands are declared after the world and so are destroyed first; detaching them keeps the
    // world from holding a dangling pointer.
    w.env.world.SetInputSource(nullptr);
}

TEST(NewRewardTest, AWorldUnlockWithoutItsPictureShowsTheCharacterItBrings) {
    test::ScreenTestWorld w;
    test::Hands hands;
    w.env.world.SetInputSource(&hands);
    w.env.world.scenes().LoadNow("level2");
    w.env.Step(2);
    NewReward* reward = NewReward::instance;
    ASSERT_NE(reward, nullptr);
    const struct {
        const char* path;
        const char* character;
    } cases[] = {{"Illustrations/cs_lastKeke1", "ps1"},
                 {"Illustrations/gn_lastKeke1", "ps2"},
                 {"Illustrations/rs_lastKeke1", "ps3"}};
    for (const auto& c : cases) {
        RoutineHandle shown = reward->StartRoutine(reward->Display(c.path, true));
        w.env.Step(10);
        hands.Tap({640, 360});
        w.env.Step(5);
        // Exactly one child on each pass also means the previous pass's character has left the
        // holder.
        ASSERT_EQ(reward->psHolder->transform()->childCount(), 1) << c.path;
        EXPECT_EQ(reward->psHolder->transform()->GetChild(0)->gameObject()->name, c.character) << c.path;
        // 40 frames are 0.8 s, past the half second of ignored taps.
        w.env.Step(40);
        hands.Tap({640, 360});
        w.env.Step(30);
        EXPECT_FALSE(shown.IsRunning()) << c.path;
    }
    w.env.world.SetInputSource(nullptr);
}

}  // namespace
}  // namespace pepper
