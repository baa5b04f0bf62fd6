/*
 * Exposes object removal as a method that an animation event can call by name.
 */
#include "enemies/DestroyOnComplete.h"

#include "platform/core/Fields.h"
#include "platform/core/World.h"

namespace pepper {

void DestroyOnComplete::Reflect(Fields<DestroyOnComplete>& f) {
    f.Method("Destroy", &DestroyOnComplete::Destroy);
}

void DestroyOnComplete::Destroy() {
    // Qualified because a bare Destroy would find this member, which takes no argument.
    pepper::Destroy(gameObject());
}

}  // namespace pepper
