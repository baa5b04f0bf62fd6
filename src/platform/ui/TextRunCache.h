#pragma once
// Textures of rasterised runs of text, shared by every Text: one per (font style, string), made
// on the device being drawn on. An entry nobody drew for a while is dropped; a change of device
// drops them all (textures belong to the device that made them).

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/ui/FontLibrary.h"

namespace pepper {

class RenderDevice;
class Texture;

class TextRunCache {
public:
    /// Frames an unused entry is kept.
    static constexpr long long KEEP_FRAMES = 300;

    struct Entry {
        std::shared_ptr<Texture> texture;
        int width = 0, height = 0;
        long long lastUsed = 0;
    };

    /// The canvas system calls this before drawing: sets the device and drops stale entries.
    static void BeginFrame(RenderDevice* device);
    /// The texture of `text` in `style` (made now if needed); null without a device, for empty
    /// text, or when the font cannot be opened.
    static const Entry* Get(const FontStyle& style, std::string_view text);
    static size_t size();
    static void Clear();
};

}  // namespace pepper
