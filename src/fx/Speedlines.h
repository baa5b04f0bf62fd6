#pragma once
// The speed lines of the last punch: a full-screen overlay shown and hidden by activating its
// object; its animation is the template's.

#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;

class Speedlines : public Component {
public:
    static constexpr const char* TYPE_NAME = "Speedlines";
    static void Reflect(Fields<Speedlines>& f);
    static Speedlines* instance;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace pepper
