#pragma once
// One level on a world page: its number in the world colour, its three medal marks, and its
// state (won with 1, 2 or 3 medals, next to play, locked). A level whose scene is not there yet
// shows "Soon" and cannot be started.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Button;
class Image;
class Outline;
class Text;

class LevelButton : public Component {
public:
    static constexpr const char* TYPE_NAME = "LevelButton";
    static void Reflect(Fields<LevelButton>& f);

    int level = 1;
    Ref<Outline> outline;
    Ref<Text> text;
    Ref<Image> completed, score, time, availableStateImage, otherStatesImage, giftImage;
    std::string emptyMedalSprite = "ui/medal_empty";
    std::string medalSprite = "ui/medal";
    std::string emptyLevelSprite = "ui/level_locked";
    std::vector<Color> levelColors;
    /// Won with 1, 2 or 3 medals.
    std::vector<std::string> completeLevelSprites;
    std::vector<Color> completeLevelColors;
    /// Shown instead of the medals while the level has no scene yet.
    Ref<Text> soonText;
    Ref<Button> button;

    /// Open to play: every earlier level is won, or has no scene yet (a gap in the content never
    /// locks the levels after it).
    static bool IsOpen(int level);
    /// The level Play starts: the first open level not won yet that has a scene; 0 (the endless
    /// level) once there is none.
    static int NextPlayableLevel();

    void StartLevel();
    void SetMedalSprite(Image* image, bool empty);
    void SetLevelSprite(int medalCount);
    Color WorldColor() const;

    void Start() override;
};

}  // namespace pepper
