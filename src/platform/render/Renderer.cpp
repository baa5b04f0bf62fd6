/*
 * Ties a renderer to its world's render system from enable to disable or destruction, and supplies
 * its cached layer index and its drawn placement.
 */
#include "platform/render/Renderer.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SortingLayers.h"

namespace pepper {

int Renderer::sortingLayerIndex() const {
    const unsigned g = SortingLayers::generation();
    // The name is compared too, because sortingLayer is a public field that can change without
    // notice.
    if (g != layerGeneration_ || layerName_ != sortingLayer) {
        layerIndex_ = SortingLayers::IndexOf(sortingLayer);
        layerName_ = sortingLayer;
        layerGeneration_ = g;
    }
    return layerIndex_;
}

void Renderer::Awake() {
    if (World* w = gameObject()->world()) w->Module<RenderSystem>();
}

void Renderer::OnEnable() {
    World* w = gameObject()->world();
    // A set system_ means already registered, so a repeated enable adds no second entry.
    if (!w || system_) return;
    system_ = &w->Module<RenderSystem>();
    system_->Register(this);
}

// Clearing system_ lets disable, destroy and the destructor all call this, and only the first
// unregisters.
void Renderer::Leave() {
    if (system_) system_->Unregister(this);
    system_ = nullptr;
}

void Renderer::OnDisable() {
    Leave();
}
void Renderer::OnDestroy() {
    Leave();
}
Renderer::~Renderer() {
    Leave();
}

Affine2 Renderer::RenderPlacement() const {
    const Transform* t = transform();
    const Vec2 o = t->RenderTransformPoint({0, 0, 0}).xy();
    // Subtracting the origin leaves pure directions: drawn at (5, 2), unrotated at scale 3, the
    // axes are (3, 0) and (0, 3).
    return {o, t->RenderTransformPoint({1, 0, 0}).xy() - o, t->RenderTransformPoint({0, 1, 0}).xy() - o};
}

}  // namespace pepper
