/*
 * Builds one level's button in Start in two passes: first from the save record, then, if the
 * level's scene does not exist, a second pass overrides that with a disabled "soon" look. IsOpen
 * and NextPlayableLevel carry the same scene test into progression, so a level without a scene
 * does not block those after it. A tap goes to LevelSelect with the scene name.
 */
#include "screens/LevelButton.h"

#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "progress/Save.h"
#include "screens/LevelSelect.h"
#include "screens/LoadingScreen.h"

namespace pepper {

void LevelButton::Reflect(Fields<LevelButton>& f) {
    f.Field("level", &LevelButton::level, Range::Between(0, 40))
        .Field("outline", &LevelButton::outline)
        .Field("text", &LevelButton::text)
        .Field("completed", &LevelButton::completed)
        .Field("score", &LevelButton::score)
        .Field("time", &LevelButton::time)
        .Field("availableStateImage", &LevelButton::availableStateImage)
        .Field("otherStatesImage", &LevelButton::otherStatesImage)
        .Field("giftImage", &LevelButton::giftImage)
        .Field("emptyMedalSprite", &LevelButton::emptyMedalSprite)
        .Field("medalSprite", &LevelButton::medalSprite)
        .Field("emptyLevelSprite", &LevelButton::emptyLevelSprite)
        .Field("levelColors", &LevelButton::levelColors)
        .Field("completeLevelSprites", &LevelButton::completeLevelSprites)
        .Field("completeLevelColors", &LevelButton::completeLevelColors)
        .Field("soonText", &LevelButton::soonText);
}

Color LevelButton::WorldColor() const {
    // Levels 1 to 10 give index 0 and 11 to 20 give index 1. A world without a colour in the list
    // falls back to white.
    const size_t w = static_cast<size_t>((level - 1) / 10);
    return w < levelColors.size() ? levelColors[w] : Color::White();
}

void LevelButton::Start() {
    button = gameObject()->GetComponent<Button>();
    const Color worldColor = WorldColor();
    if (outline) outline->effectColor = worldColor;
    // Numbers restart in each world: level 10 shows "10." and level 11 shows "1.".
    if (text) text->text = std::to_string((level - 1) % 10 + 1) + ".";
    if (availableStateImage) availableStateImage->gameObject()->SetActive(false);
    if (otherStatesImage) otherStatesImage->gameObject()->SetActive(true);
    if (button) button->SetInteractable(true);
    if (soonText) soonText->gameObject()->SetActive(false);

    const Save* save = Save::instance();
    if (const LevelData* result = save->GetLevel(level)) {
        SetMedalSprite(completed.get(), false);
        SetMedalSprite(score.get(), !result->hasScoreMedal);
        SetMedalSprite(time.get(), !result->hasTimeMedal);
        // Each flag adds 0 or 1, so a completed level passes 1 to 3: one for completion plus one
        // for each extra medal.
        SetLevelSprite(1 + result->hasScoreMedal + result->hasTimeMedal);
    } else {
        SetMedalSprite(completed.get(), true);
        SetMedalSprite(score.get(), true);
        SetMedalSprite(time.get(), true);
        if (IsOpen(level)) {
            if (availableStateImage) availableStateImage->gameObject()->SetActive(true);
            if (otherStatesImage) otherStatesImage->gameObject()->SetActive(false);
        } else {
            if (button) button->SetInteractable(false);
            SetLevelSprite(0);
        }
    }
    // Must come after the save pass, because it undoes the interactable state and the images
    // chosen there.
    if (!LoadingScreen::SceneExists("level" + std::to_string(level))) {
        // Not built yet: said plainly on the button rather than failing on a tap.
        if (button) button->SetInteractable(false);
        for (Image* i : {completed.get(), score.get(), time.get()})
            if (i) i->gameObject()->SetActive(false);
        if (soonText) soonText->gameObject()->SetActive(true);
        if (availableStateImage) availableStateImage->gameObject()->SetActive(false);
        if (otherStatesImage) {
            otherStatesImage->gameObject()->SetActive(true);
            // SetLevelSprite(0) switches the gift on for every tenth level, even a completed one,
            // so the state from the first pass is remembered and put back afterwards.
            const bool gift = giftImage && giftImage->gameObject()->activeSelf();
            SetLevelSprite(0);
            if (giftImage) giftImage->gameObject()->SetActive(gift);
            // Set last because SetLevelSprite replaces the whole colour, alpha included.
            otherStatesImage->color.a = 0.6f;
        }
    }
    // Runs once the final sprite is chosen, since the native size depends on it.
    if (otherStatesImage) otherStatesImage->SetNativeSize();
    if (button) button->onClick.AddListener([this] { StartLevel(); });
}

// Beyond the save's own rule, a level is open when each earlier one is completed or has no scene.
// With 1 to 3 completed and no scene for 4, level 5 is open. The final range check keeps out 0,
// for which the loop does not run.
bool LevelButton::IsOpen(int level) {
    const Save* save = Save::instance();
    if (save->IsLevelAvailable(level)) return true;
    for (int earlier = 1; earlier < level; ++earlier)
        if (!save->HasCompletedLevel(earlier) &&
            LoadingScreen::SceneExists("level" + std::to_string(earlier)))
            return false;
    return level >= 1 && level <= Save::TOTAL_LEVEL;
}

int LevelButton::NextPlayableLevel() {
    const Save* save = Save::instance();
    const int next = save->GetNextLevel();
    // The save's own choice wins when it can be loaded; 0, the endless level, is returned without
    // a scene test.
    if (next == 0 || LoadingScreen::SceneExists("level" + std::to_string(next))) return next;
    for (int level = 1; level <= Save::TOTAL_LEVEL; ++level)
        if (!save->HasCompletedLevel(level) && IsOpen(level) &&
            LoadingScreen::SceneExists("level" + std::to_string(level)))
            return level;
    // Reached when no unfinished open level has a scene; the caller then gets a level whose scene
    // does not exist.
    return next;
}

// The empty sprite is tinted with the world's colour, while the earned one is drawn in white to
// keep its own colours.
void LevelButton::SetMedalSprite(Image* image, bool empty) {
    if (!image) return;
    if (empty) {
        image->SetSprite(emptyMedalSprite);
        image->color = WorldColor();
    } else {
        image->SetSprite(medalSprite);
        image->color = Color::White();
    }
}

// Takes 0 for a level not completed, or 1 to 3 as an index plus one into the complete-level lists.
// If the sprite list is too short the current sprite stays, and a missing colour becomes white.
void LevelButton::SetLevelSprite(int medalCount) {
    // Hidden first on every call, so only the zero-medal branch can show it again.
    if (giftImage) giftImage->gameObject()->SetActive(false);
    if (!otherStatesImage) return;
    if (medalCount >= 1) {
        const size_t i = static_cast<size_t>(medalCount - 1);
        if (i < completeLevelSprites.size()) otherStatesImage->SetSprite(completeLevelSprites[i]);
        otherStatesImage->color = i < completeLevelColors.size() ? completeLevelColors[i] : Color::White();
    } else {
        otherStatesImage->SetSprite(emptyLevelSprite);
        otherStatesImage->color = WorldColor();
        // A world's last level unlocks a character: its gift shows while it is still locked.
        if (level % 10 == 0 && giftImage) {
            giftImage->gameObject()->SetActive(true);
            giftImage->color = WorldColor();
        }
    }
}

void LevelButton::StartLevel() {
    LevelSelect::LoadLevel("level" + std::to_string(level));
}

}  // namespace pepper
