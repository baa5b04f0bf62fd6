#pragma once
// The wave banner that slides across the screen between waves ("WAVE 2/5"). Its animation ends by
// calling Complete; the game state waits for Next before it spawns the next wave.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace pepper {

template <class T>
class Fields;
class Text;
class Animator;

class CurrentWave : public Component {
public:
    static constexpr const char* TYPE_NAME = "CurrentWave";
    static void Reflect(Fields<CurrentWave>& f);
    static CurrentWave* instance;

    Ref<Text> text;
    /// How far left of its rest position the banner text starts.
    int offsetX = 200;
    /// Canvas units per second of the text's slide.
    int speed = 50;
    /// Banners shown in this run.
    int current = 0;
    int waveCount = 0;
    bool playing = false;
    bool infinite = false;
    Vec2 textPosition;

    void Init(int waveCount);
    void InitInfinite();
    /// The banner: shows "WAVE n/N", slides until the animation calls Complete, hides.
    Routine Next();
    /// Called by the banner's animation when it ends.
    void Complete() { playing = false; }
    void Hide();

    void Awake() override;
    void OnDestroy() override;

private:
    Ref<Animator> animator_;
};

}  // namespace pepper
