#pragma once
// The triangles one graphic draws, in its local space (canvas units, y up), in texture segments:
// a text draws one segment per texture it uses, an image one. Effects (Shadow, Outline) add
// copies of the segments in front of the original, so the copies draw behind it.

#include <vector>

#include "platform/core/Math.h"

namespace pepper {

class Texture;

struct UiVertex {
    Vec2 position;  // local space
    Color color;
    Vec2 uv;
};

class UiMesh {
public:
    struct Segment {
        const Texture* texture = nullptr;
        int firstIndex = 0, indexCount = 0;
    };
    std::vector<UiVertex> vertices;
    /// Indices into `vertices`, three per triangle.
    std::vector<int> indices;
    std::vector<Segment> segments;

    void Clear() {
        vertices.clear();
        indices.clear();
        segments.clear();
    }
    bool empty() const { return indices.empty(); }
    /// Starts a segment drawn with `texture` (null: flat colour) unless the last one uses it.
    void UseTexture(const Texture* texture) {
        if (!segments.empty() && segments.back().texture == texture) return;
        segments.push_back({texture, static_cast<int>(indices.size()), 0});
    }
    int AddVertex(Vec2 position, Color color, Vec2 uv) {
        vertices.push_back({position, color, uv});
        return static_cast<int>(vertices.size()) - 1;
    }
    void AddTriangle(int a, int b, int c) {
        if (segments.empty()) UseTexture(nullptr);
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
        segments.back().indexCount += 3;
    }
    /// An axis-aligned quad from `min` (bottom-left) to `max` (top-right). Texture coordinates
    /// follow the device (0..1 from the texture's top-left): `uvAtMin` is the one at `min`.
    void AddQuad(Vec2 min, Vec2 max, Color color, Vec2 uvAtMin, Vec2 uvAtMax) {
        const int a = AddVertex(min, color, uvAtMin);
        const int b = AddVertex({min.x, max.y}, color, {uvAtMin.x, uvAtMax.y});
        const int c = AddVertex(max, color, uvAtMax);
        const int d = AddVertex({max.x, min.y}, color, {uvAtMax.x, uvAtMin.y});
        // Split along the top-left to bottom-right diagonal: SDL 2.26's software renderer reads
        // out of bounds on large textured quads split along the other one.
        AddTriangle(b, c, d);
        AddTriangle(b, d, a);
    }
};

}  // namespace pepper
