#pragma once
// Edge arrows that point toward the mobs left off screen: once every remaining mob has been out of
// view for more than a second, the arrow on the side of the nearest one animates.

#include "enemies/Resetable.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Animator;

class MobsLeft : public Component, public Resetable {
public:
    static constexpr const char* TYPE_NAME = "MobsLeft";
    static void Reflect(Fields<MobsLeft>& f);
    static MobsLeft* instance;
    /// The arrows' boolean parameter.
    static constexpr const char* TRIGGER = "Tween";
    /// Seconds every remaining mob must have been hidden before an arrow shows.
    static constexpr float TIMEOUT = 1.f;
    /// How far the side arrows move inward on a tall screen.
    static constexpr float WIDE_SCREEN_INSET = 120;

    Ref<Animator> left, right, top, bottom;
    float timer = 0;

    enum class Side { None, Left, Right, Top, Bottom };
    /// The arrow for a point at viewport (x, y): the side it is furthest off; None when on screen.
    static Side SideFor(Vec2 viewport);
    /// The arrow animating this frame (None when none).
    Side shown = Side::None;

    /// Deactivates and reactivates the arrows (back to their first frame) and clears the timer.
    void Reset() override;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Animator* ArrowFor(Side side) const;
};

/// On each arrow: its animation calls PlayArrowSound.
class MobsLeftArrow : public Component {
public:
    static constexpr const char* TYPE_NAME = "MobsLeftArrow";
    static void Reflect(Fields<MobsLeftArrow>& f);
    void PlayArrowSound();
};

}  // namespace pepper
