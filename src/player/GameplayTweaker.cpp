/*
 * Draws the tuning panel, writes its values straight into the live character, tongue, camera and
 * physics, and keeps them in preference profiles. Start registers Draw with the overlay, while
 * Update waits for the character, Shoot and the camera, stores the values it finds as "default"
 * and only then loads "current". After that Update watches for the opening gesture, and Toggle
 * pauses or resumes the game and saves "current" on closing. Save and Load share no table of
 * settings, so a new setting needs a line in both with the same key string.
 */
#include "player/GameplayTweaker.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "core/PepperSnapMain.h"
#include "platform/core/Fields.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Preferences.h"
#include "platform/ui/ImGuiOverlay.h"
#include "platform/ui/ImmediateUi.h"
#include "player/Camera2D.h"
#include "player/Player.h"
#include "player/Shoot.h"
#include "screens/LoadingScreen.h"
#include "screens/Pause.h"

namespace pepper {

namespace {
constexpr const char* PANEL = "Gameplay Tweaker";
// These names are part of the stored keys, so changing one cuts off what was saved under it. The
// load and save rows index this array and DIGITS together, up to 4.
constexpr const char* PROFILES[] = {"profile1", "profile2", "profile3", "profile4"};
constexpr const char* DIGITS[] = {"1", "2", "3", "4"};

/// The character's collider material, made its own so a change does not leak into other bodies.
PhysicsMaterial2D* OwnMaterial(Collider2D* c) {
    // A missing collider gives null, and both callers then skip RefreshCollider, which does not
    // check its argument.
    if (!c) return nullptr;
    if (!c->sharedMaterial()) c->SetSharedMaterial(std::make_shared<PhysicsMaterial2D>());
    return c->sharedMaterial().get();
}
/// Whole number with its thousands grouped by commas: 12345 → "12,345".
std::string Grouped(int n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Works from the right so earlier positions stay valid: 1234567 has 7 digits, so commas go in
    // at 4 and then 1, giving 1,234,567. Three digits start at 0 and get none.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return (n < 0 ? "-" : "") + digits;
}
void RefreshCollider(Collider2D* c) {
    // Bounciness and friction take effect when the collider is made again.
    c->SetEnabled(false);
    c->SetEnabled(true);
}
}  // namespace

void GameplayTweaker::Reflect(Fields<GameplayTweaker>&) {}

// The character's object name leads the key, as in "Player.current.scale", so characters with
// different names keep separate profiles.
std::string GameplayTweaker::Key(const std::string& profile, const char* key) const {
    const std::string owner = Player::instance ? Player::instance->gameObject()->name : "Player";
    return owner + "." + profile + "." + key;
}

void GameplayTweaker::Save(const std::string& profile) const {
    Player* p = Player::instance;
    Shoot* s = Shoot::instance;
    if (!p || !s) return;
    PreferenceStore& store = Preferences::Get();
    // The panel size doubles as the mark that a profile exists: Load looks for this key and does
    // nothing without it.
    store.SetInt(Key(profile, KEY_CHECK), scale);
    store.SetFloat(Key(profile, "Player.instance.shoot.baseElasticity"), s->baseElasticity);
    store.SetFloat(Key(profile, "Player.instance.shoot.elasticity"), s->elasticity);
    // Key strings are stored data, spelled exactly as in Load; altering one on either side alone
    // would lose the saved value.
    store.SetFloat(Key(profile, "Player.instance.shoot.Player.instance.shootSpeed"), s->shootSpeed);
    store.SetFloat(Key(profile, "Player.instance.shoot.smoothElasticity"), s->smoothElasticity);
    store.SetInt(Key(profile, "Player.instance.shoot.forceMode"), s->forceMode);
    store.SetFloat(Key(profile, "Player.instance.maxSpeed"), p->maxSpeed);
    store.SetInt(Key(profile, "Player.instance.invicible"), p->invincible ? 1 : 0);
    store.SetFloat(Key(profile, "Player.instance.rigidbody2D.mass"), p->r2D ? p->r2D->mass() : 1.f);
    store.SetFloat(Key(profile, "Player.instance.collider2D.sharedMaterial.bounciness"),
                   p->col2D ? p->col2D->bounciness() : 0.f);
    store.SetFloat(Key(profile, "Player.instance.collider2D.sharedMaterial.friction"),
                   p->col2D ? p->col2D->friction() : 0.4f);
    store.SetFloat(Key(profile, "Physics2D.gravity.y"), Physics2D::gravity().y);
    // Without a camera these keys are left alone, so camera values saved earlier under the profile
    // survive.
    if (Camera2D* c = Camera2D::instance) {
        store.SetFloat(Key(profile, "Camera2D.instance.minZoom"), c->minZoom);
        store.SetFloat(Key(profile, "Camera2D.instance.maxZoom"), c->maxZoom);
        store.SetFloat(Key(profile, "Camera2D.instance.sizeSmoothTime"), c->sizeSmoothTime);
        store.SetFloat(Key(profile, "Camera2D.instance.followMinSmoothTime"), c->followMinSmoothTime);
        store.SetFloat(Key(profile, "Camera2D.instance.followMaxSmoothTime"), c->followMaxSmoothTime);
        store.SetFloat(Key(profile, "Camera2D.instance.followChangeSpeed"), c->followChangeSpeed);
    }
    store.Save();
}

void GameplayTweaker::Load(const std::string& profile) {
    Player* p = Player::instance;
    Shoot* s = Shoot::instance;
    PreferenceStore& store = Preferences::Get();
    if (!p || !s || !store.HasKey(Key(profile, KEY_CHECK))) return;
    // A key missing from the profile falls back on the live value, so that setting stays as it is.
    auto f = [&](const char* key, float fallback) { return store.GetFloat(Key(profile, key), fallback); };
    // A stored number outside 0 to 3 would match no size button, and -1 would make Draw's factor
    // 0, which it divides by.
    scale = std::clamp(store.GetInt(Key(profile, KEY_CHECK), scale), 0, 3);
    s->baseElasticity = f("Player.instance.shoot.baseElasticity", s->baseElasticity);
    s->elasticity = f("Player.instance.shoot.elasticity", s->elasticity);
    s->shootSpeed = f("Player.instance.shoot.Player.instance.shootSpeed", s->shootSpeed);
    s->smoothElasticity = f("Player.instance.shoot.smoothElasticity", s->smoothElasticity);
    s->forceMode = store.GetInt(Key(profile, "Player.instance.shoot.forceMode"), s->forceMode);
    p->maxSpeed = f("Player.instance.maxSpeed", p->maxSpeed);
    p->invincible = store.GetInt(Key(profile, "Player.instance.invicible"), p->invincible ? 1 : 0) == 1;
    if (p->r2D) p->r2D->SetMass(f("Player.instance.rigidbody2D.mass", p->r2D->mass()));
    if (PhysicsMaterial2D* m = OwnMaterial(p->col2D.get())) {
        m->bounciness = f("Player.instance.collider2D.sharedMaterial.bounciness", m->bounciness);
        m->friction = f("Player.instance.collider2D.sharedMaterial.friction", m->friction);
        RefreshCollider(p->col2D.get());
    }
    Physics2D::SetGravity({Physics2D::gravity().x, f("Physics2D.gravity.y", Physics2D::gravity().y)});
    if (Camera2D* c = Camera2D::instance) {
        c->minZoom = f("Camera2D.instance.minZoom", c->minZoom);
        c->maxZoom = f("Camera2D.instance.maxZoom", c->maxZoom);
        c->sizeSmoothTime = f("Camera2D.instance.sizeSmoothTime", c->sizeSmoothTime);
        c->followMinSmoothTime = f("Camera2D.instance.followMinSmoothTime", c->followMinSmoothTime);
        c->followMaxSmoothTime = f("Camera2D.instance.followMaxSmoothTime", c->followMaxSmoothTime);
        c->followChangeSpeed = f("Camera2D.instance.followChangeSpeed", c->followChangeSpeed);
    }
}

void GameplayTweaker::Start() {
    // The level builds the character and the camera on its first frame; the panel waits for them.
    if (ImGuiOverlay* overlay = ImGuiOverlay::current()) overlay->AddPanel(PANEL, [this] { Draw(); });
}

void GameplayTweaker::OnDestroy() {
    // Closing an open panel here lifts the pause and saves; otherwise the time scale of 0 could
    // outlive the panel.
    if (display) Toggle();
    // The registered callback holds `this`, so it has to go before the object does.
    if (ImGuiOverlay* overlay = ImGuiOverlay::current()) overlay->RemovePanel(PANEL);
}

void GameplayTweaker::Toggle() {
    display = !display;
    if (Pause* pause = Pause::instance) {
        pause->ToggleSilent();
    } else {
        // Without the pause screen (a bare arena), the same silent pause by hand: the world
        // waits and taps do not reach the character.
        Player* p = Player::instance;
        if (display) {
            // Kept so closing brings back what was running: a slow motion of 0.5 goes to 0 and
            // returns to 0.5, not 1.
            pausedTimeScale_ = PepperSnapMain::timeScale();
            PepperSnapMain::SetTimeScale(0);
            if (p) {
                pausedInteractivity_ = p->interactivity;
                p->interactivity = false;
            }
        } else {
            PepperSnapMain::SetTimeScale(pausedTimeScale_);
            if (p) p->interactivity = pausedInteractivity_;
        }
    }
    if (!display) Save(CURRENT_PROFILE);
}

void GameplayTweaker::Update() {
    if (!started_) {
        if (!Player::instance || !Shoot::instance || !Camera2D::instance) return;
        started_ = true;
        if (!initialized) {
            initialized = true;
            // Must come before the load below, or "default" would hold tuned values and the
            // Beginner button would not bring back the level's own.
            Save(DEFAULT_PROFILE);
        }
        Load(CURRENT_PROFILE);
        // A hand already on the screen when the level appears does not count as a new touch.
        previousTouchCount = Input::touchCount();
        return;
    }
    if (LoadingScreen::loading()) {
        previousTouchCount = 3;  // a hand on the screen through the curtain is not a new touch
        return;
    }
    const int touches = Input::touchCount();
    // Counts only the step from below three fingers to three or more: 2 to 3 toggles, 3 to 4 or a
    // held hand does not, and lifting below three arms it again.
    if ((touches > 2 && previousTouchCount < 3) || Input::GetKeyDown(Key::Backspace)) Toggle();
    previousTouchCount = touches;
}

void GameplayTweaker::ValueRow(const char* name, float& value, float min, float max, int decimals) {
    const float step = decimals == 1 ? 0.02f : 0.2f;
    ui::Label(fmt::format("{:>18} : ", name));
    ui::SameLine();
    // Text after ## sets the widget's identity without being shown, so the many "-" and "+"
    // buttons stay distinct.
    ui::Slider(fmt::format("##{}", name).c_str(), value, min, max, decimals);
    ui::SameLine();
    // "-" and "+" step while held and may go past the slider's ends.
    if (ui::RepeatButton(fmt::format("-##{}", name).c_str(), 25)) value -= step;
    ui::SameLine();
    if (ui::RepeatButton(fmt::format("+##{}", name).c_str(), 25)) value += step;
}

void GameplayTweaker::Draw() {
    if (!display) return;
    Player* p = Player::instance;
    Shoot* s = Shoot::instance;
    Camera2D* c = Camera2D::instance;
    if (!p || !s) return;
    // Sizes 0 to 3 give 0.5, 1, 1.5 and 2. A density under 164 counts as 164 below; at 328 dpi and
    // 150% the interface scale is 2 × 1.5 = 3.
    const float factor = (static_cast<float>(scale) + 1) * 0.5f;
    const float uiScale = std::max(Screen::dpi(), DEFAULT_DPI) / DEFAULT_DPI * factor;
    if (ui::BeginWindow(PANEL, windowRect, uiScale)) {
        int newScale = scale;
        if (ui::Toolbar("scale", newScale, {"50%", "100%", "150%", "200%"})) {
            // The window's corner is divided by the change in scale so it stays put on screen:
            // from 100% to 200%, x 5 becomes 2.5, drawn at twice the scale.
            const float ratio = ((newScale + 1) * 0.5f) / factor;
            windowRect.x /= ratio;
            windowRect.y /= ratio;
            scale = newScale;
        }
        if (ui::Button("Display FPS"))
            if (ImGuiOverlay* overlay = ImGuiOverlay::current())
                overlay->SetFpsVisible(!overlay->fpsVisible());

        ui::Title("Profiles");
        if (ui::Button("Beginner", 120, 40)) Load(DEFAULT_PROFILE);
        ui::SameLine();
        if (ui::Button("Advanced", 120, 40)) {
            // The defaults go in first so that settings beyond the four below do not carry over
            // from an earlier profile.
            Load(DEFAULT_PROFILE);
            s->elasticity = 15;
            s->shootSpeed = 800;
            s->smoothElasticity = 0.2f;
            p->maxSpeed = 125;
        }
        ui::Label("Load : ");
        for (int i = 0; i < 4; ++i) {
            ui::SameLine();
            if (ui::ColoredButton(fmt::format("{}##load", DIGITS[i]).c_str(), {0.67f, 1, 0.67f, 1}, 40, 40))
                Load(PROFILES[i]);
        }
        ui::Label("Save : ");
        for (int i = 0; i < 4; ++i) {
            ui::SameLine();
            if (ui::ColoredButton(fmt::format("{}##save", DIGITS[i]).c_str(), {1, 0.67f, 0.67f, 1}, 40, 40))
                Save(PROFILES[i]);
        }

        ui::Title("Shoot");
        ValueRow("Base elasticity", s->baseElasticity, 0, 500, 0);
        ValueRow("Elasticity", s->elasticity, 0, 100, 0);
        ValueRow("Speed", s->shootSpeed, 0, 800, 0);
        ValueRow("Delay", s->smoothElasticity, 0, 1, 1);
        ui::Label("Elasticity distribution :");
        ui::Toolbar("forceMode", s->forceMode, {"Off", "Static", "Dynamic"});

        ui::Title("Player");
        ValueRow("Max speed", p->maxSpeed, 0, 150, 0);
        if (p->r2D) {
            float mass = p->r2D->mass();
            ValueRow("Mass", mass, 0, 20, 1);
            // The "-" button can pass zero, so the mass is held at 0.01 or more before it reaches
            // the body.
            p->r2D->SetMass(std::max(mass, 0.01f));
        }
        if (PhysicsMaterial2D* m = OwnMaterial(p->col2D.get())) {
            const float b = m->bounciness, fr = m->friction;
            ValueRow("Bounciness", m->bounciness, 0, 1, 1);
            ValueRow("Friction", m->friction, 0, 5, 1);
            // Draw runs repeatedly while the panel is open, so the collider is remade only when a
            // value changed.
            if (b != m->bounciness || fr != m->friction) RefreshCollider(p->col2D.get());
        }
        float gravity = Physics2D::gravity().y;
        const float before = gravity;
        ValueRow("Gravity", gravity, -40, 0, 0);
        if (gravity != before) Physics2D::SetGravity({Physics2D::gravity().x, gravity});
        if (ui::Button(p->invincible ? "Player is invincible" : "Player is not invincible"))
            p->invincible = !p->invincible;

        if (c) {
            ui::Title("Camera (not saved)");
            ValueRow("Min. zoom", c->minZoom, 1, 60, 1);
            ValueRow("Max. zoom", c->maxZoom, 1, 60, 1);
            ValueRow("Zoom smooth", c->sizeSmoothTime, 0, 5, 1);
            ValueRow("Min. follow smooth", c->followMinSmoothTime, 0, 1, 1);
            // May go negative: Camera2D floors the smoothing time at 0, so with a minimum of 0.15
            // and a maximum of -0.15 it aims for 0 from half of top speed on.
            ValueRow("Max. follow smooth", c->followMaxSmoothTime, -3, 1, 1);
            ValueRow("Follow change speed", c->followChangeSpeed, 0, 1, 1);
        }
    }
    ui::EndWindow();
    const Vec2 v = p->r2D ? p->r2D->velocity() : Vec2{};
    // Converts the screen height into panel units and goes up 25: at 328 dpi, 1200 pixels and 100%
    // that is 1200 / 2 - 25 = 575. The floor of 1 keeps a reported density of 0 from dividing.
    ui::ScreenLabel(
        "Player speed : " + Grouped(static_cast<int>(v.Length())),
        {5, DEFAULT_DPI / std::max(Screen::dpi(), 1.f) * static_cast<float>(Screen::height()) / factor - 25});
}

}  // namespace pepper
