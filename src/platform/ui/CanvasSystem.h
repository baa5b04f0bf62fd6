#pragma once
// The world's interface step: keeps the enabled canvases, lays them out (fits root canvases to
// the screen, brings rect transforms up to date top-down, runs layout groups), draws them as an
// overlay pass of the render system (after the world cameras, before ImGui), and finds the
// graphics under a screen point for the event system.

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/ui/UiMesh.h"

namespace pepper {

class Canvas;
class Graphic;
class RenderDevice;
class SceneObject;
class UiRenderer;
struct UiDrawInfo;

class CanvasSystem : public EngineModule {
public:
    /// Order of the canvases' overlay pass in the render system (ImGui draws later).
    static constexpr int OVERLAY_ORDER = 100;

    /// The canvas system of `world`, created (and hooked into its render system) on first use.
    static CanvasSystem& Of(World& world);

    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);
    /// Enabled root canvases in draw order: increasing sorting order, then enable order.
    std::vector<Canvas*> RootCanvases() const;

    /// Fits root canvases to the screen and lays out every canvas (rect transforms, grids).
    void UpdateLayout();
    /// Lays out and draws every enabled root canvas on `device`.
    void Draw(RenderDevice& device);

    /// Graphics with `raycastTarget` under a screen point (pixels from the top-left), the topmost
    /// first; masks and canvas groups that block raycasts are respected.
    std::vector<Graphic*> RaycastAll(Vec2 screen) const;
    /// The topmost such graphic, or null.
    Graphic* Raycast(Vec2 screen) const;

    /// Device calls of the last Draw (statistics and tests).
    int drawCallsLastFrame() const { return drawCalls_; }

private:
    void DrawNode(const SceneObject& object, UiRenderer& renderer, const UiDrawInfo& info, float alpha);
    void DrawGraphic(Graphic& graphic, UiRenderer& renderer, const UiDrawInfo& info, float alpha);
    void CollectHits(const SceneObject& object, Vec2 screen, std::vector<Graphic*>& hits) const;

    struct Entry {
        Canvas* canvas;
        long long sequence;
    };
    std::vector<Entry> canvases_;
    long long sequence_ = 0;
    bool hooked_ = false;
    // Kept between graphics and frames so a steady frame does not allocate.
    UiMesh mesh_;
    UiMesh effectScratch_;
    int drawCalls_ = 0;
};

}  // namespace pepper
