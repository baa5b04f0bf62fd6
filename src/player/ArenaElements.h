#pragma once
// Small pieces of arena that act on what moves in it: bumpers that fling bodies, the debris an
// exploded mob leaves, a gravity that follows the device's tilt, and the endless arena's electric
// spikes with their warning.

#include <array>

#include "enemies/Resetable.h"
#include "platform/audio/EventInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Animator;
class Collider2D;
class Rigidbody2D;
class Transform;

class Bumper : public Component {
public:
    static constexpr const char* TYPE_NAME = "Bumper";
    static void Reflect(Fields<Bumper>& f);

    enum BumperMode {
        FIXED_ANGLE_AND_FIXED_VELOCITY = 0,
        DYNAMIC_ANGLE_AND_FIXED_VELOCITY = 1,
        FIXED_ANGLE_AND_DYNAMIC_VELOCITY = 2,
        DYNAMIC_ANGLE_AND_DYNAMIC_VELOCITY = 3,
    };

    float intensity = 3;
    int mode = FIXED_ANGLE_AND_DYNAMIC_VELOCITY;
    bool breakRope = false;
    Animator* animator = nullptr;
    /// Bumps so far (the report and the tests read it).
    int bumps = 0;

    /// (cos θ, sin θ) × intensity, θ the bumper's world rotation.
    Vec2 Direction() const;
    /// The new velocity of a bumped body for `mode`, from the body's `v` and the bumper's `f`.
    static Vec2 NewVelocity(int mode, Vec2 v, Vec2 f, float intensity, Vec2 current);

    void Awake() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    void Bump(Rigidbody2D* body, Vec2 v, Vec2 f);
};

/// The debris of an exploded mob: its pieces fly off, then blink out.
class Pieces : public Component, public Resetable {
public:
    static constexpr const char* TYPE_NAME = "Pieces";
    static void Reflect(Fields<Pieces>& f);

    Ref<Transform> explosion;
    bool blink = true;
    static const std::array<float, 27> blinks;

    /// Launches the pieces along `velocity` (length 100 to 200) with some scatter.
    void Init(Vec2 velocity);
    /// Destroys the debris at once.
    void Reset() override;
    /// Makes and drops one copy of a debris template, so the files its pieces use (sprites,
    /// animations) are loaded before the first explosion rather than during it.
    static void Warm(const SceneObject* debrisTemplate);

    void Awake() override;

private:
    Routine BlinkOut();
    void SetAlpha(float alpha);
};

/// World gravity follows the device's tilt while this lives.
class GyroscopeGravity : public Component {
public:
    static constexpr const char* TYPE_NAME = "GyroscopeGravity";
    static void Reflect(Fields<GyroscopeGravity>& f);
    static constexpr float intensity = 75;

    Vec2 previousGravity;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool started_ = false;
};

/// Electric spikes of the endless arena: harmless until activated, then lethal to the character.
class InfiniteSpike : public Component, public Resetable {
public:
    static constexpr const char* TYPE_NAME = "InfiniteSpike";
    static void Reflect(Fields<InfiniteSpike>& f);

    Animator* animator = nullptr;
    bool activated = false;
    /// The running electric hum.
    EventInstance spikesnd;

    void Activate();
    void PlaySpikeSound();
    void Reset() override;

    void Awake() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnDestroy() override;
};

/// The flashing warning before the spikes come on.
class InfiniteWarning : public Component, public Resetable {
public:
    static constexpr const char* TYPE_NAME = "InfiniteWarning";
    static void Reflect(Fields<InfiniteWarning>& f);

    Animator* animator = nullptr;
    void Warn();
    void Reset() override;
    void Awake() override;
};

}  // namespace pepper
