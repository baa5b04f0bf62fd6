#pragma once
// The enemy every banana kind derives from. A mob enters play through its "apparition" clip
// (kinematic, colliders off), then decides on each contact whether the character kicked it,
// punched it, or it hit the character; a hard enough push launches it as a projectile that only
// explodes from then on. An explosion spawns debris, shakes the camera and hands the mob to the
// game state, once, however many contacts report it.

#include <memory>
#include <optional>
#include <string>

#include "enemies/Element.h"
#include "fx/Sounds.h"
#include "platform/anim/Animator.h"
#include "platform/audio/EventInstance.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Animator;
struct Achievment;
class Collider2D;
class Fire;
class FirePreview;
class LineRenderer;
class SceneObject;
class SpriteRenderer;
class Transform;

/// The sound ids of a kind: its blows, its death, its short reaction when hooked, its loop while
/// launched, its firing warm-up and shot, and the loop it plays while alive, if any.
struct MobSounds {
    Sounds hitSnd, deathSnd, voiShrtReacSnd, projectileSnd;
    std::optional<Sounds> firePreSnd, fireSnd, loopSnd;
};

class Mob : public Element {
public:
    /// How a mob died; the game state scores by it.
    enum DestroyedBy {
        HIT_WALL_WHILE_PROJECTILE = 0,
        HIT_MOB_WHILE_PROJECTILE = 1,
        HIT_PS_WHILE_PROJECTILE = 2,
        EXPLODED_BY_MOB = 3,
        EXPLODED_BY_PS = 4,
        SELF_KILLED_ON_WALL = 5,
        SELF_KILLED_ON_MOB = 6,
        SELF_KILLED_ON_PS = 7,
        NINJA = 8,
    };
    /// Kill kind as the analytics events name it.
    enum class BananaDeath { Punch = 0, Sonic = 1, Collision = 2, Suicide = 3, Mob = 4 };

    static constexpr const char* APPARITION_ANIMATION_NAME = "apparition";
    static constexpr float impactMinStrength = 100;
    static constexpr float impactMaxStrength = 200;
    /// A launched mob that flies free this long bursts.
    static constexpr float MAX_PROJECTILE_DURATION = 5;
    /// Below this speed a launched mob counts as at rest.
    static constexpr float REST_SPEED = 0.001f;
    /// Seconds on the tongue that earn the dance achievement.
    static constexpr float DANCE_TIME = 3;
    /// A frozen mob hit by the character moves off at least this fast.
    static constexpr float FROZEN_HIT_SPEED = 500;
    /// Seconds after the character's kick during which the launched mob cannot hit the character.
    static constexpr float KICK_GRACE = 0.1f;

    // Template settings.
    float breakSpeed = 70;
    /// Debris template spawned on explosion (optional until the arena elements land).
    Ref<SceneObject> pieces;
    float explosionShakeIntensity = 1;
    float explosionShakeDuration = 0.5f;
    bool explosionShakeSmooth = true;
    bool flying = false;
    int bananaCount = 0;

    // Run-time state.
    bool isProjectile = false;
    bool isExploded = false;
    bool punchedByPlayer = false;
    bool kickedByPlayer = false;
    bool removePunchedByPlayerOnLateUpdate = false;
    Vec2 previousVelocity;
    SpriteRenderer* spriteRenderer = nullptr;
    Animator* animator = nullptr;
    std::unique_ptr<FirePreview> firePreview;
    Ref<Collider2D> lastEnter, lastExit;
    float hookDuration = 0;
    float projectileDuration = 0;
    /// The cause of the explosion, once exploded (for tests and the trace).
    int destroyedBy = -1;

    Mob();
    ~Mob() override;

    bool apparitionCompleted() const { return apparitionCompleted_; }
    bool isFreezed() const { return isFreezed_; }
    /// The sprite is in the camera's view.
    bool visible() const;
    /// The mob is left of the character.
    bool mobIsleft() const;
    /// The tongue holds this mob.
    bool isConnected() const;
    bool lookingRight() const { return isLookingRight; }
    void SetLookingRight(bool value);

