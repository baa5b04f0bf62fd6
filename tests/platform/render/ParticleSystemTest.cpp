/*
 * Steps particle systems through a World at a fixed frame length and checks how many particles
 * live and whether the system still plays or emits. Except where the start on activation or
 * loading from JSON is tested, a system comes from the fixture's helper stopped, empty and without
 * a rate, so what it emits is what the test asks for. The helper that runs frames then advances
 * time, and the expected counts follow from frames × DT.
 */
#include <gtest/gtest.h>

#include "platform/core/ContentBuilder.h"
#include "platform/core/ContentError.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderComponents.h"

namespace pepper {
namespace {

// Frames of 1/8 s: exact in binary, so burst and lifetime boundaries fall where the test says.
constexpr double DT = 0.125;

class ParticleSystemTest : public ::testing::Test {
protected:
    // The generator is static, so it is reseeded before each test; the outcome does not depend on
    // which tests ran earlier.
    void SetUp() override { Random::Seed(7); }
    // The returned system belongs to the world's object, so the pointer is good only while that
    // object lives. The 10 s lifetime outlasts the runs that keep it (at most 25 frames, 3.125 s),
    // so there the count equals the number emitted.
    ParticleSystem* Make(World& world, const char* name = "Burst", Transform* parent = nullptr) {
        auto* ps = world.CreateObject(name, parent)->AddComponent<ParticleSystem>();
        ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);  // it played on being added
        // Set once the component is already added, so it cannot hold back the first play; that is
        // why the Stop comes before it.
        ps->playOnAwake = false;
        ps->rateOverTime = 0;
        ps->startLifetime = {10, 10};
        return ps;
    }
    // Time passed is frames × DT: 8 frames make one second.
    static void Run(World& world, int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(DT);
    }
};

TEST_F(ParticleSystemTest, BurstsFireOncePerPassAtTheirTime) {
    World world;
    auto* ps = Make(world);
    ps->duration = 1;
    ps->looping = false;
    // Each burst reads time, count, cycles, interval: the last one asks for 2 particles three
    // times, 0.125 s apart.
    ps->bursts = {{0.f, 30, 1, 0.f}, {0.5f, 10, 1, 0.f}, {0.75f, 2, 3, 0.125f}};
    ps->Play();
    Run(world, 1);
    EXPECT_EQ(ps->particleCount(), 30);
    Run(world, 4);  // t = 0.625: the 0.5 burst fired
    EXPECT_EQ(ps->particleCount(), 40);
    Run(world, 3);  // t = 1: three cycles of 2 at 0.75, 0.875, 1.0 (the last is past the duration)
    // 40 + 2 + 2: a cycle falling exactly on the duration is dropped, so a pass covers 0 up to but
    // not including 1.
    EXPECT_EQ(ps->particleCount(), 44);
    EXPECT_FALSE(ps->isEmitting());
    Run(world, 8);
    EXPECT_EQ(ps->particleCount(), 44) << "a one-shot system does not fire again";
}

TEST_F(ParticleSystemTest, LoopingSystemFiresItsBurstEveryPassAndRateAddsUp) {
    World world;
    auto* ps = Make(world);
    ps->duration = 1;
    ps->bursts = {{0.f, 5, 1, 0.f}};
    ps->Play();
    // 17 × 0.125 = 2.125 s, one frame into the third pass, so 3 × 5 = 15. Repeating relies on
    // `looping` being on by default.
    Run(world, 17);  // passes starting at 0, 1 and 2
    EXPECT_EQ(ps->particleCount(), 15);

    auto* steady = Make(world, "Steady");
    steady->rateOverTime = 20;
    steady->Play();
    // 20 per second is 2.5 particles a frame, so the fraction has to carry over between frames;
    // dropping it would give 8 × 2 = 16.
    Run(world, 8);
    EXPECT_EQ(steady->particleCount(), 20) << "20 per second for one second";
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    World world;
    auto* ps = Make(world);
    ps->startLifetime = {0.5f, 0.5f};
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 10) << "Emit works without playing";
    Run(world, 3);
    EXPECT_EQ(ps->particleCount(), 10);
    // The age reaches exactly 0.5 here: a particle is gone once its age equals its lifetime, not a
    // frame later.
    Run(world, 1);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->startLifetime = {0.25f, 1.0f};
    ps->Emit(50);
    // After 0.5 s the particles that drew a short lifetime are gone and the others remain. Four
    // frames later, at 1.0 s, even the longest possible lifetime has ended.
    Run(world, 4);
    const int early = ps->particleCount();
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 50) << "lifetimes drawn from the range die at different times";
    Run(world, 4);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PoolCapsTheCount) {
    World world;
    auto* ps = Make(world);
    // The burst asks for 80 in a single frame, so the limit has to cut a burst short, not just
    // hold back the next one.
    ps->maxParticles = 50;
    ps->bursts = {{0.f, 80, 1, 0.f}};
    ps->Play();
    Run(world, 1);
    EXPECT_EQ(ps->particleCount(), 50);
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutUnlessCleared) {
    World world;
    auto* ps = Make(world);
    ps->rateOverTime = 40;
    ps->startLifetime = {0.5f, 0.5f};
    ps->Play();
    Run(world, 2);
    const int alive = ps->particleCount();
    // Without live particles here the checks after Stop would pass without testing anything.
    ASSERT_GT(alive, 0);
    ps->Stop();
    EXPECT_TRUE(ps->isPlaying()) << "still playing while particles live";
    Run(world, 1);
    EXPECT_LE(ps->particleCount(), alive) << "no new particles after Stop";
    // With the frame above this makes 0.625 s since Stop, longer than the 0.5 s lifetime, so even
    // the youngest particle has died and playing ends by itself.
    Run(world, 4);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    ps->Play();
    Run(world, 2);
    // Clearing takes effect within the call: no frame runs before the checks.
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ChildrenPlayStopAndClearWithTheirParent) {
    World world;
    auto* parent = Make(world, "Parent");
    auto* child = Make(world, "Child", parent->transform());
    auto* grandchild = Make(world, "Grandchild", child->transform());
    for (auto* ps : {parent, child, grandchild}) ps->rateOverTime = 16;

    parent->Play(false);
    EXPECT_FALSE(child->isPlaying());
    // The parent is already playing from the call above, yet Play must still reach the child and
    // the grandchild.
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying());
    Run(world, 2);
    // 16 per second × 0.25 s = 4, two levels below the system that was told to play.
    EXPECT_EQ(grandchild->particleCount(), 4);

    parent->Stop(false);
    EXPECT_TRUE(child->isEmitting());
    parent->Clear();
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_TRUE(child->isEmitting()) << "Clear does not stop";
    // Lets the children emit again (16 × 0.125 = 2 each) so that the clearing Stop has particles
    // to remove.
    Run(world, 1);
    parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent->IsAlive(true));
    EXPECT_FALSE(grandchild->isEmitting());
}

