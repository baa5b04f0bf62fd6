/*
 * Animates one points popup from creation to self-removal. Awake fixes the world point and base
 * scale, Init sets the text, colour and size, and Update advances a clock that Place turns into
 * alpha, scale and screen position. Awake must come before Init, which multiplies the scale Awake
 * recorded.
 */
#include "play/MobScore.h"

#include <algorithm>
#include <string>

#include "platform/anim/AnimationFields.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/Camera2D.h"

namespace pepper {

void MobScore::Reflect(Fields<MobScore>& f) {
    f.Field("alphaTween", &MobScore::alphaTween)
        .Field("scaleTween", &MobScore::scaleTween)
        .Field("positionTween", &MobScore::positionTween)
        .Field("directionY", &MobScore::directionY, Range::Between(-1e4, 1e4))
        .Field("duration", &MobScore::duration, Range::Positive(100))
        .Field("lowColor", &MobScore::lowColor)
        .Field("normalColor", &MobScore::normalColor)
        .Field("highColor", &MobScore::highColor)
        .Field("veryHighColor", &MobScore::veryHighColor)
        .Field("text", &MobScore::text);
}

void MobScore::Awake() {
    const Vec3 p = transform()->position();
    worldX_ = p.x;
    initialY = p.y;
    if (text) initialScale = text->transform()->localScale();
}

void MobScore::Init(int value, float scale, int size) {
    if (!text) return;
    text->text = std::to_string(value);
    // Folded into the base scale, which Place multiplies by the curve on each frame; a second Init
    // would therefore compound it.
    initialScale = initialScale * scale;
    const Color colors[] = {lowColor, normalColor, highColor, veryHighColor};
    // A size outside the table leaves the text's own colour.
    if (size >= LOW && size <= VERY_HIGH) text->color = colors[size];
    // Placed at once, so the popup does not wait for its first Update to take its starting look.
    Place(0);
}

void MobScore::Update() {
    // Tested before the clock advances, so the end of the curves (t = 1) is applied before a later
    // Update removes the popup.
    if (timer > duration) {
        Destroy(gameObject());
        return;
    }
    timer += Time::deltaTime();
    Place(duration > 0 ? std::clamp(timer / duration, 0.f, 1.f) : 1.f);
}

void MobScore::Place(float t) {
    if (!text) return;
    Color c = text->color;
    c.a = alphaTween.Evaluate(t);
    text->color = c;
    text->transform()->SetLocalScale(initialScale * scaleTween.Evaluate(t));
    // The popup keeps to its world point: projected through the game camera onto this canvas,
    // whose units are screen pixels over its scale from the bottom-left corner.
    const Camera2D* camera = Camera2D::instance;
    const Canvas* canvas = gameObject()->GetComponent<Canvas>();
    auto* rect = text->gameObject()->GetComponent<RectTransform>();
    if (!camera || !camera->cam || !canvas || !rect) return;
    // With the default curve and a rise of 2, the popup is 1 unit above its origin at t = 0.5.
    const Vec3 world{worldX_, initialY + positionTween.Evaluate(t) * directionY, 0};
    const Vec3 screen = camera->cam->WorldToScreenPoint(world);
    const float scale = canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.f;
    rect->SetAnchoredPosition(
        {screen.x / scale, (static_cast<float>(camera->cam->pixelHeight()) - screen.y) / scale});
}

void MobScore::Reset() {
    Destroy(gameObject());
}

}  // namespace pepper
