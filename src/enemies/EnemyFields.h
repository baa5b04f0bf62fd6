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

template <class T>
void ReflectMob(Fields<T>& f) {
    f.Field("breakSpeed", &Mob::breakSpeed)
        .Field("pieces", &Mob::pieces)
        .Field("explosionShakeIntensity", &Mob::explosionShakeIntensity)
        .Field("explosionShakeDuration", &Mob::explosionShakeDuration)
        .Field("explosionShakeSmooth", &Mob::explosionShakeSmooth)
        .Field("flying", &Mob::flying)
        .Field("bananaCount", &Mob::bananaCount);
}

template <class T>
void ReflectWalkingMob(Fields<T>& f) {
    ReflectMob(f);
    f.Field("speed", &WalkingMob::speed)
        .Field("lerpSpeed", &WalkingMob::lerpSpeed)
        .Field("walkTime", &WalkingMob::walkTime)
        .Field("pauseTime", &WalkingMob::pauseTime)
        .Field("fire", &WalkingMob::fire)
        .Field("fireCooldown", &WalkingMob::fireCooldown)
        .Field("firePlaceHolder", &WalkingMob::firePlaceHolder);
}

template <class T>
void ReflectFlyingMob(Fields<T>& f) {
    ReflectMob(f);
    f.Field("speed", &FlyingMob::speed)
        .Field("lerpSpeed", &FlyingMob::lerpSpeed)
        .Field("highLerpSpeed", &FlyingMob::highLerpSpeed)
        .Field("walkTime", &FlyingMob::walkTime)
        .Field("pauseTime", &FlyingMob::pauseTime)
        .Field("fireCooldown", &FlyingMob::fireCooldown)
        .Field("fire", &FlyingMob::fire)
        .Field("firePlaceHolder", &FlyingMob::firePlaceHolder);
}

template <class T>
void ReflectTargetingMob(Fields<T>& f) {
    ReflectMob(f);
    f.Field("speed", &TargetingMob::speed)
        .Field("lerpSpeed", &TargetingMob::lerpSpeed)
        .Field("highLerpSpeed", &TargetingMob::highLerpSpeed)
        .Field("fire", &TargetingMob::fire)
        .Field("fireCooldown", &TargetingMob::fireCooldown)
        .Field("firePlaceHolder", &TargetingMob::firePlaceHolder);
}

template <class T>
void ReflectFire(Fields<T>& f) {
    f.Field("startSpeed", &Fire::startSpeed)
        .Field("speed", &Fire::speed)
        .Field("lerpSpeed", &Fire::lerpSpeed)
        .Field("explosionShakeIntensity", &Fire::explosionShakeIntensity)
        .Field("explosionShakeDuration", &Fire::explosionShakeDuration)
        .Field("explosionShakeSmooth", &Fire::explosionShakeSmooth)
        .Field("lifetime", &Fire::lifetime)
        .Method("Kill", &Fire::Kill);
}

}  // namespace pepper
