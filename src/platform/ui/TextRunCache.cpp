/*
 * Keeps rasterised text in one map shared by the whole process. BeginFrame has to run before Get
 * can return anything, since it sets the device; it also advances the frame number that Get stamps
 * on entries, and that stamp decides which ones are dropped.
 */
#include "platform/ui/TextRunCache.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace pepper {

namespace {

using Key = std::tuple<std::string, int, bool, bool, std::string>;

struct CacheState {
    RenderDevice* device = nullptr;
    long long frame = 0;
    std::map<Key, TextRunCache::Entry, std::less<>> entries;
    std::vector<uint32_t> pixels;
};

CacheState& State() {
    static CacheState s;
    return s;
}

}  // namespace

void TextRunCache::BeginFrame(RenderDevice* device) {
    CacheState& st = State();
    if (device != st.device) {
        st.entries.clear();
        st.device = device;
    }
    ++st.frame;
    // Sweeps once in 60 frames: an entry last used at frame 1 is 299 old at frame 300 and stays,
    // then goes at 360.
    if (st.frame % 60 != 0) return;
    std::erase_if(st.entries, [&](const auto& kv) { return st.frame - kv.second.lastUsed > KEEP_FRAMES; });
}

const TextRunCache::Entry* TextRunCache::Get(const FontStyle& style, std::string_view text) {
    CacheState& st = State();
    if (!st.device || text.empty()) return nullptr;
    Key key{style.face, style.pixelSize, style.bold, style.italic, std::string(text)};
    auto it = st.entries.find(key);
    if (it == st.entries.end()) {
        Entry e;
        if (FontLibrary::Rasterise(style, text, st.pixels, e.width, e.height))
            e.texture = st.device->CreateTexture(e.width, e.height, st.pixels.data());
        // A failed rasterisation is stored too, with a null texture, so it is not tried again
        // while its entry lives.
        it = st.entries.emplace(std::move(key), std::move(e)).first;
    }
    it->second.lastUsed = st.frame;
    return it->second.texture ? &it->second : nullptr;
}

size_t TextRunCache::size() {
    return State().entries.size();
}

void TextRunCache::Clear() {
    State().entries.clear();
    State().device = nullptr;
}

}  // namespace pepper
