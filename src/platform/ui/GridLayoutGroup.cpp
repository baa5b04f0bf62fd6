/*
 * Lays out the active children from their number, the object's own size and the settings, and
 * writes anchors, size and position to each child. Arrange first settles how many columns and rows
 * are allowed, then shrinks that to the block really filled, aligns the block in the padded area,
 * and last turns each child's index into a cell. Only the column and row counts are kept between
 * runs. The Reflect functions and enum codecs tie the settings to their names in content.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFields.h"

namespace pepper {

PEPPER_NAMED_ENUM_CODEC(GridCorner, {"UpperLeft", GridCorner::UpperLeft},
                        {"UpperRight", GridCorner::UpperRight}, {"LowerLeft", GridCorner::LowerLeft},
                        {"LowerRight", GridCorner::LowerRight})
PEPPER_NAMED_ENUM_CODEC(GridAxis, {"Horizontal", GridAxis::Horizontal}, {"Vertical", GridAxis::Vertical})
PEPPER_NAMED_ENUM_CODEC(GridConstraint, {"Flexible", GridConstraint::Flexible},
                        {"FixedColumnCount", GridConstraint::FixedColumnCount},
                        {"FixedRowCount", GridConstraint::FixedRowCount})
void RectOffset::Reflect(RecordFields<RectOffset>& f) {
    f.Field("left", &RectOffset::left, Range::Position())
        .Field("right", &RectOffset::right, Range::Position())
        .Field("top", &RectOffset::top, Range::Position())
        .Field("bottom", &RectOffset::bottom, Range::Position());
}

void GridLayoutGroup::Reflect(Fields<GridLayoutGroup>& f) {
    f.Field("padding", &GridLayoutGroup::padding)
        .Field("cellSize", &GridLayoutGroup::cellSize, Range::NonNegative(Range::WORLD_EXTENT))
        .Field("spacing", &GridLayoutGroup::spacing, Range::Position())
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("childAlignment", &GridLayoutGroup::childAlignment)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount, Range::Count(1000));
}

void GridLayoutGroup::Arrange() {
    auto* self = dynamic_cast<RectTransform*>(transform());
    if (!self) return;
    // Inactive children and those with a plain Transform take no cell, so the ones after them move
    // up.
    std::vector<RectTransform*> cells;
    for (const auto& child : gameObject()->children())
        if (child->activeSelf())
            if (auto* rt = dynamic_cast<RectTransform*>(child->transform())) cells.push_back(rt);
    const int n = static_cast<int>(cells.size());
    const Vec2 size = self->size();
    const Vec2 step = cellSize + spacing;

    int countX = 1, countY = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        countX = std::max(1, constraintCount);
        // Rounds up so a part-filled row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
        // rows.
        countY = std::max(1, (n + countX - 1) / countX);
    } else if (constraint == GridConstraint::FixedRowCount) {
        countY = std::max(1, constraintCount);
        countX = std::max(1, (n + countY - 1) / countY);
    } else {
        // As many as fit; the small allowance keeps an exact fit from losing a cell to rounding.
        if (step.x > 0)
            countX = std::max(1, static_cast<int>(std::floor(
                                     (size.x - padding.left - padding.right + spacing.x + 0.001f) / step.x)));
        // The last cell has no spacing after it, so one spacing is added before dividing: height
        // 640 with cells of 200 and spacing 20 gives 660 / 220 = 3. A step of zero or less would
        // break the division and leaves the count at 1.
        if (step.y > 0)
            countY = std::max(1, static_cast<int>(std::floor(
                                     (size.y - padding.top - padding.bottom + spacing.y + 0.001f) / step.y)));
    }

    // Relies on the order of GridCorner: odd values are the right corners, and values from 2 up
    // are the lower ones.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    // perMainAxis decides where a line wraps; the actual counts are the block in use. With 2
    // children in 5 fixed columns the block is 2 wide, so alignment does not count three empty
    // columns.
    int perMainAxis, actualX, actualY;
    if (startAxis == GridAxis::Horizontal) {
        perMainAxis = countX;
        actualX = std::clamp(countX, 1, std::max(1, n));
        actualY = std::clamp(countY, 1, std::max(1, (n + perMainAxis - 1) / perMainAxis));
    } else {
        perMainAxis = countY;
        actualY = std::clamp(countY, 1, std::max(1, n));
        actualX = std::clamp(countX, 1, std::max(1, (n + perMainAxis - 1) / perMainAxis));
    }
    columns_ = n ? actualX : 0;
    rows_ = n ? actualY : 0;

    // Offsets from the top-left corner (x right, y down), as the cells are laid out in rows.
    const Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                        actualY * cellSize.y + (actualY - 1) * spacing.y};
    // The free space is split by the alignment factor. With width 700, no padding, a block of 640
    // and a factor of 0.5, the block starts at 30.
    const float startX =
        padding.left + (size.x - required.x - padding.left - padding.right) * AnchorColumn(childAlignment);
    const float startY =
        padding.top + (size.y - required.y - padding.top - padding.bottom) * AnchorRow(childAlignment);

    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == GridAxis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors within the filled block, not the allowed one: in a block 3 wide, column 0
        // becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        RectTransform* cell = cells[static_cast<size_t>(i)];
        const float left = startX + step.x * static_cast<float>(x);
        const float top = startY + step.y * static_cast<float>(y);
        const Vec2 pivot = cell->pivot();
        // With both anchors on one point, sizeDelta is the cell's full size. Values already in
        // place are not written again, as the layout runs every frame.
        if (!(cell->anchorMin() == Vec2{0, 1})) cell->SetAnchorMin({0, 1});
        if (!(cell->anchorMax() == Vec2{0, 1})) cell->SetAnchorMax({0, 1});
        if (!(cell->sizeDelta() == cellSize)) cell->SetSizeDelta(cellSize);
        // Anchored positions place the pivot and have y up, while top counts down. A top of 120,
        // height 100 and pivot.y 0.5 give -120 - 50 = -170.
        const Vec2 anchored{left + cellSize.x * pivot.x, -top - cellSize.y * (1 - pivot.y)};
        if (!(cell->anchoredPosition() == anchored)) cell->SetAnchoredPosition(anchored);
    }
}

}  // namespace pepper
