#pragma once
// On interface elements: plays a sound id named in content (a button's or an animation's event)
// at the element's place.

#include <string>

#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;

class UISoundPlayer : public Component {
public:
    static constexpr const char* TYPE_NAME = "UISoundPlayer";
    static void Reflect(Fields<UISoundPlayer>& f);

    /// `sound` is the exact member name of a `Sounds` id ("uiBtnHome"); another string is logged
    /// as an error and nothing plays.
    void Play(const std::string& sound);
};

}  // namespace pepper
