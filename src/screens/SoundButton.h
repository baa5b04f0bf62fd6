#pragma once
// The music and sound-effect toggles: the picture follows the save's mute flag of its type, and a
// click flips that flag (the save stores it and the mixer applies it).

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Image;
class Button;

class SoundButton : public Component {
public:
    static constexpr const char* TYPE_NAME = "SoundButton";
    static void Reflect(Fields<SoundButton>& f);

    enum class ButtonType { Sfx = 0, Music = 1 };

    std::string onSprite;
    std::string offSprite;
    ButtonType type = ButtonType::Sfx;
    Ref<Image> image;
    Ref<Button> button;

    void Toggle();
    void UpdateSprite();

    void Start() override;
};

}  // namespace pepper
