#pragma once
// A headless scene for render tests: an off-screen device, a world drawing on it and an
// orthographic camera at the origin, 10 screen pixels per world unit.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderDevice.h"
#include "platform/render/Sprite.h"

namespace pepper::test {

struct Rgb {
    int r, g, b;
};

inline Rgb PixelAt(const std::vector<uint32_t>& px, int width, int x, int y) {
    const uint32_t p = px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff)};
}

/// True when `p` is within `tolerance` of `c` (0..1 per channel) on every channel.
inline bool Near(Rgb p, Color c, int tolerance = 12) {
    auto close = [&](int v, float f) {
        return std::abs(v - static_cast<int>(f * 255.f + 0.5f)) <= tolerance;
    };
    return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

/// Keeps the global screen size for the test and restores the default afterwards.
struct ScreenSize {
    ScreenSize(int w, int h) { Screen::Set(w, h); }
    ~ScreenSize() { Screen::Set(1280, 720); }
};

/// Declared in this order so the world (and its render system) goes before the device.
struct HeadlessScene {
    static constexpr int WIDTH = 200, HEIGHT = 100;
    ScreenSize screen{WIDTH, HEIGHT};
    std::unique_ptr<SdlRenderDevice> device = SdlRenderDevice::CreateHeadless(WIDTH, HEIGHT);
    World world;
    Camera* camera = nullptr;

    explicit HeadlessScene(Color background = Color::Black()) {
        world.Module<RenderSystem>().SetDevice(device.get());
        camera = world.CreateObject("Main Camera")->AddComponent<Camera>();
        camera->orthographicSize = 5;  // 100 px high: 10 px per unit
        camera->backgroundColor = background;
    }
    /// A sprite of `size` × `size` pixels of one colour, made on this device.
    std::shared_ptr<Sprite> SolidSprite(int size, uint32_t rgba = 0xffffffffu, float ppu = 10.f,
                                        Vec2 pivot = {0.5f, 0.5f}) {
        std::vector<uint32_t> px(static_cast<size_t>(size * size), rgba);
        return Sprite::FromTexture(device->CreateTexture(size, size, px.data()), ppu, pivot);
    }
    std::vector<uint32_t> Frame() {
        world.Frame(1.0 / 60.0);
        return device->ReadPixels();
    }
    /// Screen pixel of a world point.
    static std::pair<int, int> ScreenOf(float wx, float wy) {
        return {static_cast<int>(WIDTH / 2 + wx * 10), static_cast<int>(HEIGHT / 2 - wy * 10)};
    }
};

}  // namespace pepper::test
