#pragma once
// RenderDevice over SDL's renderer. A window gets a hardware renderer when the machine has one,
// else SDL's software renderer; the headless device is the same class over a software renderer
// drawing into an off-screen surface, so both draw the same way.

#include <memory>
#include <string>

#include "platform/render/RenderDevice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace pepper {

class SdlRenderDevice final : public RenderDevice {
public:
    /// Draws with the software renderer into an off-screen surface of `width` × `height` pixels.
    /// Needs no video driver. Never null (sizes below 1 are raised to 1).
    static std::unique_ptr<SdlRenderDevice> CreateHeadless(int width, int height);
    /// Draws into `window` (not owned; it must outlive the device): a hardware renderer with vsync
    /// when available, else software (also where OpenGL itself rasterises on the CPU). Null, with
    /// `error` filled, when SDL cannot make either.
    static std::unique_ptr<SdlRenderDevice> CreateForWindow(SDL_Window* window, std::string* error);

    ~SdlRenderDevice() override;

    int width() const override;
    int height() const override;
    std::shared_ptr<Texture> LoadTexture(const std::string& file) override;
    std::shared_ptr<Texture> CreateTexture(int width, int height, const uint32_t* rgbaPixels) override;
    void Clear(Color c) override;
    void DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                       const int* indices, int indexCount, BlendMode blend = BlendMode::Alpha) override;
    void SetClip(std::optional<Rect> clip) override;
    void Present() override;
    std::vector<uint32_t> ReadPixels() override;

    /// Follows the window's drawable size in pixels (call after the window was resized).
    void Resize();
    bool isSoftware() const;
    /// The driver says Present waits for the display's refresh (it may not: see Display).
    bool presentsWithVsync() const;
    bool isHeadless() const;
    SDL_Renderer* renderer() const;
    /// Triangles submitted since the last Present (statistics).
    int trianglesThisFrame() const { return triangles_; }

    struct State;

private:
    /// Images larger than this (pixels, either side) are sampled nearest by the software renderer.
    static constexpr int SOFTWARE_LINEAR_LIMIT = 1024;
    explicit SdlRenderDevice(std::shared_ptr<State> state);
    void Prepare(SDL_Texture* texture, int width, int height) const;
    void DrawSoftwareQuads(const Texture* texture, const int* indices, int indexCount);
    void DrawSoftwareBlendedFill(const int* indices, int indexCount);
    std::shared_ptr<State> state_;
    int triangles_ = 0;
};

}  // namespace pepper
