/*
 * Works out one state from the interactable flags, the pointer flags and the event system's
 * selection, then drives the graphic's tint toward that state's colour. The pointer handlers only
 * record flags and the selection. Update evaluates the state afresh, so a change in a CanvasGroup
 * or in the selection shows without any notification. Enabling applies the colour at once, and
 * disabling clears the pointer flags and turns the tint white.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace pepper {

void ColorBlock::Reflect(RecordFields<ColorBlock>& f) {
    f.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier, Range::NonNegative(10))
        .Field("fadeDuration", &ColorBlock::fadeDuration, Range::NonNegative(100));
}

// The walk starts at this object, so a CanvasGroup beside the widget counts as well as those above
// it. Disabled groups are skipped.
bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (const SceneObject* o = gameObject(); o; o = o->parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

// The order of the tests is the priority. A widget that is not interactable shows Disabled even
// while held down, and a selected one under the pointer shows Highlighted. Pressed lasts until the
// release, even if the pointer moves off.
SelectionState Selectable::currentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    const EventSystem* es = gameObject()->world() ? gameObject()->world()->GetModule<EventSystem>() : nullptr;
    if (es && es->currentSelectedGameObject() == gameObject()) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    ApplyState(true);
}

void Selectable::OnDisable() {
    // Flags left set would make the widget look pressed or highlighted when it is enabled again.
    pointerDown_ = pointerInside_ = false;
    if (Graphic* g = targetGraphic.get()) g->SetTint(Color::White());
}

void Selectable::Update() {
    ApplyState(false);
}

void Selectable::ApplyState(bool instant) {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (transition == SelectableTransition::None) {
        // Written on each call, so switching the transition off at run time also removes an
        // earlier tint.
        g->SetTint(Color::White());
        return;
    }
    Color target;
    switch (currentState()) {
        case SelectionState::Normal:
            target = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            target = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            target = colors.pressedColor;
            break;
        case SelectionState::Selected:
            target = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            target = colors.disabledColor;
            break;
    }
    const float m = colors.colorMultiplier;
    // The multiplier applies to alpha too: the default disabled colour times 2 has its alpha go
    // from 0.5 to 1, and its 0.78 channels are capped at 1.
    target = {Clamp01(target.r * m), Clamp01(target.g * m), Clamp01(target.b * m), Clamp01(target.a * m)};
    if (instant || colors.fadeDuration <= 0) {
        g->SetTint(target);
        fadeTo_ = target;
        fading_ = false;
        return;
    }
    // A fade starts only when the target colour changes, and from the tint now showing, so an
    // interrupted fade turns without a jump. States with equal colours, like the default
    // highlighted and selected, start no new fade between them.
    if (!(target == fadeTo_)) {
        fadeFrom_ = g->tint();
        fadeTo_ = target;
        fadeTime_ = 0;
        fading_ = true;
    }
    if (!fading_) return;
    fadeTime_ += Time::unscaledDeltaTime();
    // With a duration of 0.1, 0.025 seconds in gives t = 0.25, so a channel going from 1 to 0.78
    // stands at 0.945.
    const float t = Clamp01(fadeTime_ / colors.fadeDuration);
    g->SetTint(Lerp(fadeFrom_, fadeTo_, t));
    if (t >= 1) fading_ = false;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    if (World* w = gameObject()->world()) w->Module<EventSystem>().SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Clears the flag without asking IsInteractable, so a widget disabled during a press does not
    // stay pressed.
    pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}

}  // namespace pepper
