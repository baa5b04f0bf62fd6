#pragma once
// What the event system tells widgets about the primary pointer, and the handler interfaces a
// component implements to hear it. The event system hits the topmost graphic under the pointer
// and sends each event to the nearest object, from the one hit up through its parents, that has
// an enabled component implementing the event's handler: a press on a button inside a scroll
// view goes to the button, a drag starting there goes to the scroll view (and cancels the
// button's press). Screen positions are pixels from the top-left, as Input reports them.

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace pepper {

struct PointerEventData {
    Vec2 position;
    /// Movement since the last frame.
    Vec2 delta;
    Vec2 pressPosition;
    Vec2 scrollDelta;
    /// The object of the topmost graphic under the pointer.
    Ref<SceneObject> pointerEnter;
    /// The object that took the press (it gets the release, and the click if still eligible).
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> rawPointerPress;
    /// The object that gets the drag events of this press.
    Ref<SceneObject> pointerDrag;
    bool dragging = false;
    /// A release over the pressed object clicks it, unless a drag started in between.
    bool eligibleForClick = false;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
/// Told at the press, before any drag, when this object would get the drag.
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace pepper
