#pragma once
// An enemy projectile. It flies for a limited time, kills the character on contact after a short
// harmless moment, explodes ("Boom") and is destroyed by the end of that clip. The blast area
// stays lethal while "Boom" plays.

#include <optional>

#include "enemies/Element.h"
#include "platform/anim/Animator.h"

namespace pepper {

template <class T>
class Fields;
class Animator;
class Collider2D;

class Fire : public Element {
public:
    /// Seconds after the first frame during which it cannot hurt the character.
    static constexpr float harmlessDuration = 0.2f;

    // Template settings.
    float startSpeed = 0;
    float speed = 70;
    float lerpSpeed = 20;
    float explosionShakeIntensity = 0.3f;
    float explosionShakeDuration = 0.15f;
    bool explosionShakeSmooth = true;
    float lifetime = 5;

    // Run-time state.
    Animator* animator = nullptr;
    Collider2D* col2D = nullptr;
    bool dead = false;
    float timer = 0;
    float currentVelocity = 0;
    /// Degrees in [0, 360), from the rotation on the first frame.
    float startAngle = 0;
    std::optional<int> overrideOwner;
    /// The mob that fired it: its own shot never bursts on it.
    Ref<SceneObject> shooter;

    /// The banana type id of the mob that fired it.
    void OverrideOwner(int owner) { overrideOwner = owner; }
    /// The killer type reported when it kills the character.
    int owner() const { return overrideOwner ? *overrideOwner : getOwnerType(); }
    /// The default owner of this kind.
    virtual int getOwnerType() const = 0;
    virtual void Explode();
    /// Destroys the projectile (end of "Boom").
    void Kill();
    void OnHooked() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay2D(Collider2D* collider) override;
    void OnDestroy() override;

protected:
    /// The kind's steering, each frame after the shared update.
    virtual void InternalUpdate() = 0;
    /// The kind's additions to the first frame, after the shared part.
    virtual void FirstFrame() {}
    /// The shared contact rule: harmless at first, then lethal; a live one explodes.
    void HandleContact(Collider2D* collider);
    bool IsPlayerCollider(const Collider2D* collider) const;
    /// Contacts that never set a projectile off: its shooter, and other enemy projectiles (shots
    /// of one volley leave the same muzzle together).
    bool Ignores(const Collider2D* collider) const;
    void SetTrigger(const AnimatorParameterId& id);
    AnimatorParameterId boomParameter{"Boom"}, warningParameter{"warning"};
    /// Exploded at creation (end-of-wave invincibility): the first frame is skipped.
    bool explodedOnCreation_ = false;
};

}  // namespace pepper
