// The victory panel: its time format, and the records, medals and rewards it hands out for what the
// run changed.

#include "screens/Victory.h"

#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/GameState.h"
#include "screens/LoadingScreen.h"
#include "screens/Medal.h"
#include "screens/NewReward.h"
#include "screens/ScreenTestSupport.h"

namespace pepper {
namespace {

// Checks the victory panel from its static text helpers, through the normal result form over a
// table of runs, to its buttons and the endless form. The panel cases load level2 and call Init or
// InitInfinite on the scene's Victory. The result and endless cases then step frames until
// displayDone, because the numbers count up over time and the final texts are read afterwards. A
// reward earned by the run has to be tapped away before the panel can finish.
TEST(VictoryTest, TimesShowMinutesAndSecondsWithTwoDigitsAtLeast) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // Fractions round up, not to the nearest second: 0.2 shows 00:01 and 59.5 carries into 01:00.
    // Minutes don't roll over into hours, so 3600 is 60:00 and 6000 needs three digits.
    for (const Case c :
         {Case{0, "00:00"}, Case{59, "00:59"}, Case{60, "01:00"}, Case{75, "01:15"}, Case{3599, "59:59"},
          Case{3600, "60:00"}, Case{6000, "100:00"}, Case{59.5f, "01:00"}, Case{0.2f, "00:01"}})
        EXPECT_EQ(Victory::GetString(c.seconds), c.shown) << c.seconds;
}

// The result is random, so it is drawn 20 times. "01:37" and "01:42" share "01:", which has to
// stay; the last two places differ and may hold any digit.
TEST(VictoryTest, TheScramblerKeepsWhatAlreadyMatches) {
    for (int i = 0; i < 20; ++i) {
        const std::string s = Victory::GetRandomString("01:37", "01:42");
        ASSERT_EQ(s.size(), 5u);
        EXPECT_EQ(s.substr(0, 3), "01:");
        EXPECT_TRUE(isdigit(s[3]) && isdigit(s[4])) << s;
    }
    EXPECT_EQ(Victory::GetRandomString("", "01:42"), "");
}

// A won run of level 2: what the player owned before, what this run earned, what the panel shows.
struct ResultCase {
    const char* name;
    // Medals owned in total, not just those of level 2.
    int medalsBefore;
    bool hadScore, hadTime;  // medals of level 2 owned before the run
    bool completed;          // won before
    bool newScore, newTime;  // medals this run earned
    // The last two are the records from before the run, 0 on a first win.
    int score, time, highscore, bestTime;
    const char* reward;  // reward illustration earned, or ""
    // Expected:
    const char* highscoreShown;  // null: hidden
    // Compared only when highscoreShown is set; otherwise the test expects the text to be hidden.
    const char* bestTimeShown;
    // medalsBefore plus one for a first win and one for each new medal: 4 + 1 + 2 = 7 in the
    // second row.
    int medalsAfter;
    bool allMedals;
};

// Score and time keep their records independently: the higher score and the lower time win. A run
// of 1500 in 90 s against 1200 in 60 s shows 1500 and 01:00; one of 800 in 45 s shows 1200 and
// 00:45.
const ResultCase kResults[] = {
    {"first win, completion only", 0, false, false, false, false, false, 900, 80, 0, 0, "", nullptr, nullptr,
     1, false},
    {"first win with all three", 4, false, false, false, true, true, 6000, 40, 0, 0, "", nullptr, nullptr, 7,
     false},
    {"better score, slower", 5, false, false, true, false, false, 1500, 90, 1200, 60, "", "Highscore : 1500",
     "Best Time : 01:00", 5, false},
    {"faster, lower score", 5, false, false, true, false, false, 800, 45, 1200, 60, "", "Highscore : 1200",
     "Best Time : 00:45", 5, false},
    {"the time medal completes the set", 8, true, false, true, false, true, 900, 30, 1200, 60, "",
     "Highscore : 1200", "Best Time : 00:30", 9, false},
    {"the 120th medal", 119, true, false, true, false, true, 900, 30, 1200, 60, "Illustrations/all_lastKick2",
     "Highscore : 1200", "Best Time : 00:30", 120, true},
};

// The fixture holds no world, because the world takes its saved record at construction and that
// record depends on the parameter.
class VictoryPanelTest : public ::testing::TestWithParam<ResultCase> {};

TEST_P(VictoryPanelTest, RecordsAndMedalsFollowTheRun) {
    const ResultCase& c = GetParam();
    Save::Data record = RecordWithLevels(0);
    if (c.completed) record.levels.push_back(LevelData{2, c.hadScore, c.hadTime, c.highscore, c.bestTime});
    test::ScreenTestWorld w(record);
    test::Hands hands;
    w.env.world.SetInputSource(&hands);
    w.env.world.scenes().LoadNow("level2");
    w.env.Step(2);
    Victory* v = Victory::instance;
    ASSERT_NE(v, nullptr);

    // The next multiple of ten above the count, by integer division: 8 gives 10, then 20 as the
    // following goal. From 119 the goals would be 120 and 130, and the second is capped at 120.
    const int untilNext = (c.medalsBefore / 10 + 1) * 10;
    // The medal flags go in as pairs, time before score: owned after this run, then newly earned
    // by it.
    v->Init(c.score, c.time, c.highscore, c.bestTime, 5000, 50, c.medalsBefore, std::min(untilNext, 120),
            std::min(untilNext + 10, 120), c.hadTime || c.newTime, c.newTime, c.hadScore || c.newScore,
            c.newScore, !c.completed, c.reward, "");
    EXPECT_TRUE(v->isShown());
    EXPECT_EQ(v->nextButton->interactable(), std::string(c.reward).empty())
        << "a reward to reveal holds the buttons";
    EXPECT_EQ(v->highscoreText->gameObject()->activeSelf(), c.highscoreShown != nullptr);

    int medalsFlown = 0;
    for (int i = 0; i < 900 && !v->displayDone; ++i) {
        w.env.Step();
        // Taps are at least 40 frames, 0.8 s, apart, longer than the half second in which the
        // reveal ignores them, so one can reveal the reward and a later one dismiss it.
        if (NewReward::instance && NewReward::instance->isShown() && i % 40 == 0) hands.Tap({640, 360});
        // Counts frames with a medal under the panel, not medals, so only whether it is above zero
        // has meaning.
        if (!v->panel->GetComponentsInChildren<Medal>().empty()) ++medalsFlown;
    }
    ASSERT_TRUE(v->displayDone) << c.name;
    EXPECT_EQ(v->scoreText->text, std::to_string(c.score)) << c.name;
    EXPECT_EQ(v->timeOrWaveText->text, Victory::GetString(static_cast<float>(c.time))) << c.name;
    if (c.highscoreShown) {
        EXPECT_EQ(v->highscoreText->text, c.highscoreShown) << c.name;
        EXPECT_EQ(v->bestTimeText->text, c.bestTimeShown) << c.name;
    } else {
        EXPECT_FALSE(v->bestTimeText->gameObject()->activeSelf()) << c.name;
    }
    EXPECT_EQ(v->medalCount, c.medalsAfter) << c.name;
    // rfind at position 0 is a prefix test, and the slash stops a count of 12 from matching
    // "120/".
    EXPECT_EQ(v->medalText->text.rfind(std::to_string(c.medalsAfter) + "/", 0), 0u) << v->medalText->text;
    EXPECT_EQ(v->allMedalsSprite->gameObject()->activeSelf(), c.allMedals) << c.name;
    EXPECT_EQ(medalsFlown > 0, c.medalsAfter > c.medalsBefore) << c.name;
    EXPECT_EQ(v->completedMedal->spritePath(), "ui/medal") << c.name;
    EXPECT_EQ(v->scoreMedal->spritePath() == "ui/medal", c.hadScore || c.newScore) << c.name;
    EXPECT_EQ(v->timeMedal->spritePath() == "ui/medal", c.hadTime || c.newTime) << c.name;
    EXPECT_TRUE(v->nextButton->interactable()) << c.name;
    EXPECT_FALSE(NewReward::instance->isShown());
    w.env.world.SetInputSource(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Results, VictoryPanelTest, ::testing::ValuesIn(kResults), [](const auto& info) {
    std::string n = info.param.name;
    // Test names may hold only letters, digits and underscores, so "the 120th medal" becomes
    // "the_120th_medal". Row names must stay distinct after this replacement.
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(VictoryButtonsTest, ANextAskedDuringTheCountUpArrivesOnceAndRetryHidesThePanel) {
    test::ScreenTestWorld w(RecordWithLevels(1));
    w.env.world.scenes().LoadNow("level2");
    w.env.Step(2);
    Victory* v = Victory::instance;
    v->Init(1000, 50, 0, 0, 5000, 50, 1, 10, 20, false, false, false, false, true, "", "");
    v->OnRetry();
    EXPECT_FALSE(v->isShown());

    // Retry has hidden the panel, so it is opened again for the second half of the test.
    v->Init(1000, 50, 0, 0, 5000, 50, 1, 10, 20, false, false, false, false, true, "", "");
    w.env.Step(3);  // counting up
    v->OnNext();
    v->OnNext();
    // With a load already requested, neither the repeated Next nor Levels may start another: the
    // scene must end as level3 with a single load done.
    v->OnLevels();
    EXPECT_TRUE(LoadingScreen::loading());
    ASSERT_TRUE(w.StepUntil([] { return !LoadingScreen::loading(); }));
    EXPECT_EQ(w.env.world.scenes().activeSceneName(), "level3");
    EXPECT_EQ(LoadingScreen::instance()->loadsDone, 1);
}

TEST(VictoryButtonsTest, TheEndlessFormCountsTheWaveAndOffersRetryAndLevelsOnly) {
    struct Case {
        int score, wave, highscore, highestWave;
        bool first;
        const char* highscoreShown;
        const char* highestWaveShown;
    };
    // The last two cases cross the records: 4200 beats 3000 while wave 7 stays below 9, then 100
    // falls short while wave 12 sets a new highest.
    for (const Case c : {Case{0, 3, 0, 0, true, nullptr, nullptr},
                         Case{4200, 7, 3000, 9, false, "Highscore : 4200", "Highest Wave : 9"},
                         Case{100, 12, 3000, 9, false, "Highscore : 3000", "Highest Wave : 12"}}) {
        test::ScreenTestWorld w;
        w.env.world.scenes().LoadNow("level2");
        w.env.Step(2);
        Victory* v = Victory::instance;
        const Vec2 retryAt = v->retryPosition;
        v->InitInfinite(c.score, c.wave, c.highscore, c.highestWave, c.first);
        EXPECT_EQ(v->timeOrWaveTitleText->text, "Wave :");
        EXPECT_FALSE(v->nextButton->gameObject()->activeSelf());
        // With Next hidden, the Levels button takes the place that Retry has in the normal form.
        EXPECT_EQ(v->levelsButton->gameObject()->GetComponent<RectTransform>()->anchoredPosition(), retryAt);
        ASSERT_TRUE(w.StepUntil([&] { return v->displayDone; }, 300));
        EXPECT_EQ(v->scoreText->text, std::to_string(c.score));
        EXPECT_EQ(v->timeOrWaveText->text, std::to_string(c.wave));
        EXPECT_EQ(v->highscoreInfiniteText->gameObject()->activeSelf(), !c.first);
        if (!c.first) {
            EXPECT_EQ(v->highscoreInfiniteText->text, c.highscoreShown);
            EXPECT_EQ(v->highestWaveText->text, c.highestWaveShown);
        }
    }
}

}  // namespace
}  // namespace pepper
