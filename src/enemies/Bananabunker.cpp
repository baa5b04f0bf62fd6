/*
 * Runs a stationary hazard that closes while hooked and reopens shortly after release. Update
 * drives mine and its animator flag from the connection, while dangerous, which decides whether a
 * touch kills, is switched separately through the two methods registered by name. Closing
 * therefore does not itself make it harmless: SetUndangerous has to be called.
 */
#include "enemies/Bananabunker.h"

#include "enemies/EnemyFields.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/GameState.h"

namespace pepper {

void Bananabunker::Reflect(Fields<Bananabunker>& f) {
    ReflectMob(f);
    f.Method("SetDangerous", &Bananabunker::SetDangerous)
        .Method("SetUndangerous", &Bananabunker::SetUndangerous);
}

void Bananabunker::HandleCollision(Transform* hit, Rigidbody2D* hitRigidbody, Vec2 impactForce) {
    // The game over does not end the handling; the base still processes the same contact.
    if (IsPlayer(hit) && dangerous) GameState::instance()->GameOver(GetBananaType());
    Mob::HandleCollision(hit, hitRigidbody, impactForce);
}

void Bananabunker::Open() {
    mine = false;
    SetAnimatorBool(mineParameter, false);
    PlaySound(Sounds::bananabunkerOpen, false);
}

void Bananabunker::Update() {
    if (!r2D || r2D->isKinematic()) return;
    if (isConnected()) {
        // Cleared on every held frame, so the delay counts from the last one. With frames of 0.1 s
        // after release the timer reads 0.1, 0.2, 0.3, and it opens on the third.
        mineTimer = 0;
        if (!mine) {
            mine = true;
            SetAnimatorBool(mineParameter, true);
        }
    } else if (mine) {
        mineTimer += Time::deltaTime();
        if (mineTimer > mineDuration) Open();
    }
}

bool Bananabunker::Freeze() {
    if (!Mob::Freeze()) return false;
    // Opened at once, because Update skips a kinematic body and would not run the timer for it. If
    // the base refuses the freeze, the state stays as it was.
    if (mine) Open();
    return true;
}

void Bananabunker::ApplyShockwave(Vec2 force) {
    // It refuses to be launched by blows, but a shockwave makes it a projectile outright.
    if (r2D) {
        // An impulse changes velocity by force / mass, so the light mass must be set before the
        // force is applied: an impulse of 10 on a mass of 0.5 gives 20 units/s.
        r2D->SetDrag(0);
        r2D->SetMass(SHOCKWAVE_MASS);
    }
    isProjectile = true;
    Mob::ApplyShockwave(force);
}

const MobSounds& Bananabunker::sounds() const {
    static const MobSounds s{Sounds::bananabunkerHit,
                             Sounds::bananabunkerExplose,
                             Sounds::bananabunkerClose,
                             Sounds::bananapichonProj,
                             std::nullopt,
                             std::nullopt,
                             std::nullopt};
    return s;
}

}  // namespace pepper
