/*
 * Pins down what a saved record unlocks: worlds, levels, characters, the endless level and medal
 * illustrations. The record-based tests build a record, write it as JSON to an in-memory store and
 * construct a Save on it, so the answers come through the same parsing a stored record gets. The
 * path and level-to-world checks call static functions and need no store.
 */
#include <gtest/gtest.h>

#include "platform/store/MemoryPreferenceStore.h"
#include "progress/Save.h"
#include "progress/SaveTestSupport.h"

namespace pepper {
namespace {

// What is open for a record of `levels` completed levels with `medalsEach` medals each.
struct OpenCase {
    int levels;
    int medalsEach;
    int worlds;
    // 0 when all levels are completed, as in the 40-level rows.
    int nextLevel;
    // The next multiple of ten above the medal total, capped at 120: 10 levels × 3 medals = 30
    // gives 40, while 40 × 3 = 120 stays at 120.
    int nextReward;
    std::vector<int> characters;
    bool endless;
};

constexpr int ANY = -1;

TEST(ProgressionTest, WorldsLevelsCharactersAndRewardsFollowTheRecord) {
    const OpenCase cases[] = {
        {0, 1, 1, 1, 10, {0}, false},
        {9, 1, 1, 10, 10, {0}, false},
        {10, 3, 2, 11, 40, {0, 1}, false},
        {29, 1, 3, 30, 30, {0, 1, 2}, false},
        {30, 1, 4, 31, 40, {0, 1, 2, 3}, false},
        {40, 1, 4, 0, 50, {0, 1, 2, 3}, true},
        {40, 3, 4, 0, 120, {0, 1, 2, 3}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levels << " levels, " << c.medalsEach << " medals each");
        MemoryPreferenceStore store;
        // The record has to be in the store before Save is constructed, as nothing later in the
        // loop asks for a load.
        store.SetString("save", RecordWithLevels(c.levels, c.medalsEach).ToJson());
        Save save(store);
        EXPECT_EQ(save.GetAvailableWorldCount(), c.worlds);
        EXPECT_TRUE(save.IsWorldAvailable(c.worlds));
        // In the four-world rows this also checks that no fifth world opens.
        EXPECT_FALSE(save.IsWorldAvailable(c.worlds + 1));
        EXPECT_EQ(save.GetNextLevel(), c.nextLevel);
        EXPECT_EQ(save.GetNextRewardMedalCount(), c.nextReward);
        EXPECT_EQ(save.data.availablePlayers, c.characters);
        EXPECT_EQ(save.IsInfiniteLevelAvailable(), c.endless);
        // Level 0 is the endless level here, so it opens along with it.
        EXPECT_EQ(save.IsLevelAvailable(0), c.endless);
        if (c.levels < Save::TOTAL_LEVEL) {
            EXPECT_TRUE(save.IsLevelAvailable(c.levels + 1));
            EXPECT_FALSE(save.IsLevelAvailable(c.levels + 2));
        }
    }
}

TEST(ProgressionTest, MedalCountsPerWorldAndTheExtraIllustrations) {
    MemoryPreferenceStore store;
    Save::Data data = RecordWithLevels(11, 3);  // world 1 full (30), level 11: 3
    // Level 12 has both flags false and adds one medal: 3 + 1 = 4 for world 2, 34 in total.
    data.levels.push_back(LevelData{12, false, false, 1, 1});
    store.SetString("save", data.ToJson());
    Save save(store);
    EXPECT_EQ(save.GetMedalCountForWorld(1), 30);
    EXPECT_EQ(save.GetMedalCountForWorld(2), 4);
    EXPECT_EQ(save.GetMedalCount(), 34);
    EXPECT_TRUE(save.HasExtraIllustration(0, LastType::Keke));
    EXPECT_FALSE(save.HasExtraIllustration(1, LastType::Punch)) << "needs 40";
    EXPECT_TRUE(save.HasExtraIllustration(0, LastType::Kick));
}

TEST(ProgressionTest, IllustrationPathsAndWorldsOfLevels) {
    const std::pair<int, const char*> rewards[] = {
        {10, "Illustrations/ps_lastPunch2"},  {20, "Illustrations/ps_lastKick2"},
        {30, "Illustrations/ps_lastKeke2"},   {40, "Illustrations/cs_lastPunch2"},
        {60, "Illustrations/cs_lastKeke2"},   {80, "Illustrations/gn_lastKick2"},
        {100, "Illustrations/rs_lastPunch2"}, {120, "Illustrations/rs_lastKeke2"},
    };
    for (const auto& [medals, path] : rewards)
        EXPECT_EQ(Save::GetExtraIllustrationPath(medals), path) << medals;
    EXPECT_EQ(Save::GetNewPlayerIllustrationPath(1), "Illustrations/cs_lastKeke1");
    EXPECT_EQ(Save::GetNewPlayerIllustrationPath(4), "Illustrations/all_lastKeke1");
    // An index beyond the known ones yields an empty prefix, not a failure.
    EXPECT_EQ(Save::GetNewPlayerIllustrationPath(7), "Illustrations/_lastKeke1");
    // Ten levels to a world: 10 closes world 1, 11 starts world 2, and level 0 counts as world 1.
    for (auto [level, world] : {std::pair{0, 1}, {1, 1}, {10, 1}, {11, 2}, {40, 4}})
        EXPECT_EQ(Save::GetWorldFor(level), world) << level;
}

}  // namespace
}  // namespace pepper
