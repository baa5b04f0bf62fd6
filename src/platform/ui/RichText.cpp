/*
 * Parse scans the text once from left to right. Plain characters gather in a pending buffer, and
 * the text between < and > goes to a TagState, which either accepts it as a tag or leaves it to be
 * shown as written. When an accepted tag changes the resulting style, the buffer is closed into a
 * run before the new style takes over. Strip joins the runs of the same parse, so both agree on
 * what counts as a tag.
 */
#include "platform/ui/RichText.h"

#include <charconv>
#include <cstdlib>

namespace pepper {

namespace {

// Returns -1 for anything but a hex digit, which ParseColor tests for.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    Color color;
};
constexpr NamedColor NAMED_COLORS[] = {
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"red", {1, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}},
};

// Removes one pair of matching quotes. The length test keeps a lone quote from serving as both
// ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool ParseSize(std::string_view v, float& out) {
    v = Unquote(v);
    if (v.empty()) return false;
    float value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The number must fill the whole text, so "12px" fails because parsing ends at the "p".
    // Writing the test as !(value > 0) refuses NaN along with zero and negatives. `out` is
    // untouched on failure.
    if (ec != std::errc() || end != v.data() + v.size() || !(value > 0)) return false;
    out = value;
    return true;
}

// The state inside the tags met so far. Each kind of tag has its own stack, so a closing tag
// closes the innermost open tag of its kind even when tags of different kinds cross.
struct TagState {
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0, italic = 0;

    RichTextStyle Apply(const RichTextStyle& base) const {
        RichTextStyle s = base;
        if (!colors.empty()) {
            s.color = colors.back();
            s.colored = true;
        }
        if (!sizes.empty()) s.size = sizes.back();
        // Tags can add bold or italic to the base style but never remove it. The counts mean
        // <b><b> needs two closing tags.
        s.bold = base.bold || bold > 0;
        s.italic = base.italic || italic > 0;
        return s;
    }

    /// Applies the tag `body` (the text between < and >); false if it is not a tag we know.
    bool Take(std::string_view body) {
        if (body == "b") return ++bold, true;
        if (body == "i") return ++italic, true;
        // A closing tag with nothing open is refused, which keeps the count from going below zero.
        if (body == "/b") return bold > 0 ? (--bold, true) : false;
        if (body == "/i") return italic > 0 ? (--italic, true) : false;
        if (body == "/color") return !colors.empty() ? (colors.pop_back(), true) : false;
        if (body == "/size") return !sizes.empty() ? (sizes.pop_back(), true) : false;
        if (body.starts_with("color=")) {
            Color c;
            if (!RichText::ParseColor(Unquote(body.substr(6)), c)) return false;
            colors.push_back(c);
            return true;
        }
        if (body.starts_with("size=")) {
            float size = 0;
            if (!ParseSize(body.substr(5), size)) return false;
            sizes.push_back(size);
            return true;
        }
        return false;
    }
};

}  // namespace

bool RichText::ParseColor(std::string_view v, Color& out) {
    if (!v.empty() && v[0] == '#') {
        // Seven characters are # and three digit pairs, nine add alpha. Both leave an even number
        // of digits, so v[i + 1] below stays in range.
        if (v.size() != 7 && v.size() != 9) return false;
        float channels[4] = {1, 1, 1, 1};
        for (size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
            int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
            if (hi < 0 || lo < 0) return false;
            // "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, while alpha keeps its
            // initial 1.
            channels[k] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    for (const auto& n : NAMED_COLORS)
        if (v == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

std::vector<RichTextRun> RichText::Parse(std::string_view text, const RichTextStyle& base) {
    std::vector<RichTextRun> runs;
    TagState tags;
    RichTextStyle style = base;
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        // In "a<b></b>c" the bold part is empty, so "c" arrives with the style of the last run and
        // joins it as "ac".
        if (!runs.empty() && runs.back().style == style)
            runs.back().text += pending;
        else
            runs.push_back({pending, style});
        pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // Looking for either bracket means a second "<" before any ">" makes the first one
            // plain text: in "a < <b>x" only the <b> is a tag.
            size_t close = text.find_first_of("<>", i + 1);
            if (close != std::string_view::npos && text[close] == '>') {
                TagState next = tags;
                if (next.Take(text.substr(i + 1, close - i - 1))) {
                    RichTextStyle nextStyle = next.Apply(base);
                    // The pending text belongs to the old style, so it is flushed before the style
                    // changes. A tag that changes nothing, such as <b> over a bold base, does not
                    // split the run.
                    if (!(nextStyle == style)) {
                        flush();
                        style = nextStyle;
                    }
                    tags = std::move(next);
                    i = close + 1;
                    continue;
                }
            }
        }
        pending += text[i];
        ++i;
    }
    flush();
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const auto& run : Parse(text, RichTextStyle{})) out += run.text;
    return out;
}

}  // namespace pepper