TEST_F(ParticleSystemTest, UnscaledSystemRunsWhileTimeIsStopped) {
    World world;
    auto* scaled = Make(world, "Scaled");
    auto* unscaled = Make(world, "Unscaled");
    unscaled->useUnscaledTime = true;
    for (auto* ps : {scaled, unscaled}) {
        ps->rateOverTime = 8;
        ps->Play();
    }
    Time::SetTimeScale(0);
    // One unscaled second gives 8 × 1 = 8 particles; the scaled system gets a step of zero each
    // frame and emits none.
    Run(world, 8);
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_EQ(unscaled->particleCount(), 8);
}

TEST_F(ParticleSystemTest, FinishedSystemDestroysItsObjectWhenAskedTo) {
    World world;
    auto* ps = Make(world, "Puff");
    ps->duration = 0.25f;
    ps->looping = false;
    ps->startLifetime = {0.25f, 0.25f};
    ps->bursts = {{0.f, 3, 1, 0.f}};
    ps->stopAction = ParticleStopAction::Destroy;
    ps->Play();
    Run(world, 1);
    EXPECT_NE(world.Find("Puff"), nullptr);
    // Both the 0.25 s pass and the 0.25 s lifetimes are over by 0.5 s. The object is looked up by
    // name because `ps` must not be used once it is destroyed.
    Run(world, 3);
    EXPECT_EQ(world.Find("Puff"), nullptr);
}

