/*
 * Steers a flying shooter each frame: it drifts toward a point beside the character, brakes while
 * firing and tumbles once it is a projectile. Update starts a firing through SetFiring, Fire
 * releases the shot, and FireComplete ends it. `isFiring` covers the whole sequence, while `fired`
 * marks that the shot is already out.
 */
#include "enemies/TargetingMob.h"

#include <cmath>

#include "enemies/Fire.h"
#include "enemies/FirePreviews.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "util/VectorExtensions.h"

namespace pepper {

namespace {
Vec2 MoveTowards(Vec2 v, Vec2 target, float maxDelta) {
    const Vec2 d = target - v;
    // Arriving returns the target itself, so there is no overshoot. From (0, 0) toward (10, 0)
    // with a step of 3 the result is (3, 0); from (8, 0) it is (10, 0).
    if (v == target || (maxDelta >= 0 && d.Length() <= maxDelta)) return target;
    return v + Normalize(d) * maxDelta;
}
}  // namespace

void TargetingMob::Awake() {
    Mob::Awake();
    dynamicFire = firePreview && firePreview->isDynamic();
    lineOfSight = los();
    deltaPosition = delta();
    fired = false;
    cooldownTimer = fireCooldown;
    // Drawn once per mob, so mobs with the same `delta()` settle at different points.
    offsetPlayerPosition = {Random::Range(0.f, randomOffsetBounds.x),
                            Random::Range(-randomOffsetBounds.y, randomOffsetBounds.y)};
}

Vec3 TargetingMob::MuzzlePosition() const {
    return firePlaceHolder ? firePlaceHolder->transform()->position() : transform()->position();
}

void TargetingMob::SetFiring(bool value) {
    if (value == isFiring) return;
    isFiring = value;
    SetAnimatorBool(fireParameter, value);
    if (value) {
        if (firePreview) {
            if (dynamicFire) {
                firePreview->Start();
            } else {
                // The angle is fixed here and reused by Fire, so the shot leaves along the
                // previewed line.
                fireAngle = firingAngle();
                firePreview->Start(fireAngle);
            }
        }
        if (sounds().firePreSnd) PlaySound(*sounds().firePreSnd, false);  // placed, not attached
    } else {
        // Reloaded when firing ends, so the wait counts from the end of a firing, even a cancelled
        // one.
        cooldownTimer = fireCooldown;
        if (firePreview) firePreview->Stop();
    }
}

Vec2 TargetingMob::StationPoint() const {
    const float side = isLookingRight ? -1.f : 1.f;
    // With a total x offset of 70, a mob looking right aims for 70 left of the character, one
    // looking left for 70 right.
    return PlayerPosition() +
           Vec2{side * (deltaPosition.x + offsetPlayerPosition.x), deltaPosition.y + offsetPlayerPosition.y};
}

void TargetingMob::Update() {
    if (!r2D || r2D->isKinematic()) return;
    const float dt = Time::deltaTime();
    cooldownTimer -= dt;
    if (bodySpeed() > breakSpeed) SetProjectile();
    if (isProjectile) {
        r2D->AddTorque(torqueSpeed, ForceMode2D::Force);
        return;
    }
    // Facing comes before steering because StationPoint picks its side from it.
    SetLookingRight(mobIsleft());
    transform()->SetRotation(
        Slerp(transform()->rotation(), Quat::Identity(), Clamp01(rotationBackSpeed * dt)));
    const Vec2 position = To2D(transform()->position());
    const Vec2 toPlayer = PlayerPosition() - position;
    if (isFiring) {
        OnFiring(toPlayer);
    } else if (cooldownTimer <= 0 && PlayerInSight(lineOfSight) && CameraSees() && ClearLineToPlayer()) {
        SetFiring(true);
    } else {
        const Vec2 want = Normalize(StationPoint() - position) * speed;
        r2D->SetVelocity(MoveTowards(r2D->velocity(), want, lerpSpeed * dt));
    }
    if (hasIdle()) SetAnimatorBool(runParameter, bodySpeed() > runSpeed);
}

void TargetingMob::OnFiring(Vec2 /*playerDelta*/) {
    ChangeVelocity({0, 0});
    if (fired) return;
    // Until the shot is out, leaving the camera's view cancels the firing. A blocked line cancels
    // it only for a dynamic preview.
    if (CameraSees() && (!dynamicFire || ClearLineToPlayer())) return;
    SetFiring(false);
}

void TargetingMob::ChangeVelocity(Vec2 target) {
    if (!r2D) return;
    // Over a 0.02 s frame the default caps allow a change of 5 units/s when free, but only 0.01
    // when hooked.
    const float cap = isConnected() ? lerpSpeed : highLerpSpeed;
    r2D->SetVelocity(MoveTowards(r2D->velocity(), target, cap * Time::deltaTime()));
}

void TargetingMob::Fire() {
    const float degrees = dynamicFire ? (isLookingRight ? 0.f : 180.f) : fireAngle * RAD2DEG;
    SpawnFire(fire.get(), MuzzlePosition(), degrees);
    if (sounds().fireSnd) PlaySound(*sounds().fireSnd, false);
    if (firePreview) firePreview->Stop();
    fired = true;
}

void TargetingMob::FireComplete() {
    SetFiring(false);
    fired = false;
}

bool TargetingMob::SetProjectile() {
    // If the base refuses the change, nothing below may run.
    if (!Mob::SetProjectile()) return false;
    SetFiring(false);
    if (r2D) {
        r2D->SetGravityScale(projectileGravity);
        // Unlocked so that the torque applied in Update can spin the body.
        r2D->SetFreezeRotation(false);
    }
    SetAnimatorTrigger(projectileParameter);
    gameObject()->layer = layerProjectile_;
    return true;
}

bool TargetingMob::Freeze() {
    if (!Mob::Freeze()) return false;
    SetFiring(false);
    return true;
}

}  // namespace pepper
