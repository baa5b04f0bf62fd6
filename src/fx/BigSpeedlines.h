#pragma once
// The large rotating speed lines behind a reward reveal. `container` spins in real time (the
// reveal runs while the game may be frozen); the animator shows, turns and hides the lines.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Animator;
class Transform;

class BigSpeedlines : public Component {
public:
    static constexpr const char* TYPE_NAME = "BigSpeedlines";
    static void Reflect(Fields<BigSpeedlines>& f);
    static BigSpeedlines* instance;
    /// Degrees per second of real time.
    static constexpr float SPIN_SPEED = 10;

    /// The rectangle that spins.
    Ref<Transform> container;
    /// Triggers "transition" and "hide".
    Animator* animator = nullptr;

    void Display();
    void Transition();
    void Hide();
    /// Animation event at the end of the hide animation.
    void OnComplete();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace pepper
