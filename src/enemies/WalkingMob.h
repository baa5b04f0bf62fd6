#pragma once
// A mob that walks left and right on the ground in timed bursts, falls, turns at obstacles and
// walls, and fires at a computed angle when the character stands in its sight rectangle.

#include "enemies/Mob.h"

namespace pepper {

class WalkingMob : public Mob {
public:
    enum class State { Idle = 0, Walking = 1 };
    static constexpr float fallingTresholdUp = 10;
    static constexpr float fallingTresholdDown = -15;

    // Template settings.
    float speed = 40;
    /// Acceleration cap while hooked or moving vertically (units/s²).
    float lerpSpeed = 0.5f;
    float walkTime = 2;
    float pauseTime = 1.5f;
    /// The projectile template.
    Ref<SceneObject> fire;
    float fireCooldown = 3;
    /// The muzzle.
    Ref<SceneObject> firePlaceHolder;

    // Run-time state.
    float fireAngle = 0;
    Rect lineOfSight;
    float cooldownTimer = 0;
    State currentState = State::Idle;
    float stateTimer = 0;
    bool obstacle = false;

    // Kind numbers.
    virtual Rect los() const = 0;
    virtual float rotationLerpSpeed() const = 0;
    virtual float firingAngleMin() const = 0;
    virtual float firingAngleMax() const = 0;

    bool falling() const { return isFalling; }
    void SetFalling(bool value);
    bool firing() const { return isFiring; }
    void SetFiring(bool value);
    float firingAngle() const { return FiringAngle(lineOfSight, firingAngleMin(), firingAngleMax()); }
    Rect vision() const { return Vision(lineOfSight); }
    bool isMovingY() const;

    void Fire() override;
    void FireComplete() override;
    bool SetProjectile() override;
    bool Freeze() override;
    void ApparitionComplete() override;
    void TriggerEnter2D(Collider2D* collider) override;
    void TriggerExit2D(Collider2D* collider) override;

    void Awake() override;
    void Update() override;

protected:
    void ChangeVelocity(float targetVelocityX);
    void StartWalking(bool right);
    Vec3 MuzzlePosition() const;
    bool isFiring = false;
    bool isFalling = false;
};

}  // namespace pepper
