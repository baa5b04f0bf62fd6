#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"

namespace pepper {

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    if (device_ && SpriteLibrary::device() == device_) SpriteLibrary::SetDevice(nullptr);
}

void RenderSystem::SetDevice(RenderDevice* device) {
    device_ = device;
    batch_.SetDevice(device);
    SpriteLibrary::SetDevice(device);
}

void RenderSystem::AddOverlay(const std::string& name, std::function<void(RenderDevice&)> draw, int order) {
    for (Overlay& o : overlays_)
        if (o.name == name) {
            o.draw = std::move(draw);
            o.order = order;
            return;
        }
    overlays_.push_back({name, std::move(draw), order, overlaySequence_++});
}

void RenderSystem::RemoveOverlay(const std::string& name) {
    overlays_.erase(
        std::remove_if(overlays_.begin(), overlays_.end(), [&](const Overlay& o) { return o.name == name; }),
        overlays_.end());
}

bool RenderSystem::HasOverlay(const std::string& name) const {
    return std::any_of(overlays_.begin(), overlays_.end(), [&](const Overlay& o) { return o.name == name; });
}

void RenderSystem::Collect(World& world) {
    renderers_.clear();
    cameras_.clear();
    // Depth first in sibling order: the order renderers of equal layer and order draw in.
    auto visit = [this](auto&& self, const SceneObject& o) -> void {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* r = dynamic_cast<Renderer*>(c.get()))
                renderers_.push_back(r);
            else if (auto* cam = dynamic_cast<Camera*>(c.get()))
                cameras_.push_back(cam);
        }
        for (const auto& child : o.children()) self(self, *child);
    };
    for (const auto& root : world.roots()) visit(visit, *root);
}

void RenderSystem::Sort(const Camera* camera, std::vector<Renderer*>& out) {
    keys_.clear();
    for (int i = 0; i < static_cast<int>(renderers_.size()); ++i) {
        Renderer* r = renderers_[static_cast<size_t>(i)];
        if (!r->isActiveAndEnabled()) continue;  // switched off while the frame advanced
        if (camera && !(camera->cullingMask & (1 << (r->gameObject()->layer & 31)))) continue;
        keys_.push_back({r->sortingLayerIndex(), r->orderInLayer, i});
    }
    // Every key is distinct (the hierarchy index), so an unstable sort gives one order.
    std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.index < b.index;
    });
    out.clear();
    for (const SortKey& k : keys_) out.push_back(renderers_[static_cast<size_t>(k.index)]);
}

std::vector<Renderer*> RenderSystem::SortedRenderers(const Camera* camera) {
    if (World* w = World::Current()) Collect(*w);
    std::vector<Renderer*> out;
    Sort(camera, out);
    return out;
}

void RenderSystem::Render() {
    World* world = World::Current();
    if (!world) return;
    Collect(*world);

    const float dt = Time::deltaTime(), unscaledDt = Time::unscaledDeltaTime();
    for (Renderer* r : renderers_)
        if (r->isActiveAndEnabled()) r->Advance(dt, unscaledDt);

    drawnLastFrame_ = 0;
    if (!device_) return;
    device_->SetClip(std::nullopt);

    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // With no camera clearing first, the frame starts black rather than with the last one.
    auto first = std::find_if(cameras_.begin(), cameras_.end(),
                              [](const Camera* c) { return c->isActiveAndEnabled(); });
    if (first == cameras_.end() || (*first)->clearFlags != CameraClearFlags::SolidColor)
        device_->Clear(Color::Black());
    for (Camera* cam : cameras_) {
        if (!cam->isActiveAndEnabled()) continue;
        if (cam->clearFlags == CameraClearFlags::SolidColor) device_->Clear(cam->backgroundColor);
        const RenderView view = cam->MakeView(device_->width(), device_->height());
        Sort(cam, sorted_);
        for (Renderer* r : sorted_) r->Draw(batch_, view);
        batch_.Flush();
        drawnLastFrame_ += static_cast<int>(sorted_.size());
    }

    std::stable_sort(overlays_.begin(), overlays_.end(), [](const Overlay& a, const Overlay& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    // By index: a pass may add or remove passes (they take effect next frame).
    const size_t passes = overlays_.size();
    for (size_t i = 0; i < passes && i < overlays_.size(); ++i) {
        auto draw = overlays_[i].draw;
        if (draw) draw(*device_);
    }
}

void RenderSystem::UnloadUnused() {
    SpriteLibrary::UnloadUnused();
}

}  // namespace pepper
