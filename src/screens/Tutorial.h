#pragma once
// The three lessons of the first level, shown over the HUD: tap a marked point to throw the
// tongue there and tap anywhere to let go; tap a banana to hook it; use the power with a second
// finger. Each lesson freezes the game, dims the screen, points at what to tap and waits for it;
// the game state restarts the run in place after each lesson and plays the next, and once all
// three are done the level proper carries on from its third wave.

#include "enemies/Resetable.h"
#include "platform/audio/EventInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class SceneObject;

class Tutorial : public Component, public Resetable {
public:
    static constexpr const char* TYPE_NAME = "Tutorial";
    static void Reflect(Fields<Tutorial>& f);
    static Tutorial* instance;

    /// 0 move lesson due, 1 kill lesson due, 2 power lesson due, 3 lessons done (the next start
    /// plays the intro), 4 the level plays like any other.
    int state = 0;
    Ref<SceneObject> target;
    Ref<SceneObject> release;
    Ref<SceneObject> power;
    Ref<SceneObject> grey;
    bool clicked = false;
    /// The loop played while a lesson waits for the player.
    EventInstance waitingLoop;

    Routine DisplayMoveTuto();
    Routine DisplayKillBananaTuto();
    Routine DisplayPowerTuto();
    void Clicked();
    /// Hides the lesson overlays and ends the lesson's slow-motion mix; keeps `state`.
    void ResetTuto();
    /// Back to the first lesson.
    void Reset() override;
    /// A wait of `duration` seconds of real time on the tutorial.
    RoutineHandle Wait(float duration);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine Freeze();
    /// Puts `target` over the screen point of a world point.
    void PlaceTarget(Vec2 world);
    void StartWaitingLoop();
    void StopWaitingLoop();
    static Routine WaitCoroutine(float duration);
};

}  // namespace pepper
