#pragma once
// Draws interface meshes through the render device: places each mesh on the screen, keeps runs
// of triangles that share a texture in one device call, and keeps the clip rectangles of nested
// masks (each one is cut by the masks around it).

#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderDevice.h"

namespace pepper {

class UiMesh;

/// A local-space point to screen pixels (origin top-left, y down): origin + axisX·x + axisY·y.
struct UiPlacement {
    Vec2 origin;
    Vec2 axisX{1, 0};
    Vec2 axisY{0, -1};
    Vec2 Apply(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
};

class UiRenderer {
public:
    explicit UiRenderer(RenderDevice& device) : device_(device) {}
    ~UiRenderer() { Flush(); }
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    RenderDevice& device() const { return device_; }

    /// Draws `mesh` placed by `placement`, every vertex colour multiplied by `multiply`.
    void Draw(const UiMesh& mesh, const UiPlacement& placement, Color multiply);
    /// Limits what follows to `screen` within the current clip, until the matching PopClip.
    void PushClip(Rect screen);
    void PopClip();
    /// The current clip rectangle (screen pixels), if any.
    std::optional<Rect> clip() const;
    /// Sends what was collected; the destructor does it too.
    void Flush();
    /// Device calls made (statistics and tests).
    int drawCalls() const { return drawCalls_; }

    /// The overlap of two rectangles (an empty one when they do not meet).
    static Rect Intersect(Rect a, Rect b);

private:
    RenderDevice& device_;
    const Texture* texture_ = nullptr;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
    std::vector<Rect> clips_;
    int drawCalls_ = 0;
};

}  // namespace pepper
