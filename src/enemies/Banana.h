#pragma once
// The banana token a finished combo throws from the combo display to the score total: it bursts
// outwards, spinning, then homes in on the total and adds its points there. With a body it
// flies by physics; without one (a token on the interface) it moves itself.

#include "enemies/Resetable.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Rigidbody2D;
class Transform;

class Banana : public Component, public Resetable {
public:
    static constexpr const char* TYPE_NAME = "Banana";
    static void Reflect(Fields<Banana>& f);

    /// Mean spin, degrees per second (drawn between 0.7 and 1.3 times it, either way).
    static constexpr float angularVelocity = 1000;
    /// Seconds to the target at the base speed, and at the top speed.
    static constexpr float time = 0.75f;
    static constexpr float minTime = 0.5f;
    /// Closer than this to the target, the token is collected.
    static constexpr float COLLECT_DISTANCE = 5;

    float speed = 0, maxSpeed = 0, lerpSpeed = 0;
    /// Points it carries.
    int value = 0;
    Rigidbody2D* r2D = nullptr;
    /// The total-score text it flies to; the score display sets it when it throws the token.
    Ref<Transform> target;

    /// Throws the token along `direction` (a unit vector) carrying `value` points.
    void Init(Vec2 direction, int value);
    /// A token never outlives a restart.
    void Reset() override;

    void Awake() override;
    void LateUpdate() override;

private:
    Vec2 TargetPosition() const;
    bool collected_ = false;
    // A token drawn on the interface has no body: it keeps its own motion, in canvas units.
    Vec2 velocity_;
    float spin_ = 0;
};

}  // namespace pepper
