// The bananas' and projectiles' animation content (assets/anim/.../enemy) on their visual
// templates (Prefabs/Visuals): the parameters and clip events the mob code relies on, and every
// state played on the real rig without a warning.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/MobEventReceiver.h"
#include "platform/Platform.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Fields.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/SpriteRenderer.h"

namespace pepper {
namespace {

using Strings = std::vector<std::string>;
// Checks animation content at two levels: controllers read straight from the library for their
// parameters and clip events, and visual prefabs spawned and stepped by hand to see which state
// they reach. Spawn puts the animator in manual mode, so time moves only through Update or Run,
// one sixtieth of a second per step. The tests that spawn create a World first, and the fixture
// clears the shared animation library before and after so that no cached clip passes between
// tests.
constexpr float FRAME = 1.f / 60;

const char* const KINDS[] = {"Raroruvudev",  "Bananacopter", "Banazai",      "Bananagrenade", "Superbanana",
                             "Bananabunker", "Bananapichon", "Bananaballon", "BananaDino"};
const char* const FIRES[] = {"ParableFire", "HomingFire", "Grenade", "Mine", "Sun"};

class EnemyAnimationContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPlatformComponents();
        Register<MobEventReceiver>();
        AnimationLibrary::Clear();
    }
    void TearDown() override { AnimationLibrary::Clear(); }

    // Returns null when the prefab yields no object or the object has no Animator on its root;
    // callers assert on the result before using it.
    static Animator* Spawn(const std::string& visual) {
        SceneObject* o = Instantiate(Resources::Load("Prefabs/Visuals/" + visual));
        if (!o) return nullptr;
        auto* a = o->GetComponent<Animator>();
        // Manual mode lets a test set a parameter, advance exactly one frame and look at the state
        // in between.
        if (a) a->updateMode = AnimatorUpdateMode::Manual;
        return a;
    }
    static void Run(Animator& a, float seconds) {
        // Whole frames are played until the time is reached, so a run may overshoot by up to one
        // frame and any positive duration plays at least one.
        for (float t = 0; t < seconds; t += FRAME) a.Update(FRAME);
    }
    static Strings Events(const AnimatorController& c, const char* state) {
        Strings names;
        const int s = c.FindState(state);
        // A missing state and a state without a clip both give an empty list, the same as a clip
        // without events. The bunker's empty "fire" row relies on this.
        if (s < 0 || !c.states[s].clip) return names;
        for (const auto& e : c.states[s].clip->events) names.push_back(e.name);
        return names;
    }
};

TEST_F(EnemyAnimationContentTest, EachKindCarriesTheParametersAndEventsItsCodeUses) {
    struct Case {
        const char* kind;
        Strings bools;
        Strings fire;  // the events of its "fire" state, in clip order
    };
    const Strings shot = {"Fire", "FireComplete"};
    // The bool names are the ones set from code and must match exactly, case included: the
    // bunker's is "mine" in lower case. Superbanana's firing only reports its end, while
    // BananaDino's has two extra events before the shot.
    const Case cases[] = {
        {"Raroruvudev", {"Run", "Fire", "Falling"}, shot},
        {"Bananacopter", {"Run", "Fire"}, shot},
        {"Banazai", {"Run", "Fire"}, shot},
        {"Bananagrenade", {"Run", "Fire", "Falling"}, shot},
        {"Superbanana", {"Run", "Fire"}, {"FireComplete"}},
        {"Bananabunker", {"mine"}, {}},
        {"Bananapichon", {"Run", "Fire"}, shot},
        {"Bananaballon", {"Fire"}, shot},
        {"BananaDino", {"Run", "Fire", "Falling"}, {"Fire1", "Fire2", "Fire", "FireComplete"}},
    };
    for (const auto& c : cases) {
        auto ctl = AnimationLibrary::LoadController(std::string("enemy/") + c.kind);
        for (const auto& b : c.bools) {
            // FindParameter gives a negative index for an unknown name, so this has to stop the
            // test before the index is used below.
            const int p = ctl->FindParameter(b);
            ASSERT_GE(p, 0) << c.kind << " lacks " << b;
            EXPECT_EQ(ctl->parameters[p].type, AnimatorParameterType::Bool) << c.kind << " " << b;
        }
        const int projectile = ctl->FindParameter("Projectile");
        ASSERT_GE(projectile, 0) << c.kind;
        EXPECT_EQ(ctl->parameters[projectile].type, AnimatorParameterType::Trigger);
        EXPECT_EQ(ctl->states[ctl->entryState].name, "apparition") << c.kind;
        EXPECT_EQ(Events(*ctl, "fire"), c.fire) << c.kind;
        // The guard also protects the lookup: with no expected events the state may not exist, and
        // its index could not be used.
        if (!c.fire.empty()) {
            const AnimationClip& fire = *ctl->states[ctl->FindState("fire")].clip;
            // The closing event must sit on the clip's very end, so a 0.8 second clip needs it at
            // 0.8.
            EXPECT_FLOAT_EQ(fire.events.back().time, fire.duration)
                << c.kind << ": FireComplete ends the clip";
        }
    }
    auto dino = AnimationLibrary::LoadController("enemy/BananaDino");
    // The list keeps duplicates, so a walk cycle must carry both steps, not just one.
    EXPECT_EQ(Events(*dino, "move"), (Strings{"FootStep", "FootStep"}));
    auto bunker = AnimationLibrary::LoadController("enemy/Bananabunker");
    EXPECT_EQ(Events(*bunker, "idle"), (Strings{"SetDangerous", "SetUndangerous"}));
    EXPECT_EQ(Events(*bunker, "closed"), Strings{"SetUndangerous"}) << "a shut bunker is harmless";
}

