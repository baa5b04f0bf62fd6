/*
 * Passes animation clip events on to the Mob or Fire found above this object. Reflect registers
 * the methods under their event names, Awake looks up both owners, and each handler goes through
 * mob() or fire(), which search again while the owner is missing. An event that still finds no
 * owner is dropped.
 */
#include "enemies/MobEventReceiver.h"

#include "enemies/Fire.h"
#include "enemies/Mob.h"
#include "platform/core/Fields.h"

namespace pepper {

// The strings are the names events are looked up by, so renaming a method must leave them
// unchanged.
void MobEventReceiver::Reflect(Fields<MobEventReceiver>& f) {
    f.Method("Fire", &MobEventReceiver::Fire)
        .Method("FireComplete", &MobEventReceiver::FireComplete)
        .Method("Fire1", &MobEventReceiver::Fire1)
        .Method("Fire2", &MobEventReceiver::Fire2)
        .Method("FootStep", &MobEventReceiver::FootStep)
        .Method("SetDangerous", &MobEventReceiver::SetDangerous)
        .Method("SetUndangerous", &MobEventReceiver::SetUndangerous)
        .Method("Kill", &MobEventReceiver::Kill);
}

void MobEventReceiver::Awake() {
    mob_ = gameObject()->GetComponentInParent<Mob>();
    // The type is written pepper::Fire because plain Fire names this class's own method here.
    fire_ = gameObject()->GetComponentInParent<pepper::Fire>();
}

// A receiver can wake before its owner is copied under it (templates instantiated inactive), so a
// missing owner is looked up again rather than taken as gone for good.
Mob* MobEventReceiver::mob() {
    if (!mob_) mob_ = gameObject()->GetComponentInParent<Mob>();
    return mob_.get();
}
pepper::Fire* MobEventReceiver::fire() {
    if (!fire_) fire_ = gameObject()->GetComponentInParent<pepper::Fire>();
    return fire_.get();
}

void MobEventReceiver::Fire() {
    if (Mob* m = mob()) m->Fire();
}
void MobEventReceiver::FireComplete() {
    if (Mob* m = mob()) m->FireComplete();
}
void MobEventReceiver::Fire1() {
    if (Mob* m = mob()) m->Fire1();
}
void MobEventReceiver::Fire2() {
    if (Mob* m = mob()) m->Fire2();
}
void MobEventReceiver::FootStep() {
    if (Mob* m = mob()) m->FootStep();
}
void MobEventReceiver::SetDangerous() {
    if (Mob* m = mob()) m->SetDangerous();
}
void MobEventReceiver::SetUndangerous() {
    if (Mob* m = mob()) m->SetUndangerous();
}
// Unlike the other events, this one goes to the projectile, not to a mob.
void MobEventReceiver::Kill() {
    if (pepper::Fire* f = fire()) f->Kill();
}

}  // namespace pepper
