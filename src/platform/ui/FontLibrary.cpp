// Backend of FontLibrary over SDL2_ttf.
#include "platform/ui/FontLibrary.h"

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "platform/core/Assets.h"
#include "platform/core/ContentBuilder.h"
#include "platform/core/ContentError.h"
#include "platform/log/Log.h"

namespace pepper {

namespace {

// File names inside the fonts folder, one per drawn style. An empty name means the face has no
// such file, and Open then makes the style up from another of its files.
struct FaceFiles {
    std::string regular, bold, italic, boldItalic;
};

// The process-wide state behind the static FontLibrary functions. It owns each open TTF_Font;
// callers inside this file only borrow the pointers, which are dead after CloseAll.
struct FontState {
    // True once a load was tried, even if it failed, so a broken setup is reported once and not on
    // each call. Only Clear resets it.
    bool loaded = false;
    bool ttfReady = false;
    std::string defaultFace;
    std::map<std::string, FaceFiles> faces;
    // Key: file, pixel size, synthetic style flags. SDL_ttf flushes a font's glyph cache when its
    // style changes, so each style gets its own handle.
    std::map<std::tuple<std::string, int, int>, TTF_Font*> open;
    std::set<std::string> warned;

    // Null entries are remembered failures to open a file, so they are skipped here.
    void CloseAll() {
        for (auto& [key, font] : open)
            if (font) TTF_CloseFont(font);
        open.clear();
    }
    ~FontState() { CloseAll(); }
};

FontState& State() {
    static FontState s;
    return s;
}

// A key is logged only the first time it enters the set, since text may ask for the same missing
// face every frame. Clear empties the set, after which the warning can appear again.
void Warn(const std::string& key, const std::string& message) {
    if (State().warned.insert(key).second) Log::Warning(message);
}

void LoadConfig() {
    FontState& st = State();
    if (st.loaded) return;
    // Set before any work, so the early return and the catch below both count as loaded.
    st.loaded = true;
    if (!st.ttfReady) {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            Log::Error("Fonts: SDL_ttf could not start: {}", TTF_GetError());
            return;
        }
        st.ttfReady = true;
    }
    // A throw part way keeps what was already read: the default name and the faces stored before
    // the bad entry stay usable.
    try {
        const std::string file = "fonts/fonts.json";
        auto doc = ContentBuilder::Parse(Assets::ReadText(file), Assets::DisplayName(file));
        st.defaultFace = doc.value("default", std::string("body"));
        if (doc.contains("faces") && doc["faces"].is_object())
            for (auto it = doc["faces"].begin(); it != doc["faces"].end(); ++it) {
                FaceFiles f;
                f.regular = it->value("regular", std::string());
                f.bold = it->value("bold", std::string());
                f.italic = it->value("italic", std::string());
                f.boldItalic = it->value("boldItalic", std::string());
                st.faces[it.key()] = f;
            }
    } catch (const std::exception& e) {
        Log::Error("Fonts: {}", e.what());
    }
}

// Resolves the face, picks a file and the synthetic flags, then returns the cached handle or opens
// a new one. Null means SDL_ttf is not running, the size is zero or less, or no usable file was
// found.
TTF_Font* Open(const FontStyle& style) {
    LoadConfig();
    FontState& st = State();
    if (!st.ttfReady || style.pixelSize <= 0) return nullptr;
    // An empty face name asks for the default and gives no warning; only a named but unknown face
    // does.
    auto face = st.faces.find(style.face.empty() ? st.defaultFace : style.face);
    if (face == st.faces.end()) {
        if (!style.face.empty())
            Warn("face:" + style.face, "Fonts: no face '" + style.face + "', using the default");
        face = st.faces.find(st.defaultFace);
        if (face == st.faces.end()) return nullptr;
    }
    const FaceFiles& files = face->second;
    // Prefer a file drawn for the style; make up what is missing.
    std::string file = files.regular;
    // Holds only what the chosen file lacks. Bold italic with just a bold file opens that file and
    // slants it; with just an italic file it is emboldened; with neither, the regular file gets
    // both flags.
    int synthetic = TTF_STYLE_NORMAL;
    if (style.bold && style.italic && !files.boldItalic.empty()) {
        file = files.boldItalic;
    } else if (style.bold && !files.bold.empty()) {
        file = files.bold;
        if (style.italic) synthetic |= TTF_STYLE_ITALIC;
    } else if (style.italic && !files.italic.empty()) {
        file = files.italic;
        if (style.bold) synthetic |= TTF_STYLE_BOLD;
    } else {
        if (style.bold) synthetic |= TTF_STYLE_BOLD;
        if (style.italic) synthetic |= TTF_STYLE_ITALIC;
    }
    if (file.empty()) return nullptr;
    // Built from the resolved file and not the face name, so two faces that name the same file
    // share one handle.
    const auto key = std::make_tuple(file, style.pixelSize, synthetic);
    if (auto it = st.open.find(key); it != st.open.end()) return it->second;
    const std::string path = (Assets::root() / "fonts" / file).string();
    TTF_Font* font = TTF_OpenFont(path.c_str(), style.pixelSize);
    if (!font) {
        Warn("file:" + path, "Fonts: cannot open " + path + ": " + TTF_GetError());
    } else {
        TTF_SetFontStyle(font, synthetic);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // A failed open is stored as null too, so the disk is not tried again for this key until
    // Clear.
    st.open[key] = font;
    return font;
}

}  // namespace

bool FontLibrary::Metrics(const FontStyle& style, FontMetrics& out) {
    out = {};
    TTF_Font* font = Open(style);
    if (!font) return false;
    out.ascent = TTF_FontAscent(font);
    // SDL_ttf reports the descent as a negative number, so -7 becomes 7 here.
    out.descent = -TTF_FontDescent(font);
    out.lineSkip = TTF_FontLineSkip(font);
    out.height = TTF_FontHeight(font);
    return true;
}

int FontLibrary::MeasureWidth(const FontStyle& style, std::string_view text) {
    TTF_Font* font = Open(style);
    if (!font || text.empty()) return 0;
    int w = 0, h = 0;
    // A string_view need not end in a null character, which SDL_ttf requires, hence the copy.
    const std::string s(text);
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

bool FontLibrary::Rasterise(const FontStyle& style, std::string_view text, std::vector<uint32_t>& pixels,
                            int& width, int& height) {
    // The outputs are reset before any check, so each failing return leaves an empty image.
    width = height = 0;
    pixels.clear();
    TTF_Font* font = Open(style);
    if (!font || text.empty()) return false;
    const std::string s(text);
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!raw) return false;
    // Two owners are needed because a conversion makes a second surface; whichever one is read
    // stays alive until the pixels are copied.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> owned(raw, SDL_FreeSurface);
    SDL_Surface* surface = raw;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> converted(nullptr, SDL_FreeSurface);
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) return false;
        surface = converted.get();
    }
    width = surface->w;
    height = surface->h;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y) {
        // Rows are found by pitch, in bytes, because a surface may pad its rows; the output is
        // packed without padding.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            y * surface->pitch);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];  // 0xAARRGGBB
            // Moves alpha from the top byte to the bottom one: 0x80FFFFFF becomes 0xFFFFFF80.
            pixels[static_cast<size_t>(y * width + x)] = (p << 8) | (p >> 24);
        }
    }
    SDL_UnlockSurface(surface);
    return true;
}

std::vector<std::string> FontLibrary::Faces() {
    LoadConfig();
    std::vector<std::string> out;
    for (const auto& [name, files] : State().faces) out.push_back(name);
    return out;
}

std::string FontLibrary::defaultFace() {
    LoadConfig();
    return State().defaultFace;
}

// SDL_ttf itself stays started, and ttfReady with it, so the next load only reads the file again.
void FontLibrary::Clear() {
    FontState& st = State();
    st.CloseAll();
    st.faces.clear();
    st.warned.clear();
    st.loaded = false;
}

}  // namespace pepper
