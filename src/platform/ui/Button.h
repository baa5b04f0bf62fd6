#pragma once
// Button: a selectable that calls `onClick` when the pointer is released over it after pressing
// it (and did not drag in between), while it is interactable.
//
// Content: {"type": "Button", "interactable": true, "targetGraphic": {"ref": "Panel/Play"},
//           "colors": {"normalColor": "#ffffff", "highlightedColor": "#f5f5f5",
//                      "pressedColor": "#c8c8c8", "disabledColor": "#c8c8c880", "fadeDuration": 0.1},
//           "onClick": [{"target": {"ref": "Panel/Counter"}, "method": "Increment"}]}

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace pepper {

class Button : public Selectable, public PointerClickHandler {
public:
    static constexpr const char* TYPE_NAME = "Button";
    static void Reflect(Fields<Button>& f);

    UiEvent onClick;

    /// Clicks the button from code: calls onClick when active, enabled and interactable.
    void Press();

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace pepper
