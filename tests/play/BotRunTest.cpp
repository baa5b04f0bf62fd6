// The bot plays level2 through the input layer to a win, as the game's own player (headless,
// seeded), and the run's report says so.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/store/StoreTestSupport.h"

namespace pepper {
namespace {

TEST(BotRunTest, TheBotClearsEveryWaveOfLevel2) {
    TempDir dir;
    const std::filesystem::path report = dir.path / "report.json";
    // Seed 10 wins in about 75 s of game time; 10 000 frames leave it room. (Seed 8 won while the
    // firing mobs had no clips and so hung in their firing pose; with the clips they patrol.)
    const std::string cmd = std::string(PEPPER_BINARY) +
                            " --headless --bot --seed 10 --scene level2 --frames 10000" + " --data-dir " +
                            (dir.path / "data").string() + " --report " + report.string() + " > " +
                            (dir.path / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(report);
    const nlohmann::json r = nlohmann::json::parse(in);
    const auto& run = r.at("run");
    EXPECT_GE(run.at("wins").get<int>(), 1) << r.dump();
    EXPECT_GT(run.at("firstWinTime").get<float>(), 0);
    EXPECT_GE(run.at("kills").get<int>(), 11) << "every mob of the four waves";
    EXPECT_EQ(r.at("save").at("levels").get<int>(), 1) << "the win is saved";
}

}  // namespace
}  // namespace pepper
