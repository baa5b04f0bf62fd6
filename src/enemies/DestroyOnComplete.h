#pragma once

#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;

/// Removes its object when an animation ends: its clip's last event calls `Destroy`.
class DestroyOnComplete : public Component {
public:
    static constexpr const char* TYPE_NAME = "DestroyOnComplete";
    static void Reflect(Fields<DestroyOnComplete>& f);
    void Destroy();
};

}  // namespace pepper
