/*
 * Keeps a set of images in one colour, with Awake gathering them once and both LateUpdate and
 * Apply ending in ApplyIfChanged, which writes to the images when the wanted and last applied
 * colours differ.
 */
#include "fx/GlobalColor.h"

#include "platform/core/Fields.h"
#include "platform/ui/Image.h"

namespace pepper {

void GlobalColor::Reflect(Fields<GlobalColor>& f) {
    f.Field("color", &GlobalColor::color);
}

void GlobalColor::Awake() {
    for (Image* image : gameObject()->GetComponentsInChildren<Image>(true)) images.emplace_back(image);
    ApplyIfChanged();
}

void GlobalColor::LateUpdate() {
    ApplyIfChanged();
}

void GlobalColor::Apply(Color c) {
    color = c;
    ApplyIfChanged();
}

void GlobalColor::ApplyIfChanged() {
    // Both colours start white, so the images keep their own colours until `color` is set to
    // something else.
    if (color == appliedColor) return;
    appliedColor = color;
    for (const Ref<Image>& image : images)
        if (image) image->color = color;
}

}  // namespace pepper
