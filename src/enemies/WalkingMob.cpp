/*
 * Runs a ground mob as an Idle/Walking state machine timed by `stateTimer`, with falling and
 * firing as flags that take precedence over it. Update tests projectile, falling and firing in
 * that order, and only a mob in none of these goes on to walk or pause. Firing ends through
 * SetFiring(false), which also returns the mob to Idle and reloads both timers. The trigger
 * handlers maintain `obstacle`, which prevents a new firing and prolongs a walk.
 */
#include "enemies/WalkingMob.h"

#include <cmath>

#include "enemies/Fire.h"
#include "enemies/FirePreviews.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pepper {

namespace {
// A horizontal speed counts as zero only when it is (practically) exactly zero.
bool IsZero(float v) {
    return Approximately(v, 0.f);
}
}  // namespace

void WalkingMob::Awake() {
    Mob::Awake();
    lineOfSight = los();
    cooldownTimer = fireCooldown;
    currentState = State::Idle;
    stateTimer = pauseTime;
    SetLookingRight(Random::value() > 0.5f);
}

void WalkingMob::ApparitionComplete() {
    Mob::ApparitionComplete();
    SetFalling(true);  // a walker lands before it acts
}

bool WalkingMob::isMovingY() const {
    return r2D && std::fabs(r2D->velocity().y) > 0.001f;
}

Vec3 WalkingMob::MuzzlePosition() const {
    return firePlaceHolder ? firePlaceHolder->transform()->position() : transform()->position();
}

// Starting to fall cancels a firing. Landing clears what is left of the vertical speed, but not
// for a projectile, which must keep its flight.
void WalkingMob::SetFalling(bool value) {
    if (value != isFalling) {
        isFalling = value;
        if (value)
            SetFiring(false);
        else if (!isProjectile && r2D)
            r2D->SetVelocity({r2D->velocity().x, 0});
    }
    SetAnimatorBool(fallingParameter, value);
}

void WalkingMob::SetFiring(bool value) {
    if (value == isFiring) return;
    isFiring = value;
    SetAnimatorBool(fireParameter, value);
    if (value) {
        fireAngle = firingAngle();
        if (firePreview) firePreview->Start(fireAngle);
        if (sounds().firePreSnd) PlaySound(*sounds().firePreSnd, true);
    } else {
        // A firing does not resume the walk it interrupted: the mob first pauses for the full
        // `pauseTime`.
        currentState = State::Idle;
        SetAnimatorBool(runParameter, false);
        stateTimer = pauseTime;
        cooldownTimer = fireCooldown;
        if (firePreview) firePreview->Stop();
    }
}

void WalkingMob::ChangeVelocity(float targetVelocityX) {
    if (!r2D) return;
    const Vec2 v = r2D->velocity();
    // Keeping the current vertical speed in the target leaves gravity and jumps alone; only x
    // changes.
    const Vec2 target{targetVelocityX, v.y};
    if (isConnected() || isMovingY()) {
        const Vec2 d = target - v;
        // With the default cap of 0.5, a 0.02 s frame changes the speed by at most 0.01 units/s,
        // so a hooked or airborne mob can hardly steer.
        const float maxDelta = lerpSpeed * Time::deltaTime();
        r2D->SetVelocity(d.Length() <= maxDelta ? target : v + Normalize(d) * maxDelta);
    } else {
        r2D->SetVelocity(target);
    }
}

void WalkingMob::StartWalking(bool right) {
    // Must come first, since the sign of the walking speed is read from the facing.
    SetLookingRight(right);
    currentState = State::Walking;
    SetAnimatorBool(runParameter, true);
    stateTimer = walkTime;
    ChangeVelocity(isLookingRight ? speed : -speed);
}

