/*
 * Moves a text widget on each update so that the chosen edge holds still as the text's preferred
 * width changes. Awake records the starting position and width, and Update works from those
 * records alone, so shifts do not add up over frames.
 */
#include "screens/TextAlign.h"

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace pepper {

void TextAlign::Reflect(Fields<TextAlign>& f) {
    f.Field("value", &TextAlign::value, Range::Between(0, 2));
}

void TextAlign::Awake() {
    rectTransform = gameObject()->GetComponent<RectTransform>();
    text = gameObject()->GetComponentInChildren<Text>(true);
    if (rectTransform) initialPosition = rectTransform->anchoredPosition();
    if (text) initialTextWidth = text->preferredWidth();
}

float TextAlign::XFor(float width) const {
    const float k = value == Alignment::Left ? -1.f : value == Alignment::Right ? 1.f : 0.f;
    // A left-aligned text growing from 100 to 140 has k = -1 and moves by +20, half its growth.
    return initialPosition.x + (width - initialTextWidth) * -0.5f * k;
}

void TextAlign::Update() {
    if (!rectTransform || !text) return;
    rectTransform->SetAnchoredPosition({XFor(text->preferredWidth()), initialPosition.y});
}

}  // namespace pepper
