/*
 * Turns each frame's pointer input into hover, press, drag, click and scroll calls on scene
 * objects. Process lays out the canvases, finds the topmost graphic and passes its object through
 * these steps, while pointer_ carries the press and drag state from frame to frame. Most events go
 * to the nearest object upwards with a fitting handler, but hover reaches the whole parent chain.
 * Targets kept between frames are held as Ref and checked for null before use.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventDispatch.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ImGuiOverlay.h"
#include "platform/ui/Selectable.h"

namespace pepper {

EventSystem* EventSystem::current() {
    World* w = World::Current();
    return w ? &w->Module<EventSystem>() : nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    // Asked from Update, before this frame's events run: hit-test the pointer where it is now.
    const Vec2 p = Input::mousePosition();
    // The answer is reused while frame and position stay the same, so interface changes later in
    // the frame do not alter it. ImGui windows are not considered here.
    if (overFrame_ == Time::frameCount() && overPosition_ == p) return over_;
    World* w = World::Current();
    const auto* canvases = w ? w->GetModule<CanvasSystem>() : nullptr;
    over_ = canvases && canvases->Raycast(p) != nullptr;
    overFrame_ = Time::frameCount();
    overPosition_ = p;
    return over_;
}

void EventSystem::Animate(float, float) {
    Process();
}

// A press or drag in progress is dropped without up or end calls. Clearing seenPointer_ makes the
// next delta zero.
void EventSystem::OnSceneUnloading() {
    pointer_ = PointerEventData{};
    hovered_.clear();
    selected_.reset();
    seenPointer_ = false;
}

void EventSystem::Process() {
    World* w = World::Current();
    auto* canvases = w ? w->GetModule<CanvasSystem>() : nullptr;
    if (!canvases) return;
    canvases->UpdateLayout();
    const InputFrame& in = Input::current();
    const Vec2 pos = in.pointerPosition;
    // Without a previous position the delta would be a jump from the origin.
    pointer_.delta = seenPointer_ ? pos - pointer_.position : Vec2{};
    pointer_.position = pos;
    pointer_.scrollDelta = in.wheel;
    seenPointer_ = true;

    Graphic* top = canvases->Raycast(pos);
    SceneObject* hit = top ? top->gameObject() : nullptr;
    // An ImGui window over the interface takes the pointer first.
    if (const ImGuiOverlay* imgui = ImGuiOverlay::current(); imgui && imgui->WantsPointer()) hit = nullptr;
    // When ImGui has the pointer, hit is null: hovered objects get their exit, and a press clears
    // the selection.
    pointer_.pointerEnter = hit;
    UpdateHover(hit);
    // Press comes before Release so that both arriving in one frame still make a click. Drag also
    // runs on the release frame, to deliver the last movement before the drag ends.
    if (in.pointerDown) Press(hit);
    if (pointer_.pointerDrag && (in.pointerHeld || in.pointerUp)) Drag();
    if (in.pointerUp) Release(hit);
    if (!(in.wheel == Vec2{}))
        if (SceneObject* target = FindHandler<ScrollHandler>(hit))
            ExecuteOn<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(pointer_); });
}

void EventSystem::UpdateHover(SceneObject* hit) {
    // The chain runs from the hit object up to its root. Moving from Panel/A to Panel/B exits A
    // and enters B, while Panel, in both chains, gets neither call. Exits go from the inside out,
    // enters from the outside in.
    std::vector<Ref<SceneObject>> chain;
    for (SceneObject* o = hit; o; o = o->parent()) chain.push_back(o);
    auto contains = [](const std::vector<Ref<SceneObject>>& list, SceneObject* o) {
        return std::any_of(list.begin(), list.end(), [&](const Ref<SceneObject>& r) { return r.get() == o; });
    };
    for (const auto& old : hovered_)
        if (old && !contains(chain, old.get()))
            ExecuteOn<PointerExitHandler>(old.get(),
                                          [&](PointerExitHandler& h) { h.OnPointerExit(pointer_); });
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (*it && !contains(hovered_, it->get()))
            ExecuteOn<PointerEnterHandler>(it->get(),
                                           [&](PointerEnterHandler& h) { h.OnPointerEnter(pointer_); });
    hovered_ = std::move(chain);
}

void EventSystem::Press(SceneObject* hit) {
    pointer_.eligibleForClick = true;
    // A zero delta keeps Drag from starting in the frame of the press.
    pointer_.delta = {};
    pointer_.dragging = false;
    pointer_.pressPosition = pointer_.position;

    // A press away from the selected object takes the selection away; pressing a selectable
    // selects it (Selectable::OnPointerDown).
    SceneObject* selectable = FindHandler<Selectable>(hit);
    if (selected_.get() != selectable) selected_.reset();

    // Down handlers run after the selection is cleared, so a selection they make stays.
    SceneObject* pressed = FindHandler<PointerDownHandler>(hit);
    if (pressed)
        ExecuteOn<PointerDownHandler>(pressed, [&](PointerDownHandler& h) { h.OnPointerDown(pointer_); });
    else
        pressed = FindHandler<PointerClickHandler>(hit);
    // An object with only a click handler is recorded too, because Release compares against this
    // target.
    pointer_.pointerPress = pressed;
    pointer_.rawPointerPress = hit;
    // Found separately from the press target, so a button inside a draggable parent can be pressed
    // while the parent takes the drag.
    pointer_.pointerDrag = FindHandler<DragHandler>(hit);
    if (SceneObject* d = pointer_.pointerDrag.get())
        ExecuteOn<InitializePotentialDragHandler>(
            d, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pointer_); });
}

void EventSystem::Drag() {
    SceneObject* drag = pointer_.pointerDrag.get();
    if (!drag || pointer_.delta == Vec2{}) return;
    // The distance is measured from the press position, not along the path, and compared squared:
    // an offset of (3, 4) counts as 25. The frame that crosses the threshold gets OnBeginDrag and
    // then OnDrag.
    if (!pointer_.dragging &&
        (pointer_.position - pointer_.pressPosition).SqrLength() >= DRAG_THRESHOLD * DRAG_THRESHOLD) {
        ExecuteOn<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(pointer_); });
        pointer_.dragging = true;
    }
    if (!pointer_.dragging) return;
    // Dragging ends the press of a widget that does not drag itself: it is no longer a click.
    if (SceneObject* press = pointer_.pointerPress.get(); press && press != drag) {
        ExecuteOn<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(pointer_); });
        pointer_.eligibleForClick = false;
        pointer_.pointerPress.reset();
        pointer_.rawPointerPress.reset();
    }
    ExecuteOn<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(pointer_); });
}

void EventSystem::Release(SceneObject* hit) {
    SceneObject* press = pointer_.pointerPress.get();
    if (press) ExecuteOn<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(pointer_); });
    SceneObject* clickTarget = FindHandler<PointerClickHandler>(hit);
    // A click needs the pressed object to be the nearest click handler under the pointer at
    // release. A widget that is its own drag target stays eligible even after dragging.
    if (press && press == clickTarget && pointer_.eligibleForClick)
        ExecuteOn<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(pointer_); });
    if (SceneObject* drag = pointer_.pointerDrag.get(); drag && pointer_.dragging)
        ExecuteOn<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(pointer_); });
    // Cleared last, so the up, click and end-drag handlers can still read the press state.
    pointer_.pointerPress.reset();
    pointer_.rawPointerPress.reset();
    pointer_.pointerDrag.reset();
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
}

}  // namespace pepper
