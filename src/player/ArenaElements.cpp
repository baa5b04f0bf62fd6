/*
 * Drives the arena's reactive parts: bumpers, debris, tilt-controlled gravity, and deadly spikes
 * with their warning. Both bumper callbacks work out an incoming velocity v and a push f, then
 * hand them to Bump, which lets NewVelocity combine the two by mode. Debris is thrown by Init and,
 * if blink is set, flickers out and destroys itself, while the spikes need Activate before their
 * touch ends the game. Physics gravity is global, so GyroscopeGravity saves the old value at Start
 * and puts it back on destruction.
 */
#include "player/ArenaElements.h"

#include <cmath>

#include "fx/AudioUtils.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Gyroscope.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "play/GameState.h"
#include "player/Camera2D.h"
#include "player/Player.h"

namespace pepper {

namespace {
bool IsCharacter(const SceneObject* o) {
    return o && Player::instance && Player::instance->gameObject() == o;
}
}  // namespace

// [SECTION] Bumper

void Bumper::Reflect(Fields<Bumper>& f) {
    f.Field("intensity", &Bumper::intensity, Range::NonNegative(1e4))
        .Field("mode", &Bumper::mode, Range::Count(3))
        .Field("breakRope", &Bumper::breakRope);
}

void Bumper::Awake() {
    if (auto* c = GetComponent<Collider2D>())
        gameObject()->layer = Layers::NameToLayer(c->isTrigger() ? "TriggerBumper" : "Map");
    animator = gameObject()->GetComponentInChildren<Animator>(true);
}

Vec2 Bumper::Direction() const {
    const float a = transform()->rotation().ZAngle() * DEG2RAD;
    return Vec2{std::cos(a), std::sin(a)} * intensity;
}

// For v = (3, 0), f = (0, 4) and an intensity of 4, the four cases give in turn (0, 4), (2.4,
// 3.2), (0, 7) and (3, 4). An unknown mode leaves the body's velocity as it was.
Vec2 Bumper::NewVelocity(int mode, Vec2 v, Vec2 f, float intensity, Vec2 current) {
    switch (mode) {
        case FIXED_ANGLE_AND_FIXED_VELOCITY:
            return f;
        case DYNAMIC_ANGLE_AND_FIXED_VELOCITY:
            return (v + f).Normalized() * intensity;
        case FIXED_ANGLE_AND_DYNAMIC_VELOCITY:
            return f.Normalized() * (v.Length() + f.Length());
        case DYNAMIC_ANGLE_AND_DYNAMIC_VELOCITY:
            return v + f;
        default:
            return current;
    }
}

void Bumper::OnCollisionEnter2D(const Collision2D& collision) {
    Rigidbody2D* body = collision.rigidbody;
    if (!body) return;
    if (breakRope && IsCharacter(body->gameObject())) Player::instance->StopHook();
    const Vec2 u = body->velocity();
    // The impact speed is added along the body's present heading: moving at 3 with a relative
    // speed of 5 gives 8.
    const Vec2 v = u.Normalized() * (u.Length() + collision.relativeVelocity.Length());
    // A collision reported without contacts gives a zero push.
    const Vec2 normal = collision.contactCount > 0 ? collision.GetContact(0).normal : Vec2{};
    Bump(body, v, normal * -intensity);
}

void Bumper::OnTriggerEnter2D(Collider2D* other) {
    if (!other || other->isTrigger()) return;
    if (breakRope && IsCharacter(other->gameObject())) Player::instance->StopHook();
    // Every moving element carries its body on the object of its collider.
    Rigidbody2D* body = other->gameObject()->GetComponent<Rigidbody2D>();
    if (!body) return;
    const Vec2 d = Direction();
    const Vec2 n = d.Normalized();
    const Vec2 u = body->velocity();
    // Mirrors the part of the velocity along the bumper's facing and keeps the rest: with a facing
    // of (1, 0), a body moving at (-5, 2) is passed on as (5, 2).
    Bump(body, u - n * (2 * (u.x * n.x + u.y * n.y)), d);
}

void Bumper::Bump(Rigidbody2D* body, Vec2 v, Vec2 f) {
    if (animator) animator->SetTrigger("bump");
    ++bumps;
    AudioUtils::Play(Sounds::envBumper, false, transform());
    body->SetVelocity(NewVelocity(mode, v, f, intensity, body->velocity()));
}

// [SECTION] Pieces

const std::array<float, 27> Pieces::blinks = [] {
    std::array<float, 27> b{};
    b.fill(0.03f);
    // A full second passes before the first blink; the 26 short steps then add 0.78 s, so blinking
    // debris lasts about 1.78 s.
    b[0] = 1.0f;
    return b;
}();

void Pieces::Reflect(Fields<Pieces>& f) {
    f.Field("explosion", &Pieces::explosion).Field("blink", &Pieces::blink);
}

void Pieces::Awake() {
    // Debris lives under the level, beside the camera, whatever exploded.
    if (Camera2D::instance) transform()->SetParent(Camera2D::instance->transform()->parent(), true);
}

void Pieces::Init(Vec2 velocity) {
    const float h = velocity.Length() * 0.5f;
    for (Rigidbody2D* body : gameObject()->GetComponentsInChildren<Rigidbody2D>()) {
        // Each body gets the common velocity plus up to half its speed either way on both axes:
        // (6, 8) has length 10, so x lands between 1 and 11 and y between 3 and 13.
        const float x = Random::Range(-h, h);
        const float y = Random::Range(-h, h);
        body->AddForce(velocity + Vec2{x, y}, ForceMode2D::Impulse);
        if (body->transform() != explosion.get())
            body->AddTorque(Random::Range(-80.f, 80.f), ForceMode2D::Impulse);
    }
    if (explosion) explosion->SetLocalRotation(Quat::EulerZ(Random::Range(0.f, 360.f)));
    if (blink) StartRoutine(BlinkOut());
}

void Pieces::SetAlpha(float alpha) {
    for (SpriteRenderer* r : gameObject()->GetComponentsInChildren<SpriteRenderer>(true)) {
        if (explosion && r->transform() == explosion.get()) continue;
        r->color.a = alpha;
    }
}

Routine Pieces::BlinkOut() {
    bool visible = true;
    int count = 0;
    for (float w : blinks) {
        co_await Seconds(w);
        // Even steps hide the pieces and odd steps show them ever fainter: 25/27 at step 1, 23/27
        // at step 3, down to 1/27 at step 25. Step 26 hides them just before the object is
        // destroyed.
        SetAlpha(visible ? 0.f : static_cast<float>(27 - count - 1) / 27.f);
        visible = !visible;
        ++count;
    }
    Destroy(gameObject());
}

void Pieces::Warm(const SceneObject* debrisTemplate) {
    if (!debrisTemplate) return;
    SceneObject* copy = Instantiate(debrisTemplate);
    copy->SetActive(false);
    Destroy(copy);
}

void Pieces::Reset() {
    StopAllRoutines();
    Destroy(gameObject());
}

// [SECTION] Tilt gravity

void GyroscopeGravity::Reflect(Fields<GyroscopeGravity>&) {}

void GyroscopeGravity::Start() {
    previousGravity = Physics2D::gravity();
    Gyroscope::SetEnabled(true);
    Physics2D::SetGravity({0, -intensity});
    started_ = true;
}

void GyroscopeGravity::Update() {
    if (!Gyroscope::enabled()) return;
    Gyroscope::UpdateFromKeys(Time::unscaledDeltaTime());
    const DeviceOrientation o = Gyroscope::orientation();
    if (o != DeviceOrientation::LandscapeLeft && o != DeviceOrientation::LandscapeRight) {
        Physics2D::SetGravity({0, -intensity});
        return;
    }
    Vec2 g = Gyroscope::gravity().Normalized();
    if (g.Length() < 0.5f) g = {0, -1};  // a sensor reading nothing: straight down
    // Gravity may not point up: a vector such as (0.6, 0.8) is turned round whole to (-0.6, -0.8),
    // so x changes sign too.
    if (g.y > 0) g = g * -1.f;
    Physics2D::SetGravity(g * intensity);
}

void GyroscopeGravity::OnDestroy() {
    // Without this test, an object destroyed before its Start would set a previousGravity that was
    // never read from the physics, and switch the gyroscope off.
    if (!started_) return;
    Physics2D::SetGravity(previousGravity);
    Gyroscope::SetEnabled(false);
}

// [SECTION] Spikes and warning

void InfiniteSpike::Reflect(Fields<InfiniteSpike>& f) {
    f.Method("Activate", &InfiniteSpike::Activate).Method("PlaySpikeSound", &InfiniteSpike::PlaySpikeSound);
}

void InfiniteSpike::Awake() {
    animator = gameObject()->GetComponentInChildren<Animator>(true);
}

void InfiniteSpike::Activate() {
    activated = true;
    if (animator) animator->SetTrigger("Activate");
}

void InfiniteSpike::PlaySpikeSound() {
    spikesnd = AudioUtils::Play(Sounds::envElectricTrap, true, transform());
}

void InfiniteSpike::OnTriggerEnter2D(Collider2D* other) {
    if (!activated || !other) return;
    // The body's object is compared when there is one, so a collider on a child of the character
    // counts as the character.
    Rigidbody2D* body = other->attachedRigidbody();
    if (IsCharacter(body ? body->gameObject() : other->gameObject())) GameState::instance()->GameOver(0);
}

void InfiniteSpike::Reset() {
    activated = false;
    // Switching the object off and on takes its animation back to the start.
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
    spikesnd.Stop(StopMode::AllowFadeOut);
}

void InfiniteSpike::OnDestroy() {
    spikesnd.Stop(StopMode::AllowFadeOut);
}

void InfiniteWarning::Reflect(Fields<InfiniteWarning>& f) {
    f.Method("Warn", &InfiniteWarning::Warn);
}

void InfiniteWarning::Awake() {
    animator = gameObject()->GetComponentInChildren<Animator>(true);
}

void InfiniteWarning::Warn() {
    if (animator) animator->SetTrigger("Warn");
}

void InfiniteWarning::Reset() {
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
}

}  // namespace pepper
