/*
 * Moves images between memory and PNG files in two independent functions that share no state.
 * Saving wraps the caller's pixels in an SDL surface, without copying them, and lets SDL_image
 * encode it. Reading a size looks only at the first 24 bytes of the file, so it costs the same for
 * an image of any dimensions.
 */
#include "platform/render/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "platform/log/Log.h"

namespace pepper {

bool SavePng(const std::vector<uint32_t>& pixels, int width, int height, const std::string& file) {
    // The sign test comes first because a negative int cast to size_t would become huge;
    // multiplying as size_t keeps the product out of int range limits. Surplus pixels are accepted
    // and ignored.
    if (width <= 0 || height <= 0 ||
        pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
        Log::Warning("Not writing {}: {} pixels do not make a {}x{} image", file, pixels.size(), width,
                     height);
        return false;
    }
    std::error_code ec;
    const auto folder = std::filesystem::path(file).parent_path();
    // The error code overload keeps a failure here from throwing; it then shows up as a failed
    // save below.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    // SDL only reads the pixels; the const_cast does not lead to a write.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), width, height,
                                                        32, width * 4, SDL_PIXELFORMAT_RGBA8888);
    if (!s) {
        Log::Warning("Not writing {}: {}", file, SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) Log::Warning("Could not write {}: {}", file, IMG_GetError());
    // Frees only the surface; the pixel memory still belongs to the caller's vector.
    SDL_FreeSurface(s);
    return ok;
}

std::optional<std::pair<int, int>> ReadPngSize(const std::string& file) {
    // Signature (8 bytes), then the IHDR chunk: length (4), "IHDR" (4), width and height (4 each,
    // big-endian).
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24];
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return std::nullopt;
    static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(SIGNATURE, SIGNATURE + 8, b) || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' ||
        b[15] != 'R')
        return std::nullopt;
    // Joins four bytes, highest first: 00 00 01 00 gives 256. A value with the top bit set comes
    // out negative and is refused below.
    auto be = [&](int at) {
        return static_cast<int>((uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) |
                                (uint32_t(b[at + 2]) << 8) | uint32_t(b[at + 3]));
    };
    const int w = be(16), h = be(20);
    if (w <= 0 || h <= 0) return std::nullopt;
    return std::make_pair(w, h);
}

}  // namespace pepper
