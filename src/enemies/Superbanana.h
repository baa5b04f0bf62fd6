#pragma once
// The bumper: a flyer that never fires by itself. When the character touches it, it bounces the
// character away at `bounceStrength` and plays its bounce; it cannot be punched while it bounces.

#include "enemies/FlyingMob.h"

namespace pepper {

template <class T>
class Fields;

class Superbanana : public FlyingMob {
public:
    static constexpr const char* TYPE_NAME = "Superbanana";
    static void Reflect(Fields<Superbanana>& f);

    /// Speed given to the character it bounces.
    float bounceStrength = 100;

    const MobSounds& sounds() const override;
    int GetBananaType() const override { return 5; }
    Rect los() const override { return {0, 0, 0, 0}; }
    float firingAngleMin() const override { return 0; }
    float firingAngleMax() const override { return 0; }

    void Fire() override;
    void HandleCollision(Transform* hit, Rigidbody2D* hitRigidbody, Vec2 impactForce) override;

    void Awake() override;

protected:
    void OnFiring(Vec2 playerDelta) override;
};

}  // namespace pepper
