/*
 * Gives four banana kinds their aim line, sound table and reflected fields, the last taken
 * entirely from their family. Mob::Awake asks for preview() once and keeps the result, while
 * sounds() is consulted each time a sound is played. The two kinds with a loop sound start it when
 * their apparition ends.
 */
#include "enemies/SimpleBananas.h"

#include "enemies/EnemyFields.h"
#include "enemies/FirePreviews.h"

namespace pepper {

void Raroruvudev::Reflect(Fields<Raroruvudev>& f) {
    ReflectWalkingMob(f);
}
std::unique_ptr<FirePreview> Raroruvudev::preview() const {
    return std::make_unique<StaticFirePreview>(1.2f);
}

void Bananagrenade::Reflect(Fields<Bananagrenade>& f) {
    ReflectWalkingMob(f);
}
std::unique_ptr<FirePreview> Bananagrenade::preview() const {
    return std::make_unique<StaticFirePreview>(0.6f);
}

void Bananapichon::Reflect(Fields<Bananapichon>& f) {
    ReflectFlyingMob(f);
}
std::unique_ptr<FirePreview> Bananapichon::preview() const {
    return std::make_unique<StaticFirePreview>(0.8f);
}

// The family's step runs first, so the loop starts once the apparition is over. Mob::OnDestroy
// stops it.
void Bananapichon::ApparitionComplete() {
    FlyingMob::ApparitionComplete();
    StartLoop();
}

void Bananacopter::ApparitionComplete() {
    TargetingMob::ApparitionComplete();
    StartLoop();
}

void Bananacopter::Reflect(Fields<Bananacopter>& f) {
    ReflectTargetingMob(f);
}
std::unique_ptr<FirePreview> Bananacopter::preview() const {
    // The only one of the four with a dynamic aim line; the others use a static one.
    return std::make_unique<DynamicFirePreview>(0.84f);
}

const MobSounds& Raroruvudev::sounds() const {
    // Built on the first call and shared by every mob of the kind, so the returned reference stays
    // valid. The order must follow the fields of MobSounds: swapping two ids still compiles and
    // plays the wrong sound. The closing nullopt means no loop, which makes StartLoop do nothing.
    static const MobSounds s{Sounds::raroruvudevHit,
                             Sounds::raroruvudevExplose,
                             Sounds::raroruvudevVoiShrtReac,
                             Sounds::raroruvudevProj,
                             Sounds::raroruvudevFirePre,
                             Sounds::raroruvudevFire,
                             std::nullopt};
    return s;
}

const MobSounds& Bananagrenade::sounds() const {
    static const MobSounds s{Sounds::bananagrenadeHit,
                             Sounds::bananagrenadeExplose,
                             Sounds::bananagrenadeVoiShrtReac,
                             Sounds::bananagrenadeProj,
                             Sounds::bananagrenadeFirePre,
                             Sounds::bananagrenadeFire,
                             std::nullopt};
    return s;
}

const MobSounds& Bananapichon::sounds() const {
    // The seventh entry is the loop that StartLoop plays once the apparition is complete.
    static const MobSounds s{Sounds::bananapichonHit,         Sounds::bananapichonExplose,
                             Sounds::bananapichonVoiShrtReac, Sounds::bananapichonProj,
                             Sounds::bananapichonFirePre,     Sounds::bananapichonFire,
                             Sounds::bananapichonMove};
    return s;
}

const MobSounds& Bananacopter::sounds() const {
    static const MobSounds s{Sounds::bananacopterHit,        Sounds::bananacopterExplose,
                             Sounds::bananacopterVoShrtReac, Sounds::bananacopterProj,
                             Sounds::bananacopterFirePre,    Sounds::bananacopterFire,
                             Sounds::bananacopterMove};
    return s;
}

}  // namespace pepper
