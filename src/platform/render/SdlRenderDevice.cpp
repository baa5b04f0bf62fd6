#include "platform/render/SdlRenderDevice.h"

// [SECTION] Textures
// [SECTION] Creation
// [SECTION] Drawing
// [SECTION] Turned and mirrored quads on the software renderer
// [SECTION] Frames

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

// The layout of every frame (off-screen surface and window target) and of the software
// renderer's images.
constexpr SDL_PixelFormatEnum FRAME_FORMAT = SDL_PIXELFORMAT_ARGB8888;

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f));
}

SDL_BlendMode ToSdl(BlendMode b) {
    switch (b) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Alpha:
            break;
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
    bool vsync = false;  // Present waits for the display's refresh (as the driver says)
    std::unordered_set<SdlTexture*> textures;
    std::vector<SDL_Vertex> scratch;
    std::vector<int> pendingIndices;
};

namespace {

class SdlTexture final : public Texture {
public:
    SdlTexture(std::shared_ptr<SdlRenderDevice::State> state, SDL_Texture* handle, int w, int h, bool opaque,
               SDL_Surface* source = nullptr)
        : state_(std::move(state)), handle_(handle), width_(w), height_(h), opaque_(opaque), source_(source) {
        state_->textures.insert(this);
    }
    ~SdlTexture() override {
        // A texture may outlive its device (a cache released late): the device destroyed it already.
        if (state_->renderer) Release();
        if (source_) SDL_FreeSurface(source_);
        state_->textures.erase(this);
    }
    int width() const override { return width_; }
    int height() const override { return height_; }
    SDL_Texture* handle() const { return handle_; }
    const SdlRenderDevice::State* owner() const { return state_.get(); }
    /// Every pixel has full alpha.
    bool opaque() const { return opaque_; }
    /// Destroys the SDL textures (the renderer is still alive).
    void Release() {
        if (nearest_ && nearest_ != handle_) SDL_DestroyTexture(nearest_);
        if (handle_) SDL_DestroyTexture(handle_);
        nearest_ = handle_ = nullptr;
    }
    /// The renderer destroyed the SDL textures itself.
    void Forget() { nearest_ = handle_ = nullptr; }
    /// The same image sampled nearest (software renderer only; made on first use); null if unavailable.
    SDL_Texture* nearest() const {
        if (nearest_ || !handle_) return nearest_;
        SDL_ScaleMode mode = SDL_ScaleModeLinear;
        SDL_GetTextureScaleMode(handle_, &mode);
        if (mode == SDL_ScaleModeNearest) {
            nearest_ = handle_;
        } else if (source_) {
            nearest_ = SDL_CreateTextureFromSurface(state_->renderer, source_);
            if (nearest_) SDL_SetTextureScaleMode(nearest_, SDL_ScaleModeNearest);
        }
        return nearest_;
    }

private:
    std::shared_ptr<SdlRenderDevice::State> state_;
    SDL_Texture* handle_;
    int width_, height_;
    bool opaque_;
    SDL_Surface* source_;  // software renderer: the pixels, to make the nearest twin from
    mutable SDL_Texture* nearest_ = nullptr;
};

bool AllOpaque(const SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (s->format->BytesPerPixel != 4) return false;  // paletted and packed formats: assume not
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

bool AllOpaque(const uint32_t* rgba, int count) {
    for (int i = 0; i < count; ++i)
        if ((rgba[i] & 0xffu) != 0xffu) return false;
    return true;
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(std::shared_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateHeadless(int width, int height) {
    auto state = std::make_shared<State>();
    state->width = std::max(1, width);
    state->height = std::max(1, height);
    state->surface = SDL_CreateRGBSurfaceWithFormat(0, state->width, state->height, 32, FRAME_FORMAT);
    assert(state->surface && "out of memory for the off-screen surface");
    state->renderer = SDL_CreateSoftwareRenderer(state->surface);
    assert(state->renderer && "SDL could not make a software renderer");
    state->software = true;
    SDL_SetRenderDrawBlendMode(state->renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(std::move(state)));
}

namespace {

/// True when `renderer` draws through an OpenGL driver that rasterises on the CPU (Mesa's
/// llvmpipe and softpipe on a machine without a GPU): SDL's own software renderer, which blits
/// upright images, then draws the same frames for a fraction of the CPU time.
bool OnSoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || SDL_strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER_NAME)) : nullptr;
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer"})
        if (SDL_strstr(name, soft)) {
            Log::Info("OpenGL draws on the CPU here ({}): using SDL's software renderer", name);
            return true;
        }
    return false;
}

}  // namespace

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateForWindow(SDL_Window* window, std::string* error) {
    auto state = std::make_shared<State>();
    state->window = window;
    state->renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    if (state->renderer && OnSoftwareOpenGl(state->renderer)) {
        SDL_DestroyRenderer(state->renderer);
        state->renderer = nullptr;
    } else if (!state->renderer) {
        Log::Info("No hardware renderer ({}); drawing with the software renderer", SDL_GetError());
    }
    if (!state->renderer) {
        // The window's own pixels, shown with the windowing system's shared memory: SDL would
        // otherwise show them through an OpenGL texture, on the CPU too where there is no GPU.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        state->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!state->renderer) {
        if (error) *error = std::string("SDL could not create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(state->renderer, &info);
    state->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    state->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Info("Renderer: {}{}", info.name ? info.name : "?", state->vsync ? " with vsync" : "");
    SDL_SetRenderDrawBlendMode(state->renderer, SDL_BLENDMODE_BLEND);
    auto device = std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(std::move(state)));
    device->Resize();
    return device;
}

SdlRenderDevice::~SdlRenderDevice() {
    SpriteLibrary::DeviceGone(this);
    for (SdlTexture* t : state_->textures) t->Release();
    if (state_->frame) SDL_DestroyTexture(state_->frame);
    if (state_->renderer) SDL_DestroyRenderer(state_->renderer);
    state_->renderer = nullptr;
    if (state_->surface) SDL_FreeSurface(state_->surface);
    state_->surface = nullptr;
}

int SdlRenderDevice::width() const {
    return state_->width;
}
int SdlRenderDevice::height() const {
    return state_->height;
}
bool SdlRenderDevice::isSoftware() const {
    return state_->software;
}
bool SdlRenderDevice::presentsWithVsync() const {
    return state_->vsync;
}
bool SdlRenderDevice::isHeadless() const {
    return state_->surface != nullptr;
}
SDL_Renderer* SdlRenderDevice::renderer() const {
    return state_->renderer;
}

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
        state_->frame = SDL_CreateTexture(state_->renderer, FRAME_FORMAT, SDL_TEXTUREACCESS_TARGET, w, h);
        if (state_->frame) SDL_SetRenderTarget(state_->renderer, state_->frame);
    }
    if (!state_->frame)
        Log::Warning("The renderer has no off-screen target: screenshots of a window may be blank");
}

