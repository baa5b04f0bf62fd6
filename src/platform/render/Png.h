#pragma once
// PNG files: writing pixels (screenshots) and reading an image's size without decoding it.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pepper {

/// Writes `pixels` (0xRRGGBBAA, row-major from the top-left, `width` × `height`) to a PNG file;
/// creates the file's folder. False (and a logged warning) when it cannot.
bool SavePng(const std::vector<uint32_t>& pixels, int width, int height, const std::string& file);

/// Width and height from a PNG file's header; nullopt when the file is missing or not a PNG.
std::optional<std::pair<int, int>> ReadPngSize(const std::string& file);

}  // namespace pepper
