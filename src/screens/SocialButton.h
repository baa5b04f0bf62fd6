#pragma once
// The social button's picture: Android shows its own; elsewhere the template's picture stays.

#include <string>

#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;

class SocialButton : public Component {
public:
    static constexpr const char* TYPE_NAME = "SocialButton";
    static void Reflect(Fields<SocialButton>& f);

    std::string androidSprite;

    /// Whether this build runs on Android (never, on the desktop).
    static bool IsAndroid();

    void Awake() override;
};

}  // namespace pepper
