#pragma once
// Shared by the interface tests: a world with the interface types registered, objects built from
// JSON (as a scene file would give them), and a pointer played frame by frame.

#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/ContentBuilder.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/ui/UiComponents.h"

namespace pepper::test {

/// Builds the objects of a scene file's "objects" list into `world` and activates them, as a
/// scene load does. Returns the first root.
inline SceneObject* BuildUi(World& world, const nlohmann::json& objects) {
    ContentBuilder builder(world, true, "test.json");
    auto roots = builder.BuildScene(nlohmann::json{{"objects", objects}});
    std::vector<SceneObject*> added;
    for (auto& r : roots) {
        added.push_back(r.get());
        world.AdoptRootInactive(std::move(r));
    }
    for (SceneObject* r : added) world.Activate(r);
    return added.empty() ? nullptr : added.front();
}

/// The primary pointer, one step per frame: press, move while held, release, or stay.
class PointerScript : public InputSource {
public:
    PointerScript& Press(Vec2 p) { return Add({p, true, false, true}); }
    PointerScript& Drag(Vec2 p) { return Add({p, false, false, true}); }
    PointerScript& Release(Vec2 p) { return Add({p, false, true, false}); }
    PointerScript& Hover(Vec2 p) { return Add({p, false, false, false}); }
    /// A tap: press in one frame, release in the next, at the same point.
    PointerScript& Tap(Vec2 p) { return Press(p).Release(p); }
    /// Press at `from`, then `steps` frames of held movement to `to`, then release there.
    PointerScript& Swipe(Vec2 from, Vec2 to, int steps) {
        Press(from);
        for (int i = 1; i <= steps; ++i)
            Drag(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        return Release(to);
    }
    size_t remaining() const { return steps_.size(); }

    void Poll(long long, const InputFrame& previous, InputFrame& frame) override {
        frame = InputFrame{};
        frame.pointerPosition = previous.pointerPosition;
        if (steps_.empty()) return;
        const Step s = steps_.front();
        steps_.pop_front();
        frame.pointerPosition = s.position;
        frame.pointerDown = s.down;
        frame.pointerUp = s.up;
        frame.pointerHeld = s.held;
        frame.touchCount = s.held ? 1 : 0;
    }

private:
    struct Step {
        Vec2 position;
        bool down, up, held;
    };
    PointerScript& Add(Step s) {
        steps_.push_back(s);
        return *this;
    }
    std::deque<Step> steps_;
};

/// A root canvas of constant scale 1 (one canvas unit per pixel) named "Canvas", with `children`.
inline nlohmann::json PixelCanvas(nlohmann::json children) {
    return {{"name", "Canvas"},
            {"rectTransform", nlohmann::json::object()},
            {"components", {{{"type", "Canvas"}, {"scaleWithScreenSize", false}}}},
            {"children", std::move(children)}};
}

}  // namespace pepper::test
