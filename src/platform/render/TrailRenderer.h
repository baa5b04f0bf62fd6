#pragma once
// A trail behind a moving object: a point is left each time the object has moved
// `minVertexDistance` from the last one, and each point lives `time` seconds. Width and colour run
// from the object (start) to the oldest point (end).

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/LineMesh.h"
#include "platform/render/Renderer.h"

namespace pepper {

template <class T>
class Fields;
class Sprite;

class TrailRenderer : public Renderer {
public:
    static constexpr const char* TYPE_NAME = "TrailRenderer";
    static void Reflect(Fields<TrailRenderer>& f);

    /// Seconds a point lives (scaled time unless useUnscaledTime).
    float time = 1.f;
    float startWidth = 0.2f, endWidth = 0.f;
    float widthMultiplier = 1.f;
    Color startColor = Color::White(), endColor{1, 1, 1, 0};
    /// World units the object moves before a new point is left.
    float minVertexDistance = 0.1f;
    /// While false no points are added (the existing ones still expire).
    bool emitting = true;
    bool useUnscaledTime = false;
    int numCapVertices = 0;
    bool additive = false;

    /// Removes every point.
    void Clear();
    /// Points left so far (not counting the one that follows the object).
    int positionCount() const { return static_cast<int>(points_.size()); }
    /// Point `index`, oldest first.
    Vec3 GetPosition(int index) const;

    void SetTexture(const std::string& spritePath);
    const std::string& texturePath() const { return texturePath_; }

    void OnEnable() override {
        Renderer::OnEnable();
        Clear();
    }
    void Advance(float dt, float unscaledDt) override;
    void Draw(RenderBatch& batch, const RenderView& view) override;

private:
    struct Point {
        Vec2 position;
        float birth;
    };
    static constexpr size_t MAX_POINTS = 4096;
    std::vector<Point> points_;  // oldest first
    float clock_ = 0;
    std::string texturePath_;
    std::shared_ptr<const Sprite> texture_;
    LineMesh mesh_;
    std::vector<Vec2> screen_;
};

}  // namespace pepper
