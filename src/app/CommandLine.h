#pragma once
// The command line of `peppersnap`.

#include <optional>
#include <string>
#include <vector>

namespace pepper {

struct CommandLine {
    std::string scene = "Main";
    bool headless = false;
    std::optional<long long> frames;
    double dt = 1.0 / 60.0;
    unsigned long long seed = 1;
    bool seedGiven = false;
    std::string dataDir;
    int width = 1280, height = 720;
    std::string inputFile;
    std::string reportFile;
    std::string traceFile;
    std::string screenshotFile;
    std::string audioOutFile;
    std::optional<long long> screenshotAt;
    bool development = false;
    /// The game's own player plays, through the input layer.
    bool bot = false;
    bool help = false;

    /// Parses argv; on a bad argument returns nullopt and sets `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

}  // namespace pepper
