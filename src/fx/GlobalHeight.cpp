/*
 * Gives a set of images one height, gathered once in Awake. Code can call Apply, or `height` can
 * be changed directly and LateUpdate picks it up; both end in ApplyIfChanged.
 */
#include "fx/GlobalHeight.h"

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace pepper {

void GlobalHeight::Reflect(Fields<GlobalHeight>& f) {
    f.Field("height", &GlobalHeight::height, Range::NonNegative(Range::WORLD_EXTENT));
}

void GlobalHeight::Awake() {
    for (Image* image : gameObject()->GetComponentsInChildren<Image>(true)) images.emplace_back(image);
    ApplyIfChanged();
}

void GlobalHeight::LateUpdate() {
    ApplyIfChanged();
}

void GlobalHeight::Apply(float value) {
    height = value;
    ApplyIfChanged();
}

void GlobalHeight::ApplyIfChanged() {
    // A change within the tolerance leaves `appliedHeight` alone, so a slow drift is still
    // measured from the last height written and goes through once it adds up.
    if (Approximately(height, appliedHeight)) return;
    appliedHeight = height;
    for (const Ref<Image>& image : images) {
        if (!image) continue;
        if (RectTransform* rt = image->rectTransform()) rt->SetSizeDelta({rt->sizeDelta().x, height});
    }
}

}  // namespace pepper
