/*
 * Flies a thrown token to its target and pays out its points there. Init derives the speeds from
 * the distance at that moment, so the position and target must be set before it is called.
 * LateUpdate then bends the outward throw towards the target a little more each frame until the
 * token is close enough to collect. Velocity lives in the body when there is one, otherwise in
 * velocity_ and spin_.
 */
#include "enemies/Banana.h"

#include "fx/AudioUtils.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/Score.h"
#include "util/VectorExtensions.h"

namespace pepper {

void Banana::Reflect(Fields<Banana>&) {}

void Banana::Awake() {
    r2D = GetComponent<Rigidbody2D>();
}

// Without a target this is the token's own position, so the distance is 0 and the next LateUpdate
// collects it on the spot.
Vec2 Banana::TargetPosition() const {
    return target ? To2D(target->position()) : To2D(transform()->position());
}

// For a distance of 30, maxSpeed is 60, lerpSpeed starts at 3, speed is drawn around 40 (28 to 52)
// and the throw leaves at 120.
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
    } else {
        spin_ = spin;
        velocity_ = direction * maxSpeed * 2;
    }
}

void Banana::LateUpdate() {
    if (collected_) return;
    const float dt = Time::deltaTime();
    const Vec2 position = To2D(transform()->position());
    if (Distance(position, TargetPosition()) < COLLECT_DISTANCE) {
        // Set before the payout so that another LateUpdate on this object cannot add the points
        // twice.
        collected_ = true;
        // The game state banked these points when the combo ended; the displayed total catches up.
        AudioUtils::Play(Sounds::uiBanana, false, transform());
        if (Score::instance) Score::instance->Collect(value);
        Destroy(gameObject());
        return;
    }
    speed = std::min(speed + 50 * dt, maxSpeed);
    lerpSpeed += 5 * dt;
    const Vec2 v = r2D ? r2D->velocity() : velocity_;
    // Closes a fraction of the gap to the homing velocity: 6% in a frame of 0.02 s at lerpSpeed 3.
    // The clamp stops a long frame from overshooting it.
    const Vec2 next = v + (Normalize(TargetPosition() - position) * speed - v) * Clamp01(lerpSpeed * dt);
    if (r2D) {
        r2D->SetVelocity(next);
        return;
    }
    velocity_ = next;
    const Vec3 p = transform()->position();
    transform()->SetPosition({p.x + next.x * dt, p.y + next.y * dt, p.z});
    transform()->SetRotation(transform()->rotation() * Quat::EulerZ(spin_ * dt));
}

void Banana::Reset() {
    Destroy(gameObject());
}

}  // namespace pepper
