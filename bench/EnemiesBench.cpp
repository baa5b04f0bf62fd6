// A busy arena: 30 mobs of mixed kinds (walkers on the floor, flyers, station keepers, bunkers)
// around an invincible character, and 20 enemy projectiles in flight, kept at those numbers as
// they die. One iteration is one frame of logic and physics (one fixed step of 0.02 s, contacts,
// mob and projectile updates, late updates and aim lines); nothing is drawn. The figure printed is
// the frame cost as a fraction of the 16.7 ms frame budget (goal: 0.05 or less).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "enemies/BananaDino.h"
#include "enemies/Bananaballon.h"
#include "enemies/Bananabunker.h"
#include "enemies/Banazai.h"
#include "enemies/FireKinds.h"
#include "enemies/SimpleBananas.h"
#include "enemies/Superbanana.h"
#include "platform/core/Resources.h"
#include "support/EnemyArena.h"

namespace pepper {
namespace {

constexpr int MOBS = 30;
constexpr int FIRES = 20;
constexpr double FRAME_BUDGET = 1.0 / 60;
// Filled by BudgetReporter while the benchmarks run and read by main afterwards. Keyed by
// benchmark function name, so a later run of the same benchmark replaces the earlier figure.
std::map<std::string, double> fractions;

class BusyArena {
public:
    // The fire templates must exist before TopUp, because SpawnMob and SpawnFire read those
    // pointers, which have no value until they are assigned here.
    BusyArena() : a(true) {
        a.player->invincible = true;
        a.PlacePlayer({0, 0});
        a.env.Block({0, -20}, {120, 2}, "Floor");
        a.env.Block({0, 40}, {120, 2}, "Ceiling");
        a.env.Block({-60, 10}, {2, 62}, "WallLeft");
        a.env.Block({60, 10}, {2, 62}, "WallRight");
        rocket = a.FireTemplate("ParableFire", {{"startSpeed", 20}, {"speed", 40}}, 1);
        missile = a.FireTemplate("HomingFire", {{"startSpeed", 20}, {"speed", 40}});
        grenade = a.FireTemplate("Grenade", {{"startSpeed", 25}}, 1);
        mine = a.FireTemplate("Mine", {{"startSpeed", 5}}, 1);
        sun = a.FireTemplate("Sun", {{"startSpeed", 15}, {"speed", 15}});
        TopUp();
    }

    // Only adds, never removes: the two constants are lower limits, and shots fired by the mobs
    // themselves can take the projectile count above FIRES. The mob loop reads the list's size
    // again on each pass, so it ends only because spawning makes that list grow.
    void TopUp() {
        auto& mobs = GameState::instance()->currentMobs;
        while (static_cast<int>(mobs.size()) < MOBS) SpawnMob(spawned++);
        // Counted once, then tracked locally: with 17 in flight, exactly three more are made.
        int fires = static_cast<int>(GameState::instance()->currentFires.size());
        for (; fires < FIRES; ++fires) SpawnFire(shots++);
    }

    // The requires checks let one template serve every kind: a mob type without a fire or
    // fireCooldown member simply skips that assignment instead of failing to compile.
    template <class K>
    void Place(Vec2 at, float gravity, SceneObject* fire) {
        K* m = a.SpawnWith<K>(at, [&](K& k) {
            if constexpr (requires { k.fire; }) k.fire = fire;
            if constexpr (requires { k.fireCooldown; }) k.fireCooldown = 1;
        });
        m->r2D->SetGravityScale(gravity);
    }

    // Kind and place depend only on the running number, so the spawn sequence is the same in every
    // run. The first 30 mobs are three full rounds of the nine kinds plus one more each of cases 0
    // to 2.
    void SpawnMob(int i) {
        // 37 shares no factor with 100, so 100 spawns in a row get 100 different x values from -50
        // to 49; i = 3 gives 111 % 100 = 11, so x = -39.
        const float x = -50 + float((i * 37) % 100);
        switch (i % 9) {
            case 0:
                Place<Raroruvudev>({x, -17}, 1, rocket);
                break;
            case 1:
                Place<Bananacopter>({x, 10}, 0, missile);
                break;
            case 2:
                Place<Banazai>({x, 20}, 0, nullptr);
                break;
            case 3:
                Place<Bananagrenade>({x, -17}, 1, grenade);
                break;
            case 4:
                Place<Superbanana>({x, 25}, 0, nullptr);
                break;
            case 5:
                Place<Bananabunker>({x, -17}, 1, nullptr);
                break;
            case 6:
                Place<Bananapichon>({x, 15}, 0, sun);
                break;
            case 7:
                Place<Bananaballon>({x, 30}, 0, mine);
                break;
            default:
                Place<BananaDino>({x, -16}, 1, rocket);
                break;
        }
    }

