/*
 * Drives an Animator through chosen time steps and checks the state it ends in, the events its
 * receivers record and the properties its tracks write. A test usually makes a hero in a World,
 * picks a state with Play, sets parameters by name and calls Update with a number of seconds.
 * Update moves time on, fires the events it passes and takes at most one transition, so a test
 * that needs two state changes calls it twice. Play shows a state's first pose without waiting for
 * an Update.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "platform/anim/AnimTestSupport.h"
#include "platform/log/Log.h"

namespace pepper::animtest {
namespace {

using Strings = std::vector<std::string>;

// One row: start in the state from, apply set, run one short update and compare the state's name
// with expected.
struct TransitionCase {
    const char* what;
    const char* from;
    std::function<void(Animator&)> set;
    const char* expected;
};

// The rows come in pairs where they can, one value that fires a transition and one that just fails
// to. Speed 1 takes Idle to Run, for example, while exactly 0.5 leaves it in Idle. Level starts at
// 2, which is why the row that sets nothing stays in Idle.
TEST_F(AnimTest, TransitionsFollowBoolFloatIntAndTriggerParameters) {
    const TransitionCase cases[] = {
        {"bool and float both hold", "Idle",
         [](Animator& a) { a.SetBool("Moving", true), a.SetFloat("Speed", 1); }, "Run"},
        {"float greater is strict", "Idle",
         [](Animator& a) { a.SetBool("Moving", true), a.SetFloat("Speed", 0.5f); }, "Idle"},
        {"bool false (its default)", "Run", [](Animator& a) { a.SetFloat("Speed", 1); }, "Idle"},
        {"float less", "Run", [](Animator& a) { a.SetBool("Moving", true), a.SetFloat("Speed", 0.2f); },
         "Idle"},
        {"no condition holds", "Run", [](Animator& a) { a.SetBool("Moving", true), a.SetFloat("Speed", 1); },
         "Run"},
        {"int equals", "Idle", [](Animator& a) { a.SetInteger("Level", 3); }, "Jump"},
        {"int default 2 matches nothing", "Idle", [](Animator&) {}, "Idle"},
        {"int notEquals", "Jump", [](Animator& a) { a.SetInteger("Level", 4); }, "Idle"},
        {"int notEquals holds back", "Jump", [](Animator& a) { a.SetInteger("Level", 3); }, "Jump"},
        {"int less", "Idle", [](Animator& a) { a.SetInteger("Level", -1); }, "Crouch"},
        {"int greater", "Idle", [](Animator& a) { a.SetInteger("Level", 10); }, "Fly"},
        {"trigger", "Idle", [](Animator& a) { a.SetTrigger("Shoot"); }, "Punch"},
        {"any state", "Run", [](Animator& a) { a.SetTrigger("Die"); }, "Dead"},
    };
    // Each row gets its own world and hero, so a parameter or a pending trigger from one row
    // cannot decide the next.
    for (const auto& c : cases) {
        World world;
        Hero h = MakeHero(world);
        h.animator->Play(c.from);
        c.set(*h.animator);
        h.animator->Update(0.01f);
        EXPECT_EQ(h.animator->GetCurrentStateName(), c.expected) << c.what;
    }
}

// Appear lasts 1 s at normal speed, so 0.6 s gives a normalised time of 0.6, and the further 0.4 s
// reaches the exit time. The new state starts at 0 in the update that switches to it.
TEST_F(AnimTest, ExitTimeWaitsForTheNormalisedTimeAndSpeedsMultiply) {
    World world;
    Hero h = MakeHero(world);
    ASSERT_TRUE(h.animator->IsInState("Appear")) << "the entry state, not the first one listed";
    h.animator->Update(0.6f);
    EXPECT_TRUE(h.animator->IsInState("Appear"));
    EXPECT_NEAR(h.animator->normalizedTime(), 0.6f, 1e-5f);
    h.animator->Update(0.4f);
    EXPECT_TRUE(h.animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(h.animator->normalizedTime(), 0.f);
    EXPECT_EQ(h.recorder->calls, Strings{"ApparitionComplete"}) << "the end event fires before the switch";

    // Run plays at speed 2 over 0.5 s; the animator's speed multiplies that.
    h.animator->Play("Run");
    // Moving and Speed are set so that Run stays put: with Moving at its default of false, the
    // update below would go back to Idle.
    h.animator->SetBool("Moving", true);
    h.animator->SetFloat("Speed", 1);
    h.animator->speed = 0.5f;
    // 0.1 s × 2 × 0.5 moves the clip on by 0.1 s, which is 0.2 of its 0.5 s.
    h.animator->Update(0.1f);
    EXPECT_NEAR(h.animator->normalizedTime(), 0.2f, 1e-5f);
}

TEST_F(AnimTest, AnyStateSkipsTheCurrentStateUnlessItMayRestartIt) {
    World world;
    Hero h = MakeHero(world);
    h.animator->Play("Dead");
    // GetBool also reads a trigger, and shows whether it is still pending. Die leads to Dead,
    // where the hero already is, so the transition is passed over and the trigger stays set.
    h.animator->SetTrigger("Die");
    h.animator->Update(0.1f);
    EXPECT_TRUE(h.animator->IsInState("Dead"));
    EXPECT_TRUE(h.animator->GetBool("Die")) << "not consumed: no transition fired";

    World world2;
    Hero g = MakeHero(world2);
    // Half of Appear is played first, so that a restart can be told from no transition: without
    // one the normalised time would be 0.6 after the next update.
    g.animator->Update(0.5f);
    g.animator->SetTrigger("Respawn");
    g.animator->Update(0.1f);
    EXPECT_TRUE(g.animator->IsInState("Appear"));
    EXPECT_FLOAT_EQ(g.animator->normalizedTime(), 0.f) << "restarted";
    EXPECT_FALSE(g.animator->GetBool("Respawn"));
}

// A trigger waits across updates for a state that can use it. Shoot is set during Punch, survives
// the exit to Idle, and is used up by the following update, which starts Punch again.
TEST_F(AnimTest, TriggerStaysSetUntilATransitionConsumesItOrItIsReset) {
    World world;
    Hero h = MakeHero(world);
    h.animator->Play("Punch");
    h.animator->SetTrigger("Shoot");
    h.animator->Update(0.2f);
    EXPECT_TRUE(h.animator->IsInState("Punch"));
    EXPECT_TRUE(h.animator->GetBool("Shoot"));
    // 0.2 + 0.3 = 0.5 s is the end of Punch. The exit takes this update's one transition, so Shoot
    // has to wait for the next.
    h.animator->Update(0.3f);
    EXPECT_TRUE(h.animator->IsInState("Idle")) << "exit time of the punch";
    EXPECT_TRUE(h.animator->GetBool("Shoot")) << "one transition per update";
    h.animator->Update(0.01f);
    EXPECT_TRUE(h.animator->IsInState("Punch"));
    EXPECT_FALSE(h.animator->GetBool("Shoot"));

    h.animator->SetTrigger("Shoot");
    h.animator->ResetTrigger("Shoot");
    // The same two steps as before, one to finish the punch and one in which a pending Shoot would
    // start another. Staying in Idle shows that the reset cleared it.
    h.animator->Update(0.5f);
    h.animator->Update(0.01f);
    EXPECT_TRUE(h.animator->IsInState("Idle"));
}

TEST_F(AnimTest, ALongFrameFiresEachEventOncePerPassInOrder) {
    World world;
    Hero h = MakeHero(world);
    h.animator->Play("Beat");  // loops every second: Begin at 0, A at 0.25, B at 0.75
    // 2.6 s covers two whole passes and 0.6 s of a third. The third gives Begin and A, but its B,
    // due at 2.75 s, is not reached yet.
    h.animator->Update(2.6f);
    EXPECT_EQ(h.recorder->calls, (Strings{"Begin", "A", "B", "Begin", "A", "B", "Begin", "A"}));
    h.recorder->calls.clear();
    // This stops at 2.7 s, just short of the third B. The next 0.1 s ends at 2.8 s and passes it,
    // so an event that lies between two updates is neither lost nor repeated.
    h.animator->Update(0.1f);
    EXPECT_TRUE(h.recorder->calls.empty());
    h.animator->Update(0.1f);
    EXPECT_EQ(h.recorder->calls, Strings{"B"});

    // A clip that does not loop: both events once, in time order, then its exit transition.
    h.recorder->calls.clear();
    h.animator->Play("Punch");
    // 1 s is twice the length of the punch, so both events fall inside a single update. The second
    // update must add no event.
    h.animator->Update(1.f);
    h.animator->Update(1.f);
    EXPECT_EQ(h.recorder->calls, (Strings{"StartPunch", "EndPunch"}));
    EXPECT_TRUE(h.animator->IsInState("Idle"));
}

TEST_F(AnimTest, EventsBoundAtTheirFirstFireReachReceiversAddedOrDisabledSince) {
    World world;
    Hero h = MakeHero(world);
    h.animator->Play("Beat");  // Begin at 0, A at 0.25, B at 0.75
    h.animator->Update(0.3f);
    // Begin and A have already fired when this second receiver is added to the same object, so it
    // can only hear what comes later.
    Recorder* late = h.root->AddComponent<Recorder>();
    h.recorder->SetEnabled(false);
    // Time goes from 0.3 s to 0.8 s, which passes B at 0.75 s and nothing else.
    h.animator->Update(0.5f);
    EXPECT_EQ(late->calls, Strings{"B"});
    EXPECT_EQ(h.recorder->calls, (Strings{"Begin", "A"})) << "a disabled receiver takes no event";
}

TEST_F(AnimTest, AReceiverThatDeactivatesTheObjectStopsTheRemainingEvents) {
    World world;
    Hero h = MakeHero(world);
    // On receiving A the recorder switches its own object off. The same 2.6 s gave eight events in
    // the test above; here the list must end at A, though the update still had time left to play.
    h.recorder->stopOn = "A";
    h.animator->Play("Beat");
    h.animator->Update(2.6f);
    EXPECT_EQ(h.recorder->calls, (Strings{"Begin", "A"}));
    EXPECT_FALSE(h.root->activeSelf());
}

TEST_F(AnimTest, TracksDriveTheirPropertiesAndAStateShowsItsFirstPoseAtOnce) {
    World world;
    Hero h = MakeHero(world);
    Transform* body = h.body->transform();
    h.animator->Play("Punch");
    // There has been no Update since Play, so these are the values of the tracks at time 0.
    EXPECT_EQ(h.swatch->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(h.swatch->sprites, Strings{"hero/punch0"});
    EXPECT_TRUE(h.fx->activeSelf());
    EXPECT_EQ(body->localPosition(), (Vec3{0, 0, 5}));

    // Half of the 0.5 s punch: the colour is midway between its keys, and alpha, going from 1 to
    // 128/255, is at about 0.751. The sprite and the position do not blend, and have stepped to
    // their next key.
    h.animator->Update(0.25f);
    EXPECT_NEAR(h.swatch->color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(h.swatch->color.b, 0.5f, 1e-5f);
    EXPECT_NEAR(h.swatch->color.a, (1 + 128 / 255.f) / 2, 1e-5f);
    EXPECT_EQ(h.swatch->sprites, (Strings{"hero/punch0", "hero/punch1"}));
    EXPECT_EQ(body->localPosition(), (Vec3{1, 0, 5})) << "a constant track steps at its key";
    // At 0.45 s in all, Fx has been switched off. The sprite list records each assignment, so a
    // size of 2 shows that no sprite was set again.
    h.animator->Update(0.2f);
    EXPECT_FALSE(h.fx->activeSelf());
    EXPECT_EQ(h.swatch->sprites.size(), 2u) << "a sprite is set when its key changes, not every frame";

    // Alpha alone; a scale curve on y alone.
    body->SetLocalScale({4, 4, 4});
    h.swatch->color = {0.2f, 0.3f, 0.4f, 1};
    h.animator->Play("Fade");
    h.animator->Update(0.5f);
    EXPECT_EQ(h.swatch->color, (Color{0.2f, 0.3f, 0.4f, 1}));
    EXPECT_EQ(body->localScale(), (Vec3{4, 2, 4}));

    // Two-number position keys leave z alone.
    body->SetLocalPosition({0, 0, 7});
    h.animator->Play("Idle");
    h.animator->Update(0.25f);
    EXPECT_NEAR(body->localPosition().y, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(body->localPosition().z, 7.f);
}

TEST_F(AnimTest, ReactivationRestartsAtTheEntryStateWithDefaultParameters) {
    World world;
    Hero h = MakeHero(world);
    h.animator->SetBool("Moving", true);
    h.animator->SetFloat("Speed", 1);
    h.animator->SetInteger("Level", 5);
    // The first update ends Appear and goes to Idle, and the second goes from Idle to Run. One
    // long update would not do, since only one transition is taken in each.
    h.animator->Update(1.f);
    h.animator->Update(0.01f);
    ASSERT_TRUE(h.animator->IsInState("Run"));
    ASSERT_EQ(h.body->transform()->localScale(), (Vec3{1, 1, 1}));

    // Switching the object off and on must undo everything set above: the state, its time, all
    // three parameters (Level returns to 2, not 0) and the pose. Body is at scale 1 just before,
    // so the 0 found afterwards must have been written by the reactivation.
    h.root->SetActive(false);
    h.root->SetActive(true);
    EXPECT_TRUE(h.animator->IsInState("Appear"));
    EXPECT_FLOAT_EQ(h.animator->normalizedTime(), 0.f);
    EXPECT_FALSE(h.animator->GetBool("Moving"));
    EXPECT_FLOAT_EQ(h.animator->GetFloat("Speed"), 0.f);
    EXPECT_EQ(h.animator->GetInteger("Level"), 2);
    EXPECT_EQ(h.body->transform()->localScale(), (Vec3{0, 0, 0}))
        << "the appearance's first pose, before any update";
}

// Three animators share one world and differ only in update mode. After one normal frame and five
// with time stopped, the scaled one is still at 0.1 s and the unscaled one is at 0.6 s. The manual
// one stays at 0, because the system leaves it to be updated by hand.
TEST_F(AnimTest, TheSystemAdvancesUnscaledAnimatorsWhileTimeIsStopped) {
    World world;
    Hero scaled = MakeHero(world, AnimatorUpdateMode::Normal);
    Hero unscaled = MakeHero(world, AnimatorUpdateMode::UnscaledTime);
    Hero manual = MakeHero(world, AnimatorUpdateMode::Manual);
    world.Frame(0.1);
    EXPECT_NEAR(scaled.animator->stateTime(), 0.1, 1e-5);
    Time::SetTimeScale(0);
    for (int i = 0; i < 5; ++i) world.Frame(0.1);
    EXPECT_NEAR(scaled.animator->stateTime(), 0.1, 1e-5);
    EXPECT_NEAR(unscaled.animator->stateTime(), 0.6, 1e-5);
    EXPECT_DOUBLE_EQ(manual.animator->stateTime(), 0.0);
    // Eleven frames give the unscaled animator about 1.1 s, past the 1 s of Appear with room for
    // rounding.
    for (int i = 0; i < 5; ++i) world.Frame(0.1);
    EXPECT_TRUE(unscaled.animator->IsInState("Idle"));
    EXPECT_EQ(unscaled.recorder->calls, Strings{"ApparitionComplete"});
    EXPECT_TRUE(scaled.recorder->calls.empty());
}

TEST_F(AnimTest, AnUnknownParameterIsAWarningLoggedOnce) {
    World world;
    Hero h = MakeHero(world);
    // The capture has to exist before the first wrong call: a warning is logged once, so a later
    // capture would miss it.
    LogCapture log;
    h.animator->SetBool("Nope", true);
    h.animator->SetTrigger("Nope");
    EXPECT_FALSE(h.animator->GetBool("Nope"));
    // A known name used with the wrong type also warns once, and leaves the parameter alone, as
    // the last check of Moving shows.
    h.animator->SetFloat("Moving", 1);
    h.animator->SetFloat("Moving", 2);
    h.animator->Update(0.1f);
    // Counts the warnings that contain the text; lines of other levels are left out.
    auto count = [&](const char* text) {
        auto lines = log.Lines();
        return std::count_if(lines.begin(), lines.end(), [&](const LogEntry& e) {
            return e.level == LogLevel::Warning && e.text.find(text) != std::string::npos;
        });
    };
    EXPECT_EQ(count("no parameter 'Nope'"), 1);
    EXPECT_EQ(count("'Moving' is a bool, not a float"), 1);
    EXPECT_FALSE(h.animator->GetBool("Moving"));
}

// An AnimatorParameterId remembers where its name was found, and that place holds for one
// controller only. The test uses the id, swaps the controller and uses the same id again.
TEST_F(AnimTest, AResolvedParameterFollowsAChangeOfController) {
    World world;
    Hero h = MakeHero(world);
    const AnimatorParameterId shoot("Shoot"), nope("Nope");
    h.animator->Play("Idle");
    h.animator->SetTrigger(shoot);
    h.animator->Update(0.01f);
    EXPECT_EQ(h.animator->GetCurrentStateName(), "Punch");
    // A controller whose triggers sit in another order: the id resolves again instead of
    // setting whatever parameter now holds its old index.
    auto reordered = std::make_shared<AnimatorController>(*h.animator->controller());
    const int at = reordered->FindParameter("Shoot"), die = reordered->FindParameter("Die");
    ASSERT_GE(at, 0);
    ASSERT_GE(die, 0);
    std::swap(reordered->parameters[static_cast<size_t>(at)],
              reordered->parameters[static_cast<size_t>(die)]);
    h.animator->SetController(reordered);
    h.animator->SetTrigger(shoot);
    EXPECT_TRUE(h.animator->GetBool("Shoot"));
    EXPECT_FALSE(h.animator->GetBool("Die"));
    h.animator->ResetTrigger(shoot);
    EXPECT_FALSE(h.animator->GetBool("Shoot"));
    LogCapture log;
    h.animator->SetBool(nope, true);
    h.animator->SetBool(nope, true);
    auto lines = log.Lines();
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const LogEntry& e) { return e.text.find("no parameter 'Nope'") != std::string::npos; }),
              1);
}

TEST_F(AnimTest, AnyStateTransitionsLeaveOutTheStatesAndGroupsTheyExcept) {
    // One row: start in from, fire trigger and compare the state afterwards. An expected state
    // equal to from means that the transition was held back, except in the Hit row.
    struct Case {
        const char* from;
        const char* trigger;
        const char* expected;
        const char* what;
    };
    const Case cases[] = {
        {"Appear", "Boom", "Appear", "a state excepted by name"},
        {"Idle", "Boom", "Boom", "a state not excepted"},
        {"Appear", "Hit", "Appear", "a state of an excepted group"},
        {"Boom", "Hit", "Boom", "another state of that group"},
        {"Fire", "Hit", "Hit", "outside the group"},
        {"Hit", "Hit", "Hit", "an exclusion list still lets a transition restart its own state"},
    };
    for (const auto& c : cases) {
        World world;
        Hero h = MakeHero(world, AnimatorUpdateMode::Manual, "mob");
        // Fire is a bool parameter as well as a state. It is true only in the row that starts
        // there, so that the bool agrees with the state during the 0.3 s update.
        h.animator->SetBool("Fire", std::string(c.from) == "Fire");
        h.animator->Play(c.from);
        h.animator->Update(0.3f);
        h.animator->SetTrigger(c.trigger);
        h.animator->Update(0.01f);
        EXPECT_EQ(h.animator->GetCurrentStateName(), c.expected) << c.what;
        // A transition that was held back must leave its trigger pending. The Hit row is left out,
        // because there the transition does fire and leads back to the same state.
        if (std::string(c.expected) == c.from && std::string(c.from) != "Hit") {
            EXPECT_TRUE(h.animator->GetBool(c.trigger)) << c.what << ": not consumed";
        }
    }
    // In the Hit row the name is the same with or without a restart, so the time is checked here:
    // a restarted state is near 0, not 0.31 s along.
    World world;
    Hero h = MakeHero(world, AnimatorUpdateMode::Manual, "mob");
    h.animator->Play("Hit");
    h.animator->Update(0.3f);
    h.animator->SetTrigger("Hit");
    h.animator->Update(0.01f);
    EXPECT_LT(h.animator->normalizedTime(), 0.1f) << "restarted";
}

// With a rest pose, entering a state first puts back what that state does not animate, so a
// property cannot keep a value from an earlier clip. The rest values are read before the entry
// state's first pose is written.
TEST_F(AnimTest, WithARestPoseWhatAStateDoesNotAnimateGoesBackToItsTemplateValue) {
    World world;
    Hero h = MakeHero(world, AnimatorUpdateMode::Manual, "mob");
    // The appearance scales Body from 0; the rest values are those from before it.
    Transform* body = h.body->transform();
    ASSERT_EQ(body->localScale(), (Vec3{0, 0, 0}));
    h.fx->SetActive(false);  // changed after the rest pose was read: not a rest value

    h.animator->Play("Hit");  // colour, sprite, Fx active, Body position (0, 0, 5)
    h.animator->Update(0.1f);
    EXPECT_EQ(body->localPosition(), (Vec3{0, 0, 5}));
    EXPECT_EQ(body->localScale(), (Vec3{1, 1, 1})) << "the appearance's scale is put back";
    EXPECT_EQ(h.swatch->shown, "hero/punch0");

    h.animator->Play("Fire");  // an empty state: everything back
    EXPECT_EQ(body->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(h.swatch->color, Color::White());
    EXPECT_EQ(h.swatch->shown, "hero/rest");
    EXPECT_TRUE(h.fx->activeSelf()) << "active at the first entry";

    // Idle moves x and y only: z alone returns.
    h.animator->Play("Hit");
    h.animator->Update(0.3f);
    // Idle writes x and y itself, so they go from 4 to the 0 of its first keys. It has no key for
    // z, so the 5 that Hit left there can only return to 0 through the rest pose.
    body->SetLocalPosition({4, 4, 5});
    h.animator->Play("Idle");
    EXPECT_EQ(body->localPosition(), (Vec3{0, 0, 0}));
    h.animator->Update(0.25f);
    EXPECT_NEAR(body->localPosition().y, 0.5f, 1e-5f);

    // Without a rest pose a state leaves the last pose as it is.
    World world2;
    Hero g = MakeHero(world2);
    g.animator->Play("Punch");
    // 0.3 s is past the keys that move Body to x = 1 and show the second sprite, so the values
    // that must survive the switch to Dead differ from those of the first pose.
    g.animator->Update(0.3f);
    g.animator->Play("Dead");
    EXPECT_EQ(g.body->transform()->localPosition(), (Vec3{1, 0, 5}));
    EXPECT_EQ(g.swatch->shown, "hero/punch1");
}

// Compares the two controllers as data first, then plays the derived one. Clips are compared as
// pointers, so equality means the same clip object and not just equal contents. FindState gives -1
// for a name it does not know, so the states used as indices here have to exist.
TEST_F(AnimTest, AControllerOnABaseReplacesClipsByStateAndAddsItsOwn) {
    auto base = AnimationLibrary::LoadController("mob");
    auto kind = AnimationLibrary::LoadController("mob-kind");
    EXPECT_EQ(kind->name, "mob-kind");
    EXPECT_TRUE(kind->restPose) << "inherited";
    EXPECT_EQ(kind->states[kind->FindState("Hit")].clip, base->states[base->FindState("Hit")].clip);
    EXPECT_EQ(kind->states[kind->FindState("Fire")].clip, AnimationLibrary::LoadClip("fade"));
    EXPECT_EQ(kind->states[kind->FindState("Idle")].clip, nullptr) << "null empties a state";
    EXPECT_EQ(base->states[base->FindState("Fire")].clip, nullptr) << "the base is left as it was";
    EXPECT_EQ(base->FindState("Shut"), -1);
    EXPECT_EQ(base->FindParameter("Closed"), -1);

    World world;
    Hero h = MakeHero(world, AnimatorUpdateMode::Manual, "mob-kind");
    h.animator->Update(1.f);
    h.animator->Update(0.01f);
    ASSERT_TRUE(h.animator->IsInState("Idle")) << "the base's transitions";
    EXPECT_EQ(h.body->transform()->localScale(), (Vec3{1, 1, 1}));
    h.animator->SetBool("Fire", true);
    h.animator->Update(0.01f);
    EXPECT_TRUE(h.animator->IsInState("Fire"));
    // Fire was entered at time 0 by the update before, so this is the middle of the fade clip,
    // where the scale curve has y at 2.
    h.animator->Update(0.5f);
    EXPECT_NEAR(h.body->transform()->localScale().y, 2.f, 1e-4f) << "its own clip plays";
    h.animator->SetBool("Closed", true);
    h.animator->Update(0.01f);
    EXPECT_TRUE(h.animator->IsInState("Shut")) << "its own state, reached through its own transition";
    EXPECT_EQ(h.body->transform()->localScale(), (Vec3{1, 1, 1})) << "rest pose, from the base";
    // Both Fire and Closed are still true, so the trigger has to win over them.
    h.animator->SetTrigger("Boom");
    h.animator->Update(0.01f);
    EXPECT_TRUE(h.animator->IsInState("Boom")) << "the base's any-state transitions come first";
    // Closed is still true, and would lead to Shut in this update if Boom were not excepted from
    // that transition.
    h.animator->Update(0.01f);
    EXPECT_TRUE(h.animator->IsInState("Boom")) << "the base's group excepts it from Shut too";
}

// Switched on by a clip, it asks the animator for something else straight away.
struct OnEnableHook : Component {
    static constexpr const char* TYPE_NAME = "AnimTestOnEnableHook";
    std::function<void()> onEnable;
    void OnEnable() override {
        // The callback is set after the component is added, and calling an empty std::function
        // throws, hence the check.
        if (onEnable) onEnable();
    }
};

// Play is entered a second time from inside itself: writing the pose switches Fx on, which runs
// OnEnable, which calls the animator again. The inner call must win, and the outer one must write
// nothing more when control returns to it.
TEST_F(AnimTest, AnObjectAClipSwitchesOnMayPlayAnotherStateOrReplaceTheController) {
    const auto clip = [](const char* text) { return AnimationClip::Parse(text, "test clip"); };
    // The order of the tracks matters. Fx comes first, so the callback runs while Body's position
    // is still to be written, and an x of 5 would show that the old clip went on.
    const auto show = clip(R"({"duration": 1, "tracks": [
        {"path": "Fx", "property": "active", "keys": [[0, true]]},
        {"path": "Body", "property": "position", "keys": [[0, [5, 0, 0]]]}]})");
    const auto other = clip(R"({"duration": 1, "tracks": [
        {"path": "Body", "property": "scale", "keys": [[0, [2, 2, 2]]]},
        {"path": "Body/Sprite", "property": "position", "keys": [[0, [2, 0, 0]]]}]})");
    // Builds a controller from text. The last argument turns a clip path into a clip: "show" gives
    // the first, and any other path gives the second.
    const auto controller = [&](bool restPose) {
        return AnimatorController::Parse(
            std::string(R"({"restPose": )") + (restPose ? "true" : "false") + R"(,
            "states": [{"name": "Idle"}, {"name": "Show", "clip": "show"}, {"name": "Other", "clip": "other"}]})",
            "test controller", [&](const std::string& path) { return path == "show" ? show : other; });
    };
    struct Case {
        const char* what;
        bool restPose;
        bool replace;  // replace the controller (its only owner) rather than play "Other"
    };
    for (const Case c :
         {Case{"plays another state", false, false}, Case{"replaces the controller", false, true},
          Case{"puts the rest pose back and replaces the controller", true, true}}) {
        World world;
        Hero h = MakeHero(world);
        h.fx->SetActive(c.restPose);  // with a rest pose: on at rest, so entering Idle puts it back on
        // The controller is passed as a temporary, so no other owner remains in the test. When the
        // callback replaces it, the animator's reference goes while Play is still under way.
        h.animator->SetController(controller(c.restPose));
        auto* hook = h.fx->AddComponent<OnEnableHook>();
        Animator* animator = h.animator;
        // Switched off only after the controller has been set, so Fx is on in the rest pose and
        // off now. Entering Idle then has something to switch on, and OnEnable runs.
        if (c.restPose) h.fx->SetActive(false);
        hook->onEnable = [&c, animator] {
            if (c.replace)
                animator->SetController(std::shared_ptr<const AnimatorController>());
            else
                animator->Play("Other");
        };
        h.animator->Play(c.restPose ? "Idle" : "Show");
        EXPECT_TRUE(h.fx->activeSelf()) << c.what;
        if (c.replace) {
            EXPECT_EQ(h.animator->controller(), nullptr) << c.what;
            EXPECT_EQ(h.body->transform()->localPosition(), (Vec3{0, 0, 0}))
                << c.what << ": nothing more of the clip";
            continue;
        }
        EXPECT_TRUE(h.animator->IsInState("Other")) << c.what;
        EXPECT_EQ(h.body->transform()->localScale(), (Vec3{2, 2, 2})) << c.what;
        EXPECT_EQ(h.swatch->gameObject()->transform()->localPosition(), (Vec3{2, 0, 0}))
            << c.what << ": the old clip's tracks stop at the switch";
    }
}

}  // namespace
}  // namespace pepper::animtest
