#include "platform/ui/UiRenderer.h"

#include "platform/ui/UiMesh.h"

#include <cmath>

namespace pepper {

namespace {
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

void UiRenderer::Draw(const UiMesh& mesh, const UiPlacement& placement, Color multiply) {
    // An upright mesh lands on whole pixels: the software renderer rounds each quad's corners on
    // its own, which opens one-pixel seams between the slices of a nine-slice image, and glyphs
    // drawn at whole pixels stay sharp. (A quad whose width is a whole number of pixels keeps it.)
    const bool snap = std::fabs(placement.axisX.y) < 1e-4f && std::fabs(placement.axisY.x) < 1e-4f;
    for (const auto& seg : mesh.segments) {
        if (seg.indexCount == 0) continue;
        if (seg.texture != texture_) {
            Flush();
            texture_ = seg.texture;
        }
        // Each segment's vertices are copied once even when indices share them: meshes are
        // small and this keeps the mapping from mesh to batch indices simple.
        const int base = static_cast<int>(vertices_.size());
        int lo = mesh.indices[static_cast<size_t>(seg.firstIndex)], hi = lo;
        for (int k = 0; k < seg.indexCount; ++k) {
            const int i = mesh.indices[static_cast<size_t>(seg.firstIndex + k)];
            lo = std::min(lo, i);
            hi = std::max(hi, i);
        }
        for (int i = lo; i <= hi; ++i) {
            const UiVertex& v = mesh.vertices[static_cast<size_t>(i)];
            Vec2 p = placement.Apply(v.position);
            if (snap) p = {std::floor(p.x + 0.5f), std::floor(p.y + 0.5f)};
            vertices_.push_back({p, Multiply(v.color, multiply), v.uv});
        }
        for (int k = 0; k < seg.indexCount; ++k)
            indices_.push_back(base + mesh.indices[static_cast<size_t>(seg.firstIndex + k)] - lo);
    }
}

void UiRenderer::Flush() {
    if (!indices_.empty()) {
        device_.DrawTriangles(texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                              static_cast<int>(indices_.size()), BlendMode::Alpha);
        ++drawCalls_;
    }
    vertices_.clear();
    indices_.clear();
}

Rect UiRenderer::Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

void UiRenderer::PushClip(Rect screen) {
    Flush();
    clips_.push_back(clips_.empty() ? screen : Intersect(clips_.back(), screen));
    device_.SetClip(clips_.back());
}

void UiRenderer::PopClip() {
    Flush();
    if (!clips_.empty()) clips_.pop_back();
    device_.SetClip(clip());
}

std::optional<Rect> UiRenderer::clip() const {
    if (clips_.empty()) return std::nullopt;
    return clips_.back();
}

}  // namespace pepper
