#pragma once
// The cinematic black bars of the last punch and of a level's opening. The bars' slide is the
// template's animation, driven by the triggers "Start" and "End".

#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;
class Animator;

class BlackLines : public Component {
public:
    static constexpr const char* TYPE_NAME = "BlackLines";
    static void Reflect(Fields<BlackLines>& f);
    static BlackLines* instance;

    Animator* animator = nullptr;

    /// Slides the bars in.
    void Begin();
    /// Slides them out; `sound` plays the panel-open sound with them.
    void End(bool sound);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace pepper
