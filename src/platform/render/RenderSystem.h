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
    void Collect(World& world);
    void Sort(const Camera* camera, std::vector<Renderer*>& out);

    RenderDevice* device_ = nullptr;
    RenderBatch batch_;
    std::vector<Overlay> overlays_;
    long long overlaySequence_ = 0;
    // Kept between frames so a steady frame does not allocate.
    std::vector<Renderer*> renderers_;  // hierarchy order
    std::vector<Camera*> cameras_;
    std::vector<SortKey> keys_;
    std::vector<Renderer*> sorted_;
    int drawnLastFrame_ = 0;
};

}  // namespace pepper
