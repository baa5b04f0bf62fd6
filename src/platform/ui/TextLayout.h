#pragma once
// Lays rich-text runs out in lines: breaks at newlines and, with a width limit, between words;
// measures every piece with the bundled fonts. Sizes are canvas units; the font is opened at
// (size × scale) pixels, the size the text shows at on screen, so that measures match the
// drawn glyphs. Positions are from the block's top-left corner, x right and y down.

#include <string>
#include <vector>

#include "platform/ui/FontLibrary.h"
#include "platform/ui/RichText.h"

namespace pepper {

struct TextPiece {
    std::string text;
    FontStyle font;
    RichTextStyle style;
    /// Left edge and top of the rasterised line box, canvas units from the block's top-left.
    float x = 0, top = 0;
    float width = 0, height = 0;
    int line = 0;
};

struct TextLine {
    float width = 0;
    float top = 0, height = 0;
    int firstPiece = 0, pieceCount = 0;
};

struct TextLayoutResult {
    std::vector<TextPiece> pieces;
    std::vector<TextLine> lines;
    /// The widest line and the sum of the line heights.
    float width = 0, height = 0;
};

class TextLayout {
public:
    /// `maxWidth` ≤ 0 lays each paragraph on one line. `scale` is screen pixels per canvas unit.
    static TextLayoutResult Layout(const std::vector<RichTextRun>& runs, const std::string& face, float scale,
                                   float maxWidth, float lineSpacing);
};

}  // namespace pepper
