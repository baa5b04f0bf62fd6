#pragma once

#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;

/// On the animated child of the character: forwards the clip events to the character.
class PlayerEventReceiver : public Component {
public:
    static constexpr const char* TYPE_NAME = "PlayerEventReceiver";
    static void Reflect(Fields<PlayerEventReceiver>& f);
    void StartPunch();
    void EndPunch();
    void ApparitionComplete();
    void StartBall();
    void EndBall();
    void FootStep();
};

}  // namespace pepper
