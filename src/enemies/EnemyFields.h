#pragma once
// The content fields of the abstract enemy bases, declared once and pulled into each concrete
// kind's field list (the registry only registers types it can create).

#include "enemies/Fire.h"
#include "enemies/Mob.h"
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
