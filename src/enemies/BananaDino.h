#pragma once
// A heavy walker that fires a fan of three shots (+1, 0 and −1 radian around its aim) and is never
// launched: only a strong blow breaks it.

#include "enemies/WalkingMob.h"

namespace pepper {

template <class T>
class Fields;

class BananaDino : public WalkingMob {
public:
    static constexpr const char* TYPE_NAME = "BananaDino";
    static void Reflect(Fields<BananaDino>& f);
    /// Radians between the shots of the fan.
    static constexpr float FAN_STEP = 1;

    const MobSounds& sounds() const override;
    int GetBananaType() const override { return 9; }
    std::unique_ptr<FirePreview> preview() const override;
    Rect los() const override { return {-3, -3, 70, 70}; }
    float rotationLerpSpeed() const override { return 2.5f; }
    float firingAngleMin() const override { return 45; }
    float firingAngleMax() const override { return 45; }

    bool SetProjectile() override { return false; }
    void Fire1() override;
    void Fire2() override;
    void Fire() override;
    void FootStep() override;
};

}  // namespace pepper
