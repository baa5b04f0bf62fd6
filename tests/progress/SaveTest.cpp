/*
 * Pins how the save record is read, repaired, changed and written, with in-memory stores in place
 * of real preferences. A test usually puts text under the "save" key, builds a Save over that
 * store, which loads it during construction, and then compares the object's members with the keys
 * left in the store. Results reach the store as they are saved, while settings wait for Serialize.
 * Building a second Save on the same store plays the part of a restart, so whatever must survive
 * has to be in the store by then. Expected records come mostly from RecordWithLevels.
 */
#include "progress/Save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log/Log.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "progress/Achievments.h"
#include "progress/SaveTestSupport.h"
#include "support/TempDir.h"

namespace pepper {
namespace {

// The tests compare this as one whole string, so a member added, renamed or moved in the record's
// JSON has to be changed here too. Character 0 is part of even an empty record.
constexpr const char* FRESH =
    R"({"availablePlayers":[0],"levels":[],"isInfiniteLevelAvailable":false,"infiniteLevelPlayed":false,)"
    R"("infiniteLevelHighScore":0,"infiniteLevelHighestWave":0})";

// Matches by id alone, because a queued entry also carries the date on which it was added.
bool Queued(const Save& save, const Achievment& a) {
    for (const auto& q : save.achievmentsToSubmit)
        if (q.id == a.id) return true;
    return false;
}

TEST(SaveTest, AFreshInstallationWritesTheEmptyRecordAndNoQueue) {
    MemoryPreferenceStore store;
    Save save(store);
    EXPECT_EQ(store.GetString("save"), FRESH);
    // An empty queue is stored as a missing key, not as an empty list.
    for (const char* key : {"levels.submit.score", "levels.submit.time", "achievments.submit"})
        EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_EQ(save.state, Save::State::Busy) << "nothing is sent before a game service signs in";
}

TEST(SaveTest, TheRecordTextRoundTripsAndKeepsItsMemberOrder) {
    // Two medals per level means completion and score, so the expected text has hasScoreMedal true
    // and hasTimeMedal false. The scores are 1000 times the level id.
    Save::Data data = RecordWithLevels(2, 2, {0, 1});
    data.infiniteLevelHighScore = 7;
    const std::string text = data.ToJson();
    EXPECT_EQ(
        text,
        R"({"availablePlayers":[0,1],"levels":[{"id":1,"hasScoreMedal":true,"hasTimeMedal":false,)"
        R"("highScore":1000,"bestTime":60},{"id":2,"hasScoreMedal":true,"hasTimeMedal":false,"highScore":2000,)"
        R"("bestTime":60}],"isInfiniteLevelAvailable":false,"infiniteLevelPlayed":false,)"
        R"("infiniteLevelHighScore":7,"infiniteLevelHighestWave":0})");
    auto parsed = Save::Data::FromJson(text);
    // Stops the test when the text could not be read, since the next line dereferences data.
    ASSERT_TRUE(parsed.data);
    EXPECT_EQ(*parsed.data, data);
    // Text written by ToJson has to come back without a single dropped entry.
    EXPECT_TRUE(parsed.dropped.empty());
    // Any order, unknown members skipped, missing ones initial.
    parsed =
        Save::Data::FromJson(R"({"infiniteLevelPlayed":true,"future":{"x":1},"availablePlayers":[0,2]})");
    ASSERT_TRUE(parsed.data);
    EXPECT_TRUE(parsed.data->infiniteLevelPlayed);
    // Character 2 without character 1 is kept as it stands: parsing does not fill gaps in the
    // list. Adding earned characters is the work of Save's start-up.
    EXPECT_EQ(parsed.data->availablePlayers, (std::vector<int>{0, 2}));
    EXPECT_TRUE(parsed.data->levels.empty());
}

TEST(SaveTest, FirstCompletionsOfWorldEndsUnlockTheNextCharacterOrTheEndlessLevel) {
    MemoryPreferenceStore store;
    // Levels 1 to 9 are done, so level 10 is both a first completion and the end of world 1; a
    // world has ten levels.
    store.SetString("save", RecordWithLevels(9).ToJson());
    Save save(store);
    // The arguments are level, score, time, score medal and time medal, as the LevelData compared
    // below shows.
    save.SaveResult(10, 5000, 80, true, false);
    EXPECT_TRUE(save.IsPlayerAvailable(1));
    EXPECT_TRUE(Queued(save, Achievments::completeWorld1));
    // A first completion sets both a high score and a best time, so the level enters both queues.
    EXPECT_EQ(save.levelsToSubmitScore, std::vector<int>{10});
    EXPECT_EQ(save.levelsToSubmitTime, std::vector<int>{10});
    const LevelData* level = save.GetLevel(10);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(*level, (LevelData{10, true, false, 5000, 80}));
    // The text is read back from the store without a call to Serialize, which proves that
    // SaveResult writes by itself.
    EXPECT_EQ(Save::Data::FromJson(store.GetString("save")).data->levels.size(), 10u) << "written at once";

    MemoryPreferenceStore full;
    // Levels 1 to 39 and all four characters are there already, so level 40 ends the last world
    // and the only thing left to unlock is the endless level.
    full.SetString("save", RecordWithLevels(39, 1, {0, 1, 2, 3}).ToJson());
    Save last(full);
    // A copy, taken before the result is saved, so that the comparison below sees any character
    // added by it.
    const auto players = last.data.availablePlayers;
    last.SaveResult(40, 100, 100, false, false);
    EXPECT_TRUE(last.IsInfiniteLevelAvailable());
    EXPECT_EQ(last.data.availablePlayers, players) << "the last world brings no character";
    EXPECT_TRUE(Queued(last, Achievments::completeWorld4));
}

TEST(SaveTest, StartUpRepairsARecordThatLacksEarnedCharactersAndWritesItBack) {
    MemoryPreferenceStore store;
    // Twenty levels mean that worlds 1 and 2 are complete, yet the helper's default list holds
    // only character 0. Start-up has to add 1 and 2 and queue both worlds' achievements.
    store.SetString("save", RecordWithLevels(20).ToJson());
    Save save(store);
    EXPECT_EQ(save.data.availablePlayers, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Save::Data::FromJson(store.GetString("save")).data->availablePlayers,
              (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Queued(save, Achievments::completeWorld1));
    EXPECT_TRUE(Queued(save, Achievments::completeWorld2));
    // The test calls no Serialize here, so the key can only come from the constructor.
    EXPECT_TRUE(store.HasKey("achievments.submit")) << "the queue is serialised at start-up";
}

TEST(SaveTest, ABetterTimeAloneWritesAndQueuesOnlyTheTime) {
    MemoryPreferenceStore store;
    Save::Data data = RecordWithLevels(5);
    // The helper appends from id 1, so index 4 is level 5. A best time of 40 makes 41 a worse run
    // and 38 a better one; the high score stays at 5000.
    data.levels[4].bestTime = 40;
    store.SetString("save", data.ToJson());
    Save save(store);
    // Has to come after the constructor, which would otherwise load the marker as the record. Save
    // works on its own copy in memory, so the marker does not disturb its data.
    store.SetString("save", "marker");  // shows whether the record is written again

    save.SaveResult(5, 0, 41, false, false);
    EXPECT_EQ(store.GetString("save"), "marker") << "a run that improves nothing writes nothing";

    // Only the time improves: 38 beats 40, while a score of 0 cannot beat 5000 and no medal is
    // won. The score queue therefore stays empty.
    save.SaveResult(5, 0, 38, false, false);
    EXPECT_EQ(save.GetLevel(5)->bestTime, 38);
    EXPECT_NE(store.GetString("save"), "marker");
    EXPECT_TRUE(save.levelsToSubmitScore.empty());
    EXPECT_EQ(save.levelsToSubmitTime, std::vector<int>{5});
    // 37 beats 38 and would queue level 5 again, but its entry is still waiting.
    save.SaveResult(5, 0, 37, false, false);
    EXPECT_EQ(save.levelsToSubmitTime, std::vector<int>{5}) << "a queued level is not queued twice";
}

TEST(SaveTest, TwoEndlessRunsStoreOnlyWhatImproved) {
    MemoryPreferenceStore store;
    Save save(store);
    // The arguments are score and wave. The first run improves both, so the queues are emptied
    // afterwards to show what the second run adds.
    save.SaveInfiniteResult(1000, 4);
    EXPECT_TRUE(save.HasPlayedInfiniteLevel());
    save.levelsToSubmitScore.clear();
    save.levelsToSubmitTime.clear();
    // 900 is below the stored 1000 and is ignored, while wave 6 beats wave 4. Each value is judged
    // separately.
    save.SaveInfiniteResult(900, 6);
    EXPECT_EQ(save.GetInfiniteHighscore(), 1000);
    EXPECT_EQ(save.GetInfiniteHighestWave(), 6);
    EXPECT_TRUE(save.levelsToSubmitScore.empty());
    // Endless runs are queued as level 0, and the highest wave goes through the time queue.
    EXPECT_EQ(save.levelsToSubmitTime, std::vector<int>{0});
    EXPECT_NE(store.GetString("save").find("\"infiniteLevelHighestWave\":6"), std::string::npos);
}

TEST(SaveTest, MergingOnlyEverAddsOrImproves) {
    Save::Data slow = RecordWithLevels(1);
    slow.levels[0].bestTime = 50;
    Save::Data fast = RecordWithLevels(1);
    fast.levels[0].bestTime = 45;

    // MergeWith changes the record it is called on and returns whether anything changed. Copies
    // let both directions be tried from the same start: 50 merged into 45 changes nothing, 45
    // merged into 50 lowers it.
    Save::Data a = fast;
    EXPECT_FALSE(a.MergeWith(slow));
    EXPECT_EQ(a.levels[0].bestTime, 45);
    Save::Data b = slow;
    EXPECT_TRUE(b.MergeWith(fast));
    EXPECT_EQ(b.levels[0].bestTime, 45);

    // Each side has something that the other lacks: characters 0 and 2 here, 0 and 1 in the other
    // record. The merged list must hold all three in ascending order.
    Save::Data other = RecordWithLevels(3, 3, {0, 2});
    other.isInfiniteLevelAvailable = true;
    other.infiniteLevelHighestWave = 12;
    Save::Data mine = RecordWithLevels(1, 1, {0, 1});
    EXPECT_TRUE(mine.MergeWith(other));
    EXPECT_EQ(mine.availablePlayers, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(mine.levelCompletedCount(), 3);
    // Level 1 is in both records, with one medal here and three in the other, so its medals are
    // combined rather than the level being added twice.
    EXPECT_EQ(mine.GetLevel(1)->medalCount(), 3);
    EXPECT_TRUE(mine.isInfiniteLevelAvailable);
    EXPECT_EQ(mine.infiniteLevelHighestWave, 12);
    EXPECT_FALSE(mine.MergeWith(other)) << "merging the same copy twice changes nothing";
}

TEST(SaveTest, MuteTogglesAreWrittenLazily) {
    MemoryPreferenceStore store;
    Save save(store);
    save.ToggleMuteMusic();
    EXPECT_TRUE(save.IsMusicMuted());
    EXPECT_FALSE(store.HasKey("muteMusic")) << "settings wait for Serialize";
    save.Serialize();
    EXPECT_EQ(store.GetInt("muteMusic"), 1);
    save.ToggleMuteMusic();
    save.Serialize();
    EXPECT_EQ(store.GetInt("muteMusic"), 0);
    // Serialize also writes the setting that was not touched, as 0.
    EXPECT_EQ(store.GetInt("muteSfx"), 0);

    // Only one of the two keys is set, so a mix-up between music and effects would show.
    store.SetInt("muteSfx", 1);
    Save again(store);
    EXPECT_TRUE(again.IsSfxMuted());
    EXPECT_FALSE(again.IsMusicMuted());
}

TEST(SaveTest, TheNinetyMedalAchievementIsEarnedWhenAJumpPassesIt) {
    MemoryPreferenceStore store;
    // 29 levels with three medals and one with two: 89 medals.
    Save::Data data = RecordWithLevels(29, 3, {0, 1, 2});
    data.levels.push_back(LevelData{30, true, false, 1, 1});
    store.SetString("save", data.ToJson());
    Save save(store);
    // 29 × 3 + 2 = 89, one short of the goal. The test means nothing from any other count, hence
    // the ASSERT.
    ASSERT_EQ(save.GetMedalCount(), 89);
    EXPECT_FALSE(Queued(save, Achievments::completeMedals90));
    // The count goes from 89 to 92 without ever being 90, so a check for exactly 90 would miss the
    // achievement.
    save.SaveResult(31, 10, 10, true, true);  // first completion: +3 medals, 92
    EXPECT_TRUE(Queued(save, Achievments::completeMedals90));
    // Puts the queue into the store, where the restarted Save below finds it.
    save.Serialize();

    // Already queued: a restart does not queue it again.
    Save restarted(store);
    int count = 0;
    // Adds 1 for each entry with this id. Queued would not do here, as it cannot tell one entry
    // from two.
    for (const auto& a : restarted.achievmentsToSubmit) count += a.id == Achievments::completeMedals90.id;
    EXPECT_EQ(count, 1);
}

TEST(SaveTest, QueuesSurviveARestartAndEmptyQueuesDeleteTheirKeys) {
    MemoryPreferenceStore store;
    {
        // The block ends the first Save before the next one opens the same store, as quitting the
        // game would.
        Save save(store);
        save.AddLevelToSubmitScore(3);
        save.AddLevelToSubmitScore(12);
        save.AddLevelToSubmitTime(0);
        // The name is resolved to an achievement whose id, 11, has to appear in the stored text.
        save.AddAchievment("bananaToy");
        save.SetPreferredPlayer(2);
        save.Serialize();
    }
    EXPECT_EQ(store.GetString("levels.submit.score"), "[3,12]");
    const std::string achievements = store.GetString("achievments.submit");
    EXPECT_NE(achievements.find("\"id\":11"), std::string::npos) << achievements;
    // Has to exist before the Save is built, because the restored counts are logged during
    // construction.
    LogCapture capture;
    Save restored(store);
    EXPECT_EQ(restored.levelsToSubmitScore, (std::vector<int>{3, 12}));
    EXPECT_EQ(restored.levelsToSubmitTime, std::vector<int>{0});
    ASSERT_EQ(restored.achievmentsToSubmit.size(), 1u);
    EXPECT_EQ(restored.GetPreferredPlayer(), 2);
    EXPECT_TRUE(capture.Contains("[Save] 2 restored score(s) to submit"));
    EXPECT_TRUE(capture.Contains("[Save] 1 restored achievment(s) to submit"));

    // ResetData clears the queues and the preferred character in memory; Serialize then deletes
    // the queue keys and stores character 0.
    restored.ResetData();
    restored.Serialize();
    for (const char* key : {"levels.submit.score", "levels.submit.time", "achievments.submit"})
        EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_EQ(store.GetInt("PreferredPlayer"), 0);
}

TEST(SaveTest, TheQueuedDateIsLocalTimeWithSevenFractionDigits) {
    MemoryPreferenceStore store;
    Save save(store);
    save.AddAchievment(Achievments::homeScreen);
    ASSERT_EQ(save.achievmentsToSubmit.size(), 1u);
    const std::string& date = save.achievmentsToSubmit[0].date;
    // 2019-03-04T10:11:12.1234567+01:00
    ASSERT_EQ(date.size(), 33u) << date;
    EXPECT_EQ(date[19], '.');
    // Either sign passes, as the offset depends on the time zone of the machine running the test.
    EXPECT_TRUE(date[27] == '+' || date[27] == '-') << date;
}

// Stored text that is no record at all: kept aside, a fresh record is used.
struct UnreadableCase {
    const char* name;
    // A std::string rather than a C string, so that it can hold the 64 zero bytes of one case.
    std::string text;
};

TEST(SaveTest, AnUnreadableRecordIsKeptAsideAndAFreshOneIsUsed) {
    // The cases cover text that does not parse, including no text at all, valid JSON whose top
    // level is not an object, and bytes that are not UTF-8. All of them must end the same way.
    const UnreadableCase cases[] = {
        {"cut short", R"({"availablePlayers":[0,1],"levels":[{"id":1,"hasSc)"},
        {"zero-filled", std::string(64, '\0')},
        {"not JSON", "this is not a save"},
        {"a list", "[1,2,3]"},
        {"a number", "42"},
        {"empty", ""},
        {"bad UTF-8", "{\"levels\":\"\xff\xfe\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and store for each case, so the count of one file below concerns this text
        // alone.
        TempDir dir;
        MemoryPreferenceStore store;
        store.SetString("save", c.text);
        LogCapture capture;
        // The callback names the folder for the copy. The original text is then kept twice, under
        // the save.unreadable key and as a file in that folder.
        Save save(store, [&] { return dir.path; });
        EXPECT_EQ(store.GetString("save"), FRESH);
        EXPECT_EQ(store.GetString("save.unreadable"), c.text);
        EXPECT_TRUE(capture.Contains("The stored save cannot be read"));
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
            // Binary mode and a read of the whole buffer compare every byte, including zeros and
            // line ends.
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            EXPECT_EQ(bytes.str(), c.text);
            ++files;
        }
        EXPECT_EQ(files, 1);
    }
}

// A readable record with impossible entries keeps what is valid.
struct RepairCase {
    const char* name;
    const char* text;
    int levels;
    std::vector<int> players;
    // This and the best time belong to the first level kept, and are not looked at when levels is
    // 0.
    int firstHighScore;
    int firstBestTime;
};

TEST(SaveTest, ImpossibleEntriesAreDroppedAndTheRestKept) {
    // An impossible score becomes 0 and an impossible time becomes MAX_BEST_TIME, the worst value
    // of each, since higher scores and lower times win. A time that is merely missing stays 0. A
    // level listed twice becomes one entry with the better score, 8 out of 5 and 8, and an entry
    // with an impossible id is dropped while its neighbour stays.
    const RepairCase cases[] = {
        {"level id of a billion",
         R"({"availablePlayers":[0],"levels":[{"id":1000000000},{"id":1,"highScore":5}]})",
         1,
         {0},
         5,
         0},
        {"negative score",
         R"({"availablePlayers":[0],"levels":[{"id":1,"highScore":-20,"bestTime":30}]})",
         1,
         {0},
         0,
         30},
        {"negative time",
         R"({"availablePlayers":[0],"levels":[{"id":1,"highScore":20,"bestTime":-3}]})",
         1,
         {0},
         20,
         Save::MAX_BEST_TIME},
        {"huge time",
         R"({"availablePlayers":[0],"levels":[{"id":1,"bestTime":1e12}]})",
         1,
         {0},
         0,
         Save::MAX_BEST_TIME},
        {"unknown characters",
         R"({"availablePlayers":[0,7,-1,"x"],"levels":[{"id":2,"highScore":9}]})",
         1,
         {0},
         9,
         0},
        {"wrong types",
         R"({"availablePlayers":"all","levels":{"id":1},"isInfiniteLevelAvailable":"yes"})",
         0,
         {0},
         0,
         0},
        {"a level twice",
         R"({"availablePlayers":[0],"levels":[{"id":3,"highScore":5},{"id":3,"highScore":8}]})",
         1,
         {0},
         8,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPreferenceStore store;
        store.SetString("save", c.text);
        LogCapture capture;
        Save save(store);
        EXPECT_TRUE(capture.Contains("The stored save was repaired"));
        EXPECT_EQ(save.data.levelCompletedCount(), c.levels);
        EXPECT_EQ(save.data.availablePlayers, c.players) << "character 0 is restored when the list was lost";
        // The "wrong types" case keeps no level, so there would be no element 0 to read.
        if (c.levels > 0) {
            EXPECT_EQ(save.data.levels[0].highScore, c.firstHighScore);
            EXPECT_EQ(save.data.levels[0].bestTime, c.firstBestTime);
        }
        EXPECT_EQ(store.GetString("save.unreadable"), c.text) << "the original text is kept";
        EXPECT_EQ(store.GetString("save"), save.data.ToJson()) << "the repaired record is written back";
    }
}

TEST(SaveTest, FailedWritesKeepTheOldRecordAndTheNextWriteCatchesUp) {
    FlakyPreferenceStore store;
    store.SetString("save", RecordWithLevels(3).ToJson());
    // Copies the three-level record into durable, the state that a reopened store would find.
    store.Save();
    Save save(store);
    // Read after start-up, which can write the record back itself.
    const std::string before = store.durable.GetString("save");

    store.failing = true;
    save.SaveResult(4, 100, 50, false, false);
    save.ToggleMuteSfx();
    save.Serialize();
    // Asks for at least one failed write, not a number, as the test does not fix how often Save
    // commits.
    EXPECT_GT(store.failedSaves, 0);
    EXPECT_EQ(store.durable.GetString("save"), before) << "the old record stays whole";
    EXPECT_TRUE(save.HasCompletedLevel(4)) << "the game goes on with the result";

    store.failing = false;
    // No Serialize follows: the store still holds level 4 and the mute setting as pending changes,
    // and this one commit carries them along with level 5.
    save.SaveResult(5, 100, 50, false, false);
    // Reads durable and not store, whose own values include changes that were never committed.
    const auto durable = Save::Data::FromJson(store.durable.GetString("save"));
    ASSERT_TRUE(durable.data);
    EXPECT_EQ(durable.data->levelCompletedCount(), 5) << "the next successful write carries both results";
    EXPECT_EQ(store.durable.GetInt("muteSfx"), 1);
}

TEST(SaveTest, AStoredPreferredCharacterThatCannotExistFallsBackToTheFirst) {
    MemoryPreferenceStore store;
    // The characters run from 0 to 3, so 9 is out of range.
    store.SetInt("PreferredPlayer", 9);
    Save save(store);
    EXPECT_EQ(save.GetPreferredPlayer(), 0);
}

TEST(SaveTest, TheAnalyticsAccountIdIsStoredAndForgottenWithTheCloudsCopy) {
    MemoryPreferenceStore store;
    Save save(store);
    EXPECT_FALSE(save.HasGameUid());
    save.SetGameUid("ghost-1");
    EXPECT_EQ(save.GetGameUid(), "ghost-1");
    // Stands for an id that the cloud has delivered. DeleteGameUid has to clear this copy as well
    // as the stored one.
    save.iCloudGameUid = "ghost-1";
    save.DeleteGameUid();
    EXPECT_FALSE(save.HasGameUid());
    EXPECT_FALSE(save.iCloudGameUid) << "a deleted id is not adopted back from the cloud";
}

}  // namespace
}  // namespace pepper
