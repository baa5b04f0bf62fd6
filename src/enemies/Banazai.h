#pragma once
// The kamikaze: a flyer that, when its firing clip lets go, dives at the character at 100 units/s
// with ten times its mass and bursts on whatever it meets (other than loose bodies).

#include "enemies/FlyingMob.h"

namespace pepper {

template <class T>
class Fields;

class Banazai : public FlyingMob {
public:
    static constexpr const char* TYPE_NAME = "Banazai";
    static void Reflect(Fields<Banazai>& f);
    static constexpr float kamikazeSpeed = 100;
    static constexpr float kamikazeMass = 10;

    bool kamikaze = false;
    Vec2 kamikazeVelocity;
    /// Its template mass.
    float previousMass = 1;

    const MobSounds& sounds() const override;
    int GetBananaType() const override { return 3; }
    std::unique_ptr<FirePreview> preview() const override;
    Rect los() const override { return {-50, -50, 100, 100}; }
    float firingAngleMin() const override { return 0; }
    float firingAngleMax() const override { return 0; }

    void SetFiring(bool value) override;
    void Fire() override;
    void ApplyShockwave(Vec2 force) override;
    void OnHooked() override;
    void HandleCollision(Transform* hit, Rigidbody2D* hitRigidbody, Vec2 impactForce) override;
    bool Freeze() override;
    void ApparitionComplete() override;

    void Awake() override;
    void Update() override;

protected:
    void OnFiring(Vec2 playerDelta) override;
    void ChangeVelocity(Vec2 target) override;

private:
    /// Points the dive along `kamikazeVelocity`.
    void AimDive();
};

}  // namespace pepper