    // Spreads shots over x from -45 to 44 and y from -10 to 29. Shot 7 is a grenade (7 % 5 = 2) at
    // (-34, -7), turned by 497 % 360 = 137 degrees.
    void SpawnFire(int i) {
        SceneObject* kinds[] = {rocket, missile, grenade, mine, sun};
        const Vec3 at{-45 + float((i * 53) % 90), -10 + float((i * 29) % 40), 0};
        Instantiate(kinds[i % 5], at, Quat::EulerZ(float((i * 71) % 360)));
    }

    test::EnemyArena a;
    SceneObject *rocket, *missile, *grenade, *mine, *sun;
    int spawned = 0, shots = 0;
};

void BM_BusyArenaFrame(benchmark::State& state) {
    BusyArena arena;
    arena.a.env.Step(50);  // walkers land, first firings start
    // Replaces what was lost during the warm-up, so the first timed frame starts with full
    // numbers.
    arena.TopUp();
    for (auto _ : state) {
        arena.a.env.Step();
        // Inside the timed loop, so the cost of spawning replacements is part of the frame figure.
        arena.TopUp();
    }
    state.counters["mobs"] = double(GameState::instance()->currentMobs.size());
    state.counters["fires"] = double(GameState::instance()->currentFires.size());
}
BENCHMARK(BM_BusyArenaFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same arena from the game's own templates: their visuals, state machines and clip events run
// as in a level.
class TemplateArena {
public:
    TemplateArena() : a(true) {
        a.player->invincible = true;
        a.PlacePlayer({0, 0});
        a.env.Block({0, -20}, {120, 2}, "Floor");
        a.env.Block({0, 40}, {120, 2}, "Ceiling");
        a.env.Block({-60, 10}, {2, 62}, "WallLeft");
        a.env.Block({60, 10}, {2, 62}, "WallRight");
        TopUp();
    }
    void TopUp() {
        // Both tables keep the order of BusyArena's switch and its kinds array, so the same
        // running number gives the same kind in both benchmarks.
        static const char* const MOB_KINDS[] = {"Raroruvudev",   "Bananacopter", "Banazai",
                                                "Bananagrenade", "Superbanana",  "Bananabunker",
                                                "Bananapichon",  "Bananaballon", "BananaDino"};
        static const char* const FIRE_KINDS[] = {"ParableFire", "HomingFire", "Grenade", "Mine", "Sun"};
        auto& mobs = GameState::instance()->currentMobs;
        while (static_cast<int>(mobs.size()) < MOBS) {
            const int i = spawned++;
            // These are the indices that BusyArena places with zero gravity; they start in the air
            // at y = 15, the others near the floor at y = -16.
            const bool flyer = i % 9 == 1 || i % 9 == 2 || i % 9 == 4 || i % 9 == 6 || i % 9 == 7;
            const Vec3 at{-50 + float((i * 37) % 100), flyer ? 15.f : -16.f, 0};
            SceneObject* o =
                Instantiate(Resources::Load(std::string("Prefabs/Mobs/") + MOB_KINDS[i % 9]), at, Quat{});
            // The loop's condition reads this list's size, so the new mob has to be in it for the
            // loop to advance.
            mobs.push_back(o->GetComponent<Mob>());
        }
        for (int n = static_cast<int>(GameState::instance()->currentFires.size()); n < FIRES; ++n) {
            const int i = shots++;
            const Vec3 at{-45 + float((i * 53) % 90), -10 + float((i * 29) % 40), 0};
            Instantiate(Resources::Load(std::string("Prefabs/Fires/") + FIRE_KINDS[i % 5]), at,
                        Quat::EulerZ(float((i * 71) % 360)));
        }
    }
    test::EnemyArena a;
    int spawned = 0, shots = 0;
};

void BM_BusyArenaFrameFromTemplates(benchmark::State& state) {
    TemplateArena arena;
    arena.a.env.Step(100);  // apparitions over
    arena.TopUp();
    for (auto _ : state) {
        arena.a.env.Step();
        arena.TopUp();
    }
    state.counters["mobs"] = double(GameState::instance()->currentMobs.size());
    state.counters["fires"] = double(GameState::instance()->currentFires.size());
}
BENCHMARK(BM_BusyArenaFrameFromTemplates)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

class BudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Aggregate rows such as means are skipped. The adjusted time comes in the benchmark's own
        // unit, and the 1e-6 factor holds only because both benchmarks here use microseconds: 500
        // us becomes 0.0005 s, or 0.03 of the budget.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                fractions[r.run_name.function_name] = r.GetAdjustedRealTime() * 1e-6 / FRAME_BUDGET;
        // The base class still prints the usual console table.
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace
}  // namespace pepper

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so anything left over is a mistyped
    // option and ends the program before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    pepper::BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Benchmarks left out by a command-line filter have no entry and print no line.
    for (const auto& [name, fraction] : pepper::fractions)
        std::printf("%s (30 mobs, 20 projectiles): frame cost %.4f of the 16.7 ms budget (goal <= 0.05)\n",
                    name.c_str(), fraction);
    benchmark::Shutdown();
    return 0;
}
