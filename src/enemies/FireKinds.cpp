/*
 * Gives each projectile kind its steering, sounds and contact rules on top of the life cycle in
 * Fire. The rocket, the missile and the sun rewrite the body's velocity from currentVelocity on
 * each live frame, so their ApplyShockwave must read the pushed speed back or the next frame would
 * undo it. The grenade and the mine leave their motion to physics and use InternalUpdate for a
 * one-time warning. The Explode overrides test dead before calling the base, which sets it, so
 * that a second call does not repeat the sounds.
 */
#include "enemies/FireKinds.h"

#include <cmath>

#include "enemies/EnemyFields.h"
#include "fx/AudioUtils.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/GameState.h"
#include "player/Player.h"
#include "util/VectorExtensions.h"

// [SECTION] ParableFire
// [SECTION] HomingFire
// [SECTION] Grenade
// [SECTION] Mine
// [SECTION] Sun

namespace pepper {

namespace {
// The result lies in -180 to 180, and a zero vector gives 0.
float Degrees(Vec2 v) {
    return std::atan2(v.y, v.x) * RAD2DEG;
}
/// The flight direction: along the velocity, or along the heading while the body is at rest (a shot
/// that starts at speed 0 would otherwise never find a direction to speed up along).
Vec2 FlightDirection(const Rigidbody2D& body, const Transform& t) {
    const Vec2 dir = Normalize(body.velocity());
    if (dir.x != 0 || dir.y != 0) return dir;
    const float a = t.rotation().ZAngle() * DEG2RAD;
    return {std::cos(a), std::sin(a)};
}
// fmod keeps the sign of its first argument, so a negative remainder needs one more turn: -30
// becomes 330 and 725 becomes 5.
float Normalize360(float degrees) {
    float a = std::fmod(degrees, 360.f);
    return a < 0 ? a + 360.f : a;
}
}  // namespace

// [SECTION] ParableFire

void ParableFire::Reflect(Fields<ParableFire>& f) {
    ReflectFire(f);
}

// Keeps the direction physics has produced but resets the length to currentVelocity, so gravity
// bends the path without changing the speed. The rotation follows the path and serves as the
// heading if the body comes to rest.
void ParableFire::InternalUpdate() {
    if (!r2D) return;
    const Vec2 dir = FlightDirection(*r2D, *transform());
    transform()->SetRotation(Quat::EulerZ(Degrees(dir)));
    r2D->SetVelocity(dir * currentVelocity);
}

void ParableFire::Explode() {
    if (dead) return;
    Fire::Explode();
    AudioUtils::Play(Sounds::raroruvudevMissileExplose, false, transform());
}

void ParableFire::ApplyShockwave(Vec2 force) {
    Fire::ApplyShockwave(force);
    if (r2D) currentVelocity = r2D->velocity().Length();
}

// [SECTION] HomingFire

void HomingFire::Reflect(Fields<HomingFire>& f) {
    ReflectFire(f);
    f.Field("lerpRotation", &HomingFire::lerpRotation, Range::NonNegative(1e5))
        .Field("radarSize", &HomingFire::radarSize, Range::NonNegative(Range::WORLD_SIZE));
}

// Takes the shorter way round. From 350 to 10 the difference -340 normalises to 20, so a maxTurn
// of 5 gives 355; from 10 to 350 it is 340, then -20, and gives 5. A target within reach is
// returned as it is, which prevents swinging past it. The result may lie outside 0 to 360, which
// does not matter to the sine and cosine it feeds.
float HomingFire::Turn(float current, float target, float maxTurn) {
    float delta = Normalize360(target - current);
    if (delta > 180) delta -= 360;
    if (std::fabs(delta) < maxTurn) return target;
    return current + Sign(delta) * maxTurn;
}

void HomingFire::InternalUpdate() {
    if (!r2D) return;
    const float current = transform()->rotation().ZAngle();
    const Vec2 position = To2D(transform()->position());
    const Vec2 player = Player::instance ? To2D(Player::instance->transform()->position()) : position;
    // Falls linearly from 1 at the character to 0 at radarSize. With a radius of 50 and a distance
    // of 25 it is 0.5, so a lerpRotation of 100 turns the missile by 50 degrees per second. The
    // test for a positive radius avoids a division by zero.
    const float closeness =
        radarSize > 0 ? Clamp01((radarSize - Distance(player, position)) / radarSize) : 0.f;
    const float target = Degrees(player - position);
    const float angle = Turn(current, target, closeness * Time::deltaTime() * lerpRotation) * DEG2RAD;
    const Vec2 v = Vec2{std::cos(angle), std::sin(angle)} * currentVelocity;
    r2D->SetVelocity(v);
    // The new heading itself rather than the velocity's: the same while it moves, and kept while
    // it is at rest.
    transform()->SetRotation(Quat::EulerZ(angle * RAD2DEG));
}

void HomingFire::FirstFrame() {
    fire = AudioUtils::Play(Sounds::bananacopterMissile, true, transform());
}

void HomingFire::Explode() {
    if (dead) return;
    Fire::Explode();
    fire.Stop(StopMode::AllowFadeOut);
    AudioUtils::Play(Sounds::bananacopterMissileExplose, true, transform());
}

// Also ends the loop of a missile that is destroyed without having exploded.
void HomingFire::OnDestroy() {
    fire.Stop(StopMode::AllowFadeOut);
    Fire::OnDestroy();
}

void HomingFire::ApplyShockwave(Vec2 force) {
    Fire::ApplyShockwave(force);
    if (!r2D) return;
    currentVelocity = r2D->velocity().Length();
    // InternalUpdate steers from the rotation, not from the velocity, so without this the missile
    // would return to its old heading on the next frame.
    transform()->SetRotation(Quat::EulerZ(Degrees(r2D->velocity())));
}

// [SECTION] Grenade

void Grenade::Reflect(Fields<Grenade>& f) {
    ReflectFire(f);
}

void Grenade::Start() {
    // Must be read before Fire::Start, which overwrites the velocity with startSpeed along the
    // rotation.
    const Vec2 thrown = r2D ? r2D->velocity() : Vec2{};
    Fire::Start();
    if (explodedOnCreation_ || !r2D) return;
    // A grenade that was not thrown keeps the launch from Fire::Start and gets a random spin. A
    // thrown one gets its throw back, with the same direction but at most startSpeed: with a
    // startSpeed of 30, a throw of 40 becomes 30 and one of 20 stays.
    if (thrown.Length() < 0.001f) {
        r2D->AddTorque(Random::Range(-SPIN_IMPULSE, SPIN_IMPULSE), ForceMode2D::Impulse);
    } else {
        r2D->SetVelocity(thrown.Length() > startSpeed ? Normalize(thrown) * startSpeed : thrown);
    }
    // A lifetime of 5 becomes 4.5 to 5.5 s, so grenades launched together do not all blow at once.
    lifetime = Random::Range(0.9f * lifetime, 1.1f * lifetime);
}

void Grenade::InternalUpdate() {
    if (!warn && !dead && lifetime - timer < WARNING_TIME) {
        warn = true;
        SetTrigger(warningParameter);
        m_grenadeWarning = AudioUtils::Play(Sounds::bananagrenadeGrenade, false, transform());
    }
}

void Grenade::Explode() {
    if (dead) return;
    Fire::Explode();
    m_grenadeWarning.Stop(StopMode::Immediate);
    AudioUtils::Play(Sounds::bananagrenadeGrenadeExplose, true, transform());
    // As a trigger the collider reports overlaps to OnTriggerStay2D, where the shared contact rule
    // kills even though dead is set.
    if (col2D) col2D->SetIsTrigger(true);  // the blast area
}

// [SECTION] Mine

void Grenade::OnDestroy() {
    m_grenadeWarning.Stop(StopMode::AllowFadeOut);
    Fire::OnDestroy();
}

void Mine::Reflect(Fields<Mine>& f) {
    ReflectFire(f);
    f.Field("radarSize", &Mine::radarSize, Range::NonNegative(Range::WORLD_SIZE));
}

void Mine::Start() {
    // Has to precede Fire::Start, which takes the launch direction from the rotation: -90 degrees
    // gives (0, -1).
    if (!explodedOnCreation_) transform()->SetRotation(Quat::EulerZ(-90));  // it leaves downwards
    Fire::Start();
}

// The character coming near and the last second of the lifetime both start the same warning, and
// warn keeps it from starting twice. The explosion itself is left to the lifetime test in
// Fire::Update.
void Mine::InternalUpdate() {
    if (dead || warn) return;
    const bool near = Player::instance && Distance(Player::instance->transform()->position(),
                                                   transform()->position()) < radarSize;
    if (near || lifetime - timer < WARNING_TIME) {
        // With a lifetime of 6, a mine set off at 2 s jumps to 5 and has one second left. The
        // maximum keeps a mine already at 5.5 from being set back and gaining time.
        timer = std::max(timer, FUSE_TIME);
        warn = true;
        SetTrigger(warningParameter);
        m_mineWarning = AudioUtils::Play(Sounds::bananaballonMine, false, transform());
    }
}

void Mine::OnTriggerStay2D(Collider2D* collider) {
    // Other contacts still pass to the base and can set the mine off. Once it is dead the
    // character's contact passes too, which makes the blast lethal.
    if (!dead && IsPlayerCollider(collider)) return;  // a live mine never kills by touch
    Fire::OnTriggerStay2D(collider);
}

void Mine::ApplyShockwave(Vec2 force) {
    // Drag is removed first so that it does not eat up the push; nothing in this class restores
    // it.
    if (r2D) r2D->SetDrag(0);
    Fire::ApplyShockwave(force);
}

void Mine::Explode() {
    if (dead) return;
    Fire::Explode();
    m_mineWarning.Stop(StopMode::Immediate);
    AudioUtils::Play(Sounds::raroruvudevMissileExplose, true, transform());
    if (col2D) col2D->SetIsTrigger(true);
}

// [SECTION] Sun

void Mine::OnDestroy() {
    m_mineWarning.Stop(StopMode::AllowFadeOut);
    Fire::OnDestroy();
}

void Sun::Reflect(Fields<Sun>& f) {
    ReflectFire(f);
}

void Sun::FirstFrame() {
    fire = AudioUtils::Play(Sounds::bananacopterMissile, true, transform());
}

void Sun::OnDestroy() {
    fire.Stop(StopMode::AllowFadeOut);
    Fire::OnDestroy();
}

// Unlike the rocket, it leaves the rotation alone, so the orb does not turn with its path.
void Sun::InternalUpdate() {
    if (r2D) r2D->SetVelocity(FlightDirection(*r2D, *transform()) * currentVelocity);
}

// The base is not called, so neither walls nor the character make it explode. Without a test of
// dead, the drifting burst kills as well.
void Sun::OnTriggerStay2D(Collider2D* collider) {
    if (IsPlayerCollider(collider) && timer >= harmlessDuration) GameState::instance()->GameOver(owner());
}

void Sun::ApplyShockwave(Vec2 force) {
    Fire::ApplyShockwave(force);
    if (r2D) currentVelocity = r2D->velocity().Length();
}

void Sun::Explode() {
    if (dead) return;
    // Saved before Fire::Explode zeroes the velocity and makes the body kinematic. Both are undone
    // below, and since Update no longer runs its steering, physics alone carries the burst from
    // there.
    const Vec2 v = r2D ? r2D->velocity() : Vec2{};
    Fire::Explode();
    fire.Stop(StopMode::AllowFadeOut);
    // It drifts on while its burst plays.
    if (r2D) {
        r2D->SetIsKinematic(false);
        r2D->SetVelocity(v);
    }
}

}  // namespace pepper
