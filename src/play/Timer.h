#pragma once
// The level timer in the HUD: counts scaled game time while started; its whole seconds decide the
// time medal.

#include "enemies/Resetable.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>

namespace pepper {

template <class T>
class Fields;
class Text;

class Timer : public Component, public Resetable {
public:
    static constexpr const char* TYPE_NAME = "Timer";
    /// How far the timer moves inward on a tall screen.
    static constexpr float WIDE_SCREEN_INSET = 120;
    static void Reflect(Fields<Timer>& f);
    static Timer* instance;

    Ref<Text> text;
    /// Seconds of scaled game time.
    float time = 0;
    bool started = false;

    /// Minutes and seconds, each with at least two digits: 59.6 → "00:59", 61.2 → "01:01".
    static std::string Format(float seconds);

    /// Shows the widget and starts counting from 0.
    void Init();
    void StopTimer() { started = false; }
    /// `time` in whole seconds.
    int levelTime() const { return static_cast<int>(time); }
    /// Hides the widget.
    void Reset() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Display();
};

}  // namespace pepper
