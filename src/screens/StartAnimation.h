#pragma once
// The level intro banner: the level's name slides in with a camera shake, the first wave may start
// while it is still on screen, then it slides away. Outside the tutorial level it is destroyed
// after its one use; the tutorial keeps it for the restart from its first lesson.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace pepper {

template <class T>
class Fields;
class RectTransform;
class Text;

class StartAnimation : public Component {
public:
    static constexpr const char* TYPE_NAME = "StartAnimation";
    static void Reflect(Fields<StartAnimation>& f);

    static StartAnimation* instance;

    Ref<Text> levelText;
    /// The sliding banner.
    Ref<RectTransform> banner;
    float shakeDuration = 0.6f;
    float shakeIntensity = 1;
    bool shakeSmooth = true;
    /// Seconds of the slide in, of the stay, of the slide out.
    float slideIn = 0.35f, stay = 1.1f, slideOut = 0.3f;
    /// The moment the first wave may start.
    bool complete = false;

    /// Ends once the first wave may start (the banner goes on playing).
    Routine RunAnimation();
    void StartShake();
    void StartWave() { complete = true; }
    void OnComplete();

    void Awake() override;
    void OnDestroy() override;

private:
    Routine Play();
};

}  // namespace pepper
