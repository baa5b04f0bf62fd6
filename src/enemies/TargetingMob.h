#pragma once
// A mob that keeps station at an offset from the character, on the side it is on, always facing
// it, and fires when it sees the character with a clear line to it.

#include "enemies/Mob.h"

namespace pepper {

class TargetingMob : public Mob {
public:
    static constexpr Vec2 randomOffsetBounds{25, 10};
    static constexpr float rotationBackSpeed = 5;
    static constexpr float torqueSpeed = 30;
    static constexpr float projectileGravity = 2;
    static constexpr float runSpeed = 20;

    // Template settings.
    float speed = 40;
    /// Acceleration cap of the approach, and of ChangeVelocity while hooked.
    float lerpSpeed = 0.5f;
    float highLerpSpeed = 250;
    Ref<SceneObject> fire;
    float fireCooldown = 3;
    Ref<SceneObject> firePlaceHolder;

    // Run-time state.
    float cooldownTimer = 0;
    Vec2 deltaPosition;
    Rect lineOfSight;
    Vec2 offsetPlayerPosition;
    bool dynamicFire = false;
    float fireAngle = 0;
    bool fired = false;

    /// Station offset from the character, for a mob left of it.
    virtual Vec2 delta() const = 0;
    /// The kind has an idle/run pair of clips ("Run").
    virtual bool hasIdle() const = 0;
    virtual Rect los() const = 0;
    virtual float firingAngleMin() const = 0;
    virtual float firingAngleMax() const = 0;

    bool firing() const { return isFiring; }
    void SetFiring(bool value);
    float firingAngle() const { return FiringAngle(lineOfSight, firingAngleMin(), firingAngleMax()); }
    Rect vision() const { return Vision(lineOfSight); }
    /// Where the mob wants to be.
    Vec2 StationPoint() const;

    void Fire() override;
    void FireComplete() override;
    bool SetProjectile() override;
    bool Freeze() override;

    void Awake() override;
    void Update() override;

protected:
    void OnFiring(Vec2 playerDelta);
    void ChangeVelocity(Vec2 target);
    Vec3 MuzzlePosition() const;
    bool isFiring = false;
};

}  // namespace pepper
