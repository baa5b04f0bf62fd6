/*
 * Blends a graphic's colour toward white and back over several frames, then restores the colour
 * read at the start.
 */
#include "fx/Flash.h"

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"

namespace pepper {

const AnimationCurve Flash::curve({{0, 0, 0, 4}, {1, 0, -4, 0}});

namespace {

Routine FlashRoutine(Ref<Graphic> graphic, float duration) {
    const Color c0 = graphic->color;
    const Color white = Color::White();
    float t = 0;
    while (t < duration) {
        float k = Flash::curve.Evaluate(t / duration);
        // At k = 0.75 a channel of 0.2 becomes 0.2 + 0.8 × 0.75 = 0.8. Alpha is blended too.
        graphic->color = {c0.r + (white.r - c0.r) * k, c0.g + (white.g - c0.g) * k,
                          c0.b + (white.b - c0.b) * k, c0.a + (white.a - c0.a) * k};
        t += Time::deltaTime();
        co_await NextFrame();
        // A host other than the graphic can outlive it.
        if (!graphic) co_return;
    }
    // Removes the remainder of the last sample. A zero duration skips the loop and its division.
    graphic->color = c0;
}

}  // namespace

RoutineHandle Flash::Do(Graphic* graphic, float duration) {
    return Do(graphic, graphic, duration);
}

RoutineHandle Flash::Do(Component* host, Graphic* graphic, float duration) {
    if (!host || !graphic) return {};
    return host->StartRoutine(FlashRoutine(graphic, duration));
}

}  // namespace pepper
