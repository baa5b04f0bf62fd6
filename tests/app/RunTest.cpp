// The executable end to end: a scene file played headless, its report, and bad input ending the run
// with a message and a non-zero exit.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

struct Result {
    int exitCode;
    std::string output;
};

Result RunGame(const std::string& args, const std::string& extraEnv = "") {
    std::string cmd = extraEnv + " " PEPPER_BINARY " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    int status = p ? pclose(p) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("peppersnap-run-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Common() const { return "--headless --data-dir " + Path("data"); }
    std::filesystem::path dir_;
};

TEST_F(RunTest, SandboxPlaysHeadlessAndReportsTheRun) {
    Result r = RunGame(Common() + " --scene Sandbox --frames 150 --report " + Path("report.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Sandbox clock ticked (4 of 4)"), std::string::npos) << r.output;
    std::ifstream in(Path("report.json"));
    auto report = nlohmann::json::parse(in);
    EXPECT_EQ(report["scene"], "Sandbox");
    EXPECT_EQ(report["frames"], 150);
    EXPECT_NEAR(report["time"].get<double>(), 2.5, 1e-3);
    EXPECT_GE(report["frameCost"]["max"].get<double>(), report["frameCost"]["mean"].get<double>());
    EXPECT_TRUE(std::filesystem::exists(Path("data/peppersnap.log"))) << "the log goes to the data directory";
}

TEST_F(RunTest, AudioOutWritesTheRunsMixAsAWavFileOfTheRunsLength) {
    Result r = RunGame(Common() + " --scene Sandbox --frames 150 --audio-out " + Path("mix.wav") + " --report " +
                       Path("report.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    if (r.output.find("without sound") != std::string::npos) GTEST_SKIP() << "no OpenAL loopback device here";
    // 16-bit stereo at 48 kHz: 2.5 s of frames after the 44-byte header.
    const double frames = (static_cast<double>(std::filesystem::file_size(Path("mix.wav"))) - 44) / 4;
    EXPECT_NEAR(frames, 150 * 800, 1);
    auto report = nlohmann::json::parse(std::ifstream(Path("report.json")));
    EXPECT_EQ(report["audio"]["device"], "loopback");
}

TEST_F(RunTest, BadContentAndBadArgumentsEndTheRunWithAMessage) {
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(Path(name)) << text;
        return Path(name);
    };
    std::filesystem::create_directories(Path("assets/scenes"));
    std::filesystem::copy(PEPPER_SOURCE_ASSETS_DIR "/project", Path("assets/project"),
                          std::filesystem::copy_options::recursive);
    write("assets/scenes/Broken.json", "{\"objects\": [ {\"name\": \"a\",, } ]}");
    write("assets/scenes/Unknown.json", "{\"objects\": [{\"components\": [{\"type\": \"Wobbler\"}]}]}");
    write("assets/scenes/level9.json",
          "{\"objects\": [{\"components\": [{\"type\": \"Level\", \"music\": \"musicLevel1\"}]}]}");
    std::string assets = "PEPPER_ASSETS=" + Path("assets");
    struct Case {
        std::string args, env, message;
        int exitCode;
    };
    const Case cases[] = {
        {"--scene Missing", "", "assets/scenes/Missing.json: file not found", 1},
        {"--scene Broken", assets, "assets/scenes/Broken.json: at line 1, column 28: malformed JSON", 1},
        {"--scene Unknown", assets, "at /objects/0/components/0/type: unknown component type 'Wobbler'", 1},
        {"--scene level9", assets, "at /objects/0/components/0/music: unknown sound id 'musicLevel1'", 1},
        {"--scene Sandbox --input " + write("input.json", "[{\"frame\": 0, \"tap\": [1, 2]}]"), "",
         "input.json: at /0: each event needs a \"frame\"", 1},
        {"--frames zero", "", "bad value for --frames: 'zero'", 64},
        {"--wobble", "", "unknown option '--wobble'", 64},
    };
    for (const auto& c : cases) {
        Result r = RunGame(Common() + " " + c.args, c.env);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST_F(RunTest, WithoutADisplayAWindowedRunSaysSoAndShowsTheHeadlessForm) {
    Result r = RunGame("--data-dir " + Path("data") + " --scene Sandbox", "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("There is no display here"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST_F(RunTest, SameSeedAndInputRepeatExactly) {
    // A swinging character in a level: physics, the tongue's wrapping and the camera's shakes.
    std::string args = Common() + " --scene level2 --frames 400 --seed 7 --input " PEPPER_SOURCE_ASSETS_DIR
                       "/../bench/scenarios/level2-swing.json --report ";
    ASSERT_EQ(RunGame(args + Path("a.json")).exitCode, 0);
    ASSERT_EQ(RunGame(args + Path("b.json")).exitCode, 0);
    auto a = nlohmann::json::parse(std::ifstream(Path("a.json")));
    auto b = nlohmann::json::parse(std::ifstream(Path("b.json")));
    for (auto* j : {&a, &b}) {
        j->erase("realtime");
        j->erase("frameCost");
    }
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a["tongue"]["out"].is_boolean());
    EXPECT_NE(a["player"]["position"], (nlohmann::json{0, 0})) << "the character moved";
}

}  // namespace
