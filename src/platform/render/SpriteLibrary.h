#pragma once
// The cache of sprites from content, by path: "player/body" is the PNG rasterised at build time
// from assets/sprites/player/body.svg (in Assets::generatedRoot()/sprites), with the placement of
// its sidecar assets/sprites/player/body.json: {"pivot": [x, y], "pixelsPerUnit": 128,
// "border": [left, bottom, right, top]}. A PNG placed in assets/sprites itself also works.
//
// A sprite's size is known without a device (read from the PNG header); its texture is loaded on
// first draw on the current device. One device draws sprites at a time: setting another one
// drops the textures made for the previous one.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace pepper {

class Sprite;
class Texture;
class RenderDevice;

class SpriteLibrary {
public:
    /// The sprite at `path` (a trailing ".png" / ".svg" is ignored), loaded once and shared. Null
    /// when there is no such image; the first request for a missing path logs a warning.
    static std::shared_ptr<const Sprite> Load(const std::string& path);
    /// True when `path` names an image (no warning).
    static bool Exists(const std::string& path);
    /// The image file `path` maps to (it may not exist).
    static std::filesystem::path ImageFile(const std::string& path);

    /// The device textures are made on; null: none (sprites still load, without textures).
    static void SetDevice(RenderDevice* device);
    static RenderDevice* device();
    /// Called by a device being destroyed: forgets it (and its textures) if it is the current one.
    static void DeviceGone(const RenderDevice* device);
    /// Engine side: the texture of a content sprite on the current device.
    static const Texture* TextureFor(const Sprite& sprite);

    /// Drops sprites nobody holds any more; returns how many.
    static size_t UnloadUnused();
    static size_t cachedCount();
    static bool IsCached(const std::string& path);
    /// Forgets every sprite and missing-path warning (tests).
    static void Clear();
};

}  // namespace pepper
