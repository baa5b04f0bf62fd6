#pragma once
// The drawing surface every renderer and widget draws through: textured triangles in screen
// pixels (origin top-left, y down), a clip rectangle, and textures. One implementation draws
// with SDL's renderer into a window; the headless one draws the same way into an off-screen
// surface (the software renderer), so screenshots and tests see exactly what a window shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace pepper {

/// A texture owned by the device (opaque to callers).
class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

struct RenderVertex {
    Vec2 position;  // screen pixels
    Color color;    // multiplies the texture
    Vec2 uv;        // 0..1; ignored without a texture
};

enum class BlendMode { Alpha, Additive, Multiply };

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;

    /// A texture from an image file (PNG); null, with a logged warning, if it cannot be read.
    virtual std::shared_ptr<Texture> LoadTexture(const std::string& file) = 0;
    /// A texture from pixels 0xRRGGBBAA (row-major from the top-left, `width` × `height`).
    virtual std::shared_ptr<Texture> CreateTexture(int width, int height, const uint32_t* rgbaPixels) = 0;

    virtual void Clear(Color c) = 0;
    /// Triangles with `indices` (3 per triangle) into `vertices`; `texture` may be null (flat colour).
    virtual void DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendMode blend = BlendMode::Alpha) = 0;
    /// Limits drawing to a screen rectangle (x, y from the top-left); nullopt removes the limit.
    virtual void SetClip(std::optional<Rect> clip) = 0;
    /// Shows the frame (a window) or keeps it for ReadPixels (headless).
    virtual void Present() = 0;
    /// The last drawn frame as pixels 0xRRGGBBAA, row-major from the top-left.
    virtual std::vector<uint32_t> ReadPixels() = 0;
};

}  // namespace pepper
