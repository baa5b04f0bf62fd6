// The powers at their busiest: the ninja's last frame, where every visible mob explodes at once
// and leaves its debris, and a shockwave through 30 mobs. One iteration runs the whole power in a
// fresh arena; the figure printed is the worst frame (logic and physics, nothing drawn) as a
// fraction of the 16.7 ms frame budget (goal: 0.1 or less).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "enemies/SimpleBananas.h"
#include "platform/core/Resources.h"
#include "player/ArenaElements.h"
#include "player/Particle.h"
#include "support/EnemyArena.h"

namespace pepper {
namespace {

constexpr int MOBS = 30;
constexpr double FRAME_BUDGET = 1.0 / 60;
double worstNinja = 0, worstShockwave = 0;

struct PowerArena {
    explicit PowerArena(int id) : a(true) {
        a.player->invincible = true;
        a.player->id = id;
        a.PlacePlayer({0, 0}, {5, 0});
        a.env.Block({0, -30}, {200, 2}, "Floor");
        a.env.Block({-60, 0}, {2, 60}, "WallLeft");
        a.env.Block({60, 0}, {2, 60}, "WallRight");
        SceneObject* debris = Resources::Load("Prefabs/Arena/BananaPieces");
        for (int i = 0; i < MOBS; ++i) {
            // A ring inside the view, so every mob is visible to the ninja and within the wave's reach.
            const float angle = float(i) / MOBS * 6.2831853f;
            const float r = 5.f + float(i % 3) * 3.f;
            a.SpawnWith<Raroruvudev>({std::cos(angle) * r, std::sin(angle) * r * 0.6f},
                                     [&](Raroruvudev& m) { m.pieces = debris; });
        }
        Pieces::Warm(debris);  // as the level's loading does
        a.env.Step(5);
    }
    /// Runs the power to its end; the worst frame's cost in seconds.
    double Run() {
        using Clock = std::chrono::steady_clock;
        double worst = 0;
        a.player->ActivatePower();
        for (int frame = 0; frame < 400; ++frame) {
            const auto t0 = Clock::now();
            a.env.Step();
            worst = std::max(worst, std::chrono::duration<double>(Clock::now() - t0).count());
            if (!a.player->powerRunning && frame > 30) break;
        }
        return worst;
    }
    test::EnemyArena a;
};

void BM_NinjaThroughThirtyMobs(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        PowerArena arena(2);
        state.ResumeTiming();
        worstNinja = std::max(worstNinja, arena.Run());
        state.PauseTiming();
        state.counters["exploded"] = double(arena.a.deaths.size());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NinjaThroughThirtyMobs)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ShockwaveOverThirtyMobs(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        PowerArena arena(0);
        state.ResumeTiming();
        worstShockwave = std::max(worstShockwave, arena.Run());
    }
}
BENCHMARK(BM_ShockwaveOverThirtyMobs)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace pepper

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf("Ninja through 30 visible mobs: worst frame %.4f of the 16.7 ms budget (goal <= 0.1)\n",
                pepper::worstNinja / pepper::FRAME_BUDGET);
    std::printf("Shockwave over 30 mobs: worst frame %.4f of the 16.7 ms budget (goal <= 0.1)\n",
                pepper::worstShockwave / pepper::FRAME_BUDGET);
    benchmark::Shutdown();
    return 0;
}
