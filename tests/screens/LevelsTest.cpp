// The level select: pages, their snapping, the level buttons' states and the character selector.

#include "screens/Levels.h"

#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/LevelButton.h"
#include "screens/ScreenTestSupport.h"
#include "screens/ScrollRectSnap.h"

namespace pepper {
namespace {

// Page k is centred when x is W × (0.5 − k). At W × (0.5 − 1.5) the view is half way between pages
// 1 and 2, and each gets 0.5. Beyond either end the outermost page keeps its 1 instead of fading
// out.
TEST(LevelsTest, PageRatiosAreOneOnTheirPageAndZeroAPageAway) {
    constexpr float W = 1000;
    struct Case {
        float x;
        float r[Levels::PAGES];
    };
    const Case cases[] = {
        {W * (0.5f - 1), {1, 0, 0, 0, 0}},          {W * (0.5f - 2), {0, 1, 0, 0, 0}},
        {W * (0.5f - 1.5f), {0.5f, 0.5f, 0, 0, 0}}, {W * (0.5f - 4), {0, 0, 0, 1, 0}},
        {W * (0.5f - 5), {0, 0, 0, 0, 1}},          {W * (0.5f - 0.5f), {1, 0, 0, 0, 0}},  // left of page 1
        {W * (0.5f - 6), {0, 0, 0, 0, 1}},                                                 // right of page 5
    };
    for (const auto& c : cases) {
        // Left uninitialised on purpose of the check: Ratios has to fill all PAGES entries, zeros
        // included.
        float r[Levels::PAGES];
        Levels::Ratios(c.x, W, r);
        for (int k = 0; k < Levels::PAGES; ++k)
            EXPECT_NEAR(r[k], c.r[k], 1e-5) << "x " << c.x << " page " << k + 1;
    }
}

TEST(LevelsTest, SnapTargetsFollowTheNearestPageAndAFlickMovesOne) {
    // 0.4 is about 0.07 from 1/3 and 0.27 from 2/3, so index 1 wins.
    EXPECT_EQ(ScrollRectSnap::FindNearest(0.4f, {0, 1.f / 3, 2.f / 3, 1}), 1);
    EXPECT_EQ(ScrollRectSnap::FindNearest(0.5f, {0, 0.5f, 0.5f, 1}), 1) << "the first on a tie";
    EXPECT_EQ(ScrollRectSnap::FindNearest(0.9f, {0}), 0);
}

// Opens the level select over a given record. Loading sits in Open rather than in SetUp so that a
// test can set Levels::startOnWorld first; that value is static and carries over from one test to
// the next. Derived fixtures differ only in the record they pass.
class LevelSelectSceneTest : public ::testing::Test {
protected:
    // Twelve levels complete world 1 and reach into world 2, so two worlds are open.
    explicit LevelSelectSceneTest(Save::Data record = RecordWithLevels(12, 2, {0, 1})) : w(record) {}
    void Open() {
        w.env.world.scenes().LoadNow("LevelSelect");
        w.env.Step(2);
        levels = w.env.world.FindObjectOfType<Levels>();
        ASSERT_NE(levels, nullptr);
    }
    LevelButton* ButtonFor(int level) {
        for (LevelButton* b : w.env.world.FindObjectsOfType<LevelButton>())
            if (b->level == level) return b;
        return nullptr;
    }
    test::ScreenTestWorld w;
    Levels* levels = nullptr;
};

TEST_F(LevelSelectSceneTest, OpensOnTheNewestWorldAndGlidesToAChosenOne) {
    // 0 stands for no page chosen yet, which makes the screen pick the newest open world and store
    // it here.
    Levels::startOnWorld = 0;
    Open();
    EXPECT_EQ(levels->availableWorlds, 2);
    EXPECT_EQ(Levels::startOnWorld, 2) << "a first visit opens on the newest page";
    EXPECT_TRUE(levels->world[1]->gameObject()->activeSelf());
    EXPECT_FALSE(levels->world[0]->gameObject()->activeSelf()) << "a page away is hidden";

    // GoTo counts worlds from 1 while the arrays count from 0, so world 1 is checked through index
    // 0 below.
    levels->GoTo(1);
    // LerpH stays true while the page glides. The limit of 300 frames turns a glide that does not
    // end into a failure.
    ASSERT_TRUE(w.StepUntil([&] { return !levels->scrollRectSnap->LerpH; }, 300));
    EXPECT_EQ(Levels::startOnWorld, 1);
    EXPECT_NEAR(levels->ratio[0], 1, 1e-3);
    EXPECT_NEAR(levels->decor[0]->transform()->localPosition().y, levels->position[0].y, 0.5f)
        << "the decor of the page in view is back at its place";

    levels->GoTo(4);  // locked: nothing moves
    w.env.Step();
    EXPECT_FALSE(levels->scrollRectSnap->LerpH);
}

class LevelButtonStatesTest : public LevelSelectSceneTest {
protected:
    LevelButtonStatesTest() : LevelSelectSceneTest(RecordWithLevels(2, 2)) {}
};

TEST_F(LevelButtonStatesTest, ShowWonNextLockedAndMissingLevels) {
    Levels::startOnWorld = 1;
    Open();
    // next is read from availableStateImage and soon from soonText; a level that is merely locked
    // has neither.
    struct Case {
        int level;
        bool interactable;
        bool next;
        bool soon;
    };
    // Levels 1 and 2 are won with two medals; 3 is next; scenes exist for 2, 3 and 4 only, so 4 is
    // locked behind 3 while 5 and later are not built yet.
    for (const Case c :
         {Case{2, true, false, false}, Case{3, true, true, false}, Case{4, false, false, false},
          Case{5, false, false, true}, Case{10, false, false, true}}) {
        LevelButton* b = ButtonFor(c.level);
        ASSERT_NE(b, nullptr) << c.level;
        EXPECT_EQ(b->button->interactable(), c.interactable) << c.level;
        EXPECT_EQ(b->availableStateImage->gameObject()->activeSelf(), c.next) << c.level;
        EXPECT_EQ(b->soonText->gameObject()->activeSelf(), c.soon) << c.level;
    }
    LevelButton* two = ButtonFor(2);
    EXPECT_EQ(two->text->text, "2.");
    EXPECT_EQ(two->score->spritePath(), "ui/medal") << "two medals: completion and score";
    EXPECT_EQ(two->time->spritePath(), "ui/medal_empty");
    EXPECT_EQ(ButtonFor(4)->otherStatesImage->spritePath(), "ui/level_locked");
    // Level 10 ends world 1, and its gift shows even though the level still counts as coming soon.
    EXPECT_TRUE(ButtonFor(10)->giftImage->gameObject()->activeSelf())
        << "a world's last level shows its gift";
    EXPECT_FALSE(ButtonFor(9)->giftImage->gameObject()->activeSelf());
}

TEST_F(LevelSelectSceneTest, ALockedCharacterIsASilhouetteAndNeverPreferred) {
    Open();
    levels->NextPS();  // 1: open in this record
    EXPECT_EQ(Save::instance()->GetPreferredPlayer(), 1);
    // Browsing moves on to a locked character, but the stored preference stays at the last open
    // one, 1.
    levels->NextPS();  // 2: locked
    w.env.Step();
    EXPECT_EQ(Save::instance()->GetPreferredPlayer(), 1);
    EXPECT_TRUE(levels->questionMark->activeSelf());
    ASSERT_EQ(levels->psPlaceHolder->transform()->childCount(), 1) << "exactly one preview";
    for (Image* i : levels->psPlaceHolder->gameObject()->GetComponentsInChildren<Image>())
        EXPECT_EQ(i->color, Color::Black());
    // From 2 the three steps lead to 1, 0 and then 3. The preference follows to 0 and stays there,
    // because 3 is locked too.
    levels->PreviousPS();
    levels->PreviousPS();
    levels->PreviousPS();  // wraps from 0 to 3
    EXPECT_EQ(levels->selectedPs, 3);
    EXPECT_EQ(Save::instance()->GetPreferredPlayer(), 0);
}

class FourWorldsTest : public LevelSelectSceneTest {
protected:
    // Thirty levels complete three worlds, which opens the fourth.
    FourWorldsTest() : LevelSelectSceneTest(RecordWithLevels(30, 1, {0, 1, 2, 3})) {}
};

TEST_F(FourWorldsTest, AFlickMovesOnePageEvenShortOfHalfWayAndStopsAtTheEnds) {
    Levels::startOnWorld = 1;
    Open();
    ScrollRectSnap* snap = levels->scrollRectSnap.get();
    // The four pages sit at 0, 1/3, 2/3 and 1, the positions that the targets below refer to.
    ASSERT_EQ(snap->points.size(), 4u);
    struct Case {
        float from, releasedAt, velocity, target;
    };
    // A fast negative velocity goes one page forward: released at 0.1, nearest to 0, it still
    // heads for 1/3. At −100 the nearest page decides, so 0.1 returns to 0, and 0.25 without speed
    // goes on to 1/3. A fast positive velocity goes back from 1/3 to 0, and a flick forward on the
    // last page stays at 1.
    for (const Case c : {Case{0, 0.1f, -3000, 1.f / 3}, Case{0, 0.1f, -100, 0}, Case{1.f / 3, 0.3f, 3000, 0},
                         Case{1, 0.95f, -3000, 1}, Case{0, 0.25f, 0, 1.f / 3}}) {
        snap->scroll->SetHorizontalNormalizedPosition(c.from);
        // Called at the starting position, before the view is moved, because the page a flick
        // leads to depends on where the drag began.
        snap->OnDrag();
        snap->scroll->SetHorizontalNormalizedPosition(c.releasedAt);
        snap->scroll->SetVelocity({c.velocity, 0});
        snap->DragEnd();
        // The glide starts in every case, even when the target is the page the drag came from.
        EXPECT_TRUE(snap->LerpH) << c.from << " → " << c.releasedAt;
        EXPECT_NEAR(snap->targetH, c.target, 1e-5) << c.from << " → " << c.releasedAt << " at " << c.velocity;
    }
}

}  // namespace
}  // namespace pepper
