#pragma once
// A polyline drawn as a strip: positions in world space (or the object's local space), width and
// colour blended from the first point to the last, optional texture stretched along it and
// optional round caps.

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

class LineRenderer : public Renderer {
public:
    static constexpr const char* TYPE_NAME = "LineRenderer";
    static void Reflect(Fields<LineRenderer>& f);

    /// The points, world units; in the object's local space when `useWorldSpace` is false.
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    /// World units at the first and last point (times widthMultiplier).
    float startWidth = 0.1f, endWidth = 0.1f;
    float widthMultiplier = 1.f;
    Color startColor = Color::White(), endColor = Color::White();
    /// Vertices in each round end cap; 0 for square ends.
    int numCapVertices = 0;
    bool additive = false;

    int positionCount() const { return static_cast<int>(positions.size()); }
    /// New points are placed at the origin.
    void SetPositionCount(int count);
    /// Ignored (with an assert) when `index` is out of range.
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vec3>& points) { positions = points; }

    /// Texture stretched along the line: a sprite path ("player/tongue"); "" for a flat colour.
    void SetTexture(const std::string& spritePath);
    const std::string& texturePath() const { return texturePath_; }

    void Draw(RenderBatch& batch, const RenderView& view) override;

private:
    std::string texturePath_;
    std::shared_ptr<const Sprite> texture_;
    LineMesh mesh_;
    std::vector<Vec2> screen_;
};

}  // namespace pepper
