#pragma once
// A static spiked banana: deadly to touch while its spikes are out, it closes while the tongue
// holds it (and 0.25 s after). It never walks or fires; only a shockwave sends it flying.

#include "enemies/Mob.h"

namespace pepper {

template <class T>
class Fields;

class Bananabunker : public Mob {
public:
    static constexpr const char* TYPE_NAME = "Bananabunker";
    static void Reflect(Fields<Bananabunker>& f);
    /// Seconds it stays closed after the tongue lets go.
    static constexpr float mineDuration = 0.25f;
    static constexpr float SHOCKWAVE_MASS = 0.5f;

    bool dangerous = false;
    float mineTimer = 0;
    /// Closed (spikes in).
    bool mine = false;

    const MobSounds& sounds() const override;
    int GetBananaType() const override { return 6; }
    bool SetProjectile() override { return false; }
    void ApplyShockwave(Vec2 force) override;
    void HandleCollision(Transform* hit, Rigidbody2D* hitRigidbody, Vec2 impactForce) override;
    bool Freeze() override;
    void SetDangerous() override { dangerous = true; }
    void SetUndangerous() override { dangerous = false; }

    void Update() override;

private:
    void Open();
    AnimatorParameterId mineParameter{"mine"};
};

}  // namespace pepper
