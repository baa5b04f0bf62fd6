/*
 * Sends whatever enters the trigger on to the target, in one of two ways. Ordinary objects go
 * through DoTeleport at once, while the character starts the TeleportPlayer routine, which makes
 * the same jump and then holds time still until the camera has caught up. An arrival is entered in
 * the target's canNotEnter list, so the exit doesn't send it straight back, and leaving that zone
 * removes the entry. The routine's temporary changes sit in a guard object whose destructor undoes
 * them, and Reset relies on that when it stops a routine midway.
 */
#include "play/Portal.h"

#include <algorithm>
#include <cmath>

#include "core/PepperSnapMain.h"
#include "fx/AudioUtils.h"
#include "platform/core/Fields.h"
#include "platform/core/Layers.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "player/Camera2D.h"
#include "player/Player.h"
#include "screens/Pause.h"

namespace pepper {

bool Portal::teleportingPlayer = false;

namespace {
// The exit effect that follows the character (created under its container by the level).
constexpr const char* PORTAL_OUT_NAME = "portal";
}  // namespace

void Portal::Reflect(Fields<Portal>& f) {
    f.Field("target", &Portal::target).Field("cameraSpeed", &Portal::cameraSpeed, Range::NonNegative(1e4));
}

void Portal::Awake() {
    gameObject()->layer = Layers::NameToLayer("Portal");
}

bool Portal::IsBarred(const Transform* t) const {
    return std::any_of(canNotEnter.begin(), canNotEnter.end(),
                       [t](const Ref<Transform>& r) { return r.get() == t; });
}

void Portal::OnTriggerEnter2D(Collider2D* other) {
    if (!other || other->isTrigger() || IsBarred(other->transform())) return;
    Player* player = Player::instance;
    if (!player || other->gameObject() != player->gameObject()) {
        DoTeleport(other->gameObject());
        return;
    }
    if (teleportingPlayer) return;
    StartRoutine(TeleportPlayer());
    AudioUtils::Play(Sounds::envPortal, false, transform());
}

void Portal::OnTriggerExit2D(Collider2D* other) {
    if (!other) return;
    const Transform* t = other->transform();
    // Dead references go along with the object leaving, so things destroyed inside the zone don't
    // pile up in the list.
    std::erase_if(canNotEnter, [t](const Ref<Transform>& r) { return !r || r.get() == t; });
}

void Portal::DoTeleport(SceneObject* item) {
    if (!item || !target) return;
    const float theta = target->transform()->rotation().ZAngle() * DEG2RAD;
    // The bar goes on before the move, so the target already refuses the item when its own enter
    // event comes.
    target->canNotEnter.emplace_back(item->transform());
    if (auto* body = item->GetComponent<Rigidbody2D>()) {
        // Only the speed survives, not the heading: a body moving at 10 through a target turned 90
        // degrees leaves at about (0, 10).
        const float speed = body->velocity().Length();
        body->SetVelocity({speed * std::cos(theta), speed * std::sin(theta)});
    }
    const Vec3 exit = target->transform()->position();
    item->transform()->SetPosition({exit.x, exit.y, item->transform()->position().z});
}

namespace {
// What a character teleport changes, given back however the routine ends: normally at its end,
// and also when a restart or an unload destroys the routine halfway through the glide.
struct TeleportGuard {
    Ref<SpriteRenderer> sprite;
    Ref<TrailRenderer> trail;
    Ref<Player> player;
    Ref<Camera2D> camera;
    float trailTime = 0;
    bool interactivity = false;
    bool overrideActive = false;
    float timeScale = 1;

    ~TeleportGuard() {
        PepperSnapMain::SetTimeScale(timeScale);
        if (sprite) sprite->SetEnabled(true);
        if (trail) trail->time = trailTime;
        if (camera) camera->UpdateOverride(overrideActive);
        if (player) player->UpdateInteractivity(interactivity);
        Portal::teleportingPlayer = false;
    }
};
}  // namespace

Routine Portal::TeleportPlayer() {
    Player* player = Player::instance;
    Camera2D* camera = Camera2D::instance;
    if (!player || !camera || !target) co_return;
    teleportingPlayer = true;

    // A routine can only be destroyed while suspended, and the first wait comes after the saved
    // values are filled in, so the destructor doesn't write back mere defaults.
    TeleportGuard guard;
    guard.player = player;
    guard.camera = camera;
    guard.sprite = player->gameObject()->GetComponentInChildren<SpriteRenderer>();
    guard.trail = player->gameObject()->GetComponent<TrailRenderer>();
    if (guard.trail) guard.trailTime = guard.trail->time;

    const Vec3 exit = target->transform()->position();
    const Vec3 cameraTarget = camera->FitPosition({exit.x, exit.y, camera->position.z});
    // Seconds the glide lasts: 50 units at a cameraSpeed of 100 take 0.5 s. An exit that needs no
    // camera move gives 0 and skips the loop.
    float glide = (cameraTarget - camera->position).Length() / cameraSpeed;
    Vec3 glideVelocity;

    player->StopHook();
    guard.interactivity = player->GetInteractivity();
    player->UpdateInteractivity(false);
    if (guard.sprite) guard.sprite->SetEnabled(false);
    // The trail would streak across the whole arena.
    if (guard.trail) guard.trail->time = 0;

    DoTeleport(player->gameObject());

    guard.overrideActive = camera->overrideActive;
    camera->UpdateOverride(true);
    guard.timeScale = PepperSnapMain::timeScale();
    PepperSnapMain::SetTimeScale(0);

    // Counted in unscaled time, since with the time scale at 0 scaled steps would never bring
    // glide down.
    while (glide > 0) {
        co_await NextFrame();
        // Halted while the game is paused.
        const float dt = Pause::instance && Pause::instance->paused ? 0.f : Time::unscaledDeltaTime();
        glide -= dt;
        if (Camera2D* cam = guard.camera.get())
            cam->position =
                SmoothDamp(cam->position, cameraTarget, glideVelocity, std::max(glide, 0.f), dt, INFINITY);
    }
    // The guard gives back the time scale, the sprite, the trail, the camera and interactivity.
    if (Player* p = guard.player.get()) {
        if (Transform* container = p->container.get())
            if (Transform* out = container->Find(PORTAL_OUT_NAME))
                if (auto* fx = out->gameObject()->GetComponent<ParticleSystem>()) fx->Play();
    }
    AudioUtils::Play(Sounds::envPortal, false, transform());
}

void Portal::Reset() {
    // Stopping the routine runs the guard, which writes back the time scale it saved, so
    // ResetTimeScale has to come afterwards.
    StopAllRoutines();
    canNotEnter.clear();
    PepperSnapMain::ResetTimeScale();
    teleportingPlayer = false;
}

}  // namespace pepper
