#pragma once
// Where content lives: the assets folder of the source tree (JSON, SVG) and the build's generated
// assets (rasterised sprites). Both can be moved with PEPPER_ASSETS / PEPPER_GENERATED_ASSETS.

#include <filesystem>
#include <string>

namespace pepper {

class Assets {
public:
    static std::filesystem::path root();
    static std::filesystem::path generatedRoot();
    static void SetRoot(const std::filesystem::path& p);
    static void SetGeneratedRoot(const std::filesystem::path& p);
    /// Reads a text file below the assets root; throws ContentError naming it if absent.
    static std::string ReadText(const std::filesystem::path& relative);
    /// The path as error messages show it ("assets/scenes/Main.json").
    static std::string DisplayName(const std::filesystem::path& relative);
};

}  // namespace pepper