void SdlRenderDevice::Prepare(SDL_Texture* t, int width, int height) const {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // SDL's software renderer filters big images slowly: a full-screen backdrop filtered
    // linearly costs more than the rest of the frame, while nearest sampling of such a smooth
    // picture looks almost the same. Sprites keep linear filtering, which is also the faster one
    // there for small images drawn with blending.
    const bool big = std::max(width, height) > SOFTWARE_LINEAR_LIMIT;
    SDL_SetTextureScaleMode(t, state_->software && big ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

std::shared_ptr<Texture> SdlRenderDevice::LoadTexture(const std::string& file) {
    SDL_Surface* image = IMG_Load(file.c_str());
    if (!image) {
        Log::Warning("Could not read the image {}: {}", file, IMG_GetError());
        return nullptr;
    }
    // The software renderer copies and blends fastest between surfaces of one layout: give every
    // image the frame's own, opaque ones included (a swizzling blit per pixel costs more than
    // the conversion once; an opaque image drawn opaquely is then a plain copy of rows).
    if (state_->software && image->format->format != FRAME_FORMAT) {
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(image, FRAME_FORMAT, 0)) {
            SDL_FreeSurface(image);
            image = converted;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(state_->renderer, image);
    const int w = image->w, h = image->h;
    const bool opaque = AllOpaque(image);
    if (!t) {
        SDL_FreeSurface(image);
        Log::Warning("Could not make a texture of {}: {}", file, SDL_GetError());
        return nullptr;
    }
    Prepare(t, w, h);
    // The software renderer keeps the pixels for the nearest-sampled twin turned sprites use.
    if (!state_->software) {
        SDL_FreeSurface(image);
        image = nullptr;
    }
    return std::make_shared<SdlTexture>(state_, t, w, h, opaque, image);
}

std::shared_ptr<Texture> SdlRenderDevice::CreateTexture(int width, int height, const uint32_t* rgbaPixels) {
    if (width <= 0 || height <= 0) return nullptr;
    const bool opaque = rgbaPixels && AllOpaque(rgbaPixels, width * height);
    if (state_->software) {
        // In the frame's own layout, with the pixels kept (see LoadTexture).
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, FRAME_FORMAT);
        if (!image) {
            Log::Warning("Could not make a {}x{} image: {}", width, height, SDL_GetError());
            return nullptr;
        }
        if (rgbaPixels)
            SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA8888, rgbaPixels, width * 4, FRAME_FORMAT,
                              image->pixels, image->pitch);
        SDL_Texture* t = SDL_CreateTextureFromSurface(state_->renderer, image);
        if (!t) {
            SDL_FreeSurface(image);
            Log::Warning("Could not make a {}x{} texture: {}", width, height, SDL_GetError());
            return nullptr;
        }
        Prepare(t, width, height);
        return std::make_shared<SdlTexture>(state_, t, width, height, opaque, image);
    }
    SDL_Texture* t = SDL_CreateTexture(state_->renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC,
                                       width, height);
    if (!t) {
        Log::Warning("Could not make a {}x{} texture: {}", width, height, SDL_GetError());
        return nullptr;
    }
    if (rgbaPixels) SDL_UpdateTexture(t, nullptr, rgbaPixels, width * 4);
    Prepare(t, width, height);
    return std::make_shared<SdlTexture>(state_, t, width, height, opaque);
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
        // An opaque image drawn opaquely needs no blending, which the software renderer skips.
        SDL_BlendMode mode = ToSdl(blend);
        if (blend == BlendMode::Alpha && t->opaque() &&
            std::all_of(vertices, vertices + vertexCount,
                        [](const RenderVertex& v) { return v.color.a >= 1.f; }))
            mode = SDL_BLENDMODE_NONE;
        SDL_SetTextureBlendMode(handle, mode);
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
    if (state_->software && texture && indices)
        DrawSoftwareQuads(texture, indices, indexCount);
    else if (state_->software && !texture && indices && blend != BlendMode::Alpha)
        DrawSoftwareBlendedFill(indices, indexCount);
    else
        SDL_RenderGeometry(state_->renderer, handle, v.data(), vertexCount, indices,
                           indices ? indexCount : 0);
    triangles_ += (indices ? indexCount : vertexCount) / 3;
}

// [SECTION] Turned and mirrored quads on the software renderer
//
// SDL's software renderer draws an upright, unmirrored textured rectangle as a fast blit, but any
// other triangle pixel by pixel, several times slower. A turned or mirrored sprite is still a
// rectangle of the texture, which SDL_RenderCopyEx draws: through a nearest-sampled twin of the
// texture, the same sampling the triangle path uses, so the picture does not change.

namespace {

constexpr float UV_EPSILON = 1e-4f;

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

struct QuadCopy {
    SDL_Rect src;
    SDL_FRect dst;
    double angle;  // degrees, clockwise on screen
    bool flip;     // vertical, before turning
    SDL_Color color;
};

/// The copy that draws quad `k` (triangles k0 k1 k2 and k0 k2 k5) of `v` when it is a turned or
/// mirrored rectangle of whole texture pixels in one colour; false for anything else, and for an
/// upright unmirrored rectangle, which SDL blits fast itself (keeping linear filtering).
bool AsQuadCopy(const SDL_Vertex* v, const int* k, int textureWidth, int textureHeight, QuadCopy& out) {
    const int corner[4] = {k[0], k[1], k[2], k[5]};
    for (int i = 1; i < 4; ++i)
        if (!SameColor(v[corner[i]].color, v[corner[0]].color)) return false;
    float u0 = INFINITY, u1 = -INFINITY, v0 = INFINITY, v1 = -INFINITY;
    for (int c : corner) {
        u0 = std::min(u0, v[c].tex_coord.x);
        u1 = std::max(u1, v[c].tex_coord.x);
        v0 = std::min(v0, v[c].tex_coord.y);
        v1 = std::max(v1, v[c].tex_coord.y);
    }
    // Each corner at its own corner of the texture rectangle: origin, along u, along v, far.
    const SDL_Vertex *origin = nullptr, *alongU = nullptr, *alongV = nullptr, *far = nullptr;
    for (int c : corner) {
        const float u = v[c].tex_coord.x, w = v[c].tex_coord.y;
        const bool atU0 = std::fabs(u - u0) < UV_EPSILON, atU1 = std::fabs(u - u1) < UV_EPSILON;
        const bool atV0 = std::fabs(w - v0) < UV_EPSILON, atV1 = std::fabs(w - v1) < UV_EPSILON;
        if ((!atU0 && !atU1) || (!atV0 && !atV1) || (atU0 && atU1) || (atV0 && atV1)) return false;
        const SDL_Vertex*& slot = atU0 ? (atV0 ? origin : alongV) : (atV0 ? alongU : far);
        if (slot) return false;
        slot = &v[c];
    }
    auto at = [](const SDL_Vertex* p) { return Vec2{p->position.x, p->position.y}; };
    const Vec2 o = at(origin), eU = at(alongU) - o, eV = at(alongV) - o;
    const float w = eU.Length(), h = eV.Length();
    if (w < 1.f || h < 1.f || (o + eU + eV - at(far)).Length() > 0.5f ||
        std::fabs(Dot(eU, eV)) > 1e-3f * w * h)
        return false;
    if (eU.x > 0 && std::fabs(eU.y) < 1e-3f * w && eV.y > 0 && std::fabs(eV.x) < 1e-3f * h) return false;

    const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
    const float sx = u0 * tw, sy = v0 * th, sw = (u1 - u0) * tw, sh = (v1 - v0) * th;
    auto whole = [](float x) { return std::fabs(x - std::round(x)) < 0.01f; };
    if (!whole(sx) || !whole(sy) || !whole(sw) || !whole(sh) || sw < 1 || sh < 1) return false;

    // With the u edge giving the turn, the v edge runs either where the turn takes the texture's
    // down (plain) or against it (mirrored).
    const float angle = std::atan2(eU.y, eU.x);
    const Vec2 down{-std::sin(angle), std::cos(angle)};
    const Vec2 centre = o + (eU + eV) * 0.5f;
    out.src = {static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
               static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
    out.dst = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    out.angle = static_cast<double>(angle * RAD2DEG);
    out.flip = Dot(eV, down) < 0;
    out.color = origin->color;
    return true;
}

/// The part of quad `k` of `v` that a `frameWidth` × `frameHeight` frame shows, as corners
/// top-left, top-right, bottom-right, bottom-left, when the quad is an upright, unmirrored,
/// scaled rectangle of a texture in one colour that reaches past the frame. SDL scales such a
/// rectangle into a scratch image of its whole size before it copies the part on screen (a
/// backdrop larger than the screen: millions of pixels a frame); cut to whole texels just
/// covering the frame, it scales only what shows, the same texels to the same place.
bool FrameCutQuad(const SDL_Vertex* v, const int* k, int textureWidth, int textureHeight, int frameWidth,
                  int frameHeight, SDL_Vertex out[4]) {
    const SDL_Vertex* corner[4] = {&v[k[0]], &v[k[1]], &v[k[2]], &v[k[5]]};
    for (int i = 1; i < 4; ++i)
        if (!SameColor(corner[i]->color, corner[0]->color)) return false;
    const SDL_Vertex *tl = corner[0], *br = corner[0];
    for (const SDL_Vertex* c : corner) {
        if (c->position.x + c->position.y < tl->position.x + tl->position.y) tl = c;
        if (c->position.x + c->position.y > br->position.x + br->position.y) br = c;
    }
    const float x0 = tl->position.x, y0 = tl->position.y, x1 = br->position.x, y1 = br->position.y;
    if (x1 - x0 < 1 || y1 - y0 < 1) return false;
    if (x0 >= 0 && y0 >= 0 && x1 <= frameWidth && y1 <= frameHeight) return false;  // on screen
    if (x1 <= 0 || y1 <= 0 || x0 >= frameWidth || y0 >= frameHeight) return false;  // off screen
    const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
    const float u0 = tl->tex_coord.x * tw, v0 = tl->tex_coord.y * th;
    const float u1 = br->tex_coord.x * tw, v1 = br->tex_coord.y * th;
    if (u1 - u0 < 1 || v1 - v0 < 1) return false;  // mirrored or degenerate: not SDL's blit
    // Every corner where an upright rectangle has it, in place and in the texture.
    for (const SDL_Vertex* c : corner) {
        const bool left = std::fabs(c->position.x - x0) < UV_EPSILON,
                   right = std::fabs(c->position.x - x1) < UV_EPSILON;
        const bool top = std::fabs(c->position.y - y0) < UV_EPSILON,
                   bottom = std::fabs(c->position.y - y1) < UV_EPSILON;
        if (left == right || top == bottom) return false;
        if (std::fabs(c->tex_coord.x * tw - (left ? u0 : u1)) > 0.01f ||
            std::fabs(c->tex_coord.y * th - (top ? v0 : v1)) > 0.01f)
            return false;
    }
    const float sx = (x1 - x0) / (u1 - u0), sy = (y1 - y0) / (v1 - v0);
    if (std::fabs(sx - 1) < 1e-4f && std::fabs(sy - 1) < 1e-4f)
        return false;  // SDL copies unscaled rects itself
    // Whole texels from one starting at or before the frame's edge to one ending at or after the
    // other edge, taking texel edges that fall on whole pixels where the scale has them (every
    // second texel at 1.5 pixels a texel): the texels then land exactly where the whole image
    // puts them, and a moving image does not shimmer at the cut.
    auto cut = [](float p0, float p1, float t0, float t1, float scale, float size, float& a, float& b,
                  float& ta, float& tb) {
        constexpr int SEARCH = 8;  // texels past the edge to look for one on a whole pixel
        auto onPixel = [&](float t) {
            const float p = p0 + (t - t0) * scale;
            return std::fabs(p - std::round(p)) < 0.01f;
        };
        ta = t0;
        if (p0 < 0) {
            const float first = t0 + std::floor((0 - p0) / scale + 1e-3f);
            ta = first;
            for (int n = 0; n < SEARCH && first - n > t0; ++n)
                if (onPixel(first - n)) {
                    ta = first - n;
                    break;
                }
            ta = std::max(t0, ta);
        }
        tb = t1;
        if (p1 > size) {
            const float last = t0 + std::ceil((size - p0) / scale - 1e-3f);
            tb = last;
            for (int n = 0; n < SEARCH && last + n < t1; ++n)
                if (onPixel(last + n)) {
                    tb = last + n;
                    break;
                }
            tb = std::min(t1, tb);
        }
        a = std::round(p0 + (ta - t0) * scale);
        b = std::round(p0 + (tb - t0) * scale);
    };
    float xa, xb, ua, ub, ya, yb, va, vb;
    cut(x0, x1, u0, u1, sx, static_cast<float>(frameWidth), xa, xb, ua, ub);
    cut(y0, y1, v0, v1, sy, static_cast<float>(frameHeight), ya, yb, va, vb);
    if (xb - xa < 1 || yb - ya < 1) return false;
    // A hair past each texel edge, so that SDL's rounding down of texture coordinates to texels
    // lands on the texel meant; never past the texture's end, where SDL would draw nothing.
    constexpr float HAIR = 1e-3f;
    auto coord = [](float texel, float size) { return std::min(1.f, (texel + HAIR) / size); };
    const float uA = coord(ua, tw), uB = coord(ub, tw), vA = coord(va, th), vB = coord(vb, th);
    const SDL_Color c = corner[0]->color;
    out[0] = {{xa, ya}, c, {uA, vA}};
    out[1] = {{xb, ya}, c, {uB, vA}};
    out[2] = {{xb, yb}, c, {uB, vB}};
    out[3] = {{xa, yb}, c, {uA, vB}};
    return true;
}

}  // namespace

void SdlRenderDevice::DrawSoftwareQuads(const Texture* texture, const int* indices, int indexCount) {
    auto* t = static_cast<const SdlTexture*>(texture);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(t->handle(), &mode);  // as DrawTriangles chose it
    auto& pending = state_->pendingIndices;
    pending.clear();
    auto flush = [&] {
        if (pending.empty()) return;
        SDL_RenderGeometry(state_->renderer, t->handle(), state_->scratch.data(),
                           static_cast<int>(state_->scratch.size()), pending.data(),
                           static_cast<int>(pending.size()));
        pending.clear();
    };
    // Cut to whole texels, an image sampled nearest shows exactly the same pixels; a linearly
    // filtered one would blend its texels a little differently.
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(t->handle(), &scaleMode);
    const bool sampledNearest = scaleMode == SDL_ScaleModeNearest;
    int i = 0;
    QuadCopy copy;
    for (; i + 6 <= indexCount; i += 6) {
        const int* k = indices + i;
        // Quads come as triangles (a, b, c) and (a, c, d), as RenderBatch makes them.
        SDL_Texture* nearest = nullptr;
        if (k[3] == k[0] && k[4] == k[2] &&
            AsQuadCopy(state_->scratch.data(), k, t->width(), t->height(), copy) &&
            (nearest = t->nearest())) {
            flush();  // what came before is drawn first
            SDL_SetTextureColorMod(nearest, copy.color.r, copy.color.g, copy.color.b);
            SDL_SetTextureAlphaMod(nearest, copy.color.a);
            SDL_SetTextureBlendMode(nearest, mode);
            SDL_RenderCopyExF(state_->renderer, nearest, &copy.src, &copy.dst, copy.angle, nullptr,
                              copy.flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
            continue;
        }
        SDL_Vertex cut[4];
        if (k[3] == k[0] && k[4] == k[2] && sampledNearest &&
            FrameCutQuad(state_->scratch.data(), k, t->width(), t->height(), state_->width, state_->height,
                         cut)) {
            // The cut quad's own corners (the originals may be shared with neighbouring quads).
            const int n = static_cast<int>(state_->scratch.size());
            state_->scratch.insert(state_->scratch.end(), cut, cut + 4);
            const int quad[6] = {n, n + 1, n + 2, n, n + 2, n + 3};
            pending.insert(pending.end(), quad, quad + 6);
            continue;
        }
        pending.insert(pending.end(), k, k + 6);
    }
    pending.insert(pending.end(), indices + i, indices + indexCount);
    flush();
}

// SDL fills an untextured rectangle (a pair of triangles on the top-left to bottom-right
// diagonal) as a plain rectangle that ignores the additive and multiplying blend modes; such
// pairs are drawn as the other pair of triangles instead, which the triangle filler blends right.
void SdlRenderDevice::DrawSoftwareBlendedFill(const int* indices, int indexCount) {
    auto& pending = state_->pendingIndices;
    pending.assign(indices, indices + indexCount);
    for (size_t i = 0; i + 6 <= pending.size(); i += 6) {
        int* k = pending.data() + i;
        // (a, b, c) and (a, c, d): the same quad as (b, c, d) and (b, d, a).
        if (k[3] != k[0] || k[4] != k[2]) continue;
        const int a = k[0], b = k[1], c = k[2], d = k[5];
        const int resplit[6] = {b, c, d, b, d, a};
        std::copy(resplit, resplit + 6, k);
    }
    SDL_RenderGeometry(state_->renderer, nullptr, state_->scratch.data(),
                       static_cast<int>(state_->scratch.size()), pending.data(),
                       static_cast<int>(pending.size()));
}

void SdlRenderDevice::SetClip(std::optional<Rect> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(state_->renderer, nullptr);
        return;
    }
    const int x0 = static_cast<int>(std::floor(clip->xMin())),
              y0 = static_cast<int>(std::floor(clip->yMin()));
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
    if (SDL_RenderReadPixels(state_->renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, out.data(),
                             state_->width * 4) != 0) {
        Log::Warning("Could not read the frame back: {}", SDL_GetError());
        std::fill(out.begin(), out.end(), 0u);
    }
    return out;
}

}  // namespace pepper
