/*
 * Declares the tunable fields of the enemy base classes as templates over the concrete type. A
 * concrete kind's Reflect calls the helper for its direct base, and the walking, flying and
 * targeting helpers call ReflectMob first, so one call covers the whole chain. The quoted strings
 * are the names content uses, so renaming one cuts off the data stored under it.
 */
#pragma once
// The content fields of the abstract enemy bases, declared once and pulled into each concrete
// kind's field list (the registry only registers types it can create).

#include "enemies/Fire.h"
#include "enemies/FlyingMob.h"
#include "enemies/Mob.h"
#include "enemies/TargetingMob.h"
#include "enemies/WalkingMob.h"
#include "platform/core/Fields.h"

namespace pepper {

// T must derive from Mob: the member pointers name Mob's fields and convert to the derived type. A
// kind directly under Mob calls this itself, as Bananabunker does.
template <class T>
void ReflectMob(Fields<T>& f) {
    f.Field("breakSpeed", &Mob::breakSpeed, Range::NonNegative(1e4))
        .Field("pieces", &Mob::pieces)
        .Field("explosionShakeIntensity", &Mob::explosionShakeIntensity, Range::NonNegative(100))
        .Field("explosionShakeDuration", &Mob::explosionShakeDuration, Range::NonNegative(100))
        .Field("explosionShakeSmooth", &Mob::explosionShakeSmooth)
        .Field("flying", &Mob::flying)
        .Field("bananaCount", &Mob::bananaCount, Range::Count(1000));
}

// Already includes the Mob fields, so a kind that uses this must not call ReflectMob as well or
// they would be declared twice.
template <class T>
void ReflectWalkingMob(Fields<T>& f) {
    ReflectMob(f);
    f.Field("speed", &WalkingMob::speed, Range::NonNegative(1e4))
        .Field("lerpSpeed", &WalkingMob::lerpSpeed, Range::NonNegative(1e4))
        .Field("walkTime", &WalkingMob::walkTime, Range::NonNegative(1e4))
        .Field("pauseTime", &WalkingMob::pauseTime, Range::NonNegative(1e4))
        .Field("fire", &WalkingMob::fire)
        .Field("fireCooldown", &WalkingMob::fireCooldown, Range::NonNegative(1e4))
        .Field("firePlaceHolder", &WalkingMob::firePlaceHolder);
}

// The same content names as for walkers, such as speed and walkTime, are bound here to FlyingMob's
// own members. highLerpSpeed is the extra one, which Banazai uses as its cap when diving or not
// hooked.
template <class T>
void ReflectFlyingMob(Fields<T>& f) {
    ReflectMob(f);
    f.Field("speed", &FlyingMob::speed, Range::NonNegative(1e4))
        .Field("lerpSpeed", &FlyingMob::lerpSpeed, Range::NonNegative(1e4))
        .Field("highLerpSpeed", &FlyingMob::highLerpSpeed, Range::NonNegative(1e4))
        .Field("walkTime", &FlyingMob::walkTime, Range::NonNegative(1e4))
        .Field("pauseTime", &FlyingMob::pauseTime, Range::NonNegative(1e4))
        .Field("fireCooldown", &FlyingMob::fireCooldown, Range::NonNegative(1e4))
        .Field("fire", &FlyingMob::fire)
        .Field("firePlaceHolder", &FlyingMob::firePlaceHolder);
}

// Has no walkTime or pauseTime, unlike the walking and flying sets.
template <class T>
void ReflectTargetingMob(Fields<T>& f) {
    ReflectMob(f);
    f.Field("speed", &TargetingMob::speed, Range::NonNegative(1e4))
        .Field("lerpSpeed", &TargetingMob::lerpSpeed, Range::NonNegative(1e4))
        .Field("highLerpSpeed", &TargetingMob::highLerpSpeed, Range::NonNegative(1e4))
        .Field("fire", &TargetingMob::fire)
        .Field("fireCooldown", &TargetingMob::fireCooldown, Range::NonNegative(1e4))
        .Field("firePlaceHolder", &TargetingMob::firePlaceHolder);
}

// Stands apart from the mob helpers: T must derive from Fire, and the shake fields are Fire's own
// despite the shared names. Kill is registered as a method so that it can be called by name.
template <class T>
void ReflectFire(Fields<T>& f) {
    f.Field("startSpeed", &Fire::startSpeed, Range::NonNegative(1e4))
        .Field("speed", &Fire::speed, Range::NonNegative(1e4))
        .Field("lerpSpeed", &Fire::lerpSpeed, Range::NonNegative(1e4))
        .Field("explosionShakeIntensity", &Fire::explosionShakeIntensity, Range::NonNegative(100))
        .Field("explosionShakeDuration", &Fire::explosionShakeDuration, Range::NonNegative(100))
        .Field("explosionShakeSmooth", &Fire::explosionShakeSmooth)
        .Field("lifetime", &Fire::lifetime, Range::NonNegative(1e4))
        .Method("Kill", &Fire::Kill);
}

}  // namespace pepper