TEST_F(ParticleSystemTest, PlaysOnAwakeAgainEachActivationAndDeactivationClears) {
    World world;
    // Built without Make, which would stop the system and turn `playOnAwake` off.
    auto* ps = world.CreateObject("Auto")->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());
    Run(world, 4);
    EXPECT_GT(ps->particleCount(), 0);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, ReadsFromContentWithNamedValuesAndRanges) {
    RegisterRenderComponents();
    World world;
    // Ranges appear in three forms: a pair, a single number (3 gives min and max 3) and an object
    // with min and max. `colorOverLifetime` has no "enabled" key; giving the block is enough to
    // switch it on.
    const char* text = R"({"name": "Love", "components": [{"type": "ParticleSystem",
        "duration": 2, "looping": false, "playOnAwake": false, "startLifetime": [0.5, 1.5],
        "startSpeed": 3, "startSize": {"min": 0.2, "max": 0.4}, "startColor": "#ff4080ff",
        "shape": {"type": "circle", "radius": 0.5}, "bursts": [{"time": 0, "count": 12}],
        "colorOverLifetime": {"end": [1, 1, 1, 0]}, "simulationSpace": "world", "stopAction": "disable",
        "sprite": "fx/dot", "sortingLayer": "FX", "orderInLayer": 3}]})";
    ContentBuilder builder(world, false, "Particles/Love.json");
    auto proto = builder.BuildTemplate(ContentBuilder::Parse(text, "Particles/Love.json"));
    // The checks read a copy of the template, so each value has to survive both parsing and
    // instantiation.
    auto* ps = Instantiate(proto->GetComponent<ParticleSystem>());
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->looping);
    EXPECT_FLOAT_EQ(ps->startLifetime.min, 0.5f);
    EXPECT_FLOAT_EQ(ps->startLifetime.max, 1.5f);
    EXPECT_FLOAT_EQ(ps->startSpeed.min, 3);
    EXPECT_FLOAT_EQ(ps->startSpeed.max, 3);
    EXPECT_FLOAT_EQ(ps->startSize.max, 0.4f);
    EXPECT_EQ(ps->shape.type, ParticleShapeType::Circle);
    EXPECT_EQ(ps->simulationSpace, ParticleSimulationSpace::World);
    EXPECT_EQ(ps->stopAction, ParticleStopAction::Disable);
    EXPECT_TRUE(ps->colorOverLifetime.enabled);
    EXPECT_EQ(ps->colorOverLifetime.end.a, 0);
    EXPECT_EQ(ps->spritePath(), "fx/dot");
    EXPECT_EQ(ps->sortingLayer, "FX");
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 12);

    const char* bad =
        R"({"name": "Bad", "components": [{"type": "ParticleSystem", "simulationSpace": "galaxy"}]})";
    ContentBuilder badBuilder(world, false, "Particles/Bad.json");
    // Caught by hand because the message matters as well as the type: it must name the file, the
    // rejected value and an allowed one.
    try {
        badBuilder.BuildTemplate(ContentBuilder::Parse(bad, "Particles/Bad.json"));
        FAIL() << "an unknown simulation space is an error";
    } catch (const ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Particles/Bad.json"), std::string::npos) << what;
        EXPECT_NE(what.find("galaxy"), std::string::npos) << what;
        EXPECT_NE(what.find("world"), std::string::npos) << "names the values allowed: " << what;
    }
}

}  // namespace
}  // namespace pepper
