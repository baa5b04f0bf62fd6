#include "platform/render/LineRenderer.h"

#include <cassert>

#include "platform/render/RenderBatch.h"
#include "platform/render/RendererFields.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"

namespace pepper {

void LineRenderer::Reflect(Fields<LineRenderer>& f) {
    ReflectSorting(f);
    f.Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("numCapVertices", &LineRenderer::numCapVertices)
        .Field("additive", &LineRenderer::additive)
        .Property<std::string>(
            "texture", [](const LineRenderer& r) { return r.texturePath_; },
            [](LineRenderer& r, const std::string& p) { r.SetTexture(p); });
}

void LineRenderer::SetPositionCount(int count) {
    positions.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, Vec3 p) {
    assert(index >= 0 && index < positionCount() &&
           "SetPosition past positionCount: call SetPositionCount first");
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vec3{};
}

void LineRenderer::SetTexture(const std::string& spritePath) {
    texturePath_ = spritePath;
    texture_ = spritePath.empty() ? nullptr : SpriteLibrary::Load(spritePath);
}

void LineRenderer::Draw(RenderBatch& batch, const RenderView& view) {
    if (positions.size() < 2) return;
    if (!texturePath_.empty() && !texture_) return;  // a missing texture draws nothing, as a missing sprite
    const Affine2 local = useWorldSpace ? Affine2{} : RenderPlacement();
    screen_.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) screen_[i] = view.ToScreen(local.Apply(positions[i].xy()));

    LineStyle style;
    style.startWidth = startWidth * widthMultiplier * view.pixelsPerUnit;
    style.endWidth = endWidth * widthMultiplier * view.pixelsPerUnit;
    style.startColor = startColor;
    style.endColor = endColor;
    style.capVertices = numCapVertices;
    style.blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    if (texture_) {
        style.texture = texture_->texture();
        if (!style.texture) return;  // the texture is not readable: draw nothing, as for a sprite
        const float tw = static_cast<float>(style.texture->width()),
                    th = static_cast<float>(style.texture->height());
        style.u0 = texture_->rect.x / tw;
        style.u1 = (texture_->rect.x + texture_->rect.width) / tw;
        style.v0 = texture_->rect.y / th;
        style.v1 = (texture_->rect.y + texture_->rect.height) / th;
    }
    mesh_.Build(batch, screen_.data(), static_cast<int>(screen_.size()), style);
}

}  // namespace pepper
