#include "platform/render/RenderBatch.h"

namespace pepper {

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
    Triangle(base, base + 1, base + 2);
    Triangle(base, base + 2, base + 3);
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
