#pragma once
// A HUD widget driven by its own animation: authored clips and widgets call Complete and Current
// to play its "Complete" and "Current" looks.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Animator;

class WaveIndicator : public Component {
public:
    static constexpr const char* TYPE_NAME = "WaveIndicator";
    static void Reflect(Fields<WaveIndicator>& f);

    /// Triggers "Complete" on the widget's animator.
    void Complete();
    /// Triggers "Current" on the widget's animator.
    void Current();

    void Awake() override;

private:
    Ref<Animator> animator_;
};

}  // namespace pepper
