/*
 * Drives the playable character from tap to restart. Each frame Update turns a tap into a tongue
 * shot or a release, then picks the facing from the tongue or the velocity, while FixedUpdate caps
 * the speed and collisions measure how hard a wall was hit. Blows reach Kick, Punch and Keke,
 * which set an animator trigger or, for the last mob, may start the slow-motion routine that runs
 * until `punching` is cleared. Awake records the starting values and Reset puts them back, after
 * which the character stays inert until ApparitionComplete releases the body and StartMove,
 * UpdateInteractivity and AllowLastPunch open the gates again.
 */
#include "player/Player.h"

// [SECTION] Creation and fields
// [SECTION] Each frame: taps and facing
// [SECTION] Physics: speed cap and wall impacts
// [SECTION] Blows and the last punch
// [SECTION] Death, appearance and reset

#include <cmath>

#include "core/PepperSnapMain.h"
#include "fx/AudioUtils.h"
#include "fx/BlackLines.h"
#include "fx/ScreenFlash.h"
#include "fx/SoundManager.h"
#include "fx/Speedlines.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Input.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ImGuiOverlay.h"
#include "play/GameState.h"
#include "play/Level.h"
#include "player/Camera2D.h"
#include "player/Particle.h"
#include "player/PowerFeedback.h"
#include "player/Shoot.h"
#include "progress/Save.h"
#include "screens/Pause.h"
#include "util/VectorExtensions.h"

