// The character's animation content (assets/anim) and the effect templates, loaded from the real
// assets folder and played on a rig with the object names of the character template.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Fields.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace pepper {
namespace {

using Strings = std::vector<std::string>;
// The step for hand-driven updates and world frames in these tests, so a frame count turns into
// seconds by dividing by 60: six frames are 0.1 s and 240 are 4 s.
constexpr float FRAME = 1.f / 60;

/// Stands in for the character's event receiver: records the events the clips call.
struct EventLog : Component {
    static constexpr const char* TYPE_NAME = "ContentTestEventLog";
    // The registered names are the same strings the methods push into calls, so an expected event
    // name in a test must match both places. A new clip event needs an entry here as well as a
    // method.
    static void Reflect(Fields<EventLog>& f) {
        f.Method("ApparitionComplete", &EventLog::ApparitionComplete)
            .Method("StartBall", &EventLog::StartBall)
            .Method("EndBall", &EventLog::EndBall)
            .Method("StartPunch", &EventLog::StartPunch)
            .Method("EndPunch", &EventLog::EndPunch)
            .Method("FootStep", &EventLog::FootStep);
    }
    // Kept in call order with repeats, because the tests read front() and back() as first and
    // latest event. Tests that care only about one action clear it after the setup has run, since
    // the appearance logs an event of its own.
    Strings calls;
    void ApparitionComplete() { calls.push_back("ApparitionComplete"); }
    void StartBall() { calls.push_back("StartBall"); }
    void EndBall() { calls.push_back("EndBall"); }
    void StartPunch() { calls.push_back("StartPunch"); }
    void EndPunch() { calls.push_back("EndPunch"); }
    void FootStep() { calls.push_back("FootStep"); }
    size_t Count(const std::string& name) const { return std::count(calls.begin(), calls.end(), name); }
};

// Each string serves both as the trigger name and as the name of the state that trigger must lead
// to, so the loops below can use one value for both.
const char* const LAST_BLOWS[] = {"LastKick1",  "LastKick2", "LastPunch1",
                                  "LastPunch2", "LastKeke1", "LastKeke2"};
const char* const LOCOMOTION[] = {"idle", "move", "swing", "ball"};

class PlayerAnimationContentTest : public ::testing::Test {
protected:
    // Registration comes first because the rigs and the instantiated templates need the component
    // types. The library is emptied here and again in TearDown, so no test works on animation
    // content cached by another.
    void SetUp() override {
        RegisterPlatformComponents();
        Register<EventLog>();
        AnimationLibrary::Clear();
    }
    void TearDown() override { AnimationLibrary::Clear(); }

