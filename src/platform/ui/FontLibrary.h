#pragma once
// The game's fonts, bundled in assets/fonts and named by face in assets/fonts/fonts.json:
//   {"default": "body",
//    "faces": {"title": {"regular": "CherryBomb-Regular.otf"},
//              "body": {"regular": "OpenSans-Regular.ttf", "bold": "OpenSans-Bold.ttf"}}}
// A face without a bold (or italic) file is emboldened (slanted) by the rasteriser. An unknown
// face name falls back to the default face, with one warning per name. Sizes are pixels per em.
// Fonts are opened on first use and kept; nothing here needs a window or a render device.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pepper {

struct FontStyle {
    std::string face;
    int pixelSize = 32;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontStyle&) const = default;
};

struct FontMetrics {
    /// Pixels above the baseline, below it (positive), and from one baseline to the next.
    int ascent = 0, descent = 0, lineSkip = 0;
    /// ascent + descent: the height of a rasterised line.
    int height = 0;
};

class FontLibrary {
public:
    /// The metrics of a face at a size; false (zeros) when no font can be opened.
    static bool Metrics(const FontStyle& style, FontMetrics& out);
    /// Advance width of `text` (UTF-8, one line) in pixels, kerning included.
    static int MeasureWidth(const FontStyle& style, std::string_view text);
    /// Rasterises one line of `text`: white pixels whose alpha is the glyph coverage
    /// (0xRRGGBBAA, row-major from the top-left), `height` = the font's line height with the
    /// baseline `ascent` pixels from the top. False for empty text or without a font.
    static bool Rasterise(const FontStyle& style, std::string_view text, std::vector<uint32_t>& pixels,
                          int& width, int& height);
    /// The face names of fonts.json, and the default one.
    static std::vector<std::string> Faces();
    static std::string defaultFace();
    /// Closes every font and forgets fonts.json (it is read again on next use).
    static void Clear();
};

}  // namespace pepper
