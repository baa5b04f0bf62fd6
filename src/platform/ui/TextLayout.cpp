/*
 * Works in three passes. The first cuts each run into words, spaces and newlines and measures
 * them; the second gathers these tokens into lines; the third joins neighbouring tokens of one run
 * into pieces, measures them again as whole strings and places them. Lines hold pointers into the
 * token list, so that list must not grow once the second pass has begun. Measures come in pixels
 * and are divided by `scale` to give canvas units.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace pepper {

namespace {

enum class TokenKind { Word, Space, Newline };

struct Token {
    int run;
    std::string text;
    TokenKind kind;
    float width = 0;
};

FontStyle FontFor(const RichTextStyle& style, const std::string& face, float scale) {
    FontStyle f;
    f.face = face;
    // Rounds to whole pixels, at least 1: size 15 at scale 1.5 is 22.5 and becomes 23.
    f.pixelSize = std::max(1, static_cast<int>(std::lround(style.size * scale)));
    f.bold = style.bold;
    f.italic = style.italic;
    return f;
}

}  // namespace

TextLayoutResult TextLayout::Layout(const std::vector<RichTextRun>& runs, const std::string& face,
                                    float scale, float maxWidth, float lineSpacing) {
    TextLayoutResult result;
    // No runs gives no lines and zero size, whereas a single run with empty text still gives one
    // empty line as high as its font.
    if (runs.empty()) return result;
    if (scale <= 0) scale = 1;
    std::vector<FontStyle> fonts;
    std::vector<FontMetrics> metrics;
    for (const auto& r : runs) {
        fonts.push_back(FontFor(r.style, face, scale));
        metrics.emplace_back();
        FontLibrary::Metrics(fonts.back(), metrics.back());
    }

    // Tokens: words, runs of spaces and newlines, each within one run.
    std::vector<Token> tokens;
    for (int ri = 0; ri < static_cast<int>(runs.size()); ++ri) {
        const std::string& s = runs[static_cast<size_t>(ri)].text;
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                tokens.push_back({ri, "\n", TokenKind::Newline});
                ++i;
                continue;
            }
            // Only ' ' counts as a space; a tab is part of a word and offers no place to break.
            const bool space = s[i] == ' ';
            size_t j = i;
            while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space) ++j;
            Token t{ri, s.substr(i, j - i), space ? TokenKind::Space : TokenKind::Word};
            t.width =
                static_cast<float>(FontLibrary::MeasureWidth(fonts[static_cast<size_t>(ri)], t.text)) / scale;
            tokens.push_back(std::move(t));
            i = j;
        }
    }

    // Break into lines of tokens. A word may continue across runs ("<b>Cl</b>icks"): such a
    // group moves to the next line as a whole.
    std::vector<std::vector<const Token*>> lines(1);
    // For each line, the run that last touched it, which gives an empty line its font.
    std::vector<int> lineLastRun(1, 0);
    float lineWidth = 0;
    bool lineHasWord = false;
    auto trimTrailingSpaces = [&](std::vector<const Token*>& line) {
        while (!line.empty() && line.back()->kind == TokenKind::Space) line.pop_back();
    };
    for (size_t i = 0; i < tokens.size();) {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::Newline) {
            lineLastRun.back() = t.run;
            // A newline at the very end still opens a line, so "a\n" has two. Spaces before a
            // newline stay and count in the line's width; they are trimmed only where wrapping
            // breaks the line.
            lines.emplace_back();
            lineLastRun.push_back(t.run);
            lineWidth = 0;
            lineHasWord = false;
            ++i;
            continue;
        }
        if (t.kind == TokenKind::Space) {
            lines.back().push_back(&t);
            lineWidth += t.width;
            lineLastRun.back() = t.run;
            ++i;
            continue;
        }
        size_t end = i;
        float groupWidth = 0;
        while (end < tokens.size() && tokens[end].kind == TokenKind::Word) groupWidth += tokens[end++].width;
        // Breaks only after a word, so a word wider than the limit stays whole and runs past it.
        // With a limit of 100, a line at 70 and a group of 35 make 105, so the group moves down.
        // The 0.01 leaves room for float rounding when text just fits.
        if (maxWidth > 0 && lineHasWord && lineWidth + groupWidth > maxWidth + 0.01f) {
            trimTrailingSpaces(lines.back());
            lines.emplace_back();
            lineLastRun.push_back(t.run);
            lineWidth = 0;
        }
        for (size_t k = i; k < end; ++k) lines.back().push_back(&tokens[k]);
        lineWidth += groupWidth;
        lineHasWord = true;
        lineLastRun.back() = tokens[end - 1].run;
        i = end;
    }

    // Pieces: consecutive tokens of one run on a line, measured together (kerning included).
    float top = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        TextLine line;
        line.top = top;
        line.firstPiece = static_cast<int>(result.pieces.size());
        float ascent = 0, skip = 0, x = 0;
        // Runs in one font (a colour change) are measured together, so the kerning between
        // them is kept and hiding part of a text with a clear colour does not change its width.
        std::string sameFont;
        float sameFontX = 0;
        const FontStyle* lastFont = nullptr;
        const auto& items = lines[li];
        for (size_t k = 0; k < items.size();) {
            const int run = items[k]->run;
            std::string text;
            while (k < items.size() && items[k]->run == run) text += items[k++]->text;
            const FontStyle& font = fonts[static_cast<size_t>(run)];
            const FontMetrics& m = metrics[static_cast<size_t>(run)];
            // A new font starts a fresh measuring string at the current x; while the font stays
            // the same, the string keeps growing across runs.
            if (!lastFont || !(*lastFont == font)) {
                sameFont.clear();
                sameFontX = x;
            }
            lastFont = &font;
            TextPiece p;
            p.font = font;
            p.style = runs[static_cast<size_t>(run)].style;
            p.x = sameFont.empty()
                      ? x
                      : sameFontX + static_cast<float>(FontLibrary::MeasureWidth(font, sameFont)) / scale;
            sameFont += text;
            const float end =
                sameFontX + static_cast<float>(FontLibrary::MeasureWidth(font, sameFont)) / scale;
            // The width is the difference between two measures of the growing string. At scale 1,
            // if "A" measures 10 and "AV" 18, the "V" gets x 10 and width 8, even if it measures 9
            // alone.
            p.width = end - p.x;
            p.height = static_cast<float>(m.height) / scale;
            p.top = static_cast<float>(m.ascent) / scale;  // ascent for now; made absolute below
            p.line = static_cast<int>(li);
            p.text = std::move(text);
            x = end;
            ascent = std::max(ascent, static_cast<float>(m.ascent) / scale);
            skip = std::max(skip, static_cast<float>(m.lineSkip) / scale);
            result.pieces.push_back(std::move(p));
        }
        if (items.empty()) {
            // An empty line is as high as the font it sits in.
            const FontMetrics& m = metrics[static_cast<size_t>(lineLastRun[li])];
            skip = static_cast<float>(m.lineSkip) / scale;
        }
        line.pieceCount = static_cast<int>(result.pieces.size()) - line.firstPiece;
        line.width = x;
        // Spacing changes the step to the next line, not the height of the pieces.
        line.height = skip * lineSpacing;
        for (int p = line.firstPiece; p < line.firstPiece + line.pieceCount; ++p) {
            auto& piece = result.pieces[static_cast<size_t>(p)];
            // Lines up the baselines: a piece with ascent 20 on a line whose largest is 30 starts
            // 10 below the line's top.
            piece.top = top + (ascent - piece.top);
        }
        top += line.height;
        result.width = std::max(result.width, line.width);
        result.lines.push_back(line);
    }
    // The last line's spacing counts too: two lines of 20 at spacing 1.5 make 60.
    result.height = top;
    return result;
}

}  // namespace pepper
