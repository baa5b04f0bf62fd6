#include "play/Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "enemies/Mob.h"
#include "platform/core/Layers.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "play/GameState.h"
#include "player/Player.h"
#include "player/PowerFeedback.h"
#include "player/Shoot.h"
#include "screens/Victory.h"

namespace pepper {

namespace {
// Frames the bot looks at a result panel before it presses Retry.
constexpr int RESULT_LOOK_FRAMES = 240;
// Frames between two taps, as a quick thumb manages.
constexpr int MIN_TAP_GAP = 6;
// A hooked mob this close has been pulled in: let go so the blow sends it flying.
constexpr float PULLED_IN_DISTANCE = 3.f;
// Longest hold on a mob, and the range of holds on a wall, in frames at 60 per second.
constexpr int MOB_HOLD_MAX = 50;
constexpr int WALL_HOLD_MIN = 20, WALL_HOLD_MAX = 60;
// A swing lets go early once it moves this fast toward the target, after this many frames.
constexpr float SWING_RELEASE_SPEED = 12.f;
constexpr int SWING_MIN_FRAMES = 8;
// A shot that has hooked nothing by then missed (the tongue flies 40 units a second).
constexpr int MISS_FRAMES = 90;
// Toward a mob it cannot reach in a straight line the bot looks along this many directions for a
// piece of arena at least MIN_SWING_LENGTH away that brings it MIN_GAIN nearer; it aims this high
// when it finds nothing at all.
constexpr int SWING_RAYS = 24;
constexpr float MIN_SWING_LENGTH = 3.f;
constexpr float MIN_GAIN = 2.f;
constexpr float SWING_AIM_HEIGHT = 7.f;
// Frames without getting MIN_GAIN nearer the target before the bot tries somewhere else.
constexpr int STUCK_FRAMES = 240;
}  // namespace

Bot::Bot(uint64_t seed) : rng_(seed ^ 0x9e3779b97f4a7c15ull), mapMask_(Layers::GetMask({"Map"})) {}

const Mob* Bot::Target() const {
    if (!GameState::exists() || !Player::instance) return nullptr;
    const Vec2 me = Player::instance->transform()->position2D();
    const Mob* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (const Ref<Mob>& m : GameState::instance()->currentMobs) {
        if (!m || !m->gameObject()->activeInHierarchy() || m->isExploded || !m->apparitionCompleted())
            continue;
        float d = (m->transform()->position2D() - me).Length();
        // Launched mobs are on their way out already; the rest are what needs doing.
        if (m->isProjectile) d += 40;
        if (d < bestScore) {
            bestScore = d;
            best = m.get();
        }
    }
    return best;
}

bool Bot::ClearLine(Vec2 from, Vec2 to) const {
    return !Physics2D::Linecast(from, to, mapMask_);
}

bool Bot::PressRetry(Vec2& screenPoint) {
    // The result panel after a run: once its figures have had time to count up, press Retry as a
    // player would, so a bot run goes on.
    const Victory* victory = Victory::instance;
    if (!victory || !victory->isShown()) {
        panelFrames_ = 0;
        return false;
    }
    if (++panelFrames_ < RESULT_LOOK_FRAMES || sinceTap_ < MIN_TAP_GAP) return false;
    const Button* retry = victory->retryButton.get();
    if (!retry || !retry->gameObject()->activeInHierarchy() || !retry->interactable()) return false;
    const auto* rect = retry->gameObject()->GetComponent<RectTransform>();
    if (!rect) return false;
    const Rect r = rect->screenRect();
    screenPoint = {r.x + r.width / 2, r.y + r.height / 2};
    return true;
}

bool Bot::Decide(Vec2& worldPoint) {
    Player* player = Player::instance;
    if (!player || player->dead || !player->GetInteractivity() || !GameState::exists()) return false;
    Shoot* shoot = Shoot::instance;
    const bool out = shoot && shoot->gameObject()->activeSelf();
    tongueFrames_ = out ? tongueFrames_ + 1 : 0;
    ++stuckFrames_;
    if (sinceTap_ < MIN_TAP_GAP) return false;
    const Vec2 me = player->transform()->position2D();
    // Its speed, as the eye judges it: how far it moved since the last frame.
    previousVelocity_ = lastPosition_ ? (me - *lastPosition_) * 60.f : Vec2{};
    lastPosition_ = me;

    if (out) {
        // Letting go is a tap anywhere: tap where the character is.
        worldPoint = me;
        if (!shoot->isHooked()) return tongueFrames_ > MISS_FRAMES;
        const Transform* hooked = shoot->connectedTransform.get();
        const Mob* mob = hooked ? hooked->gameObject()->GetComponentInParent<Mob>() : nullptr;
        if (mob) {
            const float d = (mob->transform()->position2D() - me).Length();
            return mob->isExploded || d < PULLED_IN_DISTANCE || tongueFrames_ > MOB_HOLD_MAX;
        }
        // Swinging from the arena: let go once the swing carries the character at the target.
        if (const Mob* target = Target()) {
            const Vec2 velocity = previousVelocity_;
            const Vec2 toTarget = (target->transform()->position2D() - me).Normalized();
            const float speed = velocity.Length();
            if (tongueFrames_ > SWING_MIN_FRAMES && speed > SWING_RELEASE_SPEED &&
                Dot(velocity, toTarget) > 0.8f * speed)
                return true;
        }
        return tongueFrames_ > holdFrames_;
    }

    const Mob* target = Target();
    if (!target) return false;
    const Vec2 at = target->transform()->position2D();
    const float distance = (at - me).Length();
    if (target != lastTarget_ || distance < closest_ - MIN_GAIN) {
        lastTarget_ = target;
        closest_ = distance;
        stuckFrames_ = 0;
    }
    std::uniform_real_distribution<float> jitter(-0.4f, 0.4f);
    worldPoint = at + Vec2{jitter(rng_), jitter(rng_)};
    if (!ClearLine(me, at)) {
        // Behind a block: of the pieces of arena the tongue can reach from here, hook the one
        // nearest the mob and swing over; with none nearer, the farthest, to get into the open.
        std::uniform_real_distribution<float> spread(-0.5f, 0.5f);
        const float here = (at - me).Length();
        float bestScore = std::numeric_limits<float>::infinity(), longest = 0;
        Vec2 best, far = me + Vec2{0, SWING_AIM_HEIGHT};
        for (int i = 0; i < SWING_RAYS; ++i) {
            const float a = (static_cast<float>(i) + spread(rng_)) * 360.f / SWING_RAYS * DEG2RAD;
            const RaycastHit2D hit = Physics2D::Raycast(me, {std::cos(a), std::sin(a)}, INFINITY, mapMask_);
            if (!hit || hit.distance < MIN_SWING_LENGTH) continue;
            const Vec2 anchor = hit.point - hit.normal * 0.2f;
            const float score = (at - hit.point).Length();
            if (score < bestScore) {
                bestScore = score;
                best = anchor;
            }
            if (hit.distance > longest) {
                longest = hit.distance;
                far = anchor;
            }
        }
        worldPoint = bestScore < here - MIN_GAIN ? best : far;
        // Going round in circles: a long swing somewhere else breaks the loop.
        if (stuckFrames_ > STUCK_FRAMES) {
            for (int i = 0; i < SWING_RAYS; ++i) {
                const float a = std::uniform_real_distribution<float>(0.f, 360.f)(rng_) * DEG2RAD;
                const RaycastHit2D hit =
                    Physics2D::Raycast(me, {std::cos(a), std::sin(a)}, INFINITY, mapMask_);
                if (hit && hit.distance > 2 * MIN_SWING_LENGTH) {
                    worldPoint = hit.point - hit.normal * 0.2f;
                    break;
                }
            }
            stuckFrames_ = 0;
            closest_ = here;
        }
    }
    holdFrames_ = std::uniform_int_distribution<int>(WALL_HOLD_MIN, WALL_HOLD_MAX)(rng_);
    return true;
}

void Bot::Poll(long long, const InputFrame&, InputFrame& frame) {
    frame.focused = true;
    ++sinceTap_;
    // A full gauge is used at once, with the key a desktop player presses.
    if (const PowerFeedback* gauge = PowerFeedback::instance;
        gauge && gauge->gameObject()->activeInHierarchy() && gauge->available() && Player::instance &&
        !Player::instance->powerRunning && Player::instance->interactivity) {
        frame.keysDown.push_back(Key::Space);
        frame.keysHeld.push_back(Key::Space);
        ++powers_;
    }
    if (releasePending_) {
        frame.pointerUp = true;
        frame.pointerPosition = releaseAt_;
        releasePending_ = false;
        return;
    }
    Vec2 button;
    if (PressRetry(button)) {
        frame.pointerDown = frame.pointerHeld = true;
        frame.pointerPosition = button;
        releasePending_ = true;
        releaseAt_ = button;
        sinceTap_ = 0;
        ++taps_;
        return;
    }
    Vec2 world;
    if (!Decide(world) || !Input::worldToScreen || !Player::instance) return;
    // A finger only reaches the screen: an aim off it is tapped where its line leaves the screen,
    // which sends the tongue the same way.
    const Vec2 from = Input::worldToScreen(Player::instance->transform()->position2D());
    Vec2 screen = Input::worldToScreen(world);
    const Vec2 size{static_cast<float>(Screen::width() - 1), static_cast<float>(Screen::height() - 1)};
    float t = 1;
    for (int axis = 0; axis < 2; ++axis) {
        const float a = axis == 0 ? from.x : from.y, b = axis == 0 ? screen.x : screen.y;
        const float hi = axis == 0 ? size.x : size.y;
        if (b < 0 && a > b) t = std::min(t, (a - 0) / (a - b));
        if (b > hi && b > a) t = std::min(t, (hi - a) / (b - a));
    }
    screen = from + (screen - from) * std::clamp(t, 0.f, 1.f);
    frame.pointerDown = true;
    frame.pointerHeld = true;
    frame.pointerPosition = screen;
    releasePending_ = true;
    releaseAt_ = screen;
    sinceTap_ = 0;
    ++taps_;
}

}  // namespace pepper