    // Kind-specific answers.
    /// Banana type id (1..9).
    virtual int GetBananaType() const = 0;
    /// The kind's sound ids.
    virtual const MobSounds& sounds() const = 0;
    /// A fresh aim line for this kind, or none.
    virtual std::unique_ptr<FirePreview> preview() const;

    /// Launches the mob as a projectile; false if it already is one or cannot be launched.
    virtual bool SetProjectile();
    virtual void Explode(DestroyedBy cause, Vec2 force);
    /// Holds the mob still; true only if this changed its state.
    virtual bool Freeze();
    virtual bool Unfreeze();
    virtual void ApparitionComplete();
    void ApplyShockwave(Vec2 force) override;
    void OnHooked() override;

    // Clip events (through MobEventReceiver); a kind answers those its clips carry.
    virtual void Fire() {}
    virtual void FireComplete() {}
    virtual void Fire1() {}
    virtual void Fire2() {}
    virtual void FootStep() {}
    virtual void SetDangerous() {}
    virtual void SetUndangerous() {}

    /// The combat rules of one contact; `impactForce` as in the contact entry points.
    virtual void HandleCollision(Transform* hit, Rigidbody2D* hitRigidbody, Vec2 impactForce);
    virtual void TriggerEnter2D(Collider2D* collider);
    virtual void TriggerExit2D(Collider2D* collider);

    void Awake() override;
    void LateUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionExit2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* collider) override;
    void OnTriggerExit2D(Collider2D* collider) override;
    void OnDestroy() override;

protected:
    // Animator parameters the families and kinds set, resolved against the controller once.
    AnimatorParameterId runParameter{"Run"}, fireParameter{"Fire"}, fallingParameter{"Falling"},
        projectileParameter{"Projectile"};

    /// The sight rectangle `los` (given for a mob facing right) placed in the world.
    Rect Vision(const Rect& los) const;
    /// The character stands in the sight rectangle (min edges inclusive, max exclusive).
    bool PlayerInSight(const Rect& los) const;
    /// Radians: the min angle for a near character, the max at the far edge of sight; mirrored
    /// when facing left.
    float FiringAngle(const Rect& los, float minDegrees, float maxDegrees) const;
    /// No map piece between the mob and the character.
    bool ClearLineToPlayer() const;
    /// The game camera sees the mob.
    bool CameraSees() const;
    /// Turns a launched mob to face its flight (or the tongue), at `rate` per second when free.
    void ApplyProjectileRotation(float rate);
    /// Creates the projectile `fireTemplate` at `position`, rotated `degrees`, owned by this kind.
    pepper::Fire* SpawnFire(const SceneObject* fireTemplate, Vec3 position, float degrees);
    Vec2 PlayerPosition() const;
    void SetAnimatorBool(const AnimatorParameterId& id, bool value);
    void SetAnimatorTrigger(const AnimatorParameterId& id);
    static void AddAchievment(const Achievment& achievment);
    /// Plays `sound` following the mob (attached) or placed at it, with "combo" when asked.
    EventInstance PlaySound(Sounds sound, bool attached, bool withCombo = false);
    /// Starts the kind's loop while alive (kinds that have one call it when they start flying).
    void StartLoop();

    // Layers resolved once, at Awake.
    int layerDefault_ = 0, layerMap_ = 8, layerProjectile_ = 11;
    bool IsPlayer(const Transform* t) const;
    /// The mob's body speed (0 without a body).
    float bodySpeed() const;
    void SetLayerRecursive(int layer);

    bool apparitionCompleted_ = false;
    bool isFreezed_ = false;
    bool isLookingRight = true;
    float kickTime_ = 0;
    /// The launched mob's loop, and the kind's loop while alive.
    EventInstance m_projectile, engine;
};

}  // namespace pepper
