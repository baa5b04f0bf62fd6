/*
 * Drives a hovering mob through patrol, firing and being knocked loose. Update tests these in
 * order of priority: a projectile just rotates, a firing mob brakes in OnFiring, and otherwise it
 * may open fire or go on with its timed patrol. A shot runs from SetFiring(true) through Fire,
 * which spawns the projectile and sets fired, to FireComplete, which goes back to idle and
 * restarts the cooldown. SetProjectile and Freeze cut into this cycle from any point.
 */
#include "enemies/FlyingMob.h"

#include <cmath>

#include "enemies/Fire.h"
#include "enemies/FirePreviews.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "util/VectorExtensions.h"

namespace pepper {

void FlyingMob::Awake() {
    Mob::Awake();
    dynamicFire = firePreview && firePreview->isDynamic();
    lineOfSight = los();
    fired = false;
    cooldownTimer = fireCooldown;
    currentState = State::Idle;
    stateTimer = pauseTime;
    SetLookingRight(Random::value() > 0.5f);
}

Vec3 FlyingMob::MuzzlePosition() const {
    return firePlaceHolder ? firePlaceHolder->transform()->position() : transform()->position();
}

void FlyingMob::SetFiring(bool value) {
    // Repeated calls have no effect, so SetProjectile and Freeze can pass false at any time
    // without restarting the cooldown of a mob that is not firing.
    if (value == isFiring) return;
    isFiring = value;
    SetAnimatorBool(fireParameter, value);
    if (value) {
        if (firePreview) {
            if (dynamicFire) {
                firePreview->Start();
            } else {
                // The angle is fixed here and used again in Fire, so the shot leaves along the
                // line that was shown.
                fireAngle = firingAngle();
                firePreview->Start(fireAngle);
            }
            if (sounds().firePreSnd) PlaySound(*sounds().firePreSnd, true);
        }
    } else {
        currentState = State::Idle;
        SetAnimatorBool(runParameter, false);
        stateTimer = pauseTime;
        cooldownTimer = fireCooldown;
        if (firePreview) firePreview->Stop();
    }
}

float FlyingMob::CurrentLerpSpeed() const {
    return isConnected() ? lerpSpeed : highLerpSpeed;
}

// Moves the velocity toward the target by at most the acceleration cap times the frame time. At a
// cap of 250 and 0.02 s the step is 5, so braking from 50 to rest takes ten frames. A remainder
// within one step snaps to the target, which avoids overshooting.
void FlyingMob::ChangeVelocity(Vec2 target) {
    if (!r2D) return;
    const Vec2 v = r2D->velocity();
    const Vec2 d = target - v;
    const float maxDelta = CurrentLerpSpeed() * Time::deltaTime();
    r2D->SetVelocity(d.Length() <= maxDelta ? target : v + Normalize(d) * maxDelta);
}

void FlyingMob::Update() {
    if (!r2D || r2D->isKinematic()) return;
    const float dt = Time::deltaTime();
    cooldownTimer -= dt;
    // bodySpeed is tested first, so SetProjectile, which has side effects, is not tried below
    // breakSpeed. On success the mob is turned to face against its flight.
    if (!isProjectile && bodySpeed() > breakSpeed && SetProjectile()) {
        const float vx = r2D->velocity().x;
        if (!Approximately(vx, 0.f)) SetLookingRight(vx < 0);
    }
    if (isProjectile) {
        ApplyProjectileRotation(rotationLerpSpeed);
        return;
    }
    const Vec2 delta = PlayerPosition() - To2D(transform()->position());
    if (isFiring) {
        OnFiring(delta);
        return;
    }
    if (cooldownTimer <= 0 && CameraSees() && PlayerInSight(lineOfSight) && ClearLineToPlayer()) {
        SetFiring(true);
        r2D->SetVelocity({0, r2D->velocity().y});
        return;
    }
    stateTimer -= dt;
    if (stateTimer < 0) {
        if (currentState == State::Moving) {
            currentState = State::Idle;
            SetAnimatorBool(runParameter, false);
            stateTimer = pauseTime;
            r2D->SetVelocity({0, r2D->velocity().y});
        } else {
            SetLookingRight(Random::value() > 0.5f);
            currentState = State::Moving;
            SetAnimatorBool(runParameter, true);
            stateTimer = walkTime;
            // Full speed is set at once because a moving mob with almost no horizontal velocity is
            // taken below for one that hit a wall.
            r2D->SetVelocity({isLookingRight ? speed : -speed, r2D->velocity().y});
        }
        return;
    }
    if (currentState == State::Moving && !isFiring && Approximately(r2D->velocity().x, 0.f)) {
        // It bounces off walls.
        SetLookingRight(!isLookingRight);
        // The impact has already used up the current horizontal velocity, so the rebound is built
        // from previousVelocity with x reversed.
        r2D->SetVelocity({-previousVelocity.x, previousVelocity.y});
    }
    // The vertical target of 0 is what holds the mob at its height after a disturbance.
    ChangeVelocity({currentState == State::Moving ? (isLookingRight ? speed : -speed) : 0.f, 0});
}

// Before the shot, firing is called off when the camera loses the mob or, for a following preview,
// when the line to the character is blocked. A fixed preview ignores obstacles. After the shot it
// waits for FireComplete.
void FlyingMob::OnFiring(Vec2 /*playerDelta*/) {
    ChangeVelocity({0, 0});
    if (fired) return;
    if (CameraSees() && (!dynamicFire || ClearLineToPlayer())) return;
    SetFiring(false);
}

void FlyingMob::Fire() {
    if (fire) {
        // A following preview does not aim the shot: it leaves level, to the side the mob faces.
        const float degrees = dynamicFire ? (isLookingRight ? 0.f : 180.f) : fireAngle * RAD2DEG;
        SpawnFire(fire.get(), MuzzlePosition(), degrees);
    }
    if (sounds().fireSnd) PlaySound(*sounds().fireSnd, false);
    if (firePreview) firePreview->Stop();
    fired = true;
}

void FlyingMob::FireComplete() {
    SetFiring(false);
    fired = false;
}

bool FlyingMob::SetProjectile() {
    if (!Mob::SetProjectile()) return false;
    SetFiring(false);
    // Update no longer corrects the velocity of a projectile, so from here gravity shapes its
    // fall.
    if (r2D) r2D->SetGravityScale(projectileGravity);
    SetAnimatorTrigger(projectileParameter);
    gameObject()->layer = layerProjectile_;
    return true;
}

bool FlyingMob::Freeze() {
    if (!Mob::Freeze()) return false;
    SetFiring(false);
    currentState = State::Idle;
    SetAnimatorBool(runParameter, false);
    // Must come after SetFiring, which may set the timer to pauseTime. From 0, the next patrol
    // step starts a new move without a pause.
    stateTimer = 0;
    if (r2D) r2D->SetVelocity({0, r2D->velocity().y});
    return true;
}

}  // namespace pepper
