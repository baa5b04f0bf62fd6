/*
 * These tests pin down how far an exception thrown by game code may travel. A hook that throws an
 * ordinary exception costs only its own component, a throwing routine costs only itself, and a
 * ContentError passes right out of World::Frame. Each test builds a fresh World, attaches small
 * local components, steps some frames, then compares counters, enabled flags and captured log
 * lines. The log capture has to exist before the failure, since it records only while it is alive.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ContentError.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace pepper {
namespace {

constexpr double DT = 1.0 / 60.0;

// Throws from the one hook it is told to, and counts how often each hook ran.
struct Faulty : Component {
    static constexpr const char* TYPE_NAME = "Faulty";
    std::string failIn;
    int updates = 0, lateUpdates = 0, disables = 0;
    void Fail(const char* hook) {
        // An empty failIn equals no hook name, so a component left at its default never throws.
        if (failIn == hook) throw std::runtime_error(std::string("broken ") + hook);
    }
    void Awake() override { Fail("Awake"); }
    void OnEnable() override { Fail("OnEnable"); }
    void Start() override { Fail("Start"); }
    void FixedUpdate() override { Fail("FixedUpdate"); }
    void Update() override {
        ++updates;
        Fail("Update");
    }
    void LateUpdate() override {
        ++lateUpdates;
        Fail("LateUpdate");
    }
    void OnDisable() override { ++disables; }
};

struct Healthy : Component {
    int updates = 0, lateUpdates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
};

TEST(ErrorBoundaryTest, AThrowingHookDisablesOnlyItsComponentAndTheFrameGoesOn) {
    Register<Faulty>();
    for (const char* hook : {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}) {
        SCOPED_TRACE(hook);
        LogCapture log;
        World world;
        SceneObject* parent = world.CreateObject("Arena");
        SceneObject* object = world.CreateObject("Crate", parent->transform());
        // AddComponent on an active object would run Awake at once, before failIn is set. Keeping
        // the object inactive until both components are attached lets the Awake and OnEnable cases
        // fail too.
        object->SetActive(false);
        auto* faulty = object->AddComponent<Faulty>();
        faulty->failIn = hook;
        auto* healthy = object->AddComponent<Healthy>();
        object->SetActive(true);
        for (int i = 0; i < 5; ++i) world.Frame(DT);

        EXPECT_FALSE(faulty->enabled());
        // The count depends on the hook: a throw in LateUpdate comes after the first Update and
        // leaves 1, while a throw in Awake leaves 0. A 2 would mean that the disabled component
        // was still being updated.
        EXPECT_LE(faulty->updates, 1);
        EXPECT_EQ(healthy->updates, 5);  // its neighbour on the same object keeps running
        EXPECT_EQ(healthy->lateUpdates, 5);
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "Arena/Crate (Faulty): " + std::string(hook) + " failed: broken "))
            << (log.Lines().empty() ? "" : log.Lines().back().text);
    }
}

TEST(ErrorBoundaryTest, AThrowingRoutineEndsAloneAndTheRestOfThePassRuns) {
    LogCapture log;
    World world;
    SceneObject* object = world.CreateObject("Portal");
    auto* host = object->AddComponent<Healthy>();
    int ticks = 0;
    bool failedAtOnce = false;
    auto failing = [&]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("glide lost");
    };
    // The co_return after the throw is never reached, but it makes the lambda a coroutine. Without
    // it the exception would leave the plain call immediate() before StartRoutine could contain
    // it.
    auto immediate = [&]() -> Routine {
        failedAtOnce = true;
        throw std::runtime_error("no first step");
        co_return;
    };
    auto ticking = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };
    RoutineHandle bad = host->StartRoutine(failing());  // resumes first in the pass
    RoutineHandle good = host->StartRoutine(ticking());
    RoutineHandle none = host->StartRoutine(immediate());
    for (int i = 0; i < 4; ++i) world.Frame(DT);

    EXPECT_TRUE(failedAtOnce);
    EXPECT_FALSE(none.IsRunning());
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    // One tick comes from the synchronous first step in StartRoutine and one from each of the four
    // frames: 1 + 4 = 5. A pass cut short by the failing routine would give fewer.
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(host->enabled());  // a routine's failure ends the routine, not its component
    EXPECT_EQ(host->updates, 4);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Portal (") && log.Contains(LogLevel::Error, "glide lost"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no first step"));
}

TEST(ErrorBoundaryTest, BadContentFoundInAHookStillEndsTheRun) {
    struct Loader : Component {
        void Update() override {
            throw ContentError("scenes/level2.json", "/children/3", "no such template");
        }
    };
    World world;
    world.CreateObject("Level")->AddComponent<Loader>();
    // ContentError is the exception to the containment above: it must reach the caller of Frame
    // and not end as a log line with a disabled component.
    EXPECT_THROW(world.Frame(DT), ContentError);
}

}  // namespace
}  // namespace pepper