namespace pepper {

// [SECTION] Creation and fields

Player* Player::instance = nullptr;

namespace {
constexpr float MOVING_SPEED = 0.1f;
// Share of the remaining turn covered per second of game time: a 0.02 s frame closes 0.02 * 10 =
// 20% of the gap, so the turn starts fast and eases out.
constexpr float TURN_RATE = 10;
constexpr Color DARKENED{0.03f, 0.03f, 0.03f, 1};
constexpr float LAST_PUNCH_TIME_SCALE = 0.05f;
constexpr float DEATH_FREEZE_DELAY = 0.05f;
// Counted in unscaled seconds, because the game's own clock stands still during the freeze.
constexpr float DEATH_FREEZE = 1;
// The animator's vocabulary, each name resolved against the controller on first use.
const AnimatorParameterId CONNECTED("Connected"), MOVING("Moving"), SPEED("Speed");
const AnimatorParameterId SHOOT("Shoot"), HIT_WALL("HitWall"), PUNCH("Punch"), PUNCH_KILL("PunchKill"),
    DEATH("Death");
// LateUpdate clears these, so a trigger that no transition used does not fire in some later state.
// "Death" and the last blows are left out and are not cleared there.
const AnimatorParameterId* const ONE_FRAME_TRIGGERS[] = {&SHOOT, &HIT_WALL, &PUNCH, &PUNCH_KILL};
// "Last" + "Kick" / "Punch" / "Keke" + variant 1 or 2, by LastType.
const AnimatorParameterId LAST_BLOWS[3][2] = {
    {AnimatorParameterId("LastKick1"), AnimatorParameterId("LastKick2")},
    {AnimatorParameterId("LastPunch1"), AnimatorParameterId("LastPunch2")},
    {AnimatorParameterId("LastKeke1"), AnimatorParameterId("LastKeke2")}};
}  // namespace

// Only the tongue prefab is marked as required. `spriteRenderer` and `container` may be absent, so
// the code tests them for null before using them.
void Player::Reflect(Fields<Player>& f) {
    f.Field("shootPrefab", &Player::shootPrefab, Required{})
        .Field("id", &Player::id, Range::Count(1e6))
        .Field("powerCooldown", &Player::powerCooldown, Range::NonNegative(1e4))
        .Field("maxSpeed", &Player::maxSpeed, Range::Positive(1e4))
        .Field("punchIntensity", &Player::punchIntensity, Range::NonNegative(1e4))
        .Field("punchShakeIntensity", &Player::punchShakeIntensity, Range::NonNegative(100))
        .Field("punchShakeDuration", &Player::punchShakeDuration, Range::NonNegative(100))
        .Field("punchShakeSmooth", &Player::punchShakeSmooth)
        .Field("invincible", &Player::invincible)
        .Field("hitWallShakeIntensity", &Player::hitWallShakeIntensity, Range::NonNegative(100))
        .Field("hitWallShakeDuration", &Player::hitWallShakeDuration, Range::NonNegative(100))
        .Field("hitWallShakeSmooth", &Player::hitWallShakeSmooth)
        .Field("spriteRenderer", &Player::spriteRenderer)
        .Field("container", &Player::container);
}

// Besides finding components, this records the values that Reset restores: rotation, container
// position, both drags, trail time and speed cap. It has to run before anything changes them.
void Player::Awake() {
    instance = this;
    mapLayer = Layers::NameToLayer("Map");
    playerLayer = Layers::NameToLayer("Player");
    mobLayer = Layers::NameToLayer("Mob");
    projectileLayer = Layers::NameToLayer("Projectile");
    piecesLayer = Layers::NameToLayer("Pieces");
    animator = gameObject()->GetComponentInChildren<Animator>(true);
    trailRenderer = gameObject()->GetComponentInChildren<TrailRenderer>(true);
    // The field named `spriteRenderer` is a Transform used for rotation and mirroring; the
    // component that draws is looked up on the same object.
    sprite = spriteRenderer ? spriteRenderer->GetComponent<SpriteRenderer>() : nullptr;
    r2D = GetComponent<Rigidbody2D>();
    col2D = GetComponent<Collider2D>();

    flipperCount = 0;
    initialRotation = currentRotation = spriteRenderer ? spriteRenderer->localRotation() : Quat{};
    currentContainerPosition = container ? container->localPosition() : Vec3{};
    if (r2D) {
        currentDrag = r2D->drag();
        currentAngularDrag = r2D->angularDrag();
    }
    if (trailRenderer) {
        currentTrailTime = trailRenderer->time;
        trailRenderer->time = 0;  // no trail until the appearance ends
    }
    // Keeps the configured cap, because the ninja dash raises `maxSpeed` for a while and both its
    // end and Reset copy this value back.
    currentMaxSpeed = maxSpeed;

    if (shootPrefab) {
        shoot = Instantiate(shootPrefab.get());
        shoot->gameObject()->name = shootPrefab->gameObject()->name;
        shoot->Init(gameObject());
        // The handler holds a Ref and tests it, so a connection reported after the character has
        // gone does nothing.
        shoot->OnConnected.push_back([self = Ref<Player>(this)] {
            if (self && self->animator) self->animator->SetBool(CONNECTED, true);
        });
    }
}

void Player::OnDestroy() {
    if (shoot) {
        shoot->OnConnected.clear();  // the handler points at this character
        shoot->Init(nullptr);
    }
    // Cleared only if it still points here, so destroying an old character does not wipe out a
    // newer one that has already registered itself.
    if (instance == this) instance = nullptr;
}

// The cast gives null for a missing collider and also for one of another shape; both report 0.
float Player::Radius() const {
    auto* circle = dynamic_cast<CircleCollider2D*>(col2D.get());
    return circle ? circle->radius() : 0.f;
}

// Asks the animator which state is playing, not the `ball` flag, which only follows the StartBall
// and EndBall events.
bool Player::isInSonicMode() const {
    return animator && animator->GetCurrentStateName() == "ball";
}

// [SECTION] Each frame: taps and facing

namespace {
// Only the frame in which the button goes down counts, so holding it does not shoot and release in
// turn. A selected UI element blocks the tap too, even when the pointer is elsewhere.
bool TapAccepted(bool interactivity) {
    if (!interactivity || !Input::GetMouseButtonDown(0)) return false;
    if (ImGuiOverlay* overlay = ImGuiOverlay::current(); overlay && overlay->WantsPointer())
        return false;  // the tuning panel has the pointer
    EventSystem* events = EventSystem::current();
    if (events && (events->currentSelectedGameObject() || events->IsPointerOverGameObject())) return false;
    return true;
}
}  // namespace

void Player::Update() {
    // Without StartMove, or after death, neither taps nor facing are handled.
    if (dead || !move) return;
    const Vec2 velocity = r2D ? r2D->velocity() : Vec2{};
    // The tongue object being active is the only record of whether it is out. It is read before
    // the tap, so one press either releases or shoots, not both.
    const bool tongueOut = shoot && shoot->gameObject()->activeSelf();
    const bool moving = velocity.Length() > MOVING_SPEED || tongueOut;

    if (TapAccepted(interactivity)) {
        if (tongueOut) {
            StopHook();
        } else if (Camera* main = Camera::main()) {
            StartHook(To2D(main->ScreenToWorldPoint(To3D(Input::mousePosition()))));
        }
    }

    // Cancels the physics body's spin for the visuals: a body turned by 30 degrees gives the
    // container -30, which adds up to 0.
    if (container) container->SetLocalRotation(transform()->localRotation().Inverse());
    // During a blow the sprite must keep the angle that StartPunch set, so neither the facing nor
    // the movement parameters are updated.
    if (punching) return;
    ChooseFacing();
    if (animator) {
        animator->SetBool(MOVING, moving);
        animator->SetFloat(SPEED, velocity.Length());
    }
}

// Picks a direction by priority: the tongue's tip, then the old side when almost still, then the
// old side after a soft impact, and finally the velocity. The result is eased into
// `currentRotation`, not applied at once.
void Player::ChooseFacing() {
    const Vec2 velocity = r2D ? r2D->velocity() : Vec2{};
    // The side is read from the mirroring, so "keep" means level left or right, not the exact old
    // angle.
    const bool keepFacingRight = !spriteRenderer || spriteRenderer->localScale().x > 0;
    const Vec2 keep = keepFacingRight ? Vec2{1, 0} : Vec2{-1, 0};
    const bool tongueOut = shoot && shoot->gameObject()->activeSelf();
    Vec2 dir;
    if (tongueOut && EqualTo(shoot->LastPoint(), transform()->position())) {
        // Right after a shot the tip still sits on the character: no direction to face yet.
        dir = keep;
    } else if (tongueOut) {
        dir = (To2D(shoot->LastPoint()) - transform()->position2D()).Normalized();
    } else if (velocity.Length() < 0.001f) {
        dir = keep;
    } else if (dontTurn && std::fabs(velocity.x) < 1) {
        // After an impact the facing holds until the body is fast enough to show a clear
        // direction. With velocity (0.5, 3) it keeps its side; with (0.5, 6) the flag drops and
        // the sprite turns along the velocity.
        dontTurn = std::fabs(velocity.y) < 5;
        dir = dontTurn ? keep : velocity.Normalized();
    } else {
        dontTurn = false;
        dir = velocity.Normalized();
    }
    Quat target = Quat::EulerZ(std::atan2(dir.y, dir.x) * RAD2DEG);
    // The signs of the two cosines tell whether the angles point to opposite sides. Going from 150
    // degrees to a target of 20, the current angle first becomes 30 and only the last 10 degrees
    // are eased.
    float a = currentRotation.ZAngle() * DEG2RAD, e = target.ZAngle() * DEG2RAD;
    // Turning around mirrors the current angle first, so the turn never sweeps through the back.
    if ((std::cos(a) < 0 && std::cos(e) > 0) || (std::cos(a) > 0 && std::cos(e) < 0))
        currentRotation = Quat::EulerZ(std::atan2(std::sin(a), -std::cos(a)) * RAD2DEG);
    currentRotation = Slerp(currentRotation, target, Time::deltaTime() * TURN_RATE);
    ApplySpriteRotation();
}

// Angles pointing left are drawn as a half turn more with x flipped: 170 becomes 350 with scale
// -1, which still points to 170 but keeps the head up. `currentRotation` itself keeps the
// unflipped angle, so other code can go on calculating with it.
void Player::ApplySpriteRotation() {
    if (!spriteRenderer) return;
    float a = currentRotation.ZAngle();
    if (std::cos(a * DEG2RAD) < 0) {
        spriteRenderer->SetLocalRotation(Quat::EulerZ(a + 180));
        spriteRenderer->SetLocalScale({-1, 1, 1});
    } else {
        spriteRenderer->SetLocalRotation(currentRotation);
        spriteRenderer->SetLocalScale({1, 1, 1});
    }
}

// Runs after Update, so triggers set earlier in the frame are withdrawn here, whether used or not.
void Player::LateUpdate() {
    if (animator)
        for (const AnimatorParameterId* t : ONE_FRAME_TRIGGERS) animator->ResetTrigger(*t);
    // OnCollisionEnter2D subtracts the velocity it finds from this one to measure an impact.
    previousVelocity = r2D ? r2D->velocity() : Vec2{};
}

// [SECTION] Physics: speed cap and wall impacts

void Player::FixedUpdate() {
    if (!r2D) return;
    Vec2 v = r2D->velocity();
    float speed = v.Length();
    // Scaling the whole vector keeps its direction: with a cap of 100, (150, 200) has length 250
    // and becomes (60, 80).
    if (speed > maxSpeed && speed > 0) r2D->SetVelocity(v * (maxSpeed / speed));
}

void Player::OnCollisionEnter2D(const Collision2D& collision) {
    const bool onMap = collision.gameObject && collision.gameObject->layer == mapLayer;
    const Vec2 velocity = r2D ? r2D->velocity() : Vec2{};
    if (onMap) {
        // Touching the map starts the count anew.
        flipperCount = 0;
        // Strength of the impact as the change of velocity relative to the cap. Hitting a wall
        // head-on at 50 and leaving at 50 the other way is a change of 100, so v = 1 with a cap of
        // 100. It can exceed 1, and only the sound parameter is clamped.
        float v = maxSpeed > 0 ? (previousVelocity - velocity).Length() / maxSpeed : 0.f;
        if (!Approximately(v, 0.f) && Camera2D::instance)
            Camera2D::instance->Shake(v * hitWallShakeDuration, v * hitWallShakeIntensity,
                                      hitWallShakeSmooth);
        AudioUtils::Play(Sounds::psHitWall, false, "velocity", Clamp01(v), transform());
        // Particles need a change of more than half the cap, so light touches give only shake and
        // sound.
        if (v > 0.5f) BurstIf<HitWall>();
    }
    // A dead body still shakes the camera and sounds on walls, but no longer sets animator
    // triggers or the facing hold.
    if (dead) return;
    if (onMap && animator) animator->SetTrigger(HIT_WALL);
    // Applies to collisions with anything, not just the map. ChooseFacing lifts the hold once the
    // body picks up speed.
    if (std::fabs(velocity.x) < 1 && std::fabs(velocity.y) < 5) dontTurn = true;
}

// Clearing `punching` lets a shot cut a blow short: Update then resumes turning the sprite, now
// toward the tongue.
void Player::StartHook(Vec2 point) {
    if (Feedback::instance) Feedback::instance->Trigger(point);
    if (shoot) shoot->Grap(point);
    if (animator) animator->SetTrigger(SHOOT);
    punching = false;
    AudioUtils::Play(Sounds::psTongue, true, transform());
}

void Player::StopHook() {
    // With the tongue already in, nothing happens, so callers need not check first.
    if (!shoot || !shoot->gameObject()->activeSelf()) return;
    shoot->Stop();
    if (animator) animator->SetBool(CONNECTED, false);
}

// [SECTION] Blows and the last punch

namespace {
// Blows can land outside a level (no game state) and must not create one there.
bool LastOne() {
    const GameState* state = GameState::current();
    return state && state->LastOne();
}
}  // namespace

// Reduces a blow's angle to plain right or left: 60 gives 0, 120 gives 180.
float Player::FacingOf(float angle) {
    return std::cos(angle * DEG2RAD) > 0 ? 0.f : 180.f;
}

// The camera shakes for every kick, even while last punches are not allowed. The final sequence
// also needs the mob to count as a projectile; otherwise the ordinary punch animation is
// triggered.
void Player::Kick(float angle, bool isProjectile) {
    if (Camera2D::instance)
        Camera2D::instance->Shake(punchShakeDuration, punchShakeIntensity, punchShakeSmooth,
                                  transform()->position());
    if (!allowLastPunch) return;
    punchAngle = FacingOf(angle);
    if (LastOne() && isProjectile)
        StartRoutine(LastPunchRoutine(LastType::Kick));
    else if (animator)
        animator->SetTrigger(PUNCH);
}

void Player::Punch(float angle) {
    // Closed after Reset, during the ninja dash and once a last punch has begun, so a second
    // sequence cannot start on top of the first.
    if (!allowLastPunch) return;
    punchAngle = FacingOf(angle);
    if (LastOne())
        StartRoutine(LastPunchRoutine(LastType::Punch));
    else if (animator)
        animator->SetTrigger(PUNCH_KILL);
}

// Has no animation of its own unless it finishes the wave, since the character struck no direct
// blow.
void Player::Keke(float angle) {
    if (!allowLastPunch) return;
    punchAngle = FacingOf(angle);
    if (LastOne()) StartRoutine(LastPunchRoutine(LastType::Keke));
}

// Snaps to the blow's side without easing. `punching` then stops Update from turning the sprite
// away again.
void Player::StartPunch() {
    punching = true;
    currentRotation = Quat::EulerZ(punchAngle);
    ApplySpriteRotation();
}

// This also ends the loop in LastPunchRoutine, so the length of the final sequence is set by when
// this call comes.
void Player::EndPunch() {
    punching = false;
}

// The column is type * 2 + variant - 1. For character 2 with the first Punch variant that is 1 * 2
// + 0 = 2, giving -80.
float Player::SpinRate(int id, LastType type, int variant) {
    // Rows: character; columns: Kick 1, Kick 2, Punch 1, Punch 2, Keke 1, Keke 2.
    static constexpr float TABLE[4][6] = {
        {40, 80, 40, 0, 0, 0}, {0, 0, -80, 0, 0, 0}, {0, 80, -80, -80, 40, 0}, {0, 0, 0, 0, 0, 0}};
    // An unknown character or variant gets no spin, which also keeps the table index in range.
    if (id < 0 || id > 3 || variant < 1 || variant > 2) return 0;
    return TABLE[id][static_cast<int>(type) * 2 + (variant - 1)];
}

// Plays the final blow in slow motion: it takes control from the player, tightens the camera, then
// spins the sprite each frame until `punching` is cleared. Two local guards undo the camera and
// screen effects when the routine's frame goes away.
Routine Player::LastPunchRoutine(LastType type) {
    static constexpr Sounds LAST_PUNCH_VOICES[] = {Sounds::psLastPunch, Sounds::csLastPunch,
                                                   Sounds::gsLastPunch, Sounds::rsLastPunch};
    if (id >= 0 && id < 4) AudioUtils::Play(LAST_PUNCH_VOICES[id], false);
    if (SoundManager* sounds = SoundManager::instance()) sounds->SetLastPunchMix(true);
    endWaveInvincible = true;
    // Prevents a further blow in the same wave from starting this routine again; it stays off
    // until AllowLastPunch or the end of a ninja dash.
    allowLastPunch = false;
    if (shoot) shoot->Stop();  // "Connected" keeps its value

    const bool hasExtraIllustration = Save::instance()->HasExtraIllustration(id, type);
    // Variant 2 appears only when the save has the extra illustration for this character and blow,
    // and then about half of the time.
    const int variant = hasExtraIllustration && Random::value() > 0.5f ? 2 : 1;
    if (animator) animator->SetTrigger(LAST_BLOWS[static_cast<int>(type)][variant - 1]);

    // Without this a tap would call StartHook, which clears `punching` and would cut the sequence
    // short.
    interactivity = false;
    // Set here and not left to the StartPunch event, because the loop below would otherwise find
    // it false and end at once.
    punching = true;
    currentRotation = Quat::EulerZ(punchAngle);
    ApplySpriteRotation();

    // The camera's settings come back however the sequence ends: a restart in the middle of it
    // destroys this routine's frame, and with it this guard.
    struct CameraSettings {
        Camera2D* camera;
        float minZoom, maxZoom, sizeSmoothTime, followMinSmoothTime, followMaxSmoothTime, followChangeSpeed;
        ~CameraSettings() {
            // Settings are written back only to the camera they came from; if another has taken
            // its place, it is left alone. The null camera in the initial value makes the guard do
            // nothing when there was none.
            if (!camera || Camera2D::instance != camera) return;
            camera->minZoom = minZoom;
            camera->maxZoom = maxZoom;
            camera->sizeSmoothTime = sizeSmoothTime;
            camera->followMinSmoothTime = followMinSmoothTime;
            camera->followMaxSmoothTime = followMaxSmoothTime;
            camera->followChangeSpeed = followChangeSpeed;
        }
    };
    Camera2D* camera = Camera2D::instance;
    CameraSettings saved{nullptr, 0, 0, 0, 0, 0, 0};
    if (camera) {
        saved = {camera,
                 camera->minZoom,
                 camera->maxZoom,
                 camera->sizeSmoothTime,
                 camera->followMinSmoothTime,
                 camera->followMaxSmoothTime,
                 camera->followChangeSpeed};
        // Equal limits pin the zoom to a single value.
        camera->minZoom = 15;
        camera->maxZoom = 15;
        camera->sizeSmoothTime = 0.008f;
        camera->followMinSmoothTime = 0;
        camera->followMaxSmoothTime = 0;
        camera->followChangeSpeed = 1000;
    }
    PepperSnapMain::SetTimeScale(LAST_PUNCH_TIME_SCALE);
    if (Speedlines::instance) Speedlines::instance->gameObject()->SetActive(true);
    if (BlackLines::instance) BlackLines::instance->Begin();
    // The speed lines and bars go however the sequence ends, a restart in the middle included.
    struct ScreenEffects {
        ~ScreenEffects() {
            if (Speedlines::instance) Speedlines::instance->gameObject()->SetActive(false);
            if (BlackLines::instance) BlackLines::instance->End(false);
        }
    } screenEffects;
    if (GameState* gs = GameState::current()) gs->ExplodeFires();

    // Degrees per second of game time, so the slow motion slows the spin as well: a rate of 40 at
    // scale 0.05 turns about 2 degrees per real second.
    const float baseDelta = SpinRate(id, type, variant);
    while (punching) {
        co_await NextFrame();
        // `punching` may have been cleared during the wait, and the rotation must not be touched
        // after that.
        if (!punching) break;
        float a = currentRotation.ZAngle();
        // Read from the scale and not from the angle, so a spin that passes the vertical does not
        // flip the sprite halfway.
        const bool mirrored = spriteRenderer && spriteRenderer->localScale().x < 0;
        if (mirrored) {
            // The sign is reversed for a mirrored sprite, so the spin runs the same way relative
            // to the facing.
            a -= baseDelta * Time::deltaTime();
            currentRotation = Quat::EulerZ(a);
            spriteRenderer->SetLocalRotation(Quat::EulerZ(a + 180));
        } else {
            a += baseDelta * Time::deltaTime();
            currentRotation = Quat::EulerZ(a);
            if (spriteRenderer) spriteRenderer->SetLocalRotation(currentRotation);
        }
    }
    // Control and normal speed return here; the guards then run as the routine ends, screen
    // effects first and camera settings after.
    interactivity = true;
    PepperSnapMain::ResetTimeScale();
}

// [SECTION] Death, appearance and reset

void Player::Kill() {
    if (shoot) shoot->Stop();
    // Moves the body to another collision layer; Reset moves it back. A negative index is skipped.
    if (piecesLayer >= 0) gameObject()->layer = piecesLayer;
    if (animator) animator->SetTrigger(DEATH);
    if (r2D) {
        // Damps the spin given below; Reset restores the recorded value.
        r2D->SetAngularDrag(1);
        float spin = Random::Range(20.f, 30.f);
        // The size of the spin is drawn from 20 to 30 and its direction is a coin toss.
        if (!(Random::value() > 0.5f)) spin = -spin;
        r2D->AddTorque(spin, ForceMode2D::Impulse);
    }
    dead = true;
    // Also lets a running last punch leave its loop.
    punching = false;
    StopIf<PowerReady>(false);
    // Vibration joins here with the platform services.
    if (ScreenFlash::instance) ScreenFlash::instance->Flash();
    static constexpr Sounds DEATH_VOICES[] = {Sounds::psDeath, Sounds::csDeath, Sounds::gsDeath,
                                              Sounds::rsDeath};
    if (id >= 0 && id < 4) AudioUtils::Play(DEATH_VOICES[id], true, transform());
    StartRoutine(DeathRoutine());
}

// Tints through the material's colour, so each sprite's own colour is left as it is. Does nothing
// outside a level.
void Player::SetLevelSpritesColor(Color c) {
    if (!Level::instance) return;
    for (auto& s : Level::instance->sprites)
        if (s) s->SetMaterialColor("_Color", c);
}

// Darkens the level, lets the action run for a moment, freezes it, and finally restores speed and
// colour.
Routine Player::DeathRoutine() {
    SetLevelSpritesColor(DARKENED);
    co_await Seconds(DEATH_FREEZE_DELAY);
    PepperSnapMain::SetTimeScale(0);
    // At time scale 0 the scaled clock gives no progress, so the freeze is counted down frame by
    // frame in unscaled time.
    float remaining = DEATH_FREEZE;
    while (remaining > 0) {
        co_await NextFrame();
        // Counts only frames in which the game is not paused.
        if (!Pause::instance || !Pause::instance->paused) remaining -= Time::unscaledDeltaTime();
    }
    PepperSnapMain::ResetTimeScale();
    SetLevelSpritesColor(Color::White());
}

Routine Player::Spawn() {
    // Runs on the game state's camera: it must not outlive the character it waits for.
    Ref<Player> self = this;
    while (self && self->r2D && self->r2D->isKinematic()) co_await NextFrame();
}

// Making the body dynamic is what ends the wait in Spawn. The trail gets its length back here,
// after being held at 0 since Awake or Reset.
void Player::ApparitionComplete() {
    if (trailRenderer) trailRenderer->time = currentTrailTime;
    if (r2D) r2D->SetIsKinematic(false);
}

void Player::StartBall() {
    // A repeated event does not play the sound again until EndBall has cleared the flag.
    if (ball) return;
    AudioUtils::Play(Sounds::psTransform, true, transform());
    ball = true;
}

void Player::EndBall() {
    ball = false;
}

void Player::FootStep() {
    AudioUtils::Play(Sounds::psHitWall, false, transform());
}

// Undoes whatever a run may have left half done: flags, physics, layers, tint and routines. The
// body is left kinematic, so it waits for the appearance to finish.
void Player::Reset() {
    SetEnabled(true);
    if (shoot) shoot->Stop();
    // Taps, movement and last punches all stay shut until they are explicitly enabled again.
    move = dontTurn = interactivity = dead = punching = allowLastPunch = ball = false;
    endWaveInvincible = powerInvincible = powerRunning = powerUsed = false;
    lovePower.Stop(StopMode::AllowFadeOut);  // a love power cut short by the restart
    currentRotation = initialRotation;
    ApplySpriteRotation();
    transform()->SetLocalRotation(Quat::Identity());
    if (container) container->SetLocalRotation(Quat::Identity());

    // Needed when the restart interrupts a ninja dash, which runs with a much higher cap.
    maxSpeed = currentMaxSpeed;
    previousVelocity = {};
    if (r2D) {
        r2D->SetIsKinematic(true);
        // A kinematic body keeps moving at its velocity: the old run's speed would carry the
        // character away from its start while it appears.
        r2D->SetVelocity({});
        r2D->SetAngularVelocity(0);
        r2D->SetDrag(currentDrag);
        r2D->SetAngularDrag(currentAngularDrag);
    }
    if (col2D) {
        col2D->SetEnabled(true);
        col2D->SetSharedMaterial(col2D->sharedMaterial());  // changed bounciness or friction take effect
    }
    if (container) {
        container->SetLocalScale({1, 1, 1});
        container->SetLocalPosition(currentContainerPosition);
    }

    // A dash that was cut short leaves these collisions switched off.
    Physics2D::IgnoreLayerCollision(mobLayer, playerLayer, false);
    Physics2D::IgnoreLayerCollision(projectileLayer, playerLayer, false);
    if (playerLayer >= 0) gameObject()->layer = playerLayer;

    if (sprite) {
        sprite->SetEnabled(true);
        sprite->color = Color::White();
    }
    // Covers a restart during the death freeze or the dash, both of which darken the level.
    SetLevelSpritesColor(Color::White());

    // Destroys the suspended routines, which runs the guards they hold and keeps them from
    // changing the restored state later.
    StopAllRoutines();
    if (trailRenderer) trailRenderer->time = 0;
    flipperCount = 0;

    // Restarts the animator at its entry state (the appearance clip).
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
}

}  // namespace pepper
