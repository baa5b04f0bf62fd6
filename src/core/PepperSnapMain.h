#pragma once
// The application's bootstrap and the single owner of game time. The first component to start
// survives every scene load; later copies remove themselves. Its static part initialises the
// process-wide services once and keeps the fixed physics step proportional to the time scale:
// every slow motion and freeze of the game goes through `SetTimeScale`.

#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;

class PepperSnapMain : public Component {
public:
    static constexpr const char* TYPE_NAME = "PepperSnapMain";
    static void Reflect(Fields<PepperSnapMain>& f);

    /// One-time initialisation; safe to call any number of times.
    static void Initialize();
    /// The engine's current time scale.
    static float timeScale();
    /// Sets the time scale clamped to [0, 100] and the fixed step to scale × default step / default scale.
    static void SetTimeScale(float value);
    /// The time scale found at initialisation (normally 1).
    static float defaultTimeScale();
    static float defaultFixedDeltaTime();
    static void ResetTimeScale();
    /// Fades the menu music out and lets it go (a level is loading).
    static void StopMusic();
    /// Number of surviving bootstrap components (0 or 1).
    static int instanceCount();

    /// Forgets the one-time state (tests start each world afresh).
    static void ResetForTests();

    void Start() override;
    void OnDestroy() override;

private:
    bool counted_ = false;
};

}  // namespace pepper
