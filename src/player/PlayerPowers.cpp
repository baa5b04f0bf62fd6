// The four characters' powers, fired by the gauge once it is full: 0 shockwave, 1 paintball,
// 2 ninja, 3 love. The routines run on the character, so its reset ends them; what they change
// outside the character (time scale, the camera's smoothing, the level's tint, the collision
// switches) is put back by the character's and the game state's resets.

#include <cmath>
#include <vector>

#include "core/PepperSnapMain.h"
#include "enemies/Fire.h"
#include "enemies/Mob.h"
#include "fx/AudioUtils.h"
#include "fx/ScreenFlash.h"
#include "fx/SoundManager.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "play/GameState.h"
#include "player/Camera2D.h"
#include "player/Particle.h"
#include "player/Player.h"
#include "player/Shoot.h"

namespace pepper {

namespace {
constexpr float PAINTBALL_DURATION = 7.5f;
// Leaves 1.5 seconds of warning before the power ends at 7.5.
constexpr float PAINTBALL_WARNING = 6.f;
constexpr float LOVE_DURATION = 10.f;
constexpr float NINJA_TIME_SCALE = 0.05f;
// Visible mobs count as stops and random points fill the rest: with 4 mobs, 3 points are added.
constexpr int NINJA_MIN_STOPS = 7;
constexpr float NINJA_DRAG = 70.f;
constexpr float NINJA_SPEED = 1000.f;
constexpr float NINJA_STOP = 0.004f;
constexpr float NINJA_RAMP_RATE = 3.f;
constexpr Color DARK{0.03f, 0.03f, 0.03f, 1};

// Switches the character's contact with mobs and projectiles only, so walls still stop it. The
// setting belongs to the layers, not to the body, and lasts until it is switched back.
void IgnorePlayerCollisions(bool ignore) {
    const int player = Layers::NameToLayer("Player");
    Physics2D::IgnoreLayerCollision(Layers::NameToLayer("Mob"), player, ignore);
    Physics2D::IgnoreLayerCollision(Layers::NameToLayer("Projectile"), player, ignore);
}

void FlashScreen() {
    if (ScreenFlash::instance) ScreenFlash::instance->Flash();
}

// Live mobs of the wave (the list may hold mobs destroyed this frame).
std::vector<Ref<Mob>> LiveMobs() {
    // Returns a copy, so callers may destroy mobs while looping without disturbing the wave's own
    // list.
    std::vector<Ref<Mob>> out;
    for (const Ref<Mob>& m : GameState::instance()->currentMobs)
        if (m) out.push_back(m);
    return out;
}
}  // namespace

// The tongue is drawn in before any power starts. `powerRunning` is cleared by the power itself:
// at once for the shockwave, at the end of the routine for the others.
void Player::ActivatePower() {
    powerRunning = true;
    powerUsed = true;
    StopHook();
    FlashScreen();
    switch (id) {
        case 0:
            ShockwavePower();
            break;
        case 1:
            StartRoutine(PaintballRoutine());
            break;
        case 2:
            StartRoutine(NinjaRoutine());
            break;
        case 3:
            StartRoutine(LoveRoutine());
            break;
        default:
            break;
    }
}

// [SECTION] Shockwave

void Player::ApplyShockwave(Element* element) {
    if (!element) return;
    const Vec2 d = element->transform()->position2D() - transform()->position2D();
    const float dist = d.Length();
    // Falls from 1 at the centre to 0 at the range of 50, beyond which nothing is pushed. At
    // distance 25, f = 0.5 and the push is (0.7 + 0.15) * 150 = 127.5, so even the edge feels at
    // least 70% of the strength.
    const float f = 1 - dist / SHOCKWAVE_RANGE;
    if (f <= 0) return;
    // An element exactly on the character has no direction to be pushed in; the zero vector avoids
    // a division by zero.
    const Vec2 dir = dist <= 0.00001f ? Vec2{} : d / dist;
    element->ApplyShockwave(dir * ((0.7f + 0.3f * f) * SHOCKWAVE_STRENGTH));
}

void Player::ShockwavePower() {
    BurstIf<Shockwave>();
    for (const Ref<Mob>& m : LiveMobs()) ApplyShockwave(m.get());
    // Copied, so that a change to the state's list during the loop cannot invalidate the
    // iteration.
    const std::vector<Ref<Fire>> fires = GameState::instance()->currentFires;
    for (const Ref<Fire>& f : fires)
        if (f) ApplyShockwave(f.get());
    if (Camera2D::instance) Camera2D::instance->Shake(0.5f, 5, true);
    AudioUtils::Play(Sounds::psPowerShockwave, false, transform());
    powerRunning = false;
}

// [SECTION] Paintball

void Player::AttractionPass() {
    // Pulls mobs toward the character, harder when near. At distance 35 of 70, f = 0.5 and the
    // force is (0.5 + 0.25) * 1000 = 750. A force acts only briefly, so the paintball routine
    // repeats this pass every frame.
    const Vec2 me = transform()->position2D();
    for (const Ref<Mob>& m : LiveMobs()) {
        if (!m->r2D) continue;
        const Vec2 d = me - m->transform()->position2D();
        const float dist = d.Length();
        const float f = 1 - dist / PINBALL_RANGE;
        if (f > 0 && dist > 0.00001f) m->r2D->AddForce(d / dist * ((0.5f + 0.5f * f) * PINBALL_STRENGTH));
    }
}

// Keeps the character invincible while mobs are drawn in. The first pass comes before the first
// wait, so the pull begins in the frame of activation.
Routine Player::PaintballRoutine() {
    AudioUtils::Play(Sounds::psPowerPaintball, false, transform());
    if (SoundManager* sounds = SoundManager::instance()) sounds->SetPowerPaintballMix(true);
    BurstIf<FlipperStart>();
    powerInvincible = true;
    BurstIf<Flipper>();
    bool warn = false;
    float i = 0;
    AttractionPass();
    co_await NextFrame();
    for (;;) {
        // Game time, so a frozen game does not use up the power.
        i += Time::deltaTime();
        if (i >= PAINTBALL_DURATION) {
            StopIf<FlipperWarn>(false);
            powerInvincible = false;
            powerRunning = false;
            if (SoundManager* sounds = SoundManager::instance()) sounds->SetPowerPaintballMix(false);
            co_return;
        }
        // `warn` makes the change of effect happen once and not on every remaining frame.
        if (i > PAINTBALL_WARNING && !warn) {
            warn = true;
            StopIf<Flipper>(false);
            BurstIf<FlipperWarn>();
        }
        AttractionPass();
        co_await NextFrame();
    }
}

// [SECTION] Ninja

Vec2 Player::RandomPosition(const Vec2* awayFrom) const {
    // Without a camera the character's position, a half height of 10 and a 16:9 shape stand in.
    Camera2D* c = Camera2D::instance;
    const Vec2 centre = c && c->cam ? c->cam->transform()->position2D() : transform()->position2D();
    const float s = c && c->cam ? c->cam->orthographicSize : 10.f;
    const float r = c && c->cam ? c->cam->aspect() : 16.f / 9.f;
    // On a wide screen a point 1.6 view heights away always exists. On a squarer one (a tablet)
    // a point near the middle may have none: after enough draws the farthest one found is used,
    // rather than drawing for ever.
    constexpr int MAX_DRAWS = 64;
    Vec2 best;
    float bestDistance = -1;
    for (int draw = 0; draw < MAX_DRAWS; ++draw) {
        // The orthographic size is half the view's height, and 0.95 keeps points off the edge:
        // with s = 10 at 16:9, x stays within about 16.9 of the centre and y within 9.5.
        const float x = centre.x + Random::Range(-0.95f * r * s, 0.95f * r * s);
        const float y = centre.y + Random::Range(-0.95f * s, 0.95f * s);
        const Vec2 p{x, y};
        if (!awayFrom) return p;
        const float d = (p - *awayFrom).Length();
        // Far enough from the previous stop to make a visible jump: 16 units when s = 10.
        if (d >= 1.6f * s) return p;
        if (d > bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

// The dash is only shown: the container hops between stops while the physics body stays where it
// is. The mobs visited are remembered and explode together at the end.
Routine Player::NinjaRoutine() {
    // Taken before anything touches the body, to give back the same speed after the dash.
    const float currentSpeed = r2D ? r2D->velocity().Length() : 0.f;
    SetLevelSpritesColor(DARK);
    BurstIf<Ninja>();
    AudioUtils::Play(Sounds::psPowerNinja, true, transform());
    if (SoundManager* sounds = SoundManager::instance()) sounds->SetPowerNinjaMix(true);
    allowLastPunch = false;
    interactivity = false;
    powerInvincible = true;

    // A restart in the middle of the dash destroys this frame, and with it the guard: the camera
    // gets its smoothing back and its override off whichever way the dash ends.
    struct CameraGuard {
        Camera2D* camera;
        float sizeSmoothTime;
        // Turned off once the smoothing has been restored below, so the guard does not write it a
        // second time.
        bool restoreSize = true;
        ~CameraGuard() {
            if (!camera || Camera2D::instance != camera) return;
            if (restoreSize) camera->sizeSmoothTime = sizeSmoothTime;
            camera->UpdateOverride(false);
        }
    } guard{Camera2D::instance, Camera2D::instance ? Camera2D::instance->sizeSmoothTime : 0.f};
    if (guard.camera) guard.camera->sizeSmoothTime = 0;
    IgnorePlayerCollisions(true);
    PepperSnapMain::SetTimeScale(NINJA_TIME_SCALE);
    co_await Seconds(0.005f);

    if (guard.camera) {
        guard.camera->sizeSmoothTime = guard.sizeSmoothTime;
        guard.restoreSize = false;
        guard.camera->UpdateOverride(true, 0.2f);
    }
    AudioUtils::Play(Sounds::psPowerNinjaLines, false, transform());
    co_await Seconds(0.02f);

    std::vector<Ref<Mob>> mobs;
    // Mobs out of view are neither visited nor exploded by the dash.
    for (const Ref<Mob>& m : LiveMobs())
        if (m->visible()) mobs.push_back(m);
    std::vector<Vec2> points;
    if (static_cast<int>(mobs.size()) < NINJA_MIN_STOPS) {
        const int count = NINJA_MIN_STOPS - static_cast<int>(mobs.size());
        // The first point is free; each later one is drawn away from the one before.
        for (int k = 0; k < count; ++k)
            points.push_back(k == 0 ? RandomPosition(nullptr) : RandomPosition(&points.back()));
    }

    std::vector<Vec2> deltas;
    // Read before the body turns kinematic; the character leaves the dash in this direction.
    const Vec2 currentDirection = r2D ? r2D->velocity().Normalized() : Vec2{};
    if (col2D) col2D->SetEnabled(false);
    if (r2D) {
        r2D->SetIsKinematic(true);
        r2D->SetDrag(NINJA_DRAG);
    }
    // FixedUpdate would otherwise cut the exit burst down to the normal cap.
    maxSpeed = NINJA_SPEED;
    // Scaled to nothing, the character is unseen while its container jumps about.
    if (container) container->SetLocalScale({0, 0, 0});

    for (const Vec2& p : points) {
        if (container) container->SetPosition({p.x, p.y, 0});
        co_await Seconds(NINJA_STOP);
        AudioUtils::Play(Sounds::psPowerNinjaUp, false, transform());
    }
    for (const Ref<Mob>& m : mobs) {
        const Vec3 from = container ? container->position() : transform()->position();
        // A mob that has gone meanwhile keeps the container where it is but still adds an entry,
        // so `deltas[k]` goes on matching `mobs[k]`.
        const Vec3 to = m ? m->transform()->position() : from;
        // The direction in 3D (z is 0 throughout), stored flat.
        deltas.push_back(Vec2{to.x - from.x, to.y - from.y}.Normalized() * 200.f);
        if (container) container->SetPosition(to);
        co_await Seconds(NINJA_STOP);
        AudioUtils::Play(Sounds::psPowerNinjaUp, false, transform());
    }

    if (container) container->SetLocalPosition(currentContainerPosition);
    if (col2D) col2D->SetEnabled(true);
    if (r2D) {
        r2D->SetIsKinematic(false);
        // Launches at the raised cap of 1000 while the strong drag brakes the body during the
        // short wait that follows.
        r2D->SetVelocity(currentDirection * maxSpeed);
    }
    if (container) container->SetLocalScale({1, 1, 1});
    co_await Seconds(0.05f);

    if (SoundManager* sounds = SoundManager::instance()) sounds->SetPowerNinjaMix(false);
    AudioUtils::Play(Sounds::psPowerNinjaEnd, false, transform());
    // Mobs destroyed or exploded since they were listed are skipped.
    for (size_t k = 0; k < mobs.size(); ++k)
        if (mobs[k] && !mobs[k]->isExploded) mobs[k]->Explode(Mob::NINJA, deltas[k]);
    if (Camera2D::instance) Camera2D::instance->Shake(0.05f, 30, true);
    FlashScreen();
    StopIf<Ninja>(false);
    // Counts all live mobs, including those that were out of view, so fires go only when the wave
    // is empty.
    if (LiveMobs().empty()) GameState::instance()->ExplodeFires();

    // The guard would do this as well, but only after the ramp below, which still takes several
    // frames.
    if (guard.camera && Camera2D::instance == guard.camera) guard.camera->UpdateOverride(false);
    maxSpeed = currentMaxSpeed;
    if (r2D) {
        r2D->SetDrag(currentDrag);
        // Keeps the direction the body has now and gives it the speed from before the dash.
        r2D->SetVelocity(r2D->velocity().Normalized() * currentSpeed);
    }
    SetLevelSpritesColor(Color::White());
    interactivity = true;
    // Allowed again only after the explosions, so none of them could begin a last punch.
    allowLastPunch = true;
    IgnorePlayerCollisions(false);

    // Speeds the game up gradually in real time. Invincibility lasts until the ramp is over, so
    // the player regains control before becoming vulnerable.
    while (PepperSnapMain::timeScale() < PepperSnapMain::defaultTimeScale()) {
        co_await NextFrame();
        // A world frozen meanwhile (the pause screen, the tuning panel) holds the ramp.
        if (PepperSnapMain::timeScale() > 0)
            PepperSnapMain::SetTimeScale(PepperSnapMain::timeScale() +
                                         Time::unscaledDeltaTime() * NINJA_RAMP_RATE);
    }
    PepperSnapMain::ResetTimeScale();
    powerInvincible = false;
    powerRunning = false;
}

// [SECTION] Love

void Player::FreezePass(SceneObject* loveParticle) {
    // Repeated every frame, so mobs that join during the power are caught too. The effect is
    // handled only when Freeze reports success.
    for (const Ref<Mob>& m : LiveMobs()) {
        if (!m->Freeze()) continue;
        // Inactive children are searched as well, so a mob that already has the effect reuses it
        // and gets no second copy.
        Love* love = m->gameObject()->GetComponentInChildren<Love>(true);
        if (!love && loveParticle) {
            SceneObject* copy = World::Current()->Instantiate(loveParticle, Vec3{}, Quat::Identity());
            copy->name = loveParticle->name;
            // Attached without keeping its world position, so the copy sits at the mob's own
            // origin.
            copy->transform()->SetParent(m->transform(), false);
            copy->SetActive(true);
            love = copy->GetComponent<Love>();
        }
        if (love) love->Burst();
    }
}

Routine Player::LoveRoutine() {
    powerInvincible = true;
    if (SoundManager* sounds = SoundManager::instance()) sounds->SetPowerLoveMix(true);
    // The handle is kept in a member so that Reset can stop the sound if a restart ends this
    // routine early.
    lovePower = AudioUtils::Play(Sounds::rsPowerLoveIn, true, transform());
    SceneObject* loveParticle = Resources::Load("Particles/love");
    float i = 0;
    FreezePass(loveParticle);
    co_await NextFrame();
    for (;;) {
        i += Time::deltaTime();
        if (i >= LOVE_DURATION) {
            FlashScreen();
            lovePower.Stop(StopMode::AllowFadeOut);
            AudioUtils::Play(Sounds::rsPowerLoveOut, false, transform());
            if (SoundManager* sounds = SoundManager::instance()) sounds->SetPowerLoveMix(false);
            for (const Ref<Mob>& m : LiveMobs()) {
                // Only mobs that were actually released have their effect stopped.
                if (!m->Unfreeze()) continue;
                if (Love* love = m->gameObject()->GetComponentInChildren<Love>(true)) love->Stop(false);
            }
            powerInvincible = false;
            powerRunning = false;
            co_return;
        }
        FreezePass(loveParticle);
        co_await NextFrame();
    }
}

}  // namespace pepper
