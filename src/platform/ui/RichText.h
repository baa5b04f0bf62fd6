#pragma once
// The rich-text markup texts understand: <color=#RRGGBBAA> (or #RRGGBB, or a colour name),
// <b>, <i>, <size=N>, each closed by its closing tag and nestable. Parsing turns a string into
// runs of plain text that share one style. A tag that is not understood (or a closing tag with
// nothing open) is shown as it is written, so a stray "<" never swallows text.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace pepper {

struct RichTextStyle {
    Color color = Color::White();
    /// True when `color` comes from a <color> tag rather than the text's own colour.
    bool colored = false;
    bool bold = false;
    bool italic = false;
    /// Font size in canvas units.
    float size = 32;
    bool operator==(const RichTextStyle&) const = default;
};

struct RichTextRun {
    std::string text;
    RichTextStyle style;
    bool operator==(const RichTextRun&) const = default;
};

class RichText {
public:
    /// Runs of `text` in order; adjacent runs of one style are merged and empty ones dropped.
    /// `base` is the style outside every tag. Newlines stay inside the runs.
    static std::vector<RichTextRun> Parse(std::string_view text, const RichTextStyle& base);
    /// The text without its tags (what Parse shows, joined).
    static std::string Strip(std::string_view text);
    /// "#RRGGBB", "#RRGGBBAA" or a colour name (black, blue, cyan, green, grey, magenta, orange,
    /// purple, red, white, yellow); false when `value` is none of those.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace pepper
