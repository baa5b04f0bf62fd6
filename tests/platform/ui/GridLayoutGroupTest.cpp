/*
 * Lays out grids of empty cells and compares cell positions, column counts and row counts with
 * values worked out by hand. One test runs a table of start corners and fill directions with a
 * fixed number of columns or rows; the other lets the width decide the columns, then changes a
 * field and lays out again. Results are read only after CanvasSystem's UpdateLayout, which turns
 * the built JSON into positions. Both tests resize the shared screen and set it back at the end.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace pepper {
namespace {

using nlohmann::json;

// Five 100 × 50 cells, two columns, 10 apart, in a 300 × 300 grid with 20 units of padding left
// and top. Cell positions are their top-left corners from the grid's top-left, x right, y down.
struct GridCase {
    const char* startCorner;
    const char* startAxis;
    // Cell 4 is the odd one out in the last row or column, so it shows both the step size and the
    // wrap.
    Vec2 first, last;  // cells 0 and 4
};
// The start corner changes the order of filling, not where the block lies. Steps are 100 + 10
// across and 50 + 10 down, so columns start at 20 and 130 and rows at 20, 80 and 140. From
// UpperRight, cell 4 opens the third row in the right column: {130, 140}. In the vertical case it
// is the second cell of the second column: {130, 80}.
const GridCase CASES[] = {
    {"UpperLeft", "Horizontal", {20, 20}, {20, 140}},
    {"UpperRight", "Horizontal", {130, 20}, {130, 140}},
    {"LowerLeft", "Horizontal", {20, 140}, {20, 20}},
    {"LowerRight", "Horizontal", {130, 140}, {130, 20}},
    // Columns first: three rows fill the first column, two the second.
    {"UpperLeft", "Vertical", {20, 20}, {130, 80}},
};

TEST(GridLayoutGroupTest, PlacesCellsFromTheStartCorner) {
    RegisterUiComponents();
    Screen::Set(1000, 1000);
    for (const auto& c : CASES) {
        World world;
        json cells = json::array();
        for (int i = 0; i < 5; ++i)
            cells.push_back({{"name", "Cell" + std::to_string(i)}, {"rectTransform", json::object()}});
        // Five cells make two columns either way: fixed directly for rows first, or by three rows
        // holding 3 + 2 cells. That lets one check on columns() serve all the cases.
        const bool byColumns = std::string(c.startAxis) == "Vertical";
        SceneObject* canvas = test::BuildUi(
            world, json::array({test::PixelCanvas(
                       json::array({{{"name", "Grid"},
                                     {"rectTransform", {{"sizeDelta", {300, 300}}}},
                                     {"components",
                                      {{{"type", "GridLayoutGroup"},
                                        {"cellSize", {100, 50}},
                                        {"spacing", {10, 10}},
                                        {"padding", {{"left", 20}, {"top", 20}}},
                                        {"startCorner", c.startCorner},
                                        {"startAxis", c.startAxis},
                                        {"constraint", byColumns ? "FixedRowCount" : "FixedColumnCount"},
                                        {"constraintCount", byColumns ? 3 : 2}}}},
                                     {"children", cells}}}))}));
        CanvasSystem::Of(world).UpdateLayout();
        SceneObject* grid = canvas->Find("Grid");
        // Measures a cell from the grid's own corner, so the grid's place on the canvas doesn't
        // matter. It also checks that the layout gave the cell its 100 × 50 size.
        auto topLeft = [&](int i) {
            auto* rt = dynamic_cast<RectTransform*>(grid->Find("Cell" + std::to_string(i))->transform());
            EXPECT_EQ(rt->size(), (Vec2{100, 50}));
            Vec3 corners[4];
            rt->GetWorldCorners(corners);  // world = screen pixels from the bottom-left
            Vec3 g[4];
            dynamic_cast<RectTransform*>(grid->transform())->GetWorldCorners(g);
            // Corner 1 is the top-left one. World y grows upwards, so the subtraction is turned
            // round to give a distance down from the grid's top.
            return Vec2{corners[1].x - g[1].x, g[1].y - corners[1].y};
        };
        const std::string what = std::string(c.startCorner) + " " + c.startAxis;
        EXPECT_EQ(topLeft(0), c.first) << what;
        EXPECT_EQ(topLeft(4), c.last) << what;
        EXPECT_EQ(grid->GetComponent<GridLayoutGroup>()->columns(), 2) << what;
    }
    // The checks above are all EXPECTs, which don't leave the test, so this line is reached even
    // after a mismatch.
    Screen::Set(1280, 720);
}

TEST(GridLayoutGroupTest, FlexibleGridFitsAsManyColumnsAsTheWidthHolds) {
    RegisterUiComponents();
    Screen::Set(1000, 1000);
    World world;
    json cells = json::array();
    for (int i = 0; i < 7; ++i)
        cells.push_back({{"name", "Cell" + std::to_string(i)}, {"rectTransform", json::object()}});
    SceneObject* canvas = test::BuildUi(
        world, json::array({test::PixelCanvas(json::array({{{"name", "Grid"},
                                                            {"rectTransform", {{"sizeDelta", {330, 400}}}},
                                                            {"components",
                                                             {{{"type", "GridLayoutGroup"},
                                                               {"cellSize", {100, 100}},
                                                               {"spacing", {10, 10}},
                                                               {"childAlignment", "UpperCenter"}}}},
                                                            {"children", cells}}}))}));
    auto* grid = canvas->Find("Grid")->GetComponent<GridLayoutGroup>();
    CanvasSystem::Of(world).UpdateLayout();
    EXPECT_EQ(grid->columns(), 3) << "3 × 100 + 2 × 10 = 320 fits in 330, a fourth does not";
    // Seven cells in threes: two full rows and one cell in a third.
    EXPECT_EQ(grid->rows(), 3);
    // Centred: 5 units of room on each side.
    auto* first = dynamic_cast<RectTransform*>(canvas->Find("Grid/Cell0")->transform());
    // The block is 320 wide in 330, which leaves 5 on the left; half of the 100-wide cell then
    // gives its middle, 55.
    EXPECT_NEAR(first->anchoredPosition().x, 5 + 50, 1e-4f);

    // Six active cells remain. At 150 wide, two take 2 × 150 + 10 = 310 of the 330 and a third
    // would need 470, so they form 2 columns and 3 rows. Counting the inactive cell would make 4
    // rows.
    canvas->Find("Grid/Cell6")->SetActive(false);
    grid->cellSize = {150, 100};
    CanvasSystem::Of(world).UpdateLayout();
    EXPECT_EQ(grid->columns(), 2) << "a field change shows at the next layout";
    EXPECT_EQ(grid->rows(), 3) << "inactive children take no cell";
    Screen::Set(1280, 720);
}

}  // namespace
}  // namespace pepper
