/*
 * Checks how marked-up text is measured, broken into lines and placed in its rectangle. Widths
 * come from the real fonts, so the tests compare layouts with each other instead of with fixed
 * numbers. The measuring and wrapping tests go through one helper that parses the markup and lays
 * it out. The alignment test builds a Text component from JSON instead and reads the vertices of
 * its mesh; it registers the component types and begins a cache frame on a headless device before
 * the first mesh is made.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestSupport.h"
#include "platform/render/SdlRenderDevice.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextRunCache.h"
#include "platform/ui/UiMesh.h"

namespace pepper {
namespace {

using nlohmann::json;

TextLayoutResult Lay(const std::string& text, float size, float maxWidth = 0,
                     const std::string& face = "body") {
    // The size applies wherever the markup sets none of its own. With maxWidth left at 0, the
    // tests expect line breaks only from newlines in the text.
    RichTextStyle base;
    base.size = size;
    return TextLayout::Layout(RichText::Parse(text, base), face, 1.f, maxWidth, 1.f);
}

TEST(TextLayoutTest, RichTextChangesWidthOnlyWhereItShould) {
    const float plain = Lay("12/20", 40).width;
    ASSERT_GT(plain, 40) << "the bundled font measures";
    // The victory screen hides part of a counter with a transparent colour: same width.
    EXPECT_FLOAT_EQ(Lay("12/<color=#00000000>20</color>", 40).width, plain);
    // The tag replaces the base size of 40, so W at 80 is held against twice W at 40, with 2 units
    // of slack for widths that do not scale exactly.
    EXPECT_NEAR(Lay("<size=80>W</size>", 40).width, 2 * Lay("W", 40).width, 2.f)
        << "twice the size, twice as wide";
    EXPECT_GT(Lay("<b>Bold words</b>", 40).width, Lay("Bold words", 40).width) << "the bold face is wider";
    EXPECT_GT(Lay("A", 40, 0, "title").width, 0) << "the title face";
    EXPECT_GT(Lay("A", 40, 0, "no such face").width, 0) << "an unknown face falls back to the default";
}

TEST(TextLayoutTest, WrapsBetweenWordsWithinTheWidth) {
    const std::string text = "Walks, hops and bounces off the walls of every arena";
    const float limit = 260;
    const auto lay = Lay(text, 32, limit);
    // More than two lines guarantees a middle line, which has a break on both sides, and makes
    // lines[0] below valid.
    ASSERT_GT(lay.lines.size(), 2u);
    std::string joined;
    for (const auto& line : lay.lines) {
        EXPECT_LE(line.width, limit + 0.01f);
        std::string s;
        // All lines share one array of pieces; a line owns the pieceCount entries from firstPiece
        // on.
        for (int i = line.firstPiece; i < line.firstPiece + line.pieceCount; ++i)
            s += lay.pieces[static_cast<size_t>(i)].text;
        EXPECT_FALSE(s.empty());
        EXPECT_NE(s.front(), ' ') << "no line starts with the space it broke at";
        EXPECT_NE(s.back(), ' ');
        // The space at a break belongs to neither line, so putting one back per break must give
        // the source text again.
        joined += (joined.empty() ? "" : " ") + s;
    }
    EXPECT_EQ(joined, text) << "nothing lost, no word split";
    // One font size throughout means equal line heights, so the block is the first line's height
    // times the line count.
    EXPECT_NEAR(lay.height, lay.lines[0].height * static_cast<float>(lay.lines.size()), 0.01f);

    const auto longWord = Lay("Supercalifragilistic", 32, 60);
    EXPECT_EQ(longWord.lines.size(), 1u) << "a word wider than the limit stays whole";
    const auto blank = Lay("a\n\nb", 32);
    ASSERT_EQ(blank.lines.size(), 3u);
    EXPECT_GT(blank.lines[1].height, 0) << "an empty line still takes its height";
}

// Alignment, through the mesh a Text builds in a 400 × 200 rectangle centred on its pivot.
TEST(TextLayoutTest, AlignmentPlacesTheLinesInTheRectangle) {
    RegisterUiComponents();
    auto device = SdlRenderDevice::CreateHeadless(64, 64);
    TextRunCache::BeginFrame(device.get());
    World world;
    SceneObject* o = test::BuildUi(
        world, json::array({{{"name", "Label"},
                             {"rectTransform", {{"sizeDelta", {400, 200}}}},
                             {"components", {{{"type", "Text"}, {"text", "Score"}, {"fontSize", 40}}}}}}));
    auto* text = o->GetComponent<Text>();
    struct Case {
        TextAnchor anchor;
        float column, row;  // 0 left/top, 0.5 centre, 1 right/bottom
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},     {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                          {TextAnchor::LowerRight, 1, 1},    {TextAnchor::UpperRight, 1, 0},
                          {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::LowerCenter, 0.5f, 1}};
    // One Text serves every case: the anchor is changed and a fresh mesh filled each time.
    for (const auto& c : cases) {
        text->alignment = c.anchor;
        UiMesh mesh;
        text->PopulateMesh(mesh, UiDrawInfo{});
        ASSERT_FALSE(mesh.vertices.empty());
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const auto& v : mesh.vertices) {
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        }
        // Free room left of and above the block, as the anchor shares it out (a pixel or two of
        // the glyph images' padding allowed).
        const float w = x1 - x0, h = y1 - y0;
        // The rectangle spans x from -200 to 200 and y from -100 to 100, y up. A block 100 wide at
        // column 0.5 must leave (400 - 100) × 0.5 = 150 free on its left.
        EXPECT_NEAR(x0 - (-200), (400 - w) * c.column, 3.f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(100 - y1, (200 - h) * c.row, 3.f) << static_cast<int>(c.anchor);
    }
    EXPECT_NEAR(text->preferredWidth(), Lay("Score", 40).width, 0.01f);
    // Empties the cache while the device it was given still exists; the device is a local that
    // goes at the end of the test.
    TextRunCache::Clear();
}

}  // namespace
}  // namespace pepper
