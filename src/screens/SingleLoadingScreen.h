#pragma once
// One curtain of the loading screen: two halves that slide in from the sides and meet over the
// screen, with a badge in the middle, then slide out again. The slide runs on real time, so a
// curtain closes the same way over a paused level. `Complete()` ends each half of the cycle.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace pepper {

template <class T>
class Fields;
class RectTransform;

class SingleLoadingScreen : public Component {
public:
    static constexpr const char* TYPE_NAME = "SingleLoadingScreen";
    static void Reflect(Fields<SingleLoadingScreen>& f);

    /// The two halves; each is anchored to its side and slid by its own width.
    Ref<RectTransform> left;
    Ref<RectTransform> right;
    /// The badge in the middle (scaled in once the halves meet).
    Ref<RectTransform> badge;
    /// Real seconds of one slide.
    float duration = 0.3f;
    /// The current slide has not reached its end yet.
    bool running = false;

    /// One close-load-open cycle.
    Routine LoadCoroutine(std::string sceneName);
    /// The end of closing and of opening.
    void Complete() { running = false; }

    void Awake() override;

private:
    Routine Slide(bool closing);
    void Place(float closed);
};

}  // namespace pepper