TEST_F(EnemyAnimationContentTest, AMobAppearsThenFollowsItsParametersAndLeavesTheFiringAtOnce) {
    for (const char* kind : KINDS) {
        // A fresh world per kind keeps one mob's objects out of the next one's run.
        World world;
        Animator* a = Spawn(kind);
        ASSERT_NE(a, nullptr) << kind;
        ASSERT_TRUE(a->IsInState("apparition")) << kind;
        // One second has to outlast the apparition, which must then pass to "idle" without any
        // parameter being set.
        Run(*a, 1);
        ASSERT_TRUE(a->IsInState("idle")) << kind;
        const bool bunker = std::string(kind) == "Bananabunker";
        a->SetBool(bunker ? "mine" : "Fire", true);
        // A single frame must be enough: a transition that waited for the current clip to finish
        // would fail here.
        a->Update(FRAME);
        EXPECT_TRUE(a->IsInState(bunker ? "closed" : "fire")) << kind;
        Run(*a, 0.2f);
        // The code ends a firing early (off screen, launched, frozen): the state follows at once.
        a->SetBool(bunker ? "mine" : "Fire", false);
        a->Update(FRAME);
        EXPECT_TRUE(a->IsInState("idle")) << kind;
        if (!bunker) {
            a->SetTrigger("Projectile");
            a->Update(FRAME);
            EXPECT_TRUE(a->IsInState("hit")) << kind;
            // Both bools are raised after the hit and held for a second, so a way out of "hit"
            // through either of them would show.
            a->SetBool("Fire", true);
            a->SetBool("Run", true);
            Run(*a, 1);
            EXPECT_TRUE(a->IsInState("hit")) << kind << ": a launched mob never walks or fires again";
        }
    }
}

TEST_F(EnemyAnimationContentTest, EveryStateOfEveryVisualPlaysOnItsRigWithoutAWarning) {
    World world;
    // Capture begins before the first spawn, so messages from loading a prefab are caught along
    // with those from playing it.
    LogCapture log;
    std::vector<std::string> visuals(std::begin(KINDS), std::end(KINDS));
    for (const char* f : FIRES) visuals.push_back(std::string("Fires/") + f);
    for (const auto& v : visuals) {
        Animator* a = Spawn(v);
        ASSERT_NE(a, nullptr) << v;
        ASSERT_NE(a->controller(), nullptr) << v;
        for (const auto& state : a->controller()->states) {
            // Play jumps straight to the state, which reaches those that parameters alone would
            // make awkward to enter.
            a->Play(state.name);
            // The extra tenth carries playback past the clip's end, so events placed on the last
            // instant are fired too. A state without a clip runs for 0.6 seconds.
            Run(*a, (state.clip ? state.clip->duration : 0.5f) + 0.1f);
        }
        // The body is the first sprite: the mob code culls by it.
        auto* first = a->gameObject()->GetComponentInChildren<SpriteRenderer>(true);
        ASSERT_NE(first, nullptr) << v;
        EXPECT_TRUE(first->gameObject()->name == "Body" || first->gameObject()->name == "Shell") << v;
    }
    // Any captured line fails the test, whatever its level.
    for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
}

TEST_F(EnemyAnimationContentTest, AProjectileBlowsUpOnBoomAndAsksToBeRemovedAtTheEnd) {
    for (const char* f : FIRES) {
        World world;
        Animator* a = Spawn(std::string("Fires/") + f);
        ASSERT_NE(a, nullptr) << f;
        SceneObject* blast = a->gameObject()->Find("Blast");
        ASSERT_NE(blast, nullptr) << f;
        EXPECT_FALSE(blast->activeSelf()) << f;
        // Grenade and Mine go through "warning" first, so their blast is tested from that state;
        // the others blow up straight from where they start.
        const bool fused = std::string(f) == "Grenade" || std::string(f) == "Mine";
        if (fused) {
            a->SetTrigger("warning");
            a->Update(FRAME);
            EXPECT_TRUE(a->IsInState("warning")) << f;
        }
        a->SetTrigger("Boom");
        a->Update(FRAME);
        ASSERT_TRUE(a->IsInState("boom")) << f;
        // Body and Blast must swap on the very frame "boom" is entered, otherwise both or neither
        // would be seen.
        EXPECT_TRUE(blast->activeSelf()) << f;
        EXPECT_FALSE(a->gameObject()->Find("Body")->activeSelf()) << f;
        const AnimationClip& boom = *a->controller()->states[a->controller()->FindState("boom")].clip;
        ASSERT_FALSE(boom.events.empty()) << f;
        EXPECT_EQ(boom.events.back().name, "Kill") << f;
        // "Kill" asks for removal, so an earlier time would cut the blast short.
        EXPECT_FLOAT_EQ(boom.events.back().time, boom.duration) << f;
        a->SetTrigger("Boom");
        a->Update(FRAME);
        // Normalized time is the played fraction of the clip; a restart would throw it back
        // towards zero, below this threshold.
        EXPECT_GT(a->normalizedTime(), 0.02f) << f << ": a second Boom does not restart the blast";
    }
}

}  // namespace
}  // namespace pepper