    /// Visual (Animator driven by hand, EventLog) > Sprite > Face, Stem, Ball (inactive).
    struct Rig {
        // These are plain pointers to what MakeRig created in the World passed to it. Use a Rig
        // only while that World is in scope; the loops below therefore build both afresh on each
        // pass.
        SceneObject* visual;
        Animator* animator;
        EventLog* log;
        SpriteRenderer* face;
        SceneObject* stem;
        SceneObject* ball;
    };
    // Builds the hierarchy first and hands the controller to the animator last, when the objects
    // and the event receiver already exist. The object names and their nesting must stay as the
    // clips expect them. A new rig starts in the controller's entry state, so a test that wants
    // play must first get past the appearance.
    static Rig MakeRig(World& world) {
        Rig r{};
        r.visual = world.CreateObject("Visual");
        SceneObject* sprite = world.CreateObject("Sprite", r.visual->transform());
        sprite->AddComponent<SpriteRenderer>()->SetSprite("player/body");
        SceneObject* face = world.CreateObject("Face", sprite->transform());
        r.face = face->AddComponent<SpriteRenderer>();
        r.face->SetSprite("player/face");
        r.stem = world.CreateObject("Stem", sprite->transform());
        r.stem->transform()->SetLocalPosition({0, 0.38f, 0});
        r.stem->AddComponent<SpriteRenderer>()->SetSprite("player/stem");
        r.ball = world.CreateObject("Ball", sprite->transform());
        r.ball->AddComponent<SpriteRenderer>()->SetSprite("player/ball");
        // Starts inactive, so finding it active later proves that a clip switched it on.
        r.ball->SetActive(false);
        r.log = r.visual->AddComponent<EventLog>();
        r.animator = r.visual->AddComponent<Animator>();
        // Time then moves only through the Update calls made by Run and OneFrame, which lets a
        // test check the state after an exact number of frames without stepping the world.
        r.animator->updateMode = AnimatorUpdateMode::Manual;
        r.animator->SetController("PepperSnap");
        return r;
    }
    // Steps whole frames until the summed time reaches the limit, so it may run slightly past it:
    // 0.5 s takes about 30 updates. Zero or negative seconds do nothing.
    static void Run(Animator& a, float seconds) {
        for (float t = 0; t < seconds; t += FRAME) a.Update(FRAME);
    }
    /// What the character sets every frame.
    static void Drive(Animator& a, bool connected, bool moving, float speed) {
        // These values stay in force through every later Run until the next call, unlike a trigger
        // sent through OneFrame.
        a.SetBool("Connected", connected);
        a.SetBool("Moving", moving);
        a.SetFloat("Speed", speed);
    }
    /// One frame with a trigger the character clears right after it (as it does for Shoot,
    /// HitWall, Punch and PunchKill).
    static void OneFrame(Animator& a, const char* trigger) {
        // The reset matters when the current state ignores the trigger. Left set, it would wait
        // and fire in a later state that accepts it, and the test would no longer show what a
        // single-frame trigger does.
        a.SetTrigger(trigger);
        a.Update(FRAME);
        a.ResetTrigger(trigger);
    }
    /// Past the appearance, then into a locomotion state the way play gets there.
    static void Reach(Animator& a, const std::string& state) {
        // Turns the state name into inputs: "idle" gives not moving at speed 0, "move" gives
        // moving at 5, "swing" adds the connection at the same speed, and "ball" is unconnected at
        // 60.
        Drive(a, state == "swing", state != "idle", state == "ball" ? 60.f : state == "idle" ? 0.f : 5.f);
        Run(a, 1);
        // A failed ASSERT returns from this helper only; the calling test goes on with its next
        // line.
        ASSERT_EQ(a.GetCurrentStateName(), state);
    }
};

TEST_F(PlayerAnimationContentTest, ControllerCarriesTheWholeVocabularyAndEveryStateIsReachable) {
    auto c = AnimationLibrary::LoadController("PepperSnap");
    using T = AnimatorParameterType;
    const std::pair<const char*, T> params[] = {
        {"Connected", T::Bool},    {"Moving", T::Bool},        {"Speed", T::Float},
        {"Shoot", T::Trigger},     {"HitWall", T::Trigger},    {"Punch", T::Trigger},
        {"PunchKill", T::Trigger}, {"Death", T::Trigger},      {"LastKick1", T::Trigger},
        {"LastKick2", T::Trigger}, {"LastPunch1", T::Trigger}, {"LastPunch2", T::Trigger},
        {"LastKeke1", T::Trigger}, {"LastKeke2", T::Trigger}};
    for (const auto& [name, type] : params) {
        const int i = c->FindParameter(name);
        // Must be fatal, because a negative index would be used on the parameter list in the next
        // line.
        ASSERT_GE(i, 0) << name;
        EXPECT_EQ(c->parameters[i].type, type) << name;
    }

    const AnimationClip& appear = *c->states[c->entryState].clip;
    ASSERT_FALSE(appear.events.empty());
    EXPECT_EQ(appear.events.back().name, "ApparitionComplete");
    EXPECT_FLOAT_EQ(appear.events.back().time, appear.duration) << "at its last moment";
    EXPECT_NE(c->FindState("ball"), -1);

    // Breadth-first from the entry; only Death may be left without a way out.
    std::vector<bool> seen(c->states.size());
    std::deque<int> open{c->entryState};
    // States are marked when they are queued, not when they are taken out. Each one therefore
    // enters the queue at most once, and the loop ends even though the transitions form cycles.
    seen[c->entryState] = true;
    while (!open.empty()) {
        const int s = open.front();
        open.pop_front();
        std::vector<int> out;
        for (size_t t = 0; t < c->transitions.size(); ++t)
            if (c->Leaves(c->transitions[t], s)) out.push_back(static_cast<int>(t));
        for (int t : out)
            if (!seen[c->transitions[t].to])
                seen[c->transitions[t].to] = true, open.push_back(c->transitions[t].to);
        // The comparison below works in both directions: Death must have no transition out, and
        // any other state must have at least one.
        const bool deadEnd = out.empty();
        EXPECT_EQ(deadEnd, c->states[s].name == "Death") << c->states[s].name;
    }
    for (size_t s = 0; s < seen.size(); ++s) EXPECT_TRUE(seen[s]) << c->states[s].name << " is unreachable";
}

TEST_F(PlayerAnimationContentTest, EveryClipAnimatesOnlyTheRigAndCallsKnownEvents) {
    World world;
    Rig r = MakeRig(world);
    // Created after the rig, so only messages logged while the clips play are collected. The test
    // has no list of allowed targets or events; it relies on the animation code logging a problem,
    // and each captured line becomes a failure.
    LogCapture log;
    for (const auto& state : r.animator->controller()->states) {
        r.animator->Play(state.name);
        // The extra 0.1 s carries playback past the clip's end, so events placed at the very last
        // moment, as in the appearance, are reached too.
        Run(*r.animator, state.clip->duration + 0.1f);
    }
    for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
}

TEST_F(PlayerAnimationContentTest, FastFreeFlightRollsIntoTheBallAndOutAgain) {
    World world;
    Rig r = MakeRig(world);
    // One second at speed 60 has to cover the appearance and the roll into the ball, which is why
    // the log must begin with ApparitionComplete and end with StartBall.
    Drive(*r.animator, false, true, 60);
    Run(*r.animator, 1);
    ASSERT_TRUE(r.animator->IsInState("ball"));
    EXPECT_EQ(r.log->calls.front(), "ApparitionComplete");
    EXPECT_EQ(r.log->calls.back(), "StartBall");
    EXPECT_TRUE(r.ball->activeSelf());
    EXPECT_FALSE(r.face->gameObject()->activeSelf());
    EXPECT_FALSE(r.stem->activeSelf());

    // Still unconnected and moving, only slower. Dropping from 60 to 20 must leave the ball within
    // 0.1 s, and the objects that were switched must all return to their earlier state.
    Drive(*r.animator, false, true, 20);
    Run(*r.animator, 0.1f);
    EXPECT_TRUE(r.animator->IsInState("move"));
    EXPECT_EQ(r.log->calls.back(), "EndBall");
    EXPECT_FALSE(r.ball->activeSelf());
    EXPECT_TRUE(r.face->gameObject()->activeSelf());
    EXPECT_TRUE(r.stem->activeSelf());
}

TEST_F(PlayerAnimationContentTest, EachBlowFiresStartPunchThenEndPunchAndReturnsToPlay) {
    const char* const blows[] = {"Punch",      "PunchKill",  "LastKick1", "LastKick2",
                                 "LastPunch1", "LastPunch2", "LastKeke1", "LastKeke2"};
    for (const char* blow : blows) {
        World world;
        Rig r = MakeRig(world);
        Reach(*r.animator, "move");
        // Drops what the appearance and the move state logged, so only events caused by the blow
        // are compared.
        r.log->calls.clear();
        OneFrame(*r.animator, blow);
        EXPECT_TRUE(r.animator->IsInState(blow)) << blow;
        EXPECT_EQ(r.face->spritePath(), "player/face_punch") << blow;
        Run(*r.animator, 0.5f);
        Strings punches;
        // Other events, such as footsteps from the move state, may fall into the same half second.
        // Only the two punch events are compared, so a missing, doubled or swapped one fails.
        for (const auto& c : r.log->calls)
            if (c == "StartPunch" || c == "EndPunch") punches.push_back(c);
        EXPECT_EQ(punches, (Strings{"StartPunch", "EndPunch"})) << blow;
        EXPECT_TRUE(r.animator->IsInState("move")) << blow;
        EXPECT_EQ(r.face->spritePath(), "player/face") << blow;
    }
    // The last blows run at a twentieth of real time: a few real seconds at most.
    auto c = AnimationLibrary::LoadController("PepperSnap");
    for (const char* blow : LAST_BLOWS) {
        const float d = c->states[c->FindState(blow)].clip->duration;
        // At a twentieth of real time, 0.1 s of clip lasts 2 s for the player and 0.16 s lasts 3.2
        // s.
        EXPECT_TRUE(d >= 0.1f && d <= 0.16f) << blow << " lasts " << d;
    }
}

TEST_F(PlayerAnimationContentTest, OneFrameTriggersActFromEveryStateOfPlay) {
    struct Case {
        const char* trigger;
        std::vector<const char*> from;
    };
    // The trigger must lead to the state of the same name, also when that state is already
    // playing, as with Shoot from Shoot. HitWall is checked from fewer states than the other
    // three.
    const Case cases[] = {
        {"Shoot", {"idle", "move", "swing", "ball", "Shoot", "HitWall", "Punch", "PunchKill"}},
        {"Punch", {"idle", "move", "swing", "ball", "Shoot", "HitWall", "Punch", "PunchKill"}},
        {"PunchKill", {"idle", "move", "swing", "ball", "Shoot", "HitWall", "Punch", "PunchKill"}},
        {"HitWall", {"idle", "move", "swing", "Shoot"}},
    };
    for (const auto& c : cases)
        for (const char* from : c.from) {
            World world;
            Rig r = MakeRig(world);
            Reach(*r.animator, "move");
            // Reach gets past the appearance, then Play jumps straight to the state under test.
            // The inputs still say moving at speed 5, so the trigger has to be obeyed even where
            // those inputs do not fit the state.
            r.animator->Play(from);
            r.log->calls.clear();
            OneFrame(*r.animator, c.trigger);
            EXPECT_TRUE(r.animator->IsInState(c.trigger)) << c.trigger << " from " << from;
            // Zero right after the update shows that the state was entered in this very frame.
            // When source and target are the same state, this is what tells a restart from playing
            // on.
            EXPECT_EQ(r.animator->normalizedTime(), 0.f) << c.trigger << " from " << from << " (re)started";
            if (std::string(c.trigger) == "HitWall") {
                EXPECT_EQ(r.log->Count("FootStep"), 1u) << from;
            }
        }
}

TEST_F(PlayerAnimationContentTest, AppearanceAndLastBlowsAreNotCutShortByPlay) {
    World world;
    Rig r = MakeRig(world);
    // The rig is new and still appearing. Each trigger gets one frame and is then cleared, so none
    // is left waiting for the end of the appearance.
    for (const char* t : {"Shoot", "HitWall", "Punch", "PunchKill"}) OneFrame(*r.animator, t);
    EXPECT_TRUE(r.animator->IsInState("Appear"));
    for (const char* last : LAST_BLOWS) {
        r.animator->Play(last);
        for (const char* t : {"Shoot", "HitWall", "Punch", "PunchKill"}) OneFrame(*r.animator, t);
        // Picks a last blow other than the one playing. With the four single frames before it,
        // this update makes five frames, about 0.083 s, which is less than the 0.1 s the shortest
        // last blow may last, so the clip cannot simply have ended.
        r.animator->SetTrigger(last == std::string("LastKick1") ? "LastKick2" : "LastKick1");
        r.animator->Update(FRAME);
        EXPECT_TRUE(r.animator->IsInState(last));
    }
}

TEST_F(PlayerAnimationContentTest, DeathTakesOverFromEveryStateAndHolds) {
    const char* const from[] = {"idle", "move", "swing", "ball", "Shoot", "HitWall", "Punch", "LastPunch2"};
    for (const char* state : from) {
        World world;
        Rig r = MakeRig(world);
        Reach(*r.animator, "move");
        r.animator->Play(state);
        r.animator->SetTrigger("Death");
        r.animator->Update(FRAME);
        EXPECT_TRUE(r.animator->IsInState("Death")) << state;
        EXPECT_EQ(r.face->spritePath(), "player/face_dead") << state;
        // Matters most when coming from the ball state: dying must also hide the ball.
        EXPECT_FALSE(r.ball->activeSelf()) << state;
        // Set without a reset, unlike in OneFrame, so the triggers stay available during the three
        // seconds of fast movement that follow. Death must hold against all of it.
        for (const char* t : {"Shoot", "HitWall", "Punch", "LastKick1"}) r.animator->SetTrigger(t);
        Drive(*r.animator, true, true, 60);
        Run(*r.animator, 3);
        EXPECT_TRUE(r.animator->IsInState("Death")) << state << ": no way out";
    }

    // Killed while appearing: the appearance completes first.
    World world;
    Rig r = MakeRig(world);
    // The trigger is not cleared, so it waits through the appearance and is taken afterwards. The
    // first logged event proves that order.
    r.animator->SetTrigger("Death");
    Run(*r.animator, 1);
    EXPECT_TRUE(r.animator->IsInState("Death"));
    EXPECT_EQ(r.log->calls.front(), "ApparitionComplete");
}

TEST_F(PlayerAnimationContentTest, EffectTemplatesLoadAndPlay) {
    struct Case {
        const char* path;
        bool looping;
    };
    const Case cases[] = {{"Particles/hitWall", false},
                          {"Particles/powerReady", true},
                          {"Particles/finish", false},
                          {"Particles/portal", false}};
    World world;
    for (const auto& c : cases) {
        SceneObject* o = Instantiate(Resources::Load(c.path));
        ASSERT_NE(o, nullptr) << c.path;
        auto* ps = o->GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr) << c.path;
        for (ParticleSystem* p : o->GetComponentsInChildren<ParticleSystem>()) {
            EXPECT_EQ(p->sortingLayer, "FX") << c.path;
            EXPECT_FALSE(p->playOnAwake) << c.path << ": the game plays it";
            EXPECT_EQ(p->looping, c.looping) << c.path;
        }
        // A frame without Play shows that the template stays quiet after being instantiated.
        world.Frame(FRAME);
        EXPECT_FALSE(ps->IsAlive()) << c.path;
        ps->Play();
        for (int i = 0; i < 6; ++i) world.Frame(FRAME);
        int alive = 0;
        // Summed over the systems found, so it is enough that one of them has emitted within the
        // first 0.1 s.
        for (ParticleSystem* p : o->GetComponentsInChildren<ParticleSystem>()) alive += p->particleCount();
        EXPECT_GT(alive, 0) << c.path;
        for (int i = 0; i < 240; ++i) world.Frame(FRAME);
        // Four seconds are enough for a one-shot effect to die out, while a looping one must still
        // be running.
        EXPECT_EQ(ps->IsAlive(), c.looping) << c.path << " after 4 s";
    }

