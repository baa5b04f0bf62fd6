#pragma once
// Hovers 40 above the character and drops mines on it; its first drop comes four times sooner
// than the later ones.

#include "enemies/TargetingMob.h"

namespace pepper {

template <class T>
class Fields;

class Bananaballon : public TargetingMob {
public:
    static constexpr const char* TYPE_NAME = "Bananaballon";
    static void Reflect(Fields<Bananaballon>& f);
    static constexpr float FIRST_DROP_FACTOR = 0.25f;

    const MobSounds& sounds() const override;
    int GetBananaType() const override { return 8; }
    std::unique_ptr<FirePreview> preview() const override;
    Vec2 delta() const override { return {0, 40}; }
    bool hasIdle() const override { return false; }
    Rect los() const override { return {-40, -55, 80, 60}; }
    float firingAngleMin() const override { return -90; }
    float firingAngleMax() const override { return -90; }

    void Awake() override;
};

}  // namespace pepper
