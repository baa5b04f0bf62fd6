/*
 * Draws a list of points as one continuous strip. Draw maps the points to screen pixels, builds a
 * LineStyle from the public fields and hands both to the LineMesh, which adds the geometry to the
 * batch. The fields are read anew on every draw, so changing them needs no further call. The
 * texture is the exception: SetTexture keeps the path and the loaded sprite in step.
 */
#include "platform/render/LineRenderer.h"

#include <cassert>

#include "platform/render/RenderBatch.h"
#include "platform/render/RendererFields.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"

namespace pepper {

namespace {
// Each cap vertex is a triangle of the mesh; a round cap looks round long before this.
constexpr int MAX_CAP_VERTICES = 32;
}  // namespace

void LineRenderer::Reflect(Fields<LineRenderer>& f) {
    ReflectSorting(f);
    f.Field("positions", &LineRenderer::positions, Range::Position())
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth, Range::NonNegative(Range::WORLD_SIZE))
        .Field("endWidth", &LineRenderer::endWidth, Range::NonNegative(Range::WORLD_SIZE))
        .Field("widthMultiplier", &LineRenderer::widthMultiplier, Range::NonNegative(1000))
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("numCapVertices", &LineRenderer::numCapVertices, Range::Count(MAX_CAP_VERTICES))
        .Field("additive", &LineRenderer::additive)
        .Property<std::string>(
            "texture", [](const LineRenderer& r) { return r.texturePath_; },
            [](LineRenderer& r, const std::string& p) { r.SetTexture(p); });
}

void LineRenderer::SetPositionCount(int count) {
    // Points already set survive up to the new count; a negative count empties the line.
    positions.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, Vec3 p) {
    assert(index >= 0 && index < positionCount() &&
           "SetPosition past positionCount: call SetPositionCount first");
    // Where asserts are compiled out, this check still keeps a bad index from writing outside the
    // vector.
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vec3{};
}

void LineRenderer::SetTexture(const std::string& spritePath) {
    texturePath_ = spritePath;
    // The path stays stored even if loading yields null, which is how Draw tells a failed texture
    // from a line without one.
    texture_ = spritePath.empty() ? nullptr : SpriteLibrary::Load(spritePath);
}

void LineRenderer::Draw(RenderBatch& batch, const RenderView& view) {
    if (positions.size() < 2) return;
    if (!texturePath_.empty() && !texture_) return;  // a missing texture draws nothing, as a missing sprite
    // The placement applies to the points alone: widths scale with the view's pixelsPerUnit, so
    // scaling the object does not thicken its line.
    const Affine2 local = useWorldSpace ? Affine2{} : RenderPlacement();
    screen_.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) screen_[i] = view.ToScreen(local.Apply(positions[i].xy()));

    LineStyle style;
    if (!MakeLineStyle(style, startWidth, endWidth, widthMultiplier, view.pixelsPerUnit, startColor, endColor,
                       numCapVertices, additive, texture_.get()))
        return;
    mesh_.Build(batch, screen_.data(), static_cast<int>(screen_.size()), style);
}

}  // namespace pepper
