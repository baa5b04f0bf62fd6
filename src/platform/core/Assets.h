#pragma once
// Where content lives: the assets folder of the source tree (JSON, SVG) and the build's generated
// assets (rasterised sprites). Both can be moved with PEPPER_ASSETS / PEPPER_GENERATED_ASSETS.

#include <cstddef>
#include <filesystem>
#include <string>

namespace pepper {

class Assets {
public:
    /// Content files larger than this are refused (no scene or template comes near it).
    static constexpr size_t MAX_CONTENT_BYTES = 64u << 20;
    static std::filesystem::path root();
    static std::filesystem::path generatedRoot();
    static void SetRoot(const std::filesystem::path& p);
    static void SetGeneratedRoot(const std::filesystem::path& p);
    /// Reads a text file below the assets root; throws ContentError naming it if absent or
    /// larger than MAX_CONTENT_BYTES.
    static std::string ReadText(const std::filesystem::path& relative);
    /// Reads at most `maxBytes` of any file (a pipe or a device too: reading stops at the bound);
    /// throws ContentError naming it as `shown` if it cannot be opened or holds more.
    static std::string ReadBounded(const std::filesystem::path& file, size_t maxBytes,
                                   const std::string& shown);
    /// The path as error messages show it ("assets/scenes/Main.json").
    static std::string DisplayName(const std::filesystem::path& relative);
};

}  // namespace pepper
