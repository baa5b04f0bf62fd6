#include "platform/core/Assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/ContentError.h"

namespace pepper {

namespace {
std::filesystem::path& rootPath() {
    static std::filesystem::path p = [] {
        if (const char* env = std::getenv("PEPPER_ASSETS")) return std::filesystem::path(env);
#ifdef PEPPER_SOURCE_ASSETS_DIR
        return std::filesystem::path(PEPPER_SOURCE_ASSETS_DIR);
#else
        return std::filesystem::path("assets");
#endif
    }();
    return p;
}
std::filesystem::path& generatedPath() {
    static std::filesystem::path p = [] {
        if (const char* env = std::getenv("PEPPER_GENERATED_ASSETS")) return std::filesystem::path(env);
#ifdef PEPPER_ASSETS_DIR
        return std::filesystem::path(PEPPER_ASSETS_DIR);
#else
        return std::filesystem::path("build/assets");
#endif
    }();
    return p;
}
}  // namespace

std::filesystem::path Assets::root() { return rootPath(); }
std::filesystem::path Assets::generatedRoot() { return generatedPath(); }
void Assets::SetRoot(const std::filesystem::path& p) { rootPath() = p; }
void Assets::SetGeneratedRoot(const std::filesystem::path& p) { generatedPath() = p; }

std::string Assets::DisplayName(const std::filesystem::path& relative) {
    return (std::filesystem::path("assets") / relative).generic_string();
}

std::string Assets::ReadText(const std::filesystem::path& relative) {
    std::ifstream in(root() / relative, std::ios::binary);
    if (!in) throw ContentError(DisplayName(relative), "", "file not found");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace pepper
