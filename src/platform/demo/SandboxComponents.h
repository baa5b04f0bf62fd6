#pragma once
// Small components of the "Sandbox" scene, which exercises the path from a scene file through the
// frame loop: one moves its object, one waits in a routine and logs.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pepper {

template <class T>
class Fields;

/// Moves its object back and forth along `direction` at `speed` units per second.
class Mover : public Component {
public:
    static constexpr const char* TYPE_NAME = "Mover";
    static void Reflect(Fields<Mover>& f);

    Vec3 direction{1, 0, 0};
    float speed = 1;
    /// Seconds between turns.
    float period = 2;

    void Update() override;

private:
    float elapsed_ = 0;
};

/// Waits `delay` seconds in a routine, logs `message` and counts, `repeat` times.
class Waiter : public Component {
public:
    static constexpr const char* TYPE_NAME = "Waiter";
    static void Reflect(Fields<Waiter>& f);

    float delay = 1;
    int repeat = 3;
    std::string message = "Waited";
    int count = 0;

    void Start() override;

private:
    Routine Wait();
};

void RegisterDemoComponents();

}  // namespace pepper
