/*
 * Gives a group of images one common alpha, rewriting them only when the value changes.
 */
#include "fx/GlobalAlpha.h"

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"

namespace pepper {

void GlobalAlpha::Reflect(Fields<GlobalAlpha>& f) {
    f.Field("alpha", &GlobalAlpha::alpha, Range::Fraction());
}

void GlobalAlpha::Awake() {
    // Collected once: images added below this object later are not affected.
    for (Image* image : gameObject()->GetComponentsInChildren<Image>(true)) images.emplace_back(image);
    ApplyIfChanged();
}

void GlobalAlpha::LateUpdate() {
    // Picks up changes written straight to the `alpha` field, without a call to Apply.
    ApplyIfChanged();
}

void GlobalAlpha::Apply(float ratio) {
    alpha = ratio;
    ApplyIfChanged();
}

void GlobalAlpha::ApplyIfChanged() {
    // Most frames nothing changes: skip walking the images then.
    if (Approximately(alpha, appliedAlpha)) return;
    appliedAlpha = alpha;
    for (const Ref<Image>& image : images)
        if (image) image->color.a = alpha;
}

}  // namespace pepper
