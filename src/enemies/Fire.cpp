/*
 * Carries a projectile from creation to removal: Awake enters it in GameState's list, Start
 * launches it along its rotation, Update ages it and speeds it up, and a contact or the end of its
 * lifetime leads to Explode. After the launch, currentVelocity is just a number until a subclass's
 * InternalUpdate applies it to the body. The dead flag separates flight from blast: once it is
 * set, Update does nothing and the timer stands still, while contacts are still handled.
 */
#include "enemies/Fire.h"

#include <cmath>

#include "fx/AudioUtils.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "play/GameState.h"
#include "player/Camera2D.h"
#include "player/Player.h"

namespace pepper {

void Fire::Awake() {
    Element::Awake();
    animator = gameObject()->GetComponentInChildren<Animator>(true);
    col2D = GetComponent<Collider2D>();
    GameState::instance()->AddFire(this);
    // Nothing fired at the end of a wave can hurt.
    if (Player::instance && Player::instance->endWaveInvincible) {
        explodedOnCreation_ = true;
        // This is a virtual call, so the kind's own Explode runs, before Start. The projectile
        // must already be in the list, because Explode takes it out again.
        Explode();
    }
}

void Fire::Start() {
    // Going on would clear dead and turn the blast back into a live projectile.
    if (explodedOnCreation_) return;
    dead = false;
    timer = 0;
    currentVelocity = startSpeed;
    startAngle = transform()->rotation().ZAngle();
    const float a = startAngle * DEG2RAD;
    if (r2D) r2D->SetVelocity(Vec2{std::cos(a), std::sin(a)} * currentVelocity);
    FirstFrame();
}

void Fire::Update() {
    if (dead) return;
    if (timer > lifetime) {
        Explode();
        return;
    }
    const float dt = Time::deltaTime();
    timer += dt;
    // With speed 70 and lerpSpeed 20, a start from 0 takes 3.5 s. A value already above speed, as
    // after a shockwave, is kept and not slowed down.
    if (currentVelocity < speed) currentVelocity = std::min(currentVelocity + lerpSpeed * dt, speed);
    InternalUpdate();
}

bool Fire::IsPlayerCollider(const Collider2D* collider) const {
    return collider && Player::instance && collider == Player::instance->col2D;
}

bool Fire::Ignores(const Collider2D* collider) const {
    if (!collider) return true;
    // The walk up the parents makes a collider on a child object count as part of its shooter or
    // projectile.
    for (const SceneObject* o = collider->gameObject(); o; o = o->parent()) {
        if (shooter && o == shooter.get()) return true;
        if (o->GetComponent<Fire>()) return true;
    }
    return false;
}

void Fire::SetTrigger(const AnimatorParameterId& id) {
    if (animator && animator->controller()) animator->SetTrigger(id);
}

void Fire::OnTriggerStay2D(Collider2D* collider) {
    if (!Ignores(collider)) HandleContact(collider);
}

// The kill comes before the dead test, so a blast still kills. As the timer stops at the
// explosion, a projectile that bursts before 0.2 s, or in Awake at 0, stays harmless to the
// character throughout.
void Fire::HandleContact(Collider2D* collider) {
    if (IsPlayerCollider(collider)) {
        if (timer < harmlessDuration) return;  // just fired: neither kills nor explodes
        GameState::instance()->GameOver(owner());
    }
    if (!dead) Explode();
}

void Fire::Explode() {
    if (dead) return;
    SetTrigger(boomParameter);
    if (r2D) {
        r2D->SetVelocity({0, 0});
        r2D->SetIsKinematic(true);
    }
    if (Camera2D::instance)
        Camera2D::instance->Shake(explosionShakeDuration, explosionShakeIntensity, explosionShakeSmooth,
                                  transform()->position());
    if (auto* particles = gameObject()->GetComponentInChildren<ParticleSystem>(true)) particles->Stop();
    dead = true;
    GameState::instance()->RemoveFire(this);
    // Without a "Boom" clip there is nothing to wait for.
    if (!animator || !animator->controller()) Kill();
}

void Fire::Kill() {
    Destroy(gameObject());
}

void Fire::OnHooked() {
    AudioUtils::Play(Sounds::uiGrab, true, transform());
}

// After an explosion this is the second RemoveFire for the same projectile, so that call has to
// accept one that is no longer listed.
void Fire::OnDestroy() {
    // Removed however it goes, so the list never holds a destroyed projectile.
    if (GameState::exists()) GameState::instance()->RemoveFire(this);
}

}  // namespace pepper
