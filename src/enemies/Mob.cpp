/*
 * Carries an enemy from its apparition to its explosion, driven by physics contacts and a late
 * update. Solid and trigger contacts both lead to HandleCollision, which pushes the mob, launches
 * it through SetProjectile or ends it through Explode. LateUpdate keeps the timers, releases the
 * one-push-per-contact flag, records the velocity a later trigger contact may need and bursts a
 * projectile that stalls or flies too long. Explode sets isExploded before anything else, and
 * entering contacts are ignored from then on.
 */
#include "enemies/Mob.h"

#include <cmath>
#include <utility>

#include "enemies/Fire.h"
#include "enemies/FirePreviews.h"
#include "enemies/WalkingMob.h"
#include "fx/AudioUtils.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "play/GameState.h"
#include "player/ArenaElements.h"
#include "player/Camera2D.h"
#include "player/Player.h"
#include "player/Shoot.h"
#include "progress/Achievments.h"
#include "progress/Save.h"
#include "util/VectorExtensions.h"

// [SECTION] Fields and queries
// [SECTION] Creation and apparition
// [SECTION] Late update
// [SECTION] Contacts
// [SECTION] Combat rules
// [SECTION] Explosion, launch, freeze

namespace pepper {

// [SECTION] Fields and queries

Mob::Mob() = default;
Mob::~Mob() = default;
std::unique_ptr<FirePreview> Mob::preview() const {
    return nullptr;
}

bool Mob::visible() const {
    return spriteRenderer && Camera2D::instance && Camera2D::instance->IsVisible(spriteRenderer->transform());
}

bool Mob::mobIsleft() const {
    return Player::instance && transform()->position().x < Player::instance->transform()->position().x;
}

bool Mob::isConnected() const {
    return Shoot::instance && Shoot::instance->IsConnectedTo(transform());
}

bool Mob::IsPlayer(const Transform* t) const {
    return t && Player::instance && t == Player::instance->transform();
}

float Mob::bodySpeed() const {
    return r2D ? r2D->velocity().Length() : 0.f;
}

// Sets the sign of the x scale and keeps its size, so a scale of -2 becomes 2 when turning right.
// Flip toggles the aim line, so the early return for an unchanged side keeps the two in step.
void Mob::SetLookingRight(bool value) {
    if (value == isLookingRight) return;
    isLookingRight = value;
    Vec3 s = transform()->localScale();
    s.x = value ? std::fabs(s.x) : -std::fabs(s.x);
    transform()->SetLocalScale(s);
    if (firePreview) firePreview->Flip();
}

void Mob::SetLayerRecursive(int layer) {
    // Only the mob's own object: its colliders live there; the visual children stay as drawn.
    gameObject()->layer = layer;
}

// Without a character this gives a default Vec2, so PlayerInSight and ClearLineToPlayer test
// Player::instance before relying on it.
Vec2 Mob::PlayerPosition() const {
    return Player::instance ? To2D(Player::instance->transform()->position()) : Vec2{};
}

// Mirrors the rectangle about the mob's x. With los {-3, -3, 60, 25} and the mob at x = 100, it
// spans 97 to 157 facing right and 43 to 103 facing left.
Rect Mob::Vision(const Rect& los) const {
    const Vec3 p = transform()->position();
    const float x = isLookingRight ? p.x + los.x : p.x - los.width - los.x;
    return {x, p.y + los.y, los.width, los.height};
}

bool Mob::PlayerInSight(const Rect& los) const {
    if (!Player::instance) return false;
    const Rect r = Vision(los);
    const Vec2 p = PlayerPosition();
    return p.x >= r.xMin() && p.x < r.xMax() && p.y >= r.yMin() && p.y < r.yMax();
}

// Interpolates on horizontal distance alone. With los {-4, -4, 60, 25} the reach is 56, so a
// character 28 away gives t = 0.5, and angles 85 to 30 yield 57.5 degrees, or 122.5 facing left.
// The "min" angle may be the larger one. Beyond the reach, t stays at 1.
float Mob::FiringAngle(const Rect& los, float minDegrees, float maxDegrees) const {
    const float reach = std::max(std::fabs(los.x), std::fabs(los.x + los.width));
    const float dx = std::fabs(PlayerPosition().x - transform()->position().x);
    const float t = reach > 0 ? std::min(dx / reach, 1.f) : 1.f;
    const float a = minDegrees + t * (maxDegrees - minDegrees);
    return (isLookingRight ? a : 180.f - a) * DEG2RAD;
}

bool Mob::ClearLineToPlayer() const {
    if (!Player::instance) return false;
    const Vec2 from = To2D(transform()->position());
    const Vec2 to = PlayerPosition();
    const float distance = Distance(from, to);
    // Both stand on the same point, so there is no direction to cast in and the division below
    // would be by zero.
    if (distance <= 0) return true;
    return !Physics2D::Raycast(from, (to - from) / distance, distance, 1 << layerMap_).collider;
}

bool Mob::CameraSees() const {
    return Camera2D::instance && Camera2D::instance->IsVisible(transform());
}

// Snaps straight to the tongue while hooked, but eases towards the flight direction when free. The
// clamp keeps a long frame from overshooting: a rate of 5 over 0.02 s turns a tenth of the way,
// while anything from 0.2 s up turns all of it.
void Mob::ApplyProjectileRotation(float rate) {
    Vec2 dir;
    const bool hooked = isConnected();
    if (hooked)
        dir = To2D(Shoot::instance->FirstPoint()) - To2D(transform()->position());
    else if (r2D)
        dir = r2D->velocity();
    const float target = std::atan2(dir.y, dir.x) * RAD2DEG + (isLookingRight ? 180.f : 0.f);
    const Quat want = Quat::EulerZ(target);
    if (hooked)
        transform()->SetRotation(want);
    else
        transform()->SetRotation(Slerp(transform()->rotation(), want, Clamp01(rate * Time::deltaTime())));
}

// Null means either that there was no template, so nothing was created, or that the copy has no
// Fire component, in which case the copy stays in the scene without an owner.
pepper::Fire* Mob::SpawnFire(const SceneObject* fireTemplate, Vec3 position, float degrees) {
    if (!fireTemplate) return nullptr;
    SceneObject* o = Instantiate(fireTemplate, position, Quat::EulerZ(degrees));
    pepper::Fire* f = o ? o->GetComponent<pepper::Fire>() : nullptr;
    if (f) {
        f->OverrideOwner(GetBananaType());
        f->shooter = gameObject();
    }
    return f;
}

void Mob::SetAnimatorBool(const AnimatorParameterId& id, bool value) {
    if (animator && animator->controller()) animator->SetBool(id, value);
}
void Mob::SetAnimatorTrigger(const AnimatorParameterId& id) {
    if (animator && animator->controller()) animator->SetTrigger(id);
}

// [SECTION] Creation and apparition

void Mob::Awake() {
    Element::Awake();
    // A project without one of these layers keeps the usual index rather than -1, which would
    // make a mask of 1 << -1 and put the mob on no layer at all.
    for (auto [name, layer] : {std::pair{"Default", &layerDefault_}, std::pair{"Map", &layerMap_},
                               std::pair{"Projectile", &layerProjectile_}})
        if (const int l = Layers::NameToLayer(name); l >= 0) *layer = l;
    // preview() is virtual and so is asked here rather than in the constructor, where the kind's
    // override would not be reached yet.
    firePreview = preview();
    if (firePreview) firePreview->Init(gameObject()->GetComponentInChildren<LineRenderer>(true));
    spriteRenderer = gameObject()->GetComponentInChildren<SpriteRenderer>(true);
    animator = gameObject()->GetComponentInChildren<Animator>(true);
}

// Sets the flag that LateUpdate tests before calling this and that Freeze requires. An override
// must call up to this version, or LateUpdate would call it again on later frames.
void Mob::ApparitionComplete() {
    apparitionCompleted_ = true;
    if (r2D) r2D->SetIsKinematic(false);
    for (Collider2D* c : gameObject()->GetComponents<Collider2D>()) c->SetEnabled(true);
}

// [SECTION] Late update

void Mob::LateUpdate() {
    const float dt = Time::deltaTime();
    if (firePreview) firePreview->Update();
    const bool connected = isConnected();
    if (connected) {
        // Fires on the frame that crosses the limit: 2.99 plus a dt of 0.02 gives 3.01. Later
        // frames of the same hold start above 3, so it is not awarded again.
        if (hookDuration < DANCE_TIME && hookDuration + dt > DANCE_TIME)
            AddAchievment(Achievments::bananaDanse);
        hookDuration += dt;
    }
    // An exit only asks for the release, which happens here. An exit and a new touch between two
    // late updates therefore still count as one contact and give no second push.
    if (removePunchedByPlayerOnLateUpdate) punchedByPlayer = false;
    removePunchedByPlayerOnLateUpdate = false;
    if (r2D) previousVelocity = r2D->velocity();
    if (isProjectile && !isExploded) {
        // Only free flight counts towards the limit, and OnHooked resets it: a mob caught after 4
        // s has a full 5 s again once let go. The speed test below has no such exception and also
        // applies on the tongue.
        if (!connected) projectileDuration += dt;
        if (bodySpeed() < REST_SPEED || projectileDuration > MAX_PROJECTILE_DURATION) {
            Explode(HIT_WALL_WHILE_PROJECTILE, {0, -1});
            return;
        }
    }
    if (!apparitionCompleted_) {
        // Without a state machine there is no apparition to wait for.
        if (!animator || !animator->controller() ||
            animator->GetCurrentStateName() != APPARITION_ANIMATION_NAME)
            ApparitionComplete();
    }
}

// [SECTION] Contacts

void Mob::OnCollisionEnter2D(const Collision2D& collision) {
    if (isExploded) return;
    // A solid contact passes a relative velocity without mass, while TriggerEnter2D passes a
    // momentum; HandleCollision measures both against breakSpeed.
    HandleCollision(collision.transform, collision.rigidbody, collision.relativeVelocity);
}

void Mob::OnCollisionExit2D(const Collision2D& collision) {
    if (IsPlayer(collision.transform)) removePunchedByPlayerOnLateUpdate = true;
}

void Mob::OnTriggerEnter2D(Collider2D* collider) {
    if (isExploded) return;
    // Forgetting the last exit lets this collider's next exit count. A repeated enter of the same
    // collider is dropped, but only the latest one is remembered, so A, B, A is handled three
    // times.
    lastExit = nullptr;
    if (lastEnter.get() == collider) return;
    lastEnter = collider;
    TriggerEnter2D(collider);
}

void Mob::OnTriggerExit2D(Collider2D* collider) {
    lastEnter = nullptr;
    if (lastExit.get() == collider) return;
    lastExit = collider;
    TriggerExit2D(collider);
}

void Mob::TriggerEnter2D(Collider2D* collider) {
    Rigidbody2D* other = collider->attachedRigidbody();
    const float m = r2D ? r2D->mass() : 1.f;
    const Vec2 v = r2D ? r2D->velocity() : Vec2{};
    // Difference of momenta: mass 2 at speed 30 meeting mass 1 coming the other way at 20 gives 60
    // + 20 = 80, above the default breakSpeed of 70. Against something without a body, the
    // velocity saved by the last LateUpdate is used, since the current one may already have been
    // changed by the contact.
    const Vec2 impact = other ? v * m - other->velocity() * other->mass() : previousVelocity * m;
    HandleCollision(collider->transform(), other, impact);
}

void Mob::TriggerExit2D(Collider2D* collider) {
    if (IsPlayer(collider->transform())) removePunchedByPlayerOnLateUpdate = true;
}

// [SECTION] Combat rules

void Mob::HandleCollision(Transform* hit, Rigidbody2D* hitRigidbody, Vec2 impactForce) {
    if (isExploded || !hit) return;
    const bool byPlayer = IsPlayer(hit);
    if (byPlayer && punchedByPlayer) return;  // one push per contact
    Player* player = Player::instance;

    Vec2 dir;
    float angle = 0;
    const Vec2 position = To2D(transform()->position());
    if (hitRigidbody) {
        // Blends, in equal parts, the direction away from the other body and that body's own
        // heading. A body directly to the left and moving straight up gives (0.71, 0.71), an angle
        // of 45 degrees.
        dir = Normalize(Normalize(position - To2D(hit->position())) + Normalize(hitRigidbody->velocity()));
        angle = std::atan2(dir.y, dir.x) * RAD2DEG;
    } else if (player && player->r2D) {
        const Vec2 pv = player->r2D->velocity();
        angle = std::atan2(pv.y, pv.x) * RAD2DEG;
    }
    const float d = impactForce.Length();
    Mob* other = hit->gameObject()->GetComponent<Mob>();
    const Vec2 ownVelocity = r2D ? r2D->velocity() : Vec2{};

    if (isProjectile) {
        // The push that launched it is not the projectile hitting the character: thawing a frozen
        // mob ends and restarts its contacts, so the same touch is reported again.
        if (byPlayer && kickedByPlayer && Time::time() - kickTime_ < KICK_GRACE) return;
        // A projectile contact without a rigid body counts as a wall, whatever was touched.
        if (!hitRigidbody) {
            if (player) player->Keke(angle);
            Explode(HIT_WALL_WHILE_PROJECTILE, impactForce);
        } else if (!other) {
            // Any body that carries no Mob component ends up here and is scored as a hit on the
            // character.
            if (player) player->Punch(angle);
            Explode(HIT_PS_WHILE_PROJECTILE, ownVelocity);
        } else if (other->isProjectile) {
            // Both projectiles burst from this one report; when the other mob reports the same
            // contact, its isExploded flag is already set.
            other->Explode(HIT_MOB_WHILE_PROJECTILE, other->r2D ? other->r2D->velocity() : Vec2{});
            if (player) player->Keke(angle);
            Explode(HIT_MOB_WHILE_PROJECTILE, ownVelocity);
        } else if (d > other->breakSpeed) {
            // Only the struck mob dies: this one remains a projectile and can hit more. The push
            // comes before the velocity is read for the debris.
            if (other->r2D) other->r2D->AddForce(dir * bodySpeed(), ForceMode2D::Impulse);
            other->Explode(EXPLODED_BY_MOB, other->r2D ? other->r2D->velocity() : Vec2{});
        } else {
            if (player) player->Keke(angle);
            Explode(HIT_MOB_WHILE_PROJECTILE, ownVelocity);
        }
        return;
    }

    if (d > breakSpeed) {
        // A hard contact with something that has no body, such as a heavy landing, leaves the mob
        // unharmed.
        if (!hitRigidbody) return;
        float e = hitRigidbody->velocity().Length();
        // Raises the push on a frozen mob to at least 500: a character at 200 gives 500, one at
        // 600 keeps 600. This must come before Unfreeze, which clears the flag tested here, and
        // Unfreeze before AddForce, because a kinematic body does not respond to forces.
        if (isFreezed_ && byPlayer && e < FROZEN_HIT_SPEED) e = FROZEN_HIT_SPEED;
        if (isFreezed_) Unfreeze();
        if (r2D) r2D->AddForce(dir * e, ForceMode2D::Impulse);
        DestroyedBy cause = EXPLODED_BY_MOB;
        if (byPlayer) {
            if (player) player->Punch(angle);
            PlaySound(sounds().hitSnd, true, true);
            cause = EXPLODED_BY_PS;
        }
        Explode(cause, r2D ? r2D->velocity() : Vec2{});
        return;
    }

    if (byPlayer) {
        // IsPlayer is true only when Player::instance exists, so player is not null in this
        // branch.
        punchedByPlayer = true;
        float intensity = player->punchIntensity + (player->r2D ? player->r2D->velocity().Length() : 0.f);
        if (isFreezed_) {
            Unfreeze();
            intensity = std::max(intensity, FROZEN_HIT_SPEED);
        }
        if (r2D) r2D->AddForce(dir * intensity, ForceMode2D::Impulse);
        // Judged on the speed after the push. The kick is stamped only if SetProjectile really
        // launched the mob; with a launch at 10.00 s, a touch at 10.05 s is ignored and one at
        // 10.15 s counts as a hit.
        if (bodySpeed() > breakSpeed && SetProjectile()) {
            kickedByPlayer = true;
            kickTime_ = Time::time();
        }
        PlaySound(sounds().hitSnd, true, true);
        // Comes after the launch attempt because the character is told whether the mob became a
        // projectile.
        player->Kick(angle, isProjectile);
        return;
    }
    // The reverse side of a projectile's soft hit: the projectile bursts and this mob survives,
    // whichever of the two reports first.
    if (other && other->isProjectile)
        other->Explode(HIT_MOB_WHILE_PROJECTILE, other->r2D ? other->r2D->velocity() : Vec2{});
}

// [SECTION] Explosion, launch, freeze

void Mob::Explode(DestroyedBy cause, Vec2 force) {
    if (isExploded) return;
    // Set before the calls below, so a contact or a nested Explode they cause finds the mob
    // already exploded.
    isExploded = true;
    destroyedBy = cause;
    if (isConnected() && Player::instance) Player::instance->StopHook();
    if (pieces) {
        // The debris flies off along the blow.
        SceneObject* debris = Instantiate(pieces.get(), transform()->localPosition(),
                                          transform()->localRotation(), transform()->parent());
        if (auto* p = debris ? debris->GetComponent<Pieces>() : nullptr) p->Init(force);
    }
    if (Camera2D::instance)
        Camera2D::instance->Shake(explosionShakeDuration, explosionShakeIntensity, explosionShakeSmooth,
                                  transform()->position());
    GameState::instance()->Collect(this, cause);
    // A mob kicked by the character already played its hit sound at the kick, so it is not played
    // again here.
    if ((cause == HIT_WALL_WHILE_PROJECTILE || cause == HIT_MOB_WHILE_PROJECTILE) && !kickedByPlayer)
        PlaySound(sounds().hitSnd, true, true);
    // Not attached, since the object the sound would follow is destroyed at the end of this
    // method.
    PlaySound(sounds().deathSnd, false, true);
    PlaySound(Sounds::uiScoreCombo, false, true);
    // The kill's analytics event joins here with analytics.
    if (Player::instance && !Player::instance->dead && cause == EXPLODED_BY_MOB &&
        !dynamic_cast<WalkingMob*>(this))
        AddAchievment(Achievments::bananaception);
    Destroy(gameObject());
}

// The false on a repeated call keeps a second loop from starting over the first and tells
// HandleCollision that this was no new launch.
bool Mob::SetProjectile() {
    if (isProjectile) return false;
    isProjectile = true;
    m_projectile = PlaySound(sounds().projectileSnd, true);
    return true;
}

void Mob::ApplyShockwave(Vec2 force) {
    Element::ApplyShockwave(force);
    // Read after the base class has handled the force. A launch from here leaves kickedByPlayer
    // unset, so the hit sound still plays if the mob bursts on a wall.
    if (bodySpeed() > breakSpeed) SetProjectile();
}

void Mob::AddAchievment(const Achievment& achievment) {
    // The save exists from start-up on; a mob outside a game (a test, a tool) earns nothing.
    if (Save::exists()) Save::instance()->AddAchievment(achievment);
}

EventInstance Mob::PlaySound(Sounds sound, bool attached, bool withCombo) {
    if (!withCombo) return AudioUtils::Play(sound, attached, transform());
    const float combo = GameState::exists() ? static_cast<float>(GameState::instance()->combo) : 0.f;
    return AudioUtils::Play(sound, attached, "combo", combo, transform());
}

// Does nothing for a kind without a loop sound, or while the handle is still valid, so repeated
// calls do not stack loops.
void Mob::StartLoop() {
    if (sounds().loopSnd && !engine.IsValid()) engine = PlaySound(*sounds().loopSnd, true);
}

void Mob::OnDestroy() {
    // Attached loops belong to their emitter: stopping lets them fade out.
    m_projectile.Stop(StopMode::AllowFadeOut);
    engine.Stop(StopMode::AllowFadeOut);
}

void Mob::OnHooked() {
    PlaySound(Sounds::uiGrab, true);
    PlaySound(sounds().voiShrtReacSnd, true);
    if (isProjectile) AddAchievment(Achievments::bananaToy);
    hookDuration = 0;
    projectileDuration = 0;
}

// Refused during the apparition, whose end makes the body dynamic again and would undo the hold,
// and for a projectile, which has to keep moving.
bool Mob::Freeze() {
    if (!apparitionCompleted_ || isFreezed_ || isProjectile) return false;
    if (r2D) {
        r2D->SetIsKinematic(true);
        r2D->Sleep();
    }
    isFreezed_ = true;
    return true;
}

bool Mob::Unfreeze() {
    if (!isFreezed_) return false;
    if (r2D) {
        r2D->SetIsKinematic(false);
        r2D->WakeUp();
    }
    isFreezed_ = false;
    return true;
}

}  // namespace pepper
