#include "enemies/Banana.h"

#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/GameState.h"
#include "util/VectorExtensions.h"

namespace pepper {

void Banana::Reflect(Fields<Banana>&) {}

void Banana::Awake() {
    r2D = GetComponent<Rigidbody2D>();
}

Vec2 Banana::TargetPosition() const {
    return target ? To2D(target->position()) : To2D(transform()->position());
}

void Banana::Init(Vec2 direction, int value_) {
    value = value_;
    const float distance = Distance(To2D(transform()->position()), TargetPosition());
    speed = distance / time;
    maxSpeed = distance / minTime;
    lerpSpeed = maxSpeed * 0.05f;
    speed = Random::Range(0.7f * speed, 1.3f * speed);
    float spin = Random::Range(0.7f * angularVelocity, 1.3f * angularVelocity);
    if (Random::Range(0, 2) == 0) spin = -spin;
    if (r2D) {
        r2D->SetAngularVelocity(spin);
        r2D->SetVelocity(direction * maxSpeed * 2);
    }
}

void Banana::LateUpdate() {
    if (collected_) return;
    const float dt = Time::deltaTime();
    const Vec2 position = To2D(transform()->position());
    if (Distance(position, TargetPosition()) < COLLECT_DISTANCE) {
        collected_ = true;
        // The arrival sound and the total's "Point" pulse join here with audio and the score
        // display; the points themselves are banked at once.
        if (GameState::exists()) GameState::instance()->totalScore += value;
        Destroy(gameObject());
        return;
    }
    speed = std::min(speed + 50 * dt, maxSpeed);
    lerpSpeed += 5 * dt;
    if (!r2D) return;
    const Vec2 v = r2D->velocity();
    r2D->SetVelocity(v + (Normalize(TargetPosition() - position) * speed - v) * Clamp01(lerpSpeed * dt));
}

void Banana::Reset() {
    Destroy(gameObject());
}

}  // namespace pepper