void WalkingMob::Update() {
    if (!r2D || r2D->isKinematic()) return;  // appearing or frozen
    const float dt = Time::deltaTime();
    cooldownTimer -= dt;
    if (!isProjectile && bodySpeed() > breakSpeed && SetProjectile()) {
        const float vx = r2D->velocity().x;
        if (!IsZero(vx)) SetLookingRight(vx < 0);  // it faces where it came from
    }
    if (isProjectile) {
        ApplyProjectileRotation(rotationLerpSpeed());
        return;
    }
    const bool movingY = isMovingY();
    const float vy = r2D->velocity().y;
    if (!isFalling) {
        // A hooked mob may be pulled upward without counting as falling: at a vertical speed of 12
        // a free mob falls, a hooked one does not. Both fall below -15. Once set, the flag stays
        // until vertical motion has practically stopped.
        if (isConnected() ? vy < fallingTresholdDown : (vy > fallingTresholdUp || vy < fallingTresholdDown))
            SetFalling(true);
    } else if (!movingY) {
        SetFalling(false);
    }
    // A fall detected just above has already cleared `isFiring`, so a mob that loses its footing
    // skips this branch.
    if (isFiring) {
        if (!movingY) ChangeVelocity(0);
        if (!CameraSees()) SetFiring(false);
        return;
    }
    if (!isFalling && !obstacle && !movingY && cooldownTimer <= 0 && CameraSees() &&
        PlayerInSight(lineOfSight)) {
        SetFiring(true);
        return;
    }
    // The walk or pause timer stands still during a fall, while the firing cooldown has already
    // been counted down.
    if (isFalling) return;
    stateTimer -= dt;
    // A walker that runs out of time in front of an obstacle keeps walking (it has already turned).
    if (stateTimer < 0 && !(obstacle && currentState == State::Walking)) {
        bool right;
        // Only an idle mob gets here with `obstacle` set, because the condition above excludes a
        // walking one.
        if (obstacle) {
            right = !isLookingRight;
        } else if (currentState == State::Walking) {
            currentState = State::Idle;
            SetAnimatorBool(runParameter, false);
            stateTimer = pauseTime;
            ChangeVelocity(0);
            return;
        } else {
            right = Random::value() > 0.5f;
        }
        StartWalking(right);
        return;
    }
    // A walking mob that has no horizontal speed has been stopped by something. The velocity set
    // below uses the new facing in the same frame.
    if (currentState == State::Walking && !isFiring && IsZero(r2D->velocity().x))
        SetLookingRight(!isLookingRight);  // blocked: turn around at once
    ChangeVelocity(currentState == State::Walking ? (isLookingRight ? speed : -speed) : 0.f);
}

void WalkingMob::TriggerEnter2D(Collider2D* collider) {
    if (!isProjectile && currentState == State::Walking && collider->gameObject()->layer == layerDefault_) {
        if (!isFiring) SetLookingRight(!isLookingRight);
        // Lets the walk outlast `walkTime` until the trigger exit clears the flag.
        obstacle = true;
        return;
    }
    Mob::TriggerEnter2D(collider);
}

void WalkingMob::TriggerExit2D(Collider2D* collider) {
    if (!isProjectile && currentState == State::Walking && !isFiring &&
        collider->gameObject()->layer == layerDefault_) {
        obstacle = false;
        return;
    }
    Mob::TriggerExit2D(collider);
}

void WalkingMob::Fire() {
    // Uses the angle stored when firing began, so the shot matches the preview.
    SpawnFire(fire.get(), MuzzlePosition(), fireAngle * RAD2DEG);
    if (sounds().fireSnd) PlaySound(*sounds().fireSnd, false);
    if (firePreview) firePreview->Stop();
}

void WalkingMob::FireComplete() {
    SetFiring(false);
}

bool WalkingMob::SetProjectile() {
    if (!Mob::SetProjectile()) return false;
    SetFiring(false);
    SetFalling(false);
    SetAnimatorTrigger(projectileParameter);
    gameObject()->layer = layerProjectile_;
    return true;
}

bool WalkingMob::Freeze() {
    if (!Mob::Freeze()) return false;
    SetFiring(false);
    // Set explicitly because SetFiring(false) returns early when the mob was not firing.
    currentState = State::Idle;
    SetAnimatorBool(runParameter, false);
    // Replaces the pause that SetFiring may have loaded, so the mob picks a new walk on its first
    // active grounded frame.
    stateTimer = 0;
    ChangeVelocity(0);
    return true;
}

}  // namespace pepper
