/*
 * Keeps the enabled canvases and walks their object trees to lay out, draw and hit-test them. Each
 * walk starts from RootCanvases and visits an object before its children, so later objects are
 * drawn on top; RaycastAll reverses that order to put the topmost graphic first. Draw runs the
 * layout itself, while the raycasts do not, so EventSystem calls UpdateLayout before it processes
 * the pointer.
 */
#include "platform/ui/CanvasSystem.h"

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/TextRunCache.h"
#include "platform/ui/UiRenderer.h"

namespace pepper {

// The hooked_ flag makes the overlay registration happen once, however many canvases call this.
CanvasSystem& CanvasSystem::Of(World& world) {
    CanvasSystem& system = world.Module<CanvasSystem>();
    if (!system.hooked_) {
        system.hooked_ = true;
        // A plain pointer is enough: modules live as long as their world, and nothing draws
        // while the world is torn down.
        CanvasSystem* self = &system;
        world.Module<RenderSystem>().AddOverlay(
            "ui.canvases", [self](RenderDevice& device) { self->Draw(device); }, OVERLAY_ORDER);
        // Where there are canvases, the pointer reaches them.
        world.Module<EventSystem>();
    }
    return system;
}

// Adding a canvas twice keeps its first sequence number. Removing and adding it again gives a new
// one, which moves it above canvases of equal sorting order.
void CanvasSystem::Add(Canvas* canvas) {
    for (const auto& e : canvases_)
        if (e.canvas == canvas) return;
    canvases_.push_back({canvas, sequence_++});
}

void CanvasSystem::Remove(Canvas* canvas) {
    std::erase_if(canvases_, [&](const Entry& e) { return e.canvas == canvas; });
}

// Nested canvases are left out because the walk from their root reaches them. Orders 0, 5, 0 with
// sequences 3, 1, 0 come out as sequences 0, 3, 1.
std::vector<Canvas*> CanvasSystem::RootCanvases() const {
    std::vector<Entry> sorted;
    for (const auto& e : canvases_)
        if (e.canvas->isActiveAndEnabled() && e.canvas->isRootCanvas()) sorted.push_back(e);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
        return a.canvas->sortingOrder != b.canvas->sortingOrder
                   ? a.canvas->sortingOrder < b.canvas->sortingOrder
                   : a.sequence < b.sequence;
    });
    std::vector<Canvas*> out;
    out.reserve(sorted.size());
    for (const auto& e : sorted) out.push_back(e.canvas);
    return out;
}

// [SECTION] Layout

namespace {
// Testing activeSelf is enough, as the walk starts at an active root and stops at the first
// inactive object on each branch.
void LayoutTree(const SceneObject& object) {
    if (!object.activeSelf()) return;
    if (auto* rt = dynamic_cast<const RectTransform*>(object.transform())) rt->Sync();
    // A grid places its children before they lay out their own children.
    for (auto* grid : object.GetComponents<GridLayoutGroup>())
        if (grid->enabled()) grid->Arrange();
    for (const auto& child : object.children()) LayoutTree(*child);
}
}  // namespace

void CanvasSystem::UpdateLayout() {
    for (Canvas* c : RootCanvases()) {
        // The root must have its size before the rectangles below it are brought up to date.
        c->FitScreen(Screen::width(), Screen::height());
        LayoutTree(*c->gameObject());
    }
}

// [SECTION] Drawing

void CanvasSystem::Draw(RenderDevice& device) {
    // Laying out here lets changes made since the last layout show in this frame.
    UpdateLayout();
    TextRunCache::BeginFrame(&device);
    UiRenderer renderer(device);
    for (Canvas* c : RootCanvases()) {
        UiDrawInfo info;
        info.scaleFactor = c->scaleFactor();
        info.referencePixelsPerUnit = c->referencePixelsPerUnit;
        DrawNode(*c->gameObject(), renderer, info, 1.f);
    }
    renderer.Flush();
    device.SetClip(std::nullopt);
    // Read after Flush, so the calls that Flush makes are counted too.
    drawCalls_ = renderer.drawCalls();
}

