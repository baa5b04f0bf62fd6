/*
 * Exposes the mask's only setting to the reflection system by name.
 */
#include "platform/ui/Mask.h"

#include "platform/core/Fields.h"

namespace pepper {

void Mask::Reflect(Fields<Mask>& f) {
    f.Field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace pepper
