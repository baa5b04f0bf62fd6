/*
 * The tests here start coroutines on a host component and step the World to see when each part of
 * them runs. A routine runs up to its first wait inside StartRoutine, and World::Frame resumes it
 * from then on. Stopping it, or deactivating or destroying its owner, ends it at a wait and
 * destroys its locals, even when the request comes from the routine itself. The bodies write to
 * local flags or string logs, which the tests compare after a chosen number of frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace pepper {
namespace {

constexpr double DT = 1.0 / 60.0;

struct Host : Component {};

// Records its destruction, to prove a routine's locals are destroyed when it ends early.
struct Witness {
    std::vector<std::string>* log;
    ~Witness() { log->push_back("locals destroyed"); }
};

TEST(RoutineTest, FirstStepRunsSynchronouslyAndLaterStepsFromTheFrameLoop) {
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    std::vector<std::string> log;
    // The lambda is kept in a named variable because a coroutine reads captures through the
    // closure object. Calling a temporary lambda would leave them dangling after the first
    // suspension.
    auto r = [&]() -> Routine {
        log.push_back("first");
        co_await NextFrame();
        log.push_back("second");
    };
    RoutineHandle h = host->StartRoutine(r());
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(h.IsRunning());
    world.Frame(DT);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST(RoutineTest, ScaledWaitNeverEndsAtTimeScaleZeroWhileRealWaitDoes) {
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    bool scaledDone = false, realDone = false;
    auto scaled = [&]() -> Routine {
        co_await Seconds(0.5f);
        scaledDone = true;
    };
    auto real = [&]() -> Routine {
        co_await RealSeconds(0.5f);
        realDone = true;
    };
    Time::SetTimeScale(0);
    host->StartRoutine(scaled());
    host->StartRoutine(real());
    // 120 frames are 2 s of real time, four times the 0.5 s wait, while scaled time does not
    // advance at all.
    for (int i = 0; i < 120; ++i) world.Frame(DT);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    Time::SetTimeScale(1);
    // 40 frames at normal scale give about 0.67 s, enough for the 0.5 s that the scaled wait still
    // needs.
    for (int i = 0; i < 40; ++i) world.Frame(DT);
    EXPECT_TRUE(scaledDone);
}

TEST(RoutineTest, WaitsLastAtLeastUntilTheNextFrame) {
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    int steps = 0;
    auto r = [&]() -> Routine {
        for (;;) {
            ++steps;
            // A zero wait must still suspend. If it completed at once, this loop would never
            // return from StartRoutine.
            co_await Seconds(0);
        }
    };
    host->StartRoutine(r());
    world.Frame(DT);
    world.Frame(DT);
    // One step at the start and one in each of the two frames.
    EXPECT_EQ(steps, 3);
}

TEST(RoutineTest, OwnerDeactivatedOrDestroyedMidWaitEndsTheRoutine) {
    for (bool destroy : {false, true}) {
        World world;
        SceneObject* o = world.CreateObject("host");
        auto* host = o->AddComponent<Host>();
        std::vector<std::string> log;
        auto r = [&]() -> Routine {
            Witness w{&log};
            co_await Seconds(1);
            log.push_back("resumed");
        };
        RoutineHandle h = host->StartRoutine(r());
        // One frame is far less than the 1 s wait, so the routine is suspended when its owner goes
        // away.
        world.Frame(DT);
        if (destroy)
            world.Destroy(o);
        else
            o->SetActive(false);
        world.Frame(DT);
        EXPECT_EQ(log, (std::vector<std::string>{"locals destroyed"}))
            << (destroy ? "destroy" : "deactivate");
        // The handle is still queried after the owner has been destroyed, so it must not depend on
        // the host being alive.
        EXPECT_FALSE(h.IsRunning());
        if (!destroy) {
            o->SetActive(true);
            // 2 s is longer than the original 1 s wait, so a routine that had only been paused
            // would show up as a second log entry.
            for (int i = 0; i < 120; ++i) world.Frame(DT);
            EXPECT_EQ(log.size(), 1u) << "a stopped routine never resumes after reactivation";
        }
    }
}

TEST(RoutineTest, WaitsForAnotherRoutineStartedOrAwaitedDirectly) {
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    std::vector<std::string> log;
    // The name is taken by value so that it lives in the coroutine frame. A reference to the
    // temporary made from the literal would dangle by the time it is logged.
    auto inner = [&](std::string name) -> Routine {
        co_await NextFrame();
        co_await NextFrame();
        log.push_back(name + " done");
    };
    RoutineHandle started = host->StartRoutine(inner("started"));
    auto outer = [&]() -> Routine {
        // Waiting on a handle joins a routine that is already running, while co_await inner(...)
        // below starts a new one as part of this routine. Both must finish before the next line
        // runs.
        co_await started;
        log.push_back("after started");
        co_await inner("awaited");
        log.push_back("after awaited");
    };
    host->StartRoutine(outer());
    for (int i = 0; i < 6; ++i) world.Frame(DT);
    EXPECT_EQ(log,
              (std::vector<std::string>{"started done", "after started", "awaited done", "after awaited"}));
}

TEST(RoutineTest, StoppingFromInsideIsSafe) {
    World world;
    SceneObject* o = world.CreateObject("host");
    auto* host = o->AddComponent<Host>();
    std::vector<std::string> log;
    RoutineHandle self;
    auto stopsItself = [&]() -> Routine {
        Witness w{&log};
        co_await NextFrame();
        // Reading self works because StartRoutine has returned by then: the first step stops at
        // the wait above, and the handle is assigned before any frame resumes the body. The stop
        // cannot free the coroutine while it is executing, so it takes effect at the next wait.
        host->StopRoutine(self);
        log.push_back("still runs to its next wait");
        co_await NextFrame();
        log.push_back("never");
    };
    self = host->StartRoutine(stopsItself());
    auto deactivatesOwner = [&]() -> Routine {
        co_await NextFrame();
        // Runs after stopsItself in the same frame and ends every routine of the host, including
        // the one making the call.
        o->SetActive(false);
        co_await NextFrame();
        log.push_back("never either");
    };
    host->StartRoutine(deactivatesOwner());
    for (int i = 0; i < 4; ++i) world.Frame(DT);
    EXPECT_EQ(log, (std::vector<std::string>{"still runs to its next wait", "locals destroyed"}));
    EXPECT_EQ(host->RunningRoutineCount(), 0);
}

TEST(RoutineTest, DestroyingItsOwnObjectFromInsideIsSafe) {
    World world;
    SceneObject* o = world.CreateObject("host");
    auto* host = o->AddComponent<Host>();
    std::vector<std::string> log;
    auto destroysOwner = [&]() -> Routine {
        Witness w{&log};
        co_await NextFrame();
        // The object stays valid for the rest of this step, and the routine's frame goes at its
        // next wait, which the Witness entry confirms.
        World::Current()->Destroy(o);
        log.push_back("runs to its next wait");
        co_await NextFrame();
        log.push_back("never");
    };
    host->StartRoutine(destroysOwner());
    for (int i = 0; i < 3; ++i) world.Frame(DT);
    EXPECT_EQ(log, (std::vector<std::string>{"runs to its next wait", "locals destroyed"}));
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST(RoutineTest, ASubroutineThatStopsItsOwnerEndsTheAwaitingRoutineToo) {
    for (bool deactivate : {false, true}) {
        World world;
        SceneObject* o = world.CreateObject("host");
        auto* host = o->AddComponent<Host>();
        bool after = false;
        // Ends normally through co_return without ever waiting, so its completion would ordinarily
        // let the parent continue. The stop requested inside it has to win over that.
        auto sub = [&]() -> Routine {
            if (deactivate)
                o->SetActive(false);
            else
                host->StopAllRoutines();
            co_return;
        };
        auto parent = [&]() -> Routine {
            co_await sub();
            after = true;
        };
        host->StartRoutine(parent());
        world.Frame(DT);
        EXPECT_FALSE(after) << (deactivate ? "deactivated" : "stopped")
                            << " owner: the parent must not run on";
    }
}

TEST(RoutineTest, UntilChecksItsPredicateEachFrame) {
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    int frames = 0;
    bool done = false;
    auto r = [&]() -> Routine {
        // The predicate is first evaluated in the first frame, not when the wait begins. Otherwise
        // the count would reach 3 in the second frame and the check for false would fail.
        co_await Until([&] { return ++frames == 3; });
        done = true;
    };
    host->StartRoutine(r());
    world.Frame(DT);
    world.Frame(DT);
    EXPECT_FALSE(done);
    world.Frame(DT);
    EXPECT_TRUE(done);
}

TEST(RoutineTest, StartingOnAnInactiveObjectDoesNotRun) {
    World world;
    SceneObject* o = world.CreateObject("host");
    auto* host = o->AddComponent<Host>();
    o->SetActive(false);
    bool ran = false;
    auto r = [&]() -> Routine {
        ran = true;
        co_return;
    };
    RoutineHandle h = host->StartRoutine(r());
    EXPECT_FALSE(ran);
    // The caller still gets a handle it can query, but even the synchronous first step is skipped.
    EXPECT_FALSE(h.IsRunning());
}

}  // namespace
}  // namespace pepper
