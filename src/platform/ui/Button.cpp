/*
 * Clicks from the pointer and calls from code meet in Press, which invokes onClick only while the
 * button is active, enabled and interactable; Reflect also registers Press under its name.
 */
#include "platform/ui/Button.h"

#include "platform/core/Fields.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFields.h"

namespace pepper {

PEPPER_NAMED_ENUM_CODEC(SelectableTransition, {"None", SelectableTransition::None},
                        {"ColorTint", SelectableTransition::ColorTint})

void Button::Reflect(Fields<Button>& f) {
    ReflectSelectable(f);
    f.Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace pepper
