/*
 * Only the field registration is needed here: CanvasSystem reads alpha and blocksRaycasts while
 * walking the object tree.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Fields.h"

namespace pepper {

void CanvasGroup::Reflect(Fields<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::alpha, Range::Fraction())
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace pepper
