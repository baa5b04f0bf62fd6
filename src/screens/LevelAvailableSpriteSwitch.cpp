/*
 * Chooses the button's picture once, in Start, so an unlock that happens later shows only when a
 * new instance starts.
 */
#include "screens/LevelAvailableSpriteSwitch.h"

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "progress/Save.h"

namespace pepper {

void LevelAvailableSpriteSwitch::Reflect(Fields<LevelAvailableSpriteSwitch>& f) {
    f.Field("availableSprite", &LevelAvailableSpriteSwitch::availableSprite)
        .Field("unavailableSprite", &LevelAvailableSpriteSwitch::unavailableSprite)
        .Field("world", &LevelAvailableSpriteSwitch::world, Range::Between(1, 5));
}

bool LevelAvailableSpriteSwitch::IsLocked(int w) {
    const Save* save = Save::instance();
    // The endless mode has its own unlock flag; worlds 1 to 4 compare with a count. With two
    // worlds available, 2 is open and 3 is locked.
    if (w == 5) return !save->IsInfiniteLevelAvailable();
    return save->GetAvailableWorldCount() < w;
}

void LevelAvailableSpriteSwitch::Start() {
    if (Image* image = gameObject()->GetComponent<Image>())
        image->SetSprite(IsLocked(world) ? unavailableSprite : availableSprite);
}

}  // namespace pepper
