#pragma once
// The banana kinds that are their family and their numbers, nothing more: the rocket walker, the
// grenadier, the sun pigeon and the homing-missile copter.

#include "enemies/FlyingMob.h"
#include "enemies/TargetingMob.h"
#include "enemies/WalkingMob.h"

namespace pepper {

template <class T>
class Fields;

/// Walks and fires rockets at a fixed 35°.
class Raroruvudev : public WalkingMob {
public:
    static constexpr const char* TYPE_NAME = "Raroruvudev";
    static void Reflect(Fields<Raroruvudev>& f);
    const MobSounds& sounds() const override;
    int GetBananaType() const override { return 1; }
    std::unique_ptr<FirePreview> preview() const override;
    Rect los() const override { return {-3, -3, 60, 25}; }
    float rotationLerpSpeed() const override { return 2.5f; }
    float firingAngleMin() const override { return 35; }
    float firingAngleMax() const override { return 35; }
};

/// Walks and lobs grenades: steep (85°) at a near character, flatter (30°) at the far edge.
class Bananagrenade : public WalkingMob {
public:
    static constexpr const char* TYPE_NAME = "Bananagrenade";
    static void Reflect(Fields<Bananagrenade>& f);
    const MobSounds& sounds() const override;
    int GetBananaType() const override { return 4; }
    std::unique_ptr<FirePreview> preview() const override;
    Rect los() const override { return {-4, -4, 60, 25}; }
    float rotationLerpSpeed() const override { return 1; }
    float firingAngleMin() const override { return 85; }
    float firingAngleMax() const override { return 30; }
};

/// Flies and fires slow suns straight ahead.
class Bananapichon : public FlyingMob {
public:
    static constexpr const char* TYPE_NAME = "Bananapichon";
    static void Reflect(Fields<Bananapichon>& f);
    const MobSounds& sounds() const override;
    int GetBananaType() const override { return 7; }
    std::unique_ptr<FirePreview> preview() const override;
    Rect los() const override { return {0, -20, 80, 40}; }
    float firingAngleMin() const override { return 0; }
    float firingAngleMax() const override { return 0; }
    void ApparitionComplete() override;
};

/// Keeps station 35 to the side of the character and fires homing missiles straight ahead.
class Bananacopter : public TargetingMob {
public:
    static constexpr const char* TYPE_NAME = "Bananacopter";
    static void Reflect(Fields<Bananacopter>& f);
    const MobSounds& sounds() const override;
    int GetBananaType() const override { return 2; }
    std::unique_ptr<FirePreview> preview() const override;
    Vec2 delta() const override { return {35, 0}; }
    bool hasIdle() const override { return true; }
    void ApparitionComplete() override;
    Rect los() const override { return {0, -15, 60, 30}; }
    float firingAngleMin() const override { return 0; }
    float firingAngleMax() const override { return 0; }
};

}  // namespace pepper
