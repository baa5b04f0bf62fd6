/*
 * Replaces the picture of the object's Image with the Android one when the component wakes,
 * provided a sprite name is set.
 */
#include "screens/SocialButton.h"

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace pepper {

void SocialButton::Reflect(Fields<SocialButton>& f) {
    f.Field("androidSprite", &SocialButton::androidSprite);
}

// The preprocessor decides this, so the answer is fixed for each build.
bool SocialButton::IsAndroid() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

void SocialButton::Awake() {
    if (!IsAndroid() || androidSprite.empty()) return;
    if (Image* image = gameObject()->GetComponent<Image>()) image->SetSprite(androidSprite);
}

}  // namespace pepper
