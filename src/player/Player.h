#pragma once
// The playable character: a physics body steered only through its tongue. One tap shoots the
// tongue toward the tapped point, the next releases it. Owns the facing and sprite rotation, wall
// impacts, the speed cap, the attack animations and the slow-motion last punch, death with its
// freeze, and the reset of a restart in place.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "player/LastType.h"

namespace pepper {

template <class T>
class Fields;
class Animator;
class Collider2D;
class CircleCollider2D;
class Rigidbody2D;
class Shoot;
class SpriteRenderer;
class TrailRenderer;
class PhysicsMaterial2D;

class Player : public Component {
public:
    static constexpr const char* TYPE_NAME = "Player";
    static void Reflect(Fields<Player>& f);

    static Player* instance;
    static constexpr float PINBALL_RANGE = 70;
    static constexpr float PINBALL_STRENGTH = 1000;
    static constexpr float SHOCKWAVE_RANGE = 50;
    static constexpr float SHOCKWAVE_STRENGTH = 150;

    // Template settings.
    Ref<Shoot> shootPrefab;
    int id = 0;
    float powerCooldown = 10;
    float maxSpeed = 100;
    float punchIntensity = 100;
    float punchShakeIntensity = 1;
    float punchShakeDuration = 0.5f;
    bool punchShakeSmooth = true;
    bool invincible = false;
    float hitWallShakeIntensity = 1;
    float hitWallShakeDuration = 0.15f;
    bool hitWallShakeSmooth = true;
    Ref<Transform> spriteRenderer;
    Ref<Transform> container;

    // Run-time state.
    Ref<Shoot> shoot;
    bool endWaveInvincible = false;
    bool powerInvincible = false;
    bool powerRunning = false;
    bool powerUsed = false;
    int flipperCount = 0;
    bool punching = false;
    bool move = false;
    bool dontTurn = false;
    bool interactivity = false;
    Ref<Animator> animator;
    Ref<SpriteRenderer> sprite;
    bool dead = false;
    Quat initialRotation;
    Quat currentRotation;
    float punchAngle = 0;
    Vec2 previousVelocity;
    bool allowLastPunch = false;
    bool ball = false;
    float currentDrag = 0, currentAngularDrag = 0;
    Vec3 currentContainerPosition;
    float currentTrailTime = 0;
    float currentMaxSpeed = 0;
    Ref<TrailRenderer> trailRenderer;
    Ref<Rigidbody2D> r2D;
    Ref<Collider2D> col2D;

    bool isInvincible() const { return invincible || endWaveInvincible || powerInvincible; }
    bool isInSonicMode() const;
    bool IsDead() const { return dead; }
    bool GetInteractivity() const { return interactivity; }
    void UpdateInteractivity(bool value) { interactivity = value; }
    void StartMove() { move = true; }
    void AllowLastPunch() { allowLastPunch = true; }
    /// Radius of the character's circle collider (0 without one).
    float Radius() const;

    /// The character pushed a mob that was not yet a projectile; `angle` in degrees.
    void Kick(float angle, bool isProjectile);
    /// A mob was destroyed by a collision with the character.
    void Punch(float angle);
    /// A mob was destroyed without a direct blow of the character.
    void Keke(float angle);
    /// Death (the caller checks isInvincible).
    void Kill();
    void StartHook(Vec2 point);
    void StopHook();
    /// Ends once the appearance animation has released the body.
    Routine Spawn();
    /// Restores the state of a fresh level start (the game state places the character).
    void Reset();

    // Animation events.
    void StartPunch();
    void EndPunch();
    void ApparitionComplete();
    void StartBall();
    void EndBall();
    void FootStep();

    /// Applies `currentRotation` to the sprite, mirrored rather than upside down.
    void ApplySpriteRotation();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnDestroy() override;

    /// Degrees per second of the last-punch spin for a character, final blow and variant (1 or 2).
    static float SpinRate(int id, LastType type, int variant);

private:
    // Layers resolved once, when created.
    int mapLayer = -1, playerLayer = -1, mobLayer = -1, projectileLayer = -1, piecesLayer = -1;

    void ChooseFacing();
    void SetFacingAngle(float angle);
    Routine LastPunchRoutine(LastType type);
    Routine DeathRoutine();
    void SetLevelSpritesColor(Color c);
    static float FacingOf(float angle);
};

}  // namespace pepper
