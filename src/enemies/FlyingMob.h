#pragma once
// A mob that hovers at its height, patrols horizontally in timed bursts (bouncing off walls) and
// fires when it sees the character with a clear line to it.

#include "enemies/Mob.h"

namespace pepper {

class FlyingMob : public Mob {
public:
    enum class State { Idle = 0, Moving = 1 };
    static constexpr float rotationLerpSpeed = 2.5f;
    static constexpr float projectileGravity = 3;

    // Template settings.
    float speed = 50;
    /// Acceleration cap while hooked (units/s²).
    float lerpSpeed = 0.5f;
    /// Acceleration cap otherwise.
    float highLerpSpeed = 250;
    float walkTime = 1;
    float pauseTime = 1;
    float fireCooldown = 0.5f;
    /// The projectile template, or none.
    Ref<SceneObject> fire;
    Ref<SceneObject> firePlaceHolder;

    // Run-time state.
    float fireAngle = 0;
    Rect lineOfSight;
    float cooldownTimer = 0;
    State currentState = State::Idle;
    float stateTimer = 0;
    bool dynamicFire = false;
    bool fired = false;

    virtual Rect los() const = 0;
    virtual float firingAngleMin() const = 0;
    virtual float firingAngleMax() const = 0;

    bool firing() const { return isFiring; }
    virtual void SetFiring(bool value);
    float firingAngle() const { return FiringAngle(lineOfSight, firingAngleMin(), firingAngleMax()); }
    Rect vision() const { return Vision(lineOfSight); }

    void Fire() override;
    void FireComplete() override;
    bool SetProjectile() override;
    bool Freeze() override;

    void Awake() override;
    void Update() override;

protected:
    virtual void OnFiring(Vec2 playerDelta);
    virtual void ChangeVelocity(Vec2 target);
    float CurrentLerpSpeed() const;
    Vec3 MuzzlePosition() const;
    bool isFiring = false;
};

}  // namespace pepper
