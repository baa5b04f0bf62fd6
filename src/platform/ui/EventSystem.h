#pragma once
// EventSystem: routes the primary pointer (Input: the mouse or first finger, whether from SDL or
// a script) to the interface widgets. Once per frame, in the animation step (after Update, before
// LateUpdate), it hits the topmost graphic under the pointer and sends, to the handlers described
// in PointerEvents.h:
//   enter / exit   as the pointer moves over objects and their parents,
//   down           at a press (and selects the pressed selectable, or clears the selection when
//                  the press is on none),
//   begin drag / drag / end drag   once the pointer has moved DRAG_THRESHOLD pixels from the
//                  press while held (the press is then no longer a click),
//   up, click      at the release; a click when released over the object that took the press.
// While an ImGui window has the pointer (ImGuiOverlay::WantsPointer) the widgets under it get
// nothing new. One event system per world (created with the first canvas); `current()` is the current
// world's.

#include "platform/core/World.h"
#include "platform/ui/PointerEvents.h"

namespace pepper {

class EventSystem : public EngineModule {
public:
    /// Pixels the pointer must move from the press before a drag begins.
    static constexpr float DRAG_THRESHOLD = 10.f;

    /// The current world's event system (created on first use); null without a world.
    static EventSystem* current();

    /// True when the pointer is over a graphic that takes the pointer (raycastTarget), right now.
    bool IsPointerOverGameObject() const;
    /// The selected object (the last pressed selectable), or null.
    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(SceneObject* object) { selected_ = object; }
    /// The primary pointer as the widgets last saw it.
    const PointerEventData& pointer() const { return pointer_; }

    /// Runs one frame of pointer events (the animation step calls it).
    void Process();
    void Animate(float dt, float unscaledDt) override;
    void OnSceneUnloading() override;

private:
    void UpdateHover(SceneObject* hit);
    void Press(SceneObject* hit);
    void Drag();
    void Release(SceneObject* hit);

    PointerEventData pointer_;
    std::vector<Ref<SceneObject>> hovered_;
    Ref<SceneObject> selected_;
    bool seenPointer_ = false;
    mutable long long overFrame_ = -1;
    mutable Vec2 overPosition_;
    mutable bool over_ = false;
};

}  // namespace pepper
