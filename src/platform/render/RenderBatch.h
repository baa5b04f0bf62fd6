#pragma once
// Collects triangles that share a texture and blend mode and hands them to the device in one
// call; a change of either (or Flush) sends what was collected. Buffers are kept between frames,
// so a steady frame allocates nothing.

#include <vector>

#include "platform/render/RenderDevice.h"

namespace pepper {

class RenderBatch {
public:
    explicit RenderBatch(RenderDevice* device = nullptr) : device_(device) {}
    void SetDevice(RenderDevice* device);
    RenderDevice* device() const { return device_; }

    /// A quad from four corners in order (a, b, c, d around the edge), as two triangles; see Quad.
    void AddQuad(const Texture* texture, BlendMode blend, const RenderVertex& a, const RenderVertex& b,
                 const RenderVertex& c, const RenderVertex& d);
    /// Triangles with `indices` into `vertices` (indices count from 0 for this call).
    void Add(const Texture* texture, BlendMode blend, const RenderVertex* vertices, int vertexCount,
             const int* indices, int indexCount);
    /// Reserves room for `vertexCount` vertices of one mesh and returns the index of the first;
    /// fill them with vertex(i) and add indices with Index(first + k).
    int BeginMesh(const Texture* texture, BlendMode blend, int vertexCount);
    RenderVertex& vertex(int i) { return vertices_[static_cast<size_t>(i)]; }
    void Triangle(int a, int b, int c) {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    /// The quad of mesh vertices a, b, c, d (in order around the edge) as two triangles sharing
    /// the diagonal that runs from its top-left to its bottom-right corner on screen: SDL's
    /// software renderer blits such a pair as one rectangle, but fills the other split pixel by
    /// pixel, many times slower. An upright quad is also moved onto whole pixels (its vertices
    /// are rounded in place), as that blit rounds each rectangle on its own: slices that share
    /// an edge then share it exactly, and no seam opens between them.
    void Quad(int a, int b, int c, int d);

    /// Sends what was collected.
    void Flush();
    /// Device calls made since construction (statistics).
    long long drawCalls() const { return drawCalls_; }

private:
    void Switch(const Texture* texture, BlendMode blend, int extraVertices);
    static constexpr int MAX_VERTICES = 1 << 15;
    RenderDevice* device_;
    const Texture* texture_ = nullptr;
    BlendMode blend_ = BlendMode::Alpha;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
    long long drawCalls_ = 0;
};

}  // namespace pepper
