#pragma once
// Selectable: base of the widgets the pointer works (Button). It shows its state by tinting its
// target graphic (by default the graphic on its own object) with one of `colors`, fading over
// `colors.fadeDuration` seconds of real time: normal, highlighted (pointer over it), pressed,
// selected (the event system's selected object) or disabled (not interactable, or inside a
// CanvasGroup that is not). Pressing it selects it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

namespace pepper {

template <class T>
class Fields;
template <class R>
class RecordFields;
class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    static void Reflect(RecordFields<ColorBlock>& f);
};

enum class SelectableTransition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    /// Interactable, and no CanvasGroup above it forbids it.
    bool IsInteractable() const;
    SelectionState currentState() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    /// Moves the tint toward the state's colour (at once with `instant`).
    void ApplyState(bool instant);

    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;

private:
    Color fadeFrom_{1, 1, 1, 1}, fadeTo_{1, 1, 1, 1};
    float fadeTime_ = 0;
    bool fading_ = false;
};

}  // namespace pepper
