#pragma once
// GridLayoutGroup: places the active children of its object in a grid of equal cells. Children
// are anchored to the grid's top-left corner and sized to `cellSize`; they fill rows first (or
// columns first with startAxis Vertical) from `startCorner`, and the block of cells is aligned
// in the padded rectangle by `childAlignment`. The number of columns (or rows) is fixed by
// `constraint`, or else as many as fit. The canvas runs it each frame before drawing, so
// changing a field (or adding a child) shows at once.
//
// Content: {"type": "GridLayoutGroup", "cellSize": [200, 200], "spacing": [20, 20],
//           "padding": {"left": 0, "right": 0, "top": 0, "bottom": 0},
//           "startCorner": "UpperLeft", "startAxis": "Horizontal", "childAlignment": "UpperLeft",
//           "constraint": "FixedColumnCount", "constraintCount": 5}

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/TextAnchor.h"

namespace pepper {

template <class T>
class Fields;
template <class R>
class RecordFields;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    static void Reflect(RecordFields<RectOffset>& f);
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public Component {
public:
    static constexpr const char* TYPE_NAME = "GridLayoutGroup";
    static void Reflect(Fields<GridLayoutGroup>& f);

    RectOffset padding;
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    /// Places the children now.
    void Arrange();
    /// Columns and rows the current children take.
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    void OnEnable() override { Arrange(); }

private:
    int columns_ = 0, rows_ = 0;
};

}  // namespace pepper
