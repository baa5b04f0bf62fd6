#pragma once
// A world's jump button on the level select: its picture says whether the world is open yet.

#include <string>

#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;

class LevelAvailableSpriteSwitch : public Component {
public:
    static constexpr const char* TYPE_NAME = "LevelAvailableSpriteSwitch";
    static void Reflect(Fields<LevelAvailableSpriteSwitch>& f);

    std::string availableSprite, unavailableSprite;
    /// 1..4 for the worlds, 5 for the endless mode.
    int world = 1;

    /// Whether `world` is locked for the current save.
    static bool IsLocked(int world);

    void Start() override;
};

}  // namespace pepper
