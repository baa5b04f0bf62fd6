// The bot plays level2 through the input layer to a win, as the game's own player (headless,
// seeded), and the run's report says so.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace pepper {
namespace {

TEST(BotRunTest, TheBotClearsEveryWaveOfLevel2) {
    // Most seeds win within five minutes of game time (bench/bot-levels.sh has the rate); of the
    // first three, one must.
    nlohmann::json won;
    for (int seed = 1; seed <= 3 && won.is_null(); ++seed) {
        TempDir dir;
        const std::filesystem::path report = dir.path / "report.json";
        const std::string cmd = std::string(PEPPER_BINARY) + " --headless --bot --seed " +
                                std::to_string(seed) + " --scene level2 --frames 18000 --data-dir " +
                                (dir.path / "data").string() + " --report " + report.string() + " > " +
                                (dir.path / "out.txt").string() + " 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(report);
        const nlohmann::json r = nlohmann::json::parse(in);
        if (r.at("run").at("wins").get<int>() >= 1) won = r;
    }
    ASSERT_FALSE(won.is_null()) << "no seed of three won level2";
    const auto& run = won.at("run");
    EXPECT_GT(run.at("firstWinTime").get<float>(), 0);
    EXPECT_LE(run.at("firstWinTime").get<float>(), 300);
    EXPECT_GE(run.at("kills").get<int>(), 11) << "every mob of the four waves";
    EXPECT_EQ(won.at("save").at("levels").get<int>(), 1) << "the win is saved";
}

}  // namespace
}  // namespace pepper
