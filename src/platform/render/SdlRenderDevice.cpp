#include "platform/render/SdlRenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_set>

#include "platform/log/Log.h"
#include "platform/render/SpriteLibrary.h"

namespace pepper {

namespace {

class SdlTexture;

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

SDL_BlendMode ToSdl(BlendMode b) {
    switch (b) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
        case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

}  // namespace

struct SdlRenderDevice::State {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless: the frame itself
    SDL_Window* window = nullptr;    // windowed (not owned)
    // Windowed: the frame is drawn into this texture and copied to the window at Present, so the
    // last frame can still be read back after it was shown (screenshots).
    SDL_Texture* frame = nullptr;
    int width = 0, height = 0;
    bool software = false;
    std::unordered_set<SdlTexture*> textures;
    std::vector<SDL_Vertex> scratch;
};

namespace {

class SdlTexture final : public Texture {
public:
    SdlTexture(std::shared_ptr<SdlRenderDevice::State> state, SDL_Texture* handle, int w, int h)
        : state_(std::move(state)), handle_(handle), width_(w), height_(h) {
        state_->textures.insert(this);
    }
    ~SdlTexture() override {
        // A texture may outlive its device (a cache released late): the device destroyed it already.
        if (handle_ && state_->renderer) SDL_DestroyTexture(handle_);
        state_->textures.erase(this);
    }
    int width() const override { return width_; }
    int height() const override { return height_; }
    SDL_Texture* handle() const { return handle_; }
    void Forget() { handle_ = nullptr; }
    const SdlRenderDevice::State* owner() const { return state_.get(); }

private:
    std::shared_ptr<SdlRenderDevice::State> state_;
    SDL_Texture* handle_;
    int width_, height_;
};

}  // namespace

SdlRenderDevice::SdlRenderDevice(std::shared_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateHeadless(int width, int height) {
    auto state = std::make_shared<State>();
    state->width = std::max(1, width);
    state->height = std::max(1, height);
    state->surface = SDL_CreateRGBSurfaceWithFormat(0, state->width, state->height, 32, SDL_PIXELFORMAT_ARGB8888);
    assert(state->surface && "out of memory for the off-screen surface");
    state->renderer = SDL_CreateSoftwareRenderer(state->surface);
    assert(state->renderer && "SDL could not make a software renderer");
    state->software = true;
    SDL_SetRenderDrawBlendMode(state->renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(std::move(state)));
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateForWindow(SDL_Window* window, std::string* error) {
    auto state = std::make_shared<State>();
    state->window = window;
    state->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!state->renderer) {
        Log::Info("No hardware renderer ({}); drawing with the software renderer", SDL_GetError());
        state->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!state->renderer) {
        if (error) *error = std::string("SDL could not create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(state->renderer, &info);
    state->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    Log::Info("Renderer: {}", info.name ? info.name : "?");
    SDL_SetRenderDrawBlendMode(state->renderer, SDL_BLENDMODE_BLEND);
    auto device = std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(std::move(state)));
    device->Resize();
    return device;
}

SdlRenderDevice::~SdlRenderDevice() {
    SpriteLibrary::DeviceGone(this);
    for (SdlTexture* t : state_->textures) {
        if (t->handle()) SDL_DestroyTexture(t->handle());
        t->Forget();
    }
    if (state_->frame) SDL_DestroyTexture(state_->frame);
    if (state_->renderer) SDL_DestroyRenderer(state_->renderer);
    state_->renderer = nullptr;
    if (state_->surface) SDL_FreeSurface(state_->surface);
    state_->surface = nullptr;
}

int SdlRenderDevice::width() const { return state_->width; }
int SdlRenderDevice::height() const { return state_->height; }
bool SdlRenderDevice::isSoftware() const { return state_->software; }
bool SdlRenderDevice::isHeadless() const { return state_->surface != nullptr; }
SDL_Renderer* SdlRenderDevice::renderer() const { return state_->renderer; }

void SdlRenderDevice::Resize() {
    if (!state_->window) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(state_->renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    if (state_->frame && w == state_->width && h == state_->height) return;
    state_->width = w;
    state_->height = h;
    SDL_SetRenderTarget(state_->renderer, nullptr);
    if (state_->frame) SDL_DestroyTexture(state_->frame);
    state_->frame = nullptr;
    if (SDL_RenderTargetSupported(state_->renderer)) {
        state_->frame = SDL_CreateTexture(state_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (state_->frame) SDL_SetRenderTarget(state_->renderer, state_->frame);
    }
    if (!state_->frame) Log::Warning("The renderer has no off-screen target: screenshots of a window may be blank");
}

std::shared_ptr<Texture> SdlRenderDevice::LoadTexture(const std::string& file) {
    SDL_Surface* image = IMG_Load(file.c_str());
    if (!image) {
        Log::Warning("Could not read the image {}: {}", file, IMG_GetError());
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(state_->renderer, image);
    const int w = image->w, h = image->h;
    SDL_FreeSurface(image);
    if (!t) {
        Log::Warning("Could not make a texture of {}: {}", file, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(state_, t, w, h);
}

std::shared_ptr<Texture> SdlRenderDevice::CreateTexture(int width, int height, const uint32_t* rgbaPixels) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(state_->renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        Log::Warning("Could not make a {}x{} texture: {}", width, height, SDL_GetError());
        return nullptr;
    }
    if (rgbaPixels) SDL_UpdateTexture(t, nullptr, rgbaPixels, width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(state_, t, width, height);
}

void SdlRenderDevice::Clear(Color c) {
    SDL_SetRenderDrawColor(state_->renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(state_->renderer);
}

void SdlRenderDevice::DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                                    const int* indices, int indexCount, BlendMode blend) {
    if (!vertices || vertexCount <= 0) return;
    SDL_Texture* handle = nullptr;
    if (texture) {
        auto* t = static_cast<const SdlTexture*>(texture);
        assert(t->owner() == state_.get() && "a texture drawn on a device other than the one that made it");
        if (t->owner() != state_.get() || !t->handle()) return;
        handle = t->handle();
        SDL_SetTextureBlendMode(handle, ToSdl(blend));
    } else {
        SDL_SetRenderDrawBlendMode(state_->renderer, ToSdl(blend));
    }
    auto& v = state_->scratch;
    v.resize(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const RenderVertex& s = vertices[i];
        v[i].position = {s.position.x, s.position.y};
        v[i].color = {ToByte(s.color.r), ToByte(s.color.g), ToByte(s.color.b), ToByte(s.color.a)};
        v[i].tex_coord = {s.uv.x, s.uv.y};
    }
    SDL_RenderGeometry(state_->renderer, handle, v.data(), vertexCount, indices, indices ? indexCount : 0);
    triangles_ += (indices ? indexCount : vertexCount) / 3;
}

void SdlRenderDevice::SetClip(std::optional<Rect> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(state_->renderer, nullptr);
        return;
    }
    const int x0 = static_cast<int>(std::floor(clip->xMin())), y0 = static_cast<int>(std::floor(clip->yMin()));
    const int x1 = static_cast<int>(std::ceil(clip->xMax())), y1 = static_cast<int>(std::ceil(clip->yMax()));
    // An empty rectangle would switch clipping off in SDL; a 0-sized clip must hide everything.
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(state_->renderer, &r);
}

void SdlRenderDevice::Present() {
    triangles_ = 0;
    if (!state_->window) {
        SDL_RenderFlush(state_->renderer);
        return;
    }
    if (state_->frame) {
        SDL_SetRenderTarget(state_->renderer, nullptr);
        SDL_RenderSetClipRect(state_->renderer, nullptr);
        SDL_SetTextureBlendMode(state_->frame, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(state_->renderer, state_->frame, nullptr, nullptr);
        SDL_RenderPresent(state_->renderer);
        SDL_SetRenderTarget(state_->renderer, state_->frame);
    } else {
        SDL_RenderPresent(state_->renderer);
    }
}

std::vector<uint32_t> SdlRenderDevice::ReadPixels() {
    std::vector<uint32_t> out(static_cast<size_t>(state_->width) * static_cast<size_t>(state_->height));
    if (SDL_RenderReadPixels(state_->renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, out.data(), state_->width * 4) != 0) {
        Log::Warning("Could not read the frame back: {}", SDL_GetError());
        std::fill(out.begin(), out.end(), 0u);
    }
    return out;
}

}  // namespace pepper
