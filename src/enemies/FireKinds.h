#pragma once
// The five enemy projectiles: the rocket bent by gravity, the homing missile, the bouncing
// grenade, the dropped proximity mine and the slow sun that passes through the character.

#include "enemies/Fire.h"
#include "platform/audio/EventInstance.h"

namespace pepper {

template <class T>
class Fields;

/// A rocket at constant speed whose path gravity bends.
class ParableFire : public Fire {
public:
    static constexpr const char* TYPE_NAME = "ParableFire";
    static void Reflect(Fields<ParableFire>& f);
    int getOwnerType() const override { return 1; }
    void ApplyShockwave(Vec2 force) override;
    void Explode() override;

protected:
    void InternalUpdate() override;
};

/// A missile that turns toward the character, harder the closer it is, at most `lerpRotation`
/// degrees per second; straight while the character is beyond `radarSize`.
class HomingFire : public Fire {
public:
    static constexpr const char* TYPE_NAME = "HomingFire";
    static void Reflect(Fields<HomingFire>& f);
    /// Degrees per second.
    float lerpRotation = 100;
    float radarSize = 50;
    int getOwnerType() const override { return 2; }
    void ApplyShockwave(Vec2 force) override;
    void Explode() override;
    void OnDestroy() override;
    /// The missile's loop.
    EventInstance fire;
    /// The new heading (degrees) from `current` toward `target` for a turn of at most `maxTurn`.
    static float Turn(float current, float target, float maxTurn);

protected:
    void InternalUpdate() override;
    void FirstFrame() override;
};

/// Bounces about and blows after its (slightly random) lifetime, warning in its last second.
class Grenade : public Fire {
public:
    static constexpr const char* TYPE_NAME = "Grenade";
    static void Reflect(Fields<Grenade>& f);
    static constexpr float WARNING_TIME = 1;
    static constexpr float SPIN_IMPULSE = 20;
    bool warn = false;
    EventInstance m_grenadeWarning;
    int getOwnerType() const override { return 4; }
    void Explode() override;
    void Start() override;
    void OnDestroy() override;

protected:
    void InternalUpdate() override;
};

/// Dropped downwards; blows as soon as the character comes within `radarSize`, never by its touch.
class Mine : public Fire {
public:
    static constexpr const char* TYPE_NAME = "Mine";
    static void Reflect(Fields<Mine>& f);
    static constexpr float WARNING_TIME = 1;
    /// The fuse jumps to this point of the lifetime when the mine is set off.
    static constexpr float FUSE_TIME = 5;
    bool warn = false;
    float radarSize = 20;
    EventInstance m_mineWarning;
    int getOwnerType() const override { return 8; }
    void OnDestroy() override;
    void ApplyShockwave(Vec2 force) override;
    void Explode() override;
    void Start() override;
    void OnTriggerStay2D(Collider2D* collider) override;

protected:
    void InternalUpdate() override;
};

/// A slow orb in a straight line that kills on touch but flies on; it only explodes at the end of
/// its lifetime (or when all projectiles are blown).
class Sun : public Fire {
public:
    static constexpr const char* TYPE_NAME = "Sun";
    static void Reflect(Fields<Sun>& f);
    int getOwnerType() const override { return 7; }
    void ApplyShockwave(Vec2 force) override;
    void Explode() override;
    void OnDestroy() override;
    /// The orb's loop.
    EventInstance fire;
    void OnTriggerStay2D(Collider2D* collider) override;

protected:
    void InternalUpdate() override;
    void FirstFrame() override;
};

}  // namespace pepper
