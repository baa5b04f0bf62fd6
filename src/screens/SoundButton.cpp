/*
 * Flips the save's music or sound mute on a click and shows the matching picture. The component
 * keeps no mute state of its own; the save holds it, and UpdateSprite() reads it back.
 */
#include "screens/SoundButton.h"

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/Save.h"

namespace pepper {

void SoundButton::Reflect(Fields<SoundButton>& f) {
    f.Field("onSprite", &SoundButton::onSprite)
        .Field("offSprite", &SoundButton::offSprite)
        .Field("buttonType", &SoundButton::type, Range::Between(0, 1));
}

void SoundButton::Start() {
    image = gameObject()->GetComponent<Image>();
    button = gameObject()->GetComponent<Button>();
    if (button) button->onClick.AddListener([this] { Toggle(); });
    UpdateSprite();
}

void SoundButton::UpdateSprite() {
    // Without an Image the click still toggles the mute; only the picture is skipped.
    if (!image) return;
    const Save* save = Save::instance();
    const bool muted = type == ButtonType::Music ? save->IsMusicMuted() : save->IsSfxMuted();
    image->SetSprite(muted ? offSprite : onSprite);
}

void SoundButton::Toggle() {
    if (type == ButtonType::Music)
        Save::instance()->ToggleMuteMusic();
    else
        Save::instance()->ToggleMuteSfx();
    // Nothing here polls the save, so a mute changed elsewhere shows only once UpdateSprite() runs
    // again.
    UpdateSprite();
}

}  // namespace pepper
