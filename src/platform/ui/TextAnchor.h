#pragma once
// Where a block (a text's lines, a grid's cells) sits in a larger rectangle: three rows (upper,
// middle, lower) by three columns (left, centre, right), in reading order.

namespace pepper {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// 0, 0.5 or 1: how far right (column) and how far down (row) the anchor is.
inline float AnchorColumn(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
inline float AnchorRow(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace pepper
