#pragma once
// Triangle strips along a polyline in screen pixels, for line and trail renderers: mitred joints,
// width and colour blended from the first point to the last along the length, optional round
// caps. Keeps its buffers, so a steady line allocates nothing per frame.

#include <vector>

#include "platform/render/RenderDevice.h"

namespace pepper {

class RenderBatch;

struct LineStyle {
    float startWidth = 1, endWidth = 1;  // pixels
    Color startColor = Color::White(), endColor = Color::White();
    /// Vertices of each round end cap; 0 for square ends.
    int capVertices = 0;
    const Texture* texture = nullptr;
    /// Texture coordinates the strip spans: u0→u1 along the line, v0→v1 across it.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    BlendMode blend = BlendMode::Alpha;
};

class Sprite;

/// The strip style of a line or trail renderer (widths in units, scaled to pixels); false when
/// its texture cannot be read, in which case nothing is drawn, as for a sprite.
bool MakeLineStyle(LineStyle& style, float startWidth, float endWidth, float widthMultiplier,
                   float pixelsPerUnit, Color startColor, Color endColor, int capVertices, bool additive,
                   const Sprite* texture);

class LineMesh {
public:
    /// Appends the strip through `points` (screen pixels) to `batch`. Fewer than two distinct
    /// points draw nothing.
    void Build(RenderBatch& batch, const Vec2* points, int count, const LineStyle& style);

private:
    std::vector<Vec2> points_;
    std::vector<float> along_;  // 0..1 along the length
};

}  // namespace pepper