void CanvasSystem::DrawNode(const SceneObject& object, UiRenderer& renderer, const UiDrawInfo& info,
                            float alpha) {
    if (!object.activeSelf()) return;
    // The alpha is passed by value, so a group affects this object and its subtree but not its
    // siblings: a group at 0.5 inside another at 0.5 draws at 0.25.
    for (auto* group : object.GetComponents<CanvasGroup>())
        if (group->enabled()) alpha *= Clamp01(group->alpha);
    Mask* mask = nullptr;
    for (auto* m : object.GetComponents<Mask>())
        if (m->enabled()) mask = m;
    // With showMaskGraphic off, every graphic on the mask's object is skipped, but the children
    // are still drawn.
    for (const auto& c : object.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        if (mask && !mask->showMaskGraphic) continue;
        DrawGraphic(*g, renderer, info, alpha);
    }
    const auto* rt = dynamic_cast<const RectTransform*>(object.transform());
    const bool clips = mask && rt;
    // The clip starts after the object's own graphics, so it applies to the children only. The
    // same flag guards the pop, which keeps the clip stack balanced.
    if (clips) renderer.PushClip(rt->screenRect());
    for (const auto& child : object.children()) DrawNode(*child, renderer, info, alpha);
    if (clips) renderer.PopClip();
}

void CanvasSystem::DrawGraphic(Graphic& graphic, UiRenderer& renderer, const UiDrawInfo& info, float alpha) {
    RectTransform* rt = graphic.rectTransform();
    if (!rt || alpha <= 0) return;
    mesh_.Clear();
    graphic.PopulateMesh(mesh_, info);
    if (mesh_.empty()) return;
    // Effects run in component order, each on the mesh the one before it left.
    for (auto* effect : graphic.gameObject()->GetComponents<Shadow>())
        if (effect->enabled()) effect->ModifyMesh(mesh_, effectScratch_);

    // Transforming the local origin and the two unit points captures position, rotation and scale
    // together. At scale 2 without rotation the axes are (2, 0) and (0, -2), since screen y runs
    // downwards.
    const Vec2 o = RectTransform::WorldToScreen(rt->TransformPoint({0, 0, 0}));
    UiPlacement placement;
    placement.origin = o;
    placement.axisX = RectTransform::WorldToScreen(rt->TransformPoint({1, 0, 0})) - o;
    placement.axisY = RectTransform::WorldToScreen(rt->TransformPoint({0, 1, 0})) - o;
    Color multiply = graphic.tint();
    multiply.a *= alpha;
    renderer.Draw(mesh_, placement, multiply);
}

// [SECTION] Raycasts

void CanvasSystem::CollectHits(const SceneObject& object, Vec2 screen, std::vector<Graphic*>& hits) const {
    if (!object.activeSelf()) return;
    // One enabled group without blocksRaycasts takes the whole subtree out of the search. Its
    // interactable flag is not tested here, so a group with only that switched off still catches
    // the pointer.
    for (auto* group : object.GetComponents<CanvasGroup>())
        if (group->enabled() && !group->blocksRaycasts) return;
    const auto* rt = dynamic_cast<const RectTransform*>(object.transform());
    bool masked = false;
    for (auto* m : object.GetComponents<Mask>())
        if (m->enabled()) masked = true;
    // Outside a mask nothing below it can be hit, its own graphic included.
    if (masked && rt && !rt->ContainsScreenPoint(screen)) return;
    for (const auto& c : object.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled() || !g->raycastTarget || !rt) continue;
        Vec2 local;
        // ScreenPointToLocal fills in local, so it has to run before HitTest.
        if (rt->ScreenPointToLocal(screen, local) && g->HitTest(local)) hits.push_back(g);
    }
    for (const auto& child : object.children()) CollectHits(*child, screen, hits);
}

std::vector<Graphic*> CanvasSystem::RaycastAll(Vec2 screen) const {
    std::vector<Graphic*> all;
    // If the first canvas hits a1, a2 and the next one b1, the list grows from a2, a1 to b1, a2,
    // a1.
    for (Canvas* c : RootCanvases()) {
        std::vector<Graphic*> hits;
        CollectHits(*c->gameObject(), screen, hits);
        // Later canvases and later graphics draw on top.
        all.insert(all.begin(), hits.rbegin(), hits.rend());
    }
    return all;
}

Graphic* CanvasSystem::Raycast(Vec2 screen) const {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace pepper
