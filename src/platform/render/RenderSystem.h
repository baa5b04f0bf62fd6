#pragma once
// The world's rendering step (frame step 8). Each frame Render():
//   1. advances particle systems and trails (also when there is no device),
//   2. draws every enabled camera in increasing depth: it clears to the camera's background,
//      then draws the enabled renderers of active objects the camera's mask shows, back to front
//      by sorting layer (SortingLayers), then order in layer, then hierarchy order,
//   3. calls the overlay passes (canvases, ImGui, debug drawing) in increasing order.
// With no device (tests without a display) nothing is drawn. The device is not presented here:
// the display does that at the end of the frame.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"  // World.h's templates need the complete Component
#include "platform/core/World.h"
#include "platform/render/RenderBatch.h"

namespace pepper {

class RenderDevice;
class Renderer;
class Camera;
class SceneObject;

class RenderSystem : public EngineModule {
public:
    RenderSystem();
    ~RenderSystem() override;

    /// The device to draw on (not owned; it must outlive the frames it draws). Null: draw nothing.
    /// Also makes it the device sprites load their textures on.
    void SetDevice(RenderDevice* device);
    RenderDevice* device() const { return device_; }

    /// Adds a pass drawn after every camera, or replaces the pass of the same name. Passes run in
    /// increasing `order`, equal orders in the order they were first added.
    void AddOverlay(const std::string& name, std::function<void(RenderDevice&)> draw, int order = 0);
    void RemoveOverlay(const std::string& name);
    bool HasOverlay(const std::string& name) const;

    /// The renderers `camera` would draw (null: no culling mask), in draw order.
    std::vector<Renderer*> SortedRenderers(const Camera* camera = nullptr);

    void Render() override;
    void UnloadUnused() override;

    /// Renderers drawn in the last frame (summed over cameras) and the device calls they took.
    int drawnLastFrame() const { return drawnLastFrame_; }
    long long drawCalls() const { return batch_.drawCalls(); }

    // The renderers and cameras to draw: each is here while it is enabled on an active object
    // (from its OnEnable to its OnDisable or OnDestroy), so a frame visits only these and never
    // walks the whole tree.
    void Register(Renderer* r);
    void Unregister(Renderer* r);
    void Register(Camera* c);
    void Unregister(Camera* c);

private:
    struct Overlay {
        std::string name;
        std::function<void(RenderDevice&)> draw;
        int order;
        long long sequence;
    };
    struct SortKey {
        int layer, order, index;
    };
    void Collect();
    void Sort(const Camera* camera, std::vector<Renderer*>& out);
    /// Puts `list` in hierarchy order: depth first in sibling order, an object's components in
    /// their order before its children.
    template <class T>
    void HierarchyOrder(std::vector<T*>& list);
    /// Position of `o` among its siblings (or the world's roots), found with one pass over each
    /// sibling list a frame asks about.
    int SiblingIndex(const SceneObject* o);

    RenderDevice* device_ = nullptr;
    RenderBatch batch_;
    std::vector<Overlay> overlays_;
    long long overlaySequence_ = 0;
    std::vector<Renderer*> registeredRenderers_;
    std::vector<Camera*> registeredCameras_;
    // Kept between frames so a steady frame does not allocate.
    std::vector<Renderer*> renderers_;  // hierarchy order
    std::vector<Camera*> cameras_;
    // Hierarchy order: each entry's path of sibling indices from its root, then its component
    // index, in one pool; and an open-addressed table of sibling indices, rebuilt each frame.
    struct PathKey {
        int begin, length, component;
        void* item;
    };
    std::vector<PathKey> pathKeys_;
    std::vector<int> pathPool_;
    std::vector<std::pair<const SceneObject*, int>> siblingTable_;
    size_t siblingCount_ = 0;
    std::vector<SortKey> keys_;
    std::vector<Renderer*> sorted_;
    int drawnLastFrame_ = 0;
};

}  // namespace pepper
