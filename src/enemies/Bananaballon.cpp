/*
 * Sets up a hovering mob whose first attack comes early: Awake shortens only the starting cooldown
 * and starts the loop, leaving the rest to TargetingMob.
 */
#include "enemies/Bananaballon.h"

#include "enemies/EnemyFields.h"
#include "enemies/FirePreviews.h"

namespace pepper {

void Bananaballon::Reflect(Fields<Bananaballon>& f) {
    ReflectTargetingMob(f);
}

std::unique_ptr<FirePreview> Bananaballon::preview() const {
    return std::make_unique<StaticFirePreview>(0.5f);
}

void Bananaballon::Awake() {
    TargetingMob::Awake();
    // Only the running timer is scaled; fireCooldown keeps its full value for later drops. A
    // cooldown of 4 starts the timer at 1.
    cooldownTimer = fireCooldown * FIRST_DROP_FACTOR;
    StartLoop();
}

const MobSounds& Bananaballon::sounds() const {
    static const MobSounds s{Sounds::bananaballonHit,    Sounds::bananaballoExplose,
                             Sounds::bananaballonVoShrt, Sounds::bananaballonProjectile,
                             Sounds::bananaballoFirePre, Sounds::bananaballonFire,
                             Sounds::bananaballonMove};
    return s;
}

}  // namespace pepper
