#pragma once
// Feedback around the character: the power gauge in the HUD and the marker where the player
// tapped. The gauge fills over the character's `powerCooldown` seconds of play, announces the
// power once full, and fires it on the power gesture: a second finger on the screen, or on a
// computer the right mouse button or the space bar.

#include <functional>
#include <limits>

#include "enemies/Resetable.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Animator;
class Image;

class PowerFeedback : public Component, public Resetable {
public:
    static constexpr const char* TYPE_NAME = "PowerFeedback";
    static void Reflect(Fields<PowerFeedback>& f);
    static PowerFeedback* instance;

    /// The power gesture of this frame: more than one touch, the right mouse button or Space.
    static bool PowerInput();

    Ref<Image> image;
    /// A decoration of the gauge; advanced by hand during the tutorial (the game is frozen then).
    Ref<Animator> fireAnimator;
    Animator* animator = nullptr;
    float currentCd = 0;
    bool reloading = true;
    float cooldown = 10;
    bool runningTuto = false;
    bool underBlackLines = false;
    std::function<bool()> inputCheck;
    /// Times the power was announced (for the HUD's tests and the report).
    int announcements = 0;

    /// Charged, and the character is alive.
    bool available() const;
    /// Charge as a fraction of the cooldown, 0 to 1.
    float fill() const;

    /// Level start: empty and charging, shown.
    void Init();
    /// The power lesson: fills in one second of real time and is used once.
    void SetReadyForTuto();
    void HideUnderBlackLines();
    void StopHidingUnderBlackLines();
    /// Fires the power and empties the gauge.
    void Activate();
    /// Hides the gauge.
    void Reset() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Announce();
};

/// The marker shown where the player tapped to shoot the tongue.
class Feedback : public Component {
public:
    static constexpr const char* TYPE_NAME = "Feedback";
    static void Reflect(Fields<Feedback>& f);
    static Feedback* instance;

    Animator* animator = nullptr;

    void Trigger(Vec2 point);
    void Hide();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace pepper
