/*
 * Finds the two content roots and reads files with an upper bound on their size. Each root is
 * worked out on first use, from an environment variable, then a path fixed at build time, then a
 * relative default, and stays until a setter replaces it. ReadText goes through ReadBounded, which
 * reports trouble as a ContentError under the shown name.
 */
#include "platform/core/Assets.h"

#include <algorithm>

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

std::filesystem::path Assets::root() {
    return rootPath();
}
std::filesystem::path Assets::generatedRoot() {
    return generatedPath();
}
void Assets::SetRoot(const std::filesystem::path& p) {
    rootPath() = p;
}
void Assets::SetGeneratedRoot(const std::filesystem::path& p) {
    generatedPath() = p;
}

std::string Assets::DisplayName(const std::filesystem::path& relative) {
    return (std::filesystem::path("assets") / relative).generic_string();
}

std::string Assets::ReadText(const std::filesystem::path& relative) {
    return ReadBounded(root() / relative, MAX_CONTENT_BYTES, DisplayName(relative));
}

std::string Assets::ReadBounded(const std::filesystem::path& file, size_t maxBytes,
                                const std::string& shown) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(shown, "", "file not found");
    // Read in pieces and stop one byte past the bound: the size a file claims is no guide for
    // pipes and devices (/dev/zero never ends).
    std::string text;
    char piece[1 << 16];
    while (in && text.size() <= maxBytes) {
        // Asks for one byte more than the bound still allows: with a bound of 100000 the reads are
        // 65536 and then 34465 bytes, and a total of 100001 proves the file too large.
        in.read(piece, static_cast<std::streamsize>(std::min(sizeof piece, maxBytes + 1 - text.size())));
        // The last read usually comes up short and fails the stream, but gcount still tells how
        // many bytes arrived.
        text.append(piece, static_cast<size_t>(in.gcount()));
    }
    if (text.size() > maxBytes)
        throw ContentError(shown, "", "the file is larger than " + std::to_string(maxBytes >> 20) + " MB");
    if (in.bad()) throw ContentError(shown, "", "the file could not be read");
    return text;
}

}  // namespace pepper
