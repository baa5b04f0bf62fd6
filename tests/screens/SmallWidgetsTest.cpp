// The small shared widgets: the tall-screen test, the sound toggles and the text edge keeper.

#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/Achievments.h"
#include "screens/Home.h"
#include "screens/IPhoneX.h"
#include "screens/ScreenTestSupport.h"
#include "screens/SoundButton.h"
#include "screens/TextAlign.h"

namespace pepper {
namespace {

// Checks small screen pieces one at a time: the tall-screen test, the mute toggles, the text
// aligner and the home screen's hopping character. The screen and aligner cases are plain
// calculations without a world. The toggle case builds its button by hand and watches the Save
// flag and the sprite together, while the home case loads the Main scene and plays taps through
// the input source.
TEST(IPhoneXTest, TallScreensAreWideWhicheverWayTheyAreHeld) {
    struct Case {
        int w, h;
        bool wide;
    };
    for (const Case c :
         {Case{1125, 2436, true}, Case{2436, 1125, true}, Case{2340, 1080, true}, Case{1080, 1920, false},
          Case{1536, 2048, false}, Case{1280, 720, false}, Case{0, 0, false}})
        EXPECT_EQ(IPhoneX::IsWide(c.w, c.h), c.wide) << c.w << "x" << c.h;
}

TEST(SoundButtonTest, TogglingTwiceRestoresTheFlagAndThePicture) {
    test::ScreenTestWorld w;
    for (auto type : {SoundButton::ButtonType::Music, SoundButton::ButtonType::Sfx}) {
        SceneObject* o = w.env.world.CreateObject("Toggle");
        o->AddComponent<RectTransform>();
        o->AddComponent<Image>();
        o->AddComponent<Button>();
        auto* b = o->AddComponent<SoundButton>();
        b->type = type;
        b->onSprite = "ui/music_on";
        b->offSprite = "ui/music_off";
        // One frame runs before the widget's image and button are used, so that the new component
        // can start.
        w.env.Step();
        auto muted = [&] {
            return type == SoundButton::ButtonType::Music ? Save::instance()->IsMusicMuted()
                                                          : Save::instance()->IsSfxMuted();
        };
        ASSERT_FALSE(muted());
        EXPECT_EQ(b->image->spritePath(), "ui/music_on");
        b->button->Press();
        EXPECT_TRUE(muted());
        EXPECT_EQ(b->image->spritePath(), "ui/music_off");
        b->button->Press();
        EXPECT_FALSE(muted());
        EXPECT_EQ(b->image->spritePath(), "ui/music_on");
    }
    EXPECT_FALSE(Save::instance()->IsMusicMuted() || Save::instance()->IsSfxMuted())
        << "each toggles its own flag";
}

TEST(TextAlignTest, TheChosenEdgeStaysWhileTheTextGrows) {
    struct Case {
        TextAlign::Alignment value;
        float x;  // anchored x once the text is 40 units wider
    };
    // The text grows from 60 to 100 units around its middle, so each side moves out by 20. Left
    // needs x = 120: its edge was at 100 - 30 = 70 and is still at 120 - 50 = 70. Right needs 80,
    // which keeps its edge at 130.
    for (const Case c : {Case{TextAlign::Alignment::Left, 120}, Case{TextAlign::Alignment::Center, 100},
                         Case{TextAlign::Alignment::Right, 80}}) {
        TextAlign a;
        a.value = c.value;
        a.initialPosition = {100, 5};
        a.initialTextWidth = 60;
        EXPECT_FLOAT_EQ(a.XFor(100), c.x) << static_cast<int>(c.value);
        // Offset moves the base position, so each alignment shifts by the same 10 units.
        a.Offset(-10);
        EXPECT_FLOAT_EQ(a.XFor(100), c.x - 10);
    }
}

TEST(HomeTest, KeepingTheCharacterUpByTapsReachesTheMarkerAndItsAchievement) {
    test::ScreenTestWorld w;
    test::Hands hands;
    Screen::Set(1280, 720);
    w.env.world.SetInputSource(&hands);
    w.env.world.scenes().LoadNow("Main");
    w.env.Step(2);
    Home* home = w.env.world.FindObjectOfType<Home>();
    ASSERT_NE(home, nullptr);
    auto granted = [] {
        // A grant shows up as an entry in the save's list of achievements to submit.
        for (const auto& a : Save::instance()->achievmentsToSubmit)
            if (a.id == Achievments::homeScreen.id) return true;
        return false;
    };
    hands.Tap(test::CentreOf(home->pepperSnap.get()));
    w.env.Step(60);
    EXPECT_FALSE(home->achievement) << "one hop stays below the marker";
    // Taps now come 8 frames apart, 0.16 s instead of the 1.2 s above. The centre is measured anew
    // for each one because the character moves; the loop ends at the marker or after twelve taps.
    for (int i = 0; i < 12 && !home->achievement; ++i) {
        hands.Tap(test::CentreOf(home->pepperSnap.get()));
        w.env.Step(8);
    }
    EXPECT_TRUE(home->achievement);
    EXPECT_TRUE(granted());
    w.env.world.SetInputSource(nullptr);
}

}  // namespace
}  // namespace pepper
