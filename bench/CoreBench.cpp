// One frame of a scene of 1,000 objects, each with one updating component, and 1,000 routines
// waiting (half on scaled seconds, half on a predicate), through the whole frame loop.

#include <benchmark/benchmark.h>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace pepper {
namespace {

struct Spinner : Component {
    float angle = 0;
    void Update() override {
        angle += 90.f * Time::deltaTime();
        transform()->SetLocalAngle(angle);
    }
};

struct Sleeper : Component {
    bool flag = false;
    Routine Nap(int i) {
        for (;;) {
            if (i % 2)
                co_await Seconds(1000.f);
            else
                co_await Until([this] { return flag; });
        }
    }
};

void BM_CoreFrame(benchmark::State& state) {
    World world;
    SceneObject* root = world.CreateObject("root");
    for (int i = 0; i < 1000; ++i) {
        SceneObject* o = world.CreateObject("o" + std::to_string(i), i % 10 ? root->transform() : nullptr);
        o->AddComponent<Spinner>();
        o->AddComponent<Sleeper>()->StartRoutine(o->GetComponent<Sleeper>()->Nap(i));
    }
    world.Frame(1.0 / 60.0);
    for (auto _ : state) world.Frame(1.0 / 60.0);
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pepper

BENCHMARK_MAIN();
