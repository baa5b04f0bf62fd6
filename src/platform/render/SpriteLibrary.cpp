/*
 * Maps content paths to shared sprites and ties their textures to one current device. Load
 * normalises the path, finds the image, reads its size and sidecar, and caches the result without
 * needing a device. TextureFor loads the texture later, when a draw asks for it. A generation
 * number, raised on each device change, tells it which sprites hold a texture from an earlier
 * device.
 */
#include "platform/render/SpriteLibrary.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/core/Assets.h"
#include "platform/log/Log.h"
#include "platform/render/Png.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Sprite.h"

namespace pepper {

namespace {

struct LibraryState {
    // A null entry remembers a missing path, so its warning is logged once.
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;
    RenderDevice* device = nullptr;
    // Starts at 1 while a sprite's own generation_ starts at 0, so a new sprite counts as stale
    // and its first TextureFor call loads the texture.
    unsigned generation = 1;
};

LibraryState& state() {
    static LibraryState s;
    return s;
}

// Gives the spellings of one path a single cache key: "/player/body.png" and "player/body" both
// become "player/body". A path that is nothing but an extension is left as it is.
std::string Normalise(const std::string& path) {
    std::string p = path;
    for (const char* ext : {".png", ".svg"}) {
        const size_t n = std::char_traits<char>::length(ext);
        if (p.size() > n && p.compare(p.size() - n, n, ext) == 0) p.resize(p.size() - n);
    }
    while (!p.empty() && p.front() == '/') p.erase(p.begin());
    return p;
}

// A generated image wins over one in the source tree. With neither present the generated path is
// still returned, which gives Load a file name for its warning.
std::filesystem::path FindImage(const std::string& path) {
    auto generated = Assets::generatedRoot() / "sprites" / (path + ".png");
    if (std::filesystem::exists(generated)) return generated;
    auto source = Assets::root() / "sprites" / (path + ".png");
    if (std::filesystem::exists(source)) return source;
    return generated;
}

// The sidecar's placement; a bad sidecar is reported and the defaults are kept.
void ReadSidecar(const std::string& path, Sprite& s) {
    const auto file = Assets::root() / "sprites" / (path + ".json");
    std::ifstream in(file);
    if (!in) return;
    const std::string shown = Assets::DisplayName(std::filesystem::path("sprites") / (path + ".json"));
    try {
        auto j = nlohmann::json::parse(in);
        if (!j.is_object()) throw std::runtime_error("expected an object");
        if (j.contains("pivot")) {
            const auto& p = j.at("pivot");
            s.pivot = {p.at(0).get<float>(), p.at(1).get<float>()};
        }
        if (j.contains("pixelsPerUnit")) {
            const float ppu = j.at("pixelsPerUnit").get<float>();
            // Thrown before the assignment, so the sprite keeps its scale of 128; a pivot already
            // read stays, and the border below is not reached.
            if (ppu <= 0) throw std::runtime_error("pixelsPerUnit must be above 0");
            s.pixelsPerUnit = ppu;
        }
        if (j.contains("border")) {
            const auto& b = j.at("border");
            s.border = {b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(),
                        b.at(3).get<float>()};
        }
    } catch (const std::exception& e) {
        Log::Warning("Bad sprite settings in {}: {}", shown, e.what());
    }
}

}  // namespace

std::filesystem::path SpriteLibrary::ImageFile(const std::string& path) {
    return FindImage(Normalise(path));
}

bool SpriteLibrary::Exists(const std::string& path) {
    // Reads the image header on each call and leaves the cache alone, so asking about a missing
    // path does not mark it as missing for Load.
    return ReadPngSize(FindImage(Normalise(path)).string()).has_value();
}

std::shared_ptr<const Sprite> SpriteLibrary::Load(const std::string& rawPath) {
    if (rawPath.empty()) return nullptr;
    const std::string path = Normalise(rawPath);
    auto& st = state();
    // A remembered miss returns null here without touching the disk, so an image added later is
    // not noticed until Clear.
    if (auto it = st.sprites.find(path); it != st.sprites.end()) return it->second;
    const auto file = FindImage(path);
    const auto size = ReadPngSize(file.string());
    if (!size) {
        Log::Warning("Sprite '{}' not found (no image at {})", path, file.string());
        st.sprites.emplace(path, nullptr);
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->path = path;
    s->file_ = file.string();
    s->rect = {0, 0, static_cast<float>(size->first), static_cast<float>(size->second)};
    ReadSidecar(path, *s);
    st.sprites.emplace(path, s);
    return s;
}

void SpriteLibrary::SetDevice(RenderDevice* device) {
    auto& st = state();
    // Setting the same device again must not raise the generation, or every texture would be
    // loaded anew.
    if (st.device == device) return;
    st.device = device;
    // Raising the number also reaches sprites that are held elsewhere but no longer cached: the
    // loop below misses them, yet their next TextureFor call sees the mismatch and replaces the
    // texture.
    ++st.generation;
    for (auto& [path, s] : st.sprites)
        if (s) s->texture_.reset();
}

RenderDevice* SpriteLibrary::device() {
    return state().device;
}

void SpriteLibrary::DeviceGone(const RenderDevice* device) {
    // The comparison lets an old device be destroyed after a new one was set without detaching the
    // new one.
    if (state().device == device) SetDevice(nullptr);
}

const Texture* SpriteLibrary::TextureFor(const Sprite& sprite) {
    auto& st = state();
    // Sprites made in code have no file. Returning before the generation check leaves the sprite
    // unmarked, so it still loads once a device is set.
    if (!st.device || sprite.file_.empty()) return nullptr;
    if (sprite.generation_ != st.generation) {
        // Tried once per device: an unreadable image warns once, not every frame.
        sprite.generation_ = st.generation;
        sprite.texture_ = st.device->LoadTexture(sprite.file_);
    }
    return sprite.texture_.get();
}

size_t SpriteLibrary::UnloadUnused() {
    auto& st = state();
    size_t n = 0;
    for (auto it = st.sprites.begin(); it != st.sprites.end();) {
        // A count of 1 means the cache is the sole holder. Null entries are skipped, so known
        // misses stay remembered and are not warned about again.
        if (it->second && it->second.use_count() == 1) {
            it = st.sprites.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

size_t SpriteLibrary::cachedCount() {
    size_t n = 0;
    // Null entries stand for missing images and add nothing to the count.
    for (auto& [path, s] : state().sprites) n += s ? 1 : 0;
    return n;
}

bool SpriteLibrary::IsCached(const std::string& path) {
    auto it = state().sprites.find(Normalise(path));
    return it != state().sprites.end() && it->second;
}

void SpriteLibrary::Clear() {
    // Sprites still held elsewhere live on, but a later Load of the same path builds a separate
    // object.
    state().sprites.clear();
}

}  // namespace pepper
