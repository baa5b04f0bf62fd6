/*
 * Turns a touch by the character into a bounce. The collision handler starts Fire, which marks the
 * mob as firing, slows it down and overwrites the character's velocity with one pointing away from
 * the mob. Contacts with anything else, or while it is a projectile or frozen, go to the flying
 * base.
 */
#include "enemies/Superbanana.h"

#include <limits>

#include "enemies/EnemyFields.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/Player.h"
#include "progress/Achievments.h"
#include "util/VectorExtensions.h"

namespace pepper {

void Superbanana::Reflect(Fields<Superbanana>& f) {
    ReflectFlyingMob(f);
    f.Field("bounceStrength", &Superbanana::bounceStrength, Range::NonNegative(1e4));
}

void Superbanana::Awake() {
    FlyingMob::Awake();
    // Infinity less a frame time is still infinity, so subtracting time from it can't bring it to
    // zero.
    fireCooldown = std::numeric_limits<float>::infinity();  // it never starts a firing itself
}

void Superbanana::OnFiring(Vec2 /*playerDelta*/) {
    ChangeVelocity({0, 0});
}

void Superbanana::HandleCollision(Transform* hit, Rigidbody2D* hitRigidbody, Vec2 impactForce) {
    if (!IsPlayer(hit) || isProjectile || isFreezed_) {
        FlyingMob::HandleCollision(hit, hitRigidbody, impactForce);
        return;
    }
    if (!isFiring) Fire();  // while it bounces, further touches do nothing
}

void Superbanana::Fire() {
    FlyingMob::Fire();
    SetFiring(true);
    if (r2D) {
        const Vec2 v = r2D->velocity();
        // Only the length is cut: with `breakSpeed` 100, a velocity of (60, 80) becomes (30, 40).
        const float cap = breakSpeed * 0.5f;
        if (v.Length() > cap) r2D->SetVelocity(Normalize(v) * cap);
    }
    Player* player = Player::instance;
    if (!player || !player->r2D) return;
    const Vec2 away = Normalize(To2D(player->transform()->position()) - To2D(transform()->position()));
    // Replaces the character's velocity, so its speed on arrival does not affect the bounce.
    player->r2D->SetVelocity(away * bounceStrength);
    // The comparison sees the count before the increment: 0 gives nothing, 1 gives the
    // achievement.
    if (player->flipperCount++ == 1) AddAchievment(Achievments::bananaFlipper);  // a second bounce in a row
}

const MobSounds& Superbanana::sounds() const {
    static const MobSounds s{Sounds::superbananaHit,
                             Sounds::superbananaDeath,
                             Sounds::superbananaVoiShrtReac,
                             Sounds::superbananaProj,
                             Sounds::raroruvudevFire,
                             Sounds::superbananaTransform,
                             std::nullopt};
    return s;
}

}  // namespace pepper
