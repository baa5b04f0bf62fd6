/*
 * Runs the three tutorial lessons as routines that stop game time, show an overlay and poll for
 * the player's input. Each lesson waits in game time, freezes the game, and waits for a tap on the
 * target, a press anywhere or the gauge's own check. It then carries out the action itself,
 * restores time and hides the overlay. A finished lesson only moves `state` on; Reset puts it back
 * to the first lesson and stops whatever is running.
 */
#include "screens/Tutorial.h"

#include "core/PepperSnapMain.h"
#include "enemies/Mob.h"
#include "fx/AudioUtils.h"
#include "fx/SoundManager.h"
#include "platform/core/Fields.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "play/GameState.h"
#include "play/Level.h"
#include "player/Camera2D.h"
#include "player/Player.h"
#include "player/PowerFeedback.h"

namespace pepper {

Tutorial* Tutorial::instance = nullptr;

namespace {
constexpr float FREEZE_WAIT = 1.f;
constexpr float MOVE_START_WAIT = 1.f;
constexpr float MOVE_RELEASE_WAIT = 3.2f;
constexpr float MOVE_END_WAIT = 5.f;
constexpr float KILL_START_WAIT = 2.f;
constexpr float KILL_END_WAIT = 3.f;
constexpr float POWER_START_WAIT = 1.8f;
constexpr float POWER_FILL_WAIT = 2.5f;
constexpr float POWER_END_WAIT = 3.f;

void SlowMotionMix(bool on) {
    if (SoundManager* sounds = SoundManager::instance()) sounds->SetLastPunchMix(on);
}

void Show(const Ref<SceneObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void Tutorial::Reflect(Fields<Tutorial>& f) {
    f.Field("target", &Tutorial::target)
        .Field("release", &Tutorial::release)
        .Field("power", &Tutorial::power)
        .Field("grey", &Tutorial::grey);
}

void Tutorial::Awake() {
    instance = this;
    if (target)
        if (auto* button = target->GetComponentInChildren<Button>(true))
            button->onClick.AddListener([this] { Clicked(); });
    Reset();
}

void Tutorial::OnDisable() {
    StopWaitingLoop();
}

void Tutorial::OnDestroy() {
    StopWaitingLoop();
    if (instance == this) instance = nullptr;
}

void Tutorial::Clicked() {
    clicked = true;
}

void Tutorial::StartWaitingLoop() {
    StopWaitingLoop();
    waitingLoop =
        AudioUtils::Play(Sounds::uiTutoWaitingPlayer, false, target ? target->transform() : nullptr);
}

// Also runs when no loop was started, as in the Reset that ends Awake. The handle is replaced by
// an empty one so that a later call does not reach the released sound.
void Tutorial::StopWaitingLoop() {
    waitingLoop.Stop(StopMode::Immediate);
    waitingLoop.Release();
    waitingLoop = EventInstance{};
}

void Tutorial::ResetTuto() {
    Show(target, false);
    Show(release, false);
    Show(power, false);
    Show(grey, false);
    // The first two lessons both wait on `clicked` and neither clears it, so this has to run
    // between them; otherwise the second would go ahead without a tap.
    clicked = false;
    StopWaitingLoop();
    SlowMotionMix(false);
}

void Tutorial::Reset() {
    state = 0;
    // Ends a lesson that is halfway through, which could otherwise still raise `state` after it
    // was set back to 0.
    StopAllRoutines();
    ResetTuto();
}

Routine Tutorial::WaitCoroutine(float duration) {
    // Counts unscaled time, so the wait goes on while the time scale is 0. A duration of zero or
    // less ends without passing a frame.
    while (duration > 0) {
        co_await NextFrame();
        duration -= Time::unscaledDeltaTime();
    }
}

RoutineHandle Tutorial::Wait(float duration) {
    // Started on this component, so StopAllRoutines in Reset ends the wait together with the
    // lesson.
    return StartRoutine(WaitCoroutine(duration));
}

// Returns with the game still stopped, the screen dimmed and the mix on. The lesson that calls it
// has to undo all three once the player has acted.
Routine Tutorial::Freeze() {
    SlowMotionMix(true);
    Show(grey, true);
    PepperSnapMain::SetTimeScale(0);
    co_await Wait(FREEZE_WAIT);
}

void Tutorial::PlaceTarget(Vec2 world) {
    if (!target) return;
    Camera2D* camera = Camera2D::instance;
    auto* rect = target->GetComponent<RectTransform>();
    auto* parent =
        rect && rect->parent() ? rect->parent()->gameObject()->GetComponent<RectTransform>() : nullptr;
    // A parent is found only through `rect`, so this test also guarantees that `rect` is set for
    // the last line.
    if (!camera || !camera->cam || !parent) return;
    const Vec3 screen = camera->cam->WorldToScreenPoint({world.x, world.y, 0});
    // The target is anchored at the middle of the overlay, which spans the screen.
    Vec2 local;
    if (!parent->ScreenPointToLocal({screen.x, screen.y}, local)) return;
    const Rect r = parent->rect();
    // Turns a position in the parent's own space into one relative to its middle. For a rect from
    // 0 to 800 the middle is 400, so a local x of 500 becomes an anchored x of 100.
    const Vec2 middle{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    rect->SetAnchoredPosition(local - middle);
}

Routine Tutorial::DisplayMoveTuto() {
    Vec2 hook;
    if (Level::instance)
        for (int i = 0; i < Level::instance->transform()->childCount(); ++i)
            if (Transform* child = Level::instance->transform()->GetChild(i);
                child->gameObject()->name == "HookPoint") {
                // The first child with that name wins; if there is none, `hook` keeps its default
                // value.
                hook = child->position2D();
                break;
            }
    co_await Seconds(MOVE_START_WAIT);
    co_await Freeze();

    Show(target, true);
    PlaceTarget(hook);
    StartWaitingLoop();
    while (!clicked) co_await NextFrame();
    StopWaitingLoop();
    AudioUtils::Play(Sounds::uiTutoActionPlayer, false, target->transform());
    SlowMotionMix(false);
    if (Player::instance) Player::instance->StartHook(hook);
    PepperSnapMain::ResetTimeScale();
    Show(target, false);
    Show(grey, false);

    co_await Seconds(MOVE_RELEASE_WAIT);
    co_await Freeze();
    // This half accepts a press anywhere, so it polls the input directly; `clicked` is still true
    // from the tap on the target.
    Show(release, true);
    StartWaitingLoop();
    while (!Input::GetMouseButtonDown(0)) co_await NextFrame();
    SlowMotionMix(false);
    StopWaitingLoop();
    AudioUtils::Play(Sounds::uiTutoActionPlayer, false, target->transform());
    if (Player::instance) Player::instance->StopHook();
    PepperSnapMain::ResetTimeScale();
    Show(release, false);
    Show(grey, false);
    if (Player::instance) Player::instance->interactivity = true;

    co_await Seconds(MOVE_END_WAIT);
    AudioUtils::Play(Sounds::uiGameTransition, false);
    state = 1;
}

Routine Tutorial::DisplayKillBananaTuto() {
    co_await Seconds(KILL_START_WAIT);
    co_await Freeze();
    Show(target, true);
    Vec2 banana;
    // Takes the first entry that is still set, as the list may hold empty references.
    for (const Ref<Mob>& m : GameState::instance()->currentMobs)
        if (m) {
            banana = m->transform()->position2D();
            break;
        }
    PlaceTarget(banana);
    StartWaitingLoop();
    while (!clicked) co_await NextFrame();
    StopWaitingLoop();
    SlowMotionMix(false);
    if (Player::instance) Player::instance->StartHook(banana);
    PepperSnapMain::ResetTimeScale();
    Show(target, false);
    Show(grey, false);

    co_await Seconds(KILL_END_WAIT);
    AudioUtils::Play(Sounds::uiGameTransition, false);
    state = 2;
}

Routine Tutorial::DisplayPowerTuto() {
    co_await Seconds(POWER_START_WAIT);
    // Repeats the steps of Freeze by hand, because the gauge has to be lifted above the dimming
    // before the one-second wait begins.
    SlowMotionMix(true);
    Show(grey, true);
    PepperSnapMain::SetTimeScale(0);
    PowerFeedback* gauge = PowerFeedback::instance;
    // Remembered so that the gauge can return to its place in the drawing order after the lesson.
    const int siblingIndex = gauge ? gauge->transform()->GetSiblingIndex() : 0;
    if (gauge) gauge->transform()->SetAsLastSibling();  // above the dimming
    co_await Wait(FREEZE_WAIT);

    if (gauge) gauge->SetReadyForTuto();
    co_await Wait(POWER_FILL_WAIT);
    Show(power, true);
    StartWaitingLoop();
    while (!(gauge && gauge->inputCheck && gauge->inputCheck())) co_await NextFrame();
    SlowMotionMix(false);
    StopWaitingLoop();
    // The loop above ends only through a gauge whose check returned true, so `gauge` needs no null
    // test from here on.
    gauge->transform()->SetSiblingIndex(siblingIndex);
    gauge->Activate();
    PepperSnapMain::ResetTimeScale();
    Show(power, false);
    Show(grey, false);

    co_await Seconds(POWER_END_WAIT);
    AudioUtils::Play(Sounds::uiGameTransition, false);
    state = 3;
}

}  // namespace pepper