    // Bounces come in quick succession: a second hit a few frames later bursts again (Play does
    // not restart a system still emitting).
    auto* wall = Instantiate(Resources::Load<ParticleSystem>("Particles/hitWall"));
    wall->Play();
    // Nine frames are 0.15 s, by which time emission must have ended. Were it still going, the
    // second Play would be ignored and the count would not rise in the next frame.
    for (int i = 0; i < 9; ++i) world.Frame(FRAME);
    const int before = wall->particleCount();
    wall->Play();
    world.Frame(FRAME);
    EXPECT_GT(wall->particleCount(), before);
}

TEST_F(PlayerAnimationContentTest, TapMarkerShowsOnTriggerThenFadesAndRestarts) {
    World world;
    SceneObject* o = Instantiate(Resources::Load("Prefabs/Feedback"));
    ASSERT_EQ(o->name, "Feedback");
    auto* marker = o->GetComponent<SpriteRenderer>();
    auto* animator = o->GetComponent<Animator>();
    ASSERT_TRUE(marker && animator);
    EXPECT_EQ(marker->spritePath(), "fx/tap_marker");
    EXPECT_EQ(marker->sortingLayer, "FX");
    world.Frame(FRAME);
    EXPECT_EQ(marker->color.a, 0.f) << "hidden until shown";

    auto* ring = o->GetComponentInChildren<ParticleSystem>(true);
    ASSERT_NE(ring, nullptr);
    for (int show = 0; show < 2; ++show) {
        animator->SetTrigger("Show");
        // The prefab's animator is driven by the world here, not by hand. Two frames let it take
        // the trigger and play a little of the state before the values are read.
        world.Frame(FRAME);
        world.Frame(FRAME);
        EXPECT_TRUE(animator->IsInState("Show"));
        EXPECT_GT(marker->color.a, 0.9f);
        EXPECT_LT(o->transform()->localScale().x, 0.7f);
        EXPECT_GT(ring->particleCount(), 0) << "the ring bursts with each show";
        // With the two frames above, the second trigger comes 12 frames, or 0.2 s, after the
        // first. The small scale and high alpha checked on the second pass then show that the
        // state started over.
        for (int i = 0; i < 10; ++i) world.Frame(FRAME);  // shown again before it is over
    }
    // Together with the last ten frames of the loop this gives 0.7 s since the last trigger,
    // enough to fade out and return to the hidden pose.
    for (int i = 0; i < 30; ++i) world.Frame(FRAME);
    EXPECT_TRUE(animator->IsInState("Hidden"));
    EXPECT_EQ(marker->color.a, 0.f);
    EXPECT_NEAR(o->transform()->localScale().x, 0.4f, 1e-4f);
}

}  // namespace
}  // namespace pepper
