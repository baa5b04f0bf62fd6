#pragma once
// Keeps one edge of a text widget in place while its text changes width: a left-aligned one
// grows to the right, a right-aligned one to the left, a centred one stays.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class RectTransform;
class Text;

class TextAlign : public Component {
public:
    static constexpr const char* TYPE_NAME = "TextAlign";
    static void Reflect(Fields<TextAlign>& f);

    enum class Alignment { Left = 0, Center = 1, Right = 2 };

    /// Which edge stays put.
    Alignment value = Alignment::Center;
    Ref<RectTransform> rectTransform;
    Ref<Text> text;
    Vec2 initialPosition;
    float initialTextWidth = 0;

    /// Shifts the remembered position (a wide screen's offsets).
    void Offset(float dx) { initialPosition.x += dx; }
    /// The anchored x for a text of `width`.
    float XFor(float width) const;

    void Awake() override;
    void Update() override;
};

}  // namespace pepper
