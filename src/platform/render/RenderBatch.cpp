#include "platform/render/RenderBatch.h"

#include <cmath>

namespace pepper {

namespace {
// Corners this close (pixels) across an edge make it upright. Half a pixel and a little: the
// corners of a nine-slice grid are rounded one quad at a time, so a quad may meet two corners a
// neighbour rounded already beside two that are not yet.
constexpr float ALIGNED = 0.5f + 1e-3f;
bool Upright(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    auto same = [](float p, float q) { return std::fabs(p - q) < ALIGNED; };
    // Edges ab, cd horizontal and bc, da vertical, or the other way round.
    return (same(a.y, b.y) && same(c.y, d.y) && same(b.x, c.x) && same(d.x, a.x)) ||
           (same(a.x, b.x) && same(c.x, d.x) && same(b.y, c.y) && same(d.y, a.y));
}
Vec2 Whole(Vec2 p) {
    return {std::floor(p.x + 0.5f), std::floor(p.y + 0.5f)};
}
}  // namespace

void RenderBatch::SetDevice(RenderDevice* device) {
    Flush();
    device_ = device;
}

void RenderBatch::Switch(const Texture* texture, BlendMode blend, int extraVertices) {
    if (texture != texture_ || blend != blend_ ||
        static_cast<int>(vertices_.size()) + extraVertices > MAX_VERTICES) {
        Flush();
        texture_ = texture;
        blend_ = blend;
    }
}

void RenderBatch::AddQuad(const Texture* texture, BlendMode blend, const RenderVertex& a,
                          const RenderVertex& b, const RenderVertex& c, const RenderVertex& d) {
    Switch(texture, blend, 4);
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    vertices_.push_back(d);
    Quad(base, base + 1, base + 2, base + 3);
}

void RenderBatch::Quad(int a, int b, int c, int d) {
    RenderVertex* v = vertices_.data();
    Vec2 &pa = v[a].position, &pb = v[b].position, &pc = v[c].position, &pd = v[d].position;
    if (Upright(pa, pb, pc, pd)) {
        pa = Whole(pa);
        pb = Whole(pb);
        pc = Whole(pc);
        pd = Whole(pd);
    }
    // Diagonal ac runs top-left to bottom-right (y grows downwards) when it rises and runs right
    // together; otherwise bd does. Turned quads take either: only upright ones are blitted.
    const Vec2 ac = pc - pa;
    if (ac.x * ac.y > 0) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    } else {
        Triangle(b, c, d);
        Triangle(b, d, a);
    }
}

void RenderBatch::Add(const Texture* texture, BlendMode blend, const RenderVertex* vertices, int vertexCount,
                      const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    Switch(texture, blend, vertexCount);
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
}

int RenderBatch::BeginMesh(const Texture* texture, BlendMode blend, int vertexCount) {
    Switch(texture, blend, vertexCount);
    const int base = static_cast<int>(vertices_.size());
    vertices_.resize(vertices_.size() + static_cast<size_t>(vertexCount));
    return base;
}

void RenderBatch::Flush() {
    if (device_ && !indices_.empty()) {
        device_->DrawTriangles(texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data(), static_cast<int>(indices_.size()), blend_);
        ++drawCalls_;
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace pepper
