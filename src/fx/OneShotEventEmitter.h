#pragma once
// Carries one attached sound: added to the object the sound follows, it keeps the sound at the
// object's position each frame, removes itself when the sound has ended, and fades the sound out
// and releases it when it goes (with its object, or earlier).

#include "platform/audio/EventInstance.h"
#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;

class OneShotEventEmitter : public Component {
public:
    static constexpr const char* TYPE_NAME = "OneShotEventEmitter";
    static void Reflect(Fields<OneShotEventEmitter>& f);

    EventInstance evt;

    /// Takes `instance` over and starts it at the object's position.
    void Init(EventInstance instance);

    void Update() override;
    void OnDestroy() override;
    ~OneShotEventEmitter() override;

private:
    void Finish();
};

}  // namespace pepper
