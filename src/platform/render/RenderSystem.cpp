/*
 * Runs the drawing part of a frame. Registered renderers and cameras are copied into per-frame
 * lists and put in scene hierarchy order; renderers then advance, each camera draws the ones it
 * can see through a shared batch, and overlays draw last, straight to the device. Registration may
 * change during a frame because the loops walk the copies, where a departing entry becomes null.
 * Collect must run before Sort, which uses positions in the collected list as its final tie-break.
 */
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
    // The library is shared, so it is reset only while it still points at this system's device;
    // another system may have set its own since.
    if (device_ && SpriteLibrary::device() == device_) SpriteLibrary::SetDevice(nullptr);
}

void RenderSystem::SetDevice(RenderDevice* device) {
    device_ = device;
    // The batch flushes to its previous device while switching, so that device must still exist
    // when this is called.
    batch_.SetDevice(device);
    SpriteLibrary::SetDevice(device);
}

void RenderSystem::AddOverlay(const std::string& name, std::function<void(RenderDevice&)> draw, int order) {
    // Replacing by name keeps the old sequence number, so an overlay holds its place among those
    // of equal order.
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

void RenderSystem::Register(Renderer* r) {
    // Registering twice has no effect. A renderer added during a frame joins at the next Collect.
    if (std::find(registeredRenderers_.begin(), registeredRenderers_.end(), r) == registeredRenderers_.end())
        registeredRenderers_.push_back(r);
}

void RenderSystem::Unregister(Renderer* r) {
    auto it = std::find(registeredRenderers_.begin(), registeredRenderers_.end(), r);
    if (it == registeredRenderers_.end()) return;
    *it = registeredRenderers_.back();
    // Filling the gap with the last entry scrambles this list, which is harmless because Collect
    // sorts its copy by hierarchy.
    registeredRenderers_.pop_back();
    // A renderer may go while a frame draws (a pass destroying it): it must not be drawn.
    std::replace(renderers_.begin(), renderers_.end(), r, static_cast<Renderer*>(nullptr));
}

void RenderSystem::Register(Camera* c) {
    if (std::find(registeredCameras_.begin(), registeredCameras_.end(), c) == registeredCameras_.end())
        registeredCameras_.push_back(c);
}

void RenderSystem::Unregister(Camera* c) {
    auto it = std::find(registeredCameras_.begin(), registeredCameras_.end(), c);
    if (it == registeredCameras_.end()) return;
    *it = registeredCameras_.back();
    registeredCameras_.pop_back();
    // Nulling the slot rather than erasing it keeps the indices of a running camera loop valid.
    std::replace(cameras_.begin(), cameras_.end(), c, static_cast<Camera*>(nullptr));
}

namespace {
// Mixes the address so that its high bits reach the low ones: the table mask keeps only low bits,
// and alignment makes those alike for most objects.
size_t HashOf(const SceneObject* o) {
    auto v = reinterpret_cast<uintptr_t>(o);
    v ^= v >> 17;
    v *= 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(v ^ (v >> 29));
}
}  // namespace

// Position of an object among its siblings, cached in an open-addressed table with linear probing.
// The size must be a nonzero power of two for the mask to work, and a free slot must remain or a
// failed search would never end; Collect and the growth step below see to both.
int RenderSystem::SiblingIndex(const SceneObject* o) {
    const size_t mask = siblingTable_.size() - 1;
    for (size_t i = HashOf(o) & mask;; i = (i + 1) & mask) {
        if (siblingTable_[i].first == o) return siblingTable_[i].second;
        if (!siblingTable_[i].first) break;
    }
    // Not asked about yet this frame: index the whole sibling list at once.
    const SceneObject* parent = o->parent();
    const auto& siblings = parent ? parent->children() : o->world()->roots();
    // Keeps the table at most half full. With 64 slots, 20 entries and 15 siblings, 35 * 2 = 70
    // exceeds 64, so it grows to 128.
    if ((siblingCount_ + siblings.size()) * 2 > siblingTable_.size()) {
        // Grow and start over (entries are cheap to find again).
        size_t size = siblingTable_.size();
        while ((siblingCount_ + siblings.size()) * 2 > size) size *= 2;
        std::vector<std::pair<const SceneObject*, int>> old(size, {nullptr, 0});
        // After the swap `old` holds the previous entries. They are inserted afresh because a new
        // mask changes where each probe starts.
        old.swap(siblingTable_);
        siblingCount_ = 0;
        for (const auto& e : old)
            if (e.first) {
                const size_t m = siblingTable_.size() - 1;
                size_t i = HashOf(e.first) & m;
                while (siblingTable_[i].first) i = (i + 1) & m;
                siblingTable_[i] = e;
                ++siblingCount_;
            }
    }
    int found = 0;
    const size_t m = siblingTable_.size() - 1;
    for (size_t k = 0; k < siblings.size(); ++k) {
        const SceneObject* s = siblings[k].get();
        size_t i = HashOf(s) & m;
        while (siblingTable_[i].first && siblingTable_[i].first != s) i = (i + 1) & m;
        // A sibling already in the table is overwritten in place and not counted again.
        if (!siblingTable_[i].first) ++siblingCount_;
        siblingTable_[i] = {s, static_cast<int>(k)};
        if (s == o) found = static_cast<int>(k);
    }
    return found;
}

// Sorts by each item's path of sibling indices from the root down. An object at {2, 0} comes after
// its parent at {2} and before {2, 1} and {3}. Items on one object follow their component order.
// The paths lie end to end in one pool, and each key holds its start and length.
template <class T>
void RenderSystem::HierarchyOrder(std::vector<T*>& list) {
    pathKeys_.clear();
    pathPool_.clear();
    for (T* item : list) {
        const SceneObject* o = item->gameObject();
        const int begin = static_cast<int>(pathPool_.size());
        for (const SceneObject* a = o; a; a = a->parent()) pathPool_.push_back(SiblingIndex(a));
        // The walk went from the object up to its root, so this item's stretch is turned round to
        // compare from the root.
        std::reverse(pathPool_.begin() + begin, pathPool_.end());
        const auto& comps = o->components();
        int component = 0;
        while (component < static_cast<int>(comps.size()) &&
               comps[static_cast<size_t>(component)].get() != item)
            ++component;
        pathKeys_.push_back({begin, static_cast<int>(pathPool_.size()) - begin, component, item});
    }
    // Taken only once the pool is complete, since growing it could move the storage.
    const int* pool = pathPool_.data();
    std::sort(pathKeys_.begin(), pathKeys_.end(), [pool](const PathKey& a, const PathKey& b) {
        // An ancestor's path is a prefix of its descendants' and orders first, as its components
        // are visited before its children.
        const int n = std::min(a.length, b.length);
        for (int i = 0; i < n; ++i)
            if (pool[a.begin + i] != pool[b.begin + i]) return pool[a.begin + i] < pool[b.begin + i];
        if (a.length != b.length) return a.length < b.length;
        return a.component < b.component;
    });
    for (size_t i = 0; i < list.size(); ++i) list[i] = static_cast<T*>(pathKeys_[i].item);
}

void RenderSystem::Collect() {
    if (siblingTable_.empty()) siblingTable_.resize(64);
    // Sibling positions hold for one collection only: objects may have moved or been destroyed
    // since the last. The table keeps its grown size.
    std::fill(siblingTable_.begin(), siblingTable_.end(), std::pair<const SceneObject*, int>{nullptr, 0});
    siblingCount_ = 0;
    renderers_.assign(registeredRenderers_.begin(), registeredRenderers_.end());
    cameras_.assign(registeredCameras_.begin(), registeredCameras_.end());
    // Depth first in sibling order: the order renderers of equal layer and order draw in.
    HierarchyOrder(renderers_);
    HierarchyOrder(cameras_);
}

// Fills `out` with the active renderers the camera's mask admits, by sorting layer, then order,
// then hierarchy. A null camera skips the mask test.
void RenderSystem::Sort(const Camera* camera, std::vector<Renderer*>& out) {
    keys_.clear();
    for (int i = 0; i < static_cast<int>(renderers_.size()); ++i) {
        Renderer* r = renderers_[static_cast<size_t>(i)];
        if (!r || !r->isActiveAndEnabled()) continue;  // switched off while the frame advanced
        // Masking with 31 keeps the shift within the 32 bits of an int; layer 5 tests bit value
        // 32.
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

// Gives the draw order without advancing or drawing anything, after rebuilding the same lists that
// Render uses.
std::vector<Renderer*> RenderSystem::SortedRenderers(const Camera* camera) {
    Collect();
    std::vector<Renderer*> out;
    Sort(camera, out);
    return out;
}

void RenderSystem::Render() {
    Collect();

    const float dt = Time::deltaTime(), unscaledDt = Time::unscaledDeltaTime();
    // Advancing comes before the device check, so renderers keep moving in time even with nothing
    // to draw on.
    for (size_t i = 0; i < renderers_.size(); ++i)  // by index: advancing may switch others off
        if (Renderer* r = renderers_[i]; r && r->isActiveAndEnabled()) r->Advance(dt, unscaledDt);

    drawnLastFrame_ = 0;
    if (!device_) return;
    device_->SetClip(std::nullopt);

    // Cameras unregistered while renderers advanced left nulls, which the depth comparison would
    // dereference. The stable sort then leaves cameras of equal depth in hierarchy order.
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), nullptr), cameras_.end());
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // With no camera clearing first, the frame starts black rather than with the last one.
    auto first = std::find_if(cameras_.begin(), cameras_.end(),
                              [](const Camera* c) { return c->isActiveAndEnabled(); });
    if (first == cameras_.end() || (*first)->clearFlags != CameraClearFlags::SolidColor)
        device_->Clear(Color::Black());
    for (size_t i = 0; i < cameras_.size(); ++i) {
        Camera* cam = cameras_[i];
        if (!cam || !cam->isActiveAndEnabled()) continue;
        if (cam->clearFlags == CameraClearFlags::SolidColor) device_->Clear(cam->backgroundColor);
        const RenderView view = cam->MakeView(device_->width(), device_->height());
        // Sorted anew for each camera, as masks differ and renderers may have been switched off
        // since.
        Sort(cam, sorted_);
        for (Renderer* r : sorted_) r->Draw(batch_, view);
        // Clears and overlays go straight to the device, so triangles still waiting in the batch
        // would otherwise land after them, on top.
        batch_.Flush();
        // A renderer drawn by two cameras counts twice.
        drawnLastFrame_ += static_cast<int>(sorted_.size());
    }

    std::stable_sort(overlays_.begin(), overlays_.end(), [](const Overlay& a, const Overlay& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    // By index: a pass may add or remove passes (they take effect next frame).
    const size_t passes = overlays_.size();
    for (size_t i = 0; i < passes && i < overlays_.size(); ++i) {
        // Calls a copy, because a pass that adds or removes overlays could destroy or move the
        // stored function while it runs.
        auto draw = overlays_[i].draw;
        if (draw) draw(*device_);
    }
}

void RenderSystem::UnloadUnused() {
    SpriteLibrary::UnloadUnused();
}

}  // namespace pepper
