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

#include "support/TempDir.h"

namespace {

// Drives the built executable from outside, as a child process under the shell, and judges it by
// its exit code, its printed text and the files it leaves. RunGame joins environment prefix,
// binary and arguments into one command and returns a Result. The RunTest fixture supplies paths
// under a temporary directory, so data, reports and traces of a test stay together. The tests then
// compare output and JSON with expected values, or the traces of two runs with each other.
struct Result {
    int exitCode;
    std::string output;
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// `extraEnv` stands before the binary in the command, so it can hold variable assignments, a
// wrapping command such as `timeout 60`, or both. The shell splits the whole string at spaces, so
// a path containing one would arrive as two arguments.
Result RunGame(const std::string& args, const std::string& extraEnv = "") {
    // Error output is merged into the pipe; without that, messages printed to stderr would be
    // missing from `output`.
    std::string cmd = extraEnv + " " PEPPER_BINARY " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    // The loop above reads to the end of the output first, so the child cannot block on a full
    // pipe. pclose returns a wait status, not an exit code, hence the decoding below; a failed
    // popen or an abnormal end becomes -1.
    int status = p ? pclose(p) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class RunTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (dir_.path / name).string(); }
    // Lacks a scene on purpose: each test adds its own, and the windowed test cannot use this at
    // all because of `--headless`.
    std::string Common() const { return "--headless --data-dir " + Path("data"); }
    pepper::TempDir dir_{"run"};
};

TEST_F(RunTest, SandboxPlaysHeadlessAndReportsTheRun) {
    Result r = RunGame(Common() + " --scene Sandbox --frames 150 --report " + Path("report.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Sandbox clock ticked (4 of 4)"), std::string::npos) << r.output;
    std::ifstream in(Path("report.json"));
    auto report = nlohmann::json::parse(in);
    EXPECT_EQ(report["scene"], "Sandbox");
    EXPECT_EQ(report["frames"], 150);
    // 150 frames at 60 a second make 2.5 s of game time.
    EXPECT_NEAR(report["time"].get<double>(), 2.5, 1e-3);
    // The maximum can't be below the mean on a machine of any speed, so this checks the figures
    // without depending on timing.
    EXPECT_GE(report["frameCost"]["max"].get<double>(), report["frameCost"]["mean"].get<double>());
    EXPECT_TRUE(std::filesystem::exists(Path("data/peppersnap.log"))) << "the log goes to the data directory";
}

TEST_F(RunTest, AudioOutWritesTheRunsMixAsAWavFileOfTheRunsLength) {
    Result r = RunGame(Common() + " --scene Sandbox --frames 150 --audio-out " + Path("mix.wav") +
                       " --report " + Path("report.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Comes after the exit code check: a run that finds no sound device must still succeed before
    // the rest is skipped.
    if (r.output.find("without sound") != std::string::npos) GTEST_SKIP() << "no OpenAL loopback device here";
    // 16-bit stereo at 48 kHz: 2.5 s of frames after the 44-byte header.
    const double frames = (static_cast<double>(std::filesystem::file_size(Path("mix.wav"))) - 44) / 4;
    // One game frame is 48000 / 60 = 800 sample frames, so 150 of them give 120000, a file of
    // 480044 bytes.
    EXPECT_NEAR(frames, 150 * 800, 1);
    auto report = nlohmann::json::parse(std::ifstream(Path("report.json")));
    EXPECT_EQ(report["audio"]["device"], "loopback");
}

TEST_F(RunTest, BadContentAndBadArgumentsEndTheRunWithAMessage) {
    // Returns the path so that a row of the table below can write its input file and name it in
    // one expression. The directory must exist already, since ofstream creates none.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(Path(name)) << text;
        return Path(name);
    };
    std::filesystem::create_directories(Path("assets/scenes"));
    std::filesystem::copy(PEPPER_SOURCE_ASSETS_DIR "/project", Path("assets/project"),
                          std::filesystem::copy_options::recursive);
    // The second of the two commas is character 28, the column the message must give.
    write("assets/scenes/Broken.json", "{\"objects\": [ {\"name\": \"a\",, } ]}");
    write("assets/scenes/Unknown.json", "{\"objects\": [{\"components\": [{\"type\": \"Wobbler\"}]}]}");
    // Hostile content: each ends in a message that names the file and the place, within a bound
    // of time (the timeout's exit code would fail the row).
    std::string deep;
    // Far beyond the limit of 100 levels; the expected message stops at the 101st `/children/0`
    // instead of following all 100000.
    for (int i = 0; i < 100000; ++i) deep += "{\"children\": [";
    deep += "{}";
    for (int i = 0; i < 100000; ++i) deep += "]}";
    write("assets/scenes/Deep.json", "{\"objects\": [" + deep + "]}");
    // 1e999 exceeds the largest double (about 1.8e308), and it starts at column 42.
    write("assets/scenes/Huge.json", "{\"objects\": [{\"transform\": {\"position\": [1e999, 0]}}]}");
    write("assets/scenes/TwoLevels.json",
          "{\"objects\": [{\"components\": [{\"type\": \"Level\"}]}, {\"components\": [{\"type\": "
          "\"Level\"}]}]}");
    write("assets/scenes/ForceMode.json",
          "{\"objects\": [{\"components\": [{\"type\": \"Shoot\", \"forceMode\": 99}]}]}");
    write("assets/scenes/NoShot.json",
          "{\"objects\": [{\"components\": [{\"type\": \"Player\", \"shootPrefab\": null}]}]}");
    write("assets/scenes/level9.json",
          "{\"objects\": [{\"components\": [{\"type\": \"Level\", \"music\": \"musicLevel1\"}]}]}");
    std::string assets = "PEPPER_ASSETS=" + Path("assets");
    // The assignment comes before `timeout`, which hands its environment on to the game.
    std::string bounded = assets + " timeout 60";
    struct Case {
        // `args` follow the common ones, `env` is the prefix for RunGame, and `message` need only
        // occur somewhere in the output.
        std::string args, env, message;
        int exitCode;
    };
    // Some rows probe a boundary. 4294967301 is 2^32 + 5 and would pass as 5 if cut to 32 bits;
    // /dev/zero never ends, so the size limit has to act while reading; /dev/full opens normally
    // and fails only on writing. Exit code 64 marks a bad command line, 1 bad content or a failed
    // read or write.
    const Case cases[] = {
        {"--scene Missing", "", "assets/scenes/Missing.json: file not found", 1},
        {"--scene Broken", assets, "assets/scenes/Broken.json: at line 1, column 28: malformed JSON", 1},
        {"--scene Unknown", assets, "at /objects/0/components/0/type: unknown component type 'Wobbler'", 1},
        {"--scene Deep", bounded,
         "assets/scenes/Deep.json: at /objects/0" + Repeat("/children/0", 101) +
             ": objects nested deeper than 100 levels",
         1},
        {"--scene Huge", bounded,
         "assets/scenes/Huge.json: at line 1, column 42: malformed JSON: number out of range: 1e999", 1},
        {"--scene TwoLevels", bounded, "TwoLevels.json: at /objects/1/components/0/type: a second Level", 1},
        {"--scene ForceMode", bounded,
         "ForceMode.json: at /objects/0/components/0/forceMode: 99 is out of range (expected a number >= 0 "
         "and <= 2)",
         1},
        {"--scene NoShot", bounded,
         "NoShot.json: at /objects/0/components/0/shootPrefab: this reference is required", 1},
        {"--scene level9", assets, "at /objects/0/components/0/music: unknown sound id 'musicLevel1'", 1},
        {"--scene Sandbox --input " + write("input.json", "[{\"frame\": 0, \"tap\": [1, 2]}]"), "",
         "input.json: at /0: each event needs a \"frame\"", 1},
        {"--scene Sandbox --input /dev/zero", bounded, "/dev/zero: the file is larger than 16 MB", 1},
        {"--scene Sandbox --input " + write("for-x.json", R"([{"frame": 1, "touches": 1, "for": "x"}])"),
         bounded, "for-x.json: at /0: \"for\" needs a number of frames from 1 to 1000000000", 1},
        {"--scene Sandbox --input " +
             write("for-big.json", R"([{"frame": 1, "touches": 1, "for": 4294967301}])"),
         bounded, "for-big.json: at /0: \"for\" needs a number of frames", 1},
        {"--scene Sandbox --input " + write("frame-big.json", R"([{"frame": 1e300, "tap": [1, 2]}])"),
         bounded, "frame-big.json: at /0: each event needs a \"frame\"", 1},
        {"--frames zero", "", "bad value for --frames: 'zero'", 64},
        {"--scene --headless", "", "--scene needs a value", 64},
        {"--report", "", "--report needs a value", 64},
        {"--scene Sandbox --frames 5 --report /dev/full", "", "Could not write the report /dev/full", 1},
        {"--scene Sandbox --frames 5 --trace /dev/full", "", "Could not write the trace /dev/full", 1},
        {"--wobble", "", "unknown option '--wobble'", 64},
    };
    for (const auto& c : cases) {
        Result r = RunGame(Common() + " " + c.args, c.env);
        // Expectations rather than assertions, so one failing row does not hide those after it.
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST_F(RunTest, WithoutADisplayAWindowedRunSaysSoAndShowsTheHeadlessForm) {
    Result r =
        RunGame("--data-dir " + Path("data") + " --scene Sandbox", "env -u DISPLAY -u WAYLAND_DISPLAY");
    // A missing display has its own exit code, apart from the 1 and 64 of the table above.
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("There is no display here"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST_F(RunTest, SameSeedAndInputRepeatExactlyFrameByFrame) {
    // A swinging character in a level: physics, the tongue's wrapping and the camera's shakes.
    constexpr int FRAMES = 1400;  // the rope first wraps the cube at about frame 1300
    std::string args = Common() + " --scene level2 --frames " + std::to_string(FRAMES) +
                       " --seed 7 --input " PEPPER_SOURCE_ASSETS_DIR "/../bench/scenarios/level2-swing.json";
    // Both runs share arguments and data directory; only the trace file differs.
    for (const char* run : {"a", "b"}) {
        Result r = RunGame(args + " --trace " + Path(std::string(run) + ".jsonl"));
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    std::ifstream a(Path("a.jsonl")), b(Path("b.jsonl"));
    std::string lineA, lineB;
    int frames = 0, hooked = 0, wrapped = 0;
    nlohmann::json first, last;
    while (std::getline(a, lineA)) {
        ASSERT_TRUE(std::getline(b, lineB)) << "the second run stops early, at frame " << frames;
        ++frames;
        // Compares the raw text, so a difference in the last printed digit counts. It stops at the
        // first one, as later frames would only repeat the failure.
        ASSERT_EQ(lineA, lineB) << "the runs part at frame " << frames;
        last = nlohmann::json::parse(lineA);
        if (frames == 1) first = last;
        EXPECT_EQ(last["frame"], frames);
        const auto& tongue = last["tongue"];
        if (tongue["hooked"] == true) ++hooked;
        // A straight rope needs two points, its ends; a third means it bends around something.
        if (tongue["points"].size() > 2) ++wrapped;
        if (tongue["out"] == true) {
            EXPECT_EQ(tongue["points"].front(), last["player"]["position"])
                << "points start at the character";
        }
    }
    // Together with the check inside the loop this proves that both traces have the same number of
    // lines.
    EXPECT_FALSE(std::getline(b, lineB)) << "the second run goes on longer";
    EXPECT_EQ(frames, FRAMES);
    // Two runs in which nothing happens would match as well, so these last checks make sure the
    // script exercised the tongue, the wrapping and the movement.
    EXPECT_GT(hooked, 0) << "the script hooks the tongue";
    EXPECT_GT(wrapped, 0) << "the rope wraps around a block at some point";
    EXPECT_NE(first["player"]["position"], last["player"]["position"]) << "the character moved";
}

}  // namespace
