#pragma once
// Base of the world renderers (sprites, lines, trails, particles): where it sorts, and how it
// draws through a camera. The render system draws every enabled renderer on an active object,
// per camera, back to front by sorting layer, then order in layer, then hierarchy order.

#include <string>

#include "platform/core/Component.h"
#include "platform/render/RenderView.h"

namespace pepper {

class RenderBatch;
class RenderSystem;

class Renderer : public Component {
public:
    /// Sorting layer name (see SortingLayers); unknown names draw as "Default".
    std::string sortingLayer = "Default";
    /// Order within the sorting layer; higher draws later (in front).
    int orderInLayer = 0;

    /// Index of `sortingLayer` in the back-to-front list (cached).
    int sortingLayerIndex() const;

    /// Draws into `batch` as `view` sees it. Called only while enabled on an active object.
    virtual void Draw(RenderBatch& batch, const RenderView& view) = 0;
    /// Once per frame before any drawing, with the frame's scaled and real seconds (particles,
    /// trails). Runs also when there is no device.
    virtual void Advance(float /*dt*/, float /*unscaledDt*/) {}

    /// Makes sure the world has a render system (it advances and draws renderers).
    void Awake() override;
    /// Enter and leave the render system's list of renderers to draw; a renderer overriding
    /// these calls them first.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Renderer() override;

protected:
    /// The transform's drawn placement (render offsets included) as a world-space affine map.
    Affine2 RenderPlacement() const;

private:
    void Leave();
    RenderSystem* system_ = nullptr;  // the one this renderer is registered with
    mutable int layerIndex_ = 0;
    mutable unsigned layerGeneration_ = 0;
    mutable std::string layerName_;
};

}  // namespace pepper
