/*
 * Keeps a queue of timed points behind a moving object and draws them as one strip. Advance moves
 * the clock, drops expired points and may append the current position; Draw converts what is left
 * to screen space and hands it to the line mesh. Both rely on points_ staying ordered from oldest
 * to newest.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/render/RenderBatch.h"
#include "platform/render/RendererFields.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"

namespace pepper {

namespace {
// Each cap vertex is a triangle of the mesh; a round cap looks round long before this.
constexpr int MAX_CAP_VERTICES = 32;
}  // namespace

void TrailRenderer::Reflect(Fields<TrailRenderer>& f) {
    ReflectSorting(f);
    f.Field("time", &TrailRenderer::time, Range::NonNegative(100))
        .Field("startWidth", &TrailRenderer::startWidth, Range::NonNegative(Range::WORLD_SIZE))
        .Field("endWidth", &TrailRenderer::endWidth, Range::NonNegative(Range::WORLD_SIZE))
        .Field("widthMultiplier", &TrailRenderer::widthMultiplier, Range::NonNegative(1000))
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance, Range::NonNegative(Range::WORLD_SIZE))
        .Field("emitting", &TrailRenderer::emitting)
        .Field("useUnscaledTime", &TrailRenderer::useUnscaledTime)
        .Field("numCapVertices", &TrailRenderer::numCapVertices, Range::Count(MAX_CAP_VERTICES))
        .Field("additive", &TrailRenderer::additive)
        .Property<std::string>(
            "texture", [](const TrailRenderer& r) { return r.texturePath_; },
            [](TrailRenderer& r, const std::string& p) { r.SetTexture(p); })
        .Method("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::Clear() {
    points_.clear();
}

Vec3 TrailRenderer::GetPosition(int index) const {
    // An index out of range gives the zero vector, the same value as a point at the origin.
    return index >= 0 && index < positionCount() ? Vec3(points_[static_cast<size_t>(index)].position)
                                                 : Vec3{};
}

void TrailRenderer::SetTexture(const std::string& spritePath) {
    texturePath_ = spritePath;
    texture_ = spritePath.empty() ? nullptr : SpriteLibrary::Load(spritePath);
}

void TrailRenderer::Advance(float dt, float unscaledDt) {
    clock_ += useUnscaledTime ? unscaledDt : dt;
    // Births never precede those of earlier points while the clock runs forward, so the first live
    // point ends the expired run. With time = 1, a point born at 2 is dropped once the clock
    // reaches 3.
    const auto alive =
        std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return clock_ - p.birth < time; });
    points_.erase(points_.begin(), alive);
    if (!emitting) return;
    const Vec2 here = RenderPlacement().origin;
    // The floor matters when minVertexDistance is 0: a still object would otherwise pass the 0 >=
    // 0 test and leave a point on every call.
    const float minDistance = std::max(minVertexDistance, 1e-4f);
    if (points_.empty() || (here - points_.back().position).SqrLength() >= minDistance * minDistance) {
        // At the cap the oldest point gives way, so the trail gets shorter at its tail and still
        // follows the object.
        if (points_.size() >= MAX_POINTS) points_.erase(points_.begin());
        points_.push_back({here, clock_});
    }
}

void TrailRenderer::Draw(RenderBatch& batch, const RenderView& view) {
    if (points_.empty()) return;
    // A path whose sprite did not load hides the trail, while an empty path draws it untextured.
    if (!texturePath_.empty() && !texture_) return;
    // Newest first: the strip starts at the object.
    screen_.clear();
    // Once emission stops, the strip starts at the newest stored point and no longer follows the
    // object.
    if (emitting) screen_.push_back(view.ToScreen(RenderPlacement().origin));
    for (auto it = points_.rbegin(); it != points_.rend(); ++it)
        screen_.push_back(view.ToScreen(it->position));

    LineStyle style;
    if (!MakeLineStyle(style, startWidth, endWidth, widthMultiplier, view.pixelsPerUnit, startColor, endColor,
                       numCapVertices, additive, texture_.get()))
        return;
    mesh_.Build(batch, screen_.data(), static_cast<int>(screen_.size()), style);
}

}  // namespace pepper
