/*
 * Adds a one-way dive to a flying mob. Until Fire sets kamikaze, most calls pass to FlyingMob;
 * afterwards Update only holds the velocity fixed at launch, and HandleCollision decides how the
 * dive ends. The flag is cleared only in Awake, so a dive lasts until the mob explodes or is
 * destroyed. The body carries kamikazeMass during it, with previousMass kept for working out blows
 * and shockwaves.
 */
#include "enemies/Banazai.h"

#include <cmath>

#include "enemies/EnemyFields.h"
#include "enemies/FirePreviews.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/GameState.h"
#include "player/Player.h"
#include "progress/Achievments.h"
#include "util/VectorExtensions.h"

namespace pepper {

void Banazai::Reflect(Fields<Banazai>& f) {
    ReflectFlyingMob(f);
}

std::unique_ptr<FirePreview> Banazai::preview() const {
    return std::make_unique<DynamicFirePreview>(1.48f);
}

void Banazai::Awake() {
    FlyingMob::Awake();
    // Read before any dive replaces the mass; 1 stands in when there is no body.
    previousMass = r2D ? r2D->mass() : 1.f;
    kamikaze = false;
}

void Banazai::SetFiring(bool value) {
    if (kamikaze) return;
    FlyingMob::SetFiring(value);
}

void Banazai::OnFiring(Vec2 playerDelta) {
    SetLookingRight(transform()->position().x < PlayerPosition().x);
    FlyingMob::OnFiring(playerDelta);
}

// Limits the change of velocity per frame instead of blending. With a cap of 50 and a frame of
// 0.02 s it moves at most 1 unit/s; a closer target is taken exactly, which avoids overshoot and
// normalising a zero difference.
void Banazai::ChangeVelocity(Vec2 target) {
    if (!r2D) return;
    const float cap = (kamikaze || !isConnected()) ? highLerpSpeed : lerpSpeed;
    const Vec2 v = r2D->velocity();
    const Vec2 d = target - v;
    const float maxDelta = cap * Time::deltaTime();
    r2D->SetVelocity(d.Length() <= maxDelta ? target : v + Normalize(d) * maxDelta);
}

void Banazai::AimDive() {
    const Vec2 dir = Normalize(kamikazeVelocity);
    // Facing left adds half a turn: a dive straight left is 180 + 180 = 360 degrees, so the object
    // stays upright.
    const float degrees = std::atan2(dir.y, dir.x) * RAD2DEG + (isLookingRight ? 0.f : 180.f);
    transform()->SetRotation(Quat::EulerZ(degrees));
}

void Banazai::Fire() {
    if (kamikaze) return;
    // Must come before kamikaze is set, since SetFiring ignores calls from then on.
    SetFiring(false);
    FlyingMob::Fire();
    kamikaze = true;
    // Aimed once at where the character is now; the dive does not follow later movement.
    kamikazeVelocity = Normalize(PlayerPosition() - To2D(transform()->position())) * kamikazeSpeed;
    if (r2D) {
        r2D->SetVelocity(kamikazeVelocity);
        r2D->SetMass(kamikazeMass);
    }
    AimDive();
}

void Banazai::Update() {
    if (!kamikaze) {
        FlyingMob::Update();
        return;
    }
    if (!r2D || r2D->isKinematic()) return;
    // Steers back to the dive velocity after something has disturbed it.
    ChangeVelocity(kamikazeVelocity);
}

void Banazai::HandleCollision(Transform* hit, Rigidbody2D* hitRigidbody, Vec2 impactForce) {
    if (!kamikaze || !hit || hit->gameObject()->layer == layerDefault_) {
        FlyingMob::HandleCollision(hit, hitRigidbody, impactForce);
        return;
    }
    // Several contacts can arrive for one impact; only the first may explode it.
    if (isExploded) return;
    Player* player = Player::instance;
    const Vec2 ownVelocity = r2D ? r2D->velocity() : Vec2{};
    if (IsPlayer(hit)) {
        GameState::instance()->GameOver(GetBananaType());
        Explode(SELF_KILLED_ON_PS, ownVelocity);
        return;
    }
    if (!hitRigidbody) {
        if (player && player->r2D) {
            const Vec2 pv = player->r2D->velocity();
            player->Keke(std::atan2(pv.y, pv.x) * RAD2DEG);
        }
        // The blow is reported as if it had struck with the banana's own weight.
        const float mass = r2D ? r2D->mass() : kamikazeMass;
        // With a mass of 10 in the dive and 1 in the template, a force of 500 is reported as 50.
        Explode(SELF_KILLED_ON_WALL, impactForce / mass * previousMass);
        return;
    }
    Mob* other = hit->gameObject()->GetComponent<Mob>();
    if (!other) return;  // loose bodies do not stop it
    const Vec2 position = To2D(transform()->position());
    // Sums the direction away from the struck mob and that mob's direction of travel. It is worked
    // out before either explosion, while both still have their contact state.
    const Vec2 dir =
        Normalize(Normalize(position - To2D(hit->position())) + Normalize(hitRigidbody->velocity()));
    other->Explode(HIT_MOB_WHILE_PROJECTILE, hitRigidbody->velocity());
    if (player) player->Keke(std::atan2(dir.y, dir.x) * RAD2DEG);
    Explode(SELF_KILLED_ON_MOB, ownVelocity);
}

void Banazai::ApplyShockwave(Vec2 force) {
    if (!kamikaze) {
        Element::ApplyShockwave(force);
        return;
    }
    // The shockwave pushes it with its own weight, then re-aims the dive along the push.
    if (r2D) r2D->SetMass(previousMass);
    // An impulse of 20 adds 20 units/s at mass 1 but only 2 at the dive's mass of 10, hence the
    // swap around this call.
    Element::ApplyShockwave(force);
    if (r2D) r2D->SetMass(kamikazeMass);
    // Only the direction of the force counts here; the dive speed stays kamikazeSpeed.
    kamikazeVelocity = Normalize(force) * kamikazeSpeed;
    SetLookingRight(kamikazeVelocity.x > 0);
    AimDive();
}

void Banazai::OnHooked() {
    FlyingMob::OnHooked();
    if (kamikaze) AddAchievment(Achievments::bananaRodeo);
}

void Banazai::ApparitionComplete() {
    FlyingMob::ApparitionComplete();
    StartLoop();
}

bool Banazai::Freeze() {
    if (kamikaze) {
        // The dive cannot be held: it is only marked, and a later Unfreeze clears the mark.
        isFreezed_ = true;
        return false;
    }
    return FlyingMob::Freeze();
}

const MobSounds& Banazai::sounds() const {
    static const MobSounds s{Sounds::banazaiHit,        Sounds::banazaiExplose, Sounds::banazaiVoiShrtReac,
                             Sounds::banazaiProjectile, Sounds::banazaiFirePre, Sounds::banazaiFire,
                             Sounds::banazaiMove};
    return s;
}

}  // namespace pepper
