/*
 * Feeds marked-up strings to RichText and compares the result with hand-written runs, each a piece
 * of text with one style. Parse starts from the style it is given, here Base(), and the cases
 * cover nesting, crossed tags, merging of equal neighbours and markup that is refused. The styles
 * are built by small helpers from Base(), so an expected run differs from it only in what its tags
 * change. Strip is checked separately for the bare text.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

namespace pepper {
namespace {

RichTextStyle Base() {
    RichTextStyle s;
    s.size = 30;
    return s;
}
// Takes a plain function pointer, which is enough for the lambdas below because they capture
// nothing.
RichTextStyle With(void (*change)(RichTextStyle&)) {
    RichTextStyle s = Base();
    change(s);
    return s;
}
// Sets the colored flag along with the colour: the flag tells a run whose colour came from a tag
// from one that has none of its own.
RichTextStyle Colored(Color c, float size = 30, bool bold = false) {
    RichTextStyle s = Base();
    s.color = c;
    s.colored = true;
    s.size = size;
    s.bold = bold;
    return s;
}

struct RichCase {
    const char* text;
    std::vector<RichTextRun> runs;
};

// Initialised in the order written, so these constants have to stay above CASES, which copies them
// into its runs.
const RichTextStyle BOLD = With([](RichTextStyle& s) { s.bold = true; });
const RichTextStyle SIZE20 = With([](RichTextStyle& s) { s.size = 20; });
const RichTextStyle SIZE20_BOLD = With([](RichTextStyle& s) { s.size = 20, s.bold = true; });
const RichTextStyle ITALIC = With([](RichTextStyle& s) { s.italic = true; });
const Color RED{1, 0, 0, 1}, BLUE{0, 0, 1, 1};

// In the crossed case </b> ends bold while the colour is still open, so "y" is bold red and "z"
// plain red. An eight-digit colour ends in alpha: 80 is 128 / 255, about 0.502. When an opening
// tag is refused, as with #zz0000 or size 0, its closing tag has nothing to close and stays in the
// text too.
const RichCase CASES[] = {
    {"plain", {{"plain", Base()}}},
    {"", {}},
    {"a<b>b</b>c", {{"a", Base()}, {"b", BOLD}, {"c", Base()}}},
    {"<color=#ff000080>red</color>", {{"red", Colored({1, 0, 0, 128 / 255.f})}}},
    {"<color=#00FF00>green</color> after", {{"green", Colored({0, 1, 0, 1})}, {" after", Base()}}},
    {"<color=\"#0000ff\">quoted</color>", {{"quoted", Colored(BLUE)}}},
    {"<color=red>named</color>", {{"named", Colored(RED)}}},
    {"<size=20>s<b>sb</b></size>n", {{"s", SIZE20}, {"sb", SIZE20_BOLD}, {"n", Base()}}},
    {"<i>slanted</i>", {{"slanted", ITALIC}}},
    // Nested colours return to the outer one.
    {"<color=#ff0000>r<color=#0000ff>b</color>r</color>",
     {{"r", Colored(RED)}, {"b", Colored(BLUE)}, {"r", Colored(RED)}}},
    // Crossed tags: each closing tag closes the innermost tag of its own kind.
    {"<b>x<color=red>y</b>z</color>", {{"x", BOLD}, {"y", Colored(RED, 30, true)}, {"z", Colored(RED)}}},
    // The victory screen hides a counter's tail with a fully transparent colour, keeping its width.
    {"12/<color=#00000000>20</color>", {{"12/", Base()}, {"20", Colored({0, 0, 0, 0})}}},
    // A tag that changes nothing merges with its neighbours; an empty pair leaves nothing.
    {"a<b></b>b", {{"ab", Base()}}},
    {"<b></b>", {}},
    // Text that only looks like markup stays as written.
    {"<u>under</u>", {{"<u>under</u>", Base()}}},
    {"a</b>", {{"a</b>", Base()}}},
    {"<color=#zz0000>x</color>", {{"<color=#zz0000>x</color>", Base()}}},
    {"<color=#ff00>short</color>", {{"<color=#ff00>short</color>", Base()}}},
    {"<size=0>x</size>", {{"<size=0>x</size>", Base()}}},
    {"<size=big>x", {{"<size=big>x", Base()}}},
    {"1 < 2 > 0", {{"1 < 2 > 0", Base()}}},
    {"<<b>x</b>", {{"<", Base()}, {"x", BOLD}}},
    {"line\n<b>two</b>", {{"line\n", Base()}, {"two", BOLD}}},
};

TEST(RichTextTest, ParsesTagsIntoStyledRuns) {
    for (const auto& c : CASES) {
        const auto runs = RichText::Parse(c.text, Base());
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same i.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text << " run " << i;
            const RichTextStyle &got = runs[i].style, &want = c.runs[i].style;
            EXPECT_EQ(got.colored, want.colored) << c.text << " run " << i;
            // Colour matters only where a tag set one. The tolerance of 1e-3 is finer than one
            // step of a channel, 1 / 255 or about 0.004, so a value off by one still fails.
            if (want.colored) {
                EXPECT_NEAR(got.color.r, want.color.r, 1e-3) << c.text;
                EXPECT_NEAR(got.color.g, want.color.g, 1e-3) << c.text;
                EXPECT_NEAR(got.color.b, want.color.b, 1e-3) << c.text;
                EXPECT_NEAR(got.color.a, want.color.a, 1e-3) << c.text;
            }
            EXPECT_EQ(got.bold, want.bold) << c.text << " run " << i;
            EXPECT_EQ(got.italic, want.italic) << c.text << " run " << i;
            EXPECT_EQ(got.size, want.size) << c.text << " run " << i;
        }
    }
}

TEST(RichTextTest, StripKeepsOnlyWhatIsShown) {
    EXPECT_EQ(RichText::Strip("<b>Clicks:</b> <color=#ffcc00>3</color>"), "Clicks: 3");
    // A "<" that opens no known tag is text and is kept.
    EXPECT_EQ(RichText::Strip("a < b"), "a < b");
}

}  // namespace
}  // namespace pepper
