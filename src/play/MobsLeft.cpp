/*
 * Points an arrow towards the nearest remaining mob once every living mob has been out of sight
 * for longer than TIMEOUT. Update counts the mobs, runs the clock and raises the bool of one
 * arrow's animator; LateUpdate lowers it on all four. An arrow therefore stays requested only
 * while Update keeps raising it.
 */
#include "play/MobsLeft.h"

#include <cmath>
#include <limits>

#include "enemies/Mob.h"
#include "fx/AudioUtils.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "play/GameState.h"
#include "player/Camera2D.h"
#include "player/Player.h"
#include "screens/IPhoneX.h"

namespace pepper {

MobsLeft* MobsLeft::instance = nullptr;

void MobsLeft::Reflect(Fields<MobsLeft>& f) {
    f.Field("left", &MobsLeft::left)
        .Field("right", &MobsLeft::right)
        .Field("top", &MobsLeft::top)
        .Field("bottom", &MobsLeft::bottom);
}

void MobsLeftArrow::Reflect(Fields<MobsLeftArrow>& f) {
    f.Method("PlayArrowSound", &MobsLeftArrow::PlayArrowSound);
}

void MobsLeftArrow::PlayArrowSound() {
    AudioUtils::Play(Sounds::uiMobLeft, false, transform());
}

void MobsLeft::Awake() {
    instance = this;
    // Clear of the notch on a tall screen: the side arrows' holders move inward.
    if (!IPhoneX::isPresent()) return;
    // Moves the arrow's parent rather than the arrow itself; a missing arrow, parent or
    // RectTransform is skipped.
    auto inset = [](Animator* arrow, float dx) {
        Transform* holder = arrow ? arrow->transform()->parent() : nullptr;
        auto* r = holder ? holder->gameObject()->GetComponent<RectTransform>() : nullptr;
        if (r) r->SetAnchoredPosition(r->anchoredPosition() + Vec2{dx, 0});
    };
    inset(left.get(), WIDE_SCREEN_INSET);
    inset(right.get(), -WIDE_SCREEN_INSET);
}

void MobsLeft::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Measures how far a viewport point lies beyond the 0 to 1 square on each axis and picks the
// larger overshoot. For (-0.2, 1.5) these are -0.2 and 0.5, so Top wins. A tie goes to top or
// bottom, and a point inside gives None.
MobsLeft::Side MobsLeft::SideFor(Vec2 v) {
    const float dx = v.x <= 0 ? v.x : (v.x > 1 ? v.x - 1 : 0);
    const float dy = v.y <= 0 ? v.y : (v.y > 1 ? v.y - 1 : 0);
    if (dx == 0 && dy == 0) return Side::None;
    if (std::abs(dx) > std::abs(dy)) return dx < 0 ? Side::Left : Side::Right;
    return dy < 0 ? Side::Bottom : Side::Top;
}

Animator* MobsLeft::ArrowFor(Side side) const {
    switch (side) {
        case Side::Left:
            return left.get();
        case Side::Right:
            return right.get();
        case Side::Top:
            return top.get();
        case Side::Bottom:
            return bottom.get();
        case Side::None:
            break;
    }
    return nullptr;
}

void MobsLeft::Update() {
    shown = Side::None;
    if (!GameState::exists()) return;
    const auto& mobs = GameState::instance()->currentMobs;
    const Player* player = Player::instance;
    int hidden = 0, alive = 0;
    const Mob* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const Ref<Mob>& m : mobs) {
        if (!m) continue;
        ++alive;
        if (m->visible()) continue;
        ++hidden;
        // Without a character every distance is 0, and the strict comparison below keeps the first
        // hidden mob.
        const float d =
            player ? (m->transform()->position2D() - player->transform()->position2D()).Length() : 0.f;
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = m.get();
        }
    }
    // One visible mob, or no living mob at all, restarts the wait from zero, so separate hidden
    // spells do not add up.
    if (hidden == 0 || hidden != alive) {
        timer = 0;
        return;
    }
    timer += Time::deltaTime();
    if (timer <= TIMEOUT) return;
    const Camera2D* camera = Camera2D::instance;
    if (!camera || !camera->cam || !nearest) return;
    const Vec3 viewport = camera->cam->WorldToViewportPoint(nearest->transform()->position());
    shown = SideFor({viewport.x, viewport.y});
    // A mob counted as hidden may still project inside the viewport; SideFor then gives None and
    // no arrow is raised.
    if (Animator* arrow = ArrowFor(shown)) arrow->SetBool(TRIGGER, true);
}

void MobsLeft::LateUpdate() {
    for (Side s : {Side::Left, Side::Right, Side::Top, Side::Bottom})
        if (Animator* arrow = ArrowFor(s)) arrow->SetBool(TRIGGER, false);
}

// Switches the object off and on again, then clears the clock so that the full wait applies anew
// after a restart.
void MobsLeft::Reset() {
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
    timer = 0;
    shown = Side::None;
}

}  // namespace pepper
