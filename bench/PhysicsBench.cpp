// One physics step of 100 bodies (circles and boxes, alternating) in a closed box arena, through
// our layer (World::Frame with one fixed step: transform sync, Box2D, write-back, contact dispatch
// to a component on every body) and through Box2D directly with identical bodies and a contact
// listener that only counts. Two scenes: "Gas" (no gravity, elastic bodies, contacts begin and end
// all the time) and "Pile" (gravity, bodies falling into a heap that keeps settling).
// After the runs the ratio ours / raw is printed for each scene (goal: 1.5 at most).
//
// Box2D is included here, outside src/platform, only to measure the raw baseline.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace pepper {
namespace {

constexpr int BODIES = 100;
constexpr float STEP = 0.02f;
constexpr float ARENA = 30.f;  // inner width and height
constexpr float WALL = 1.f;    // wall thickness
constexpr int WARM_UP = 50;    // steps before measuring

struct Scene {
    bool gravity;
    float bounciness;
    float friction;
};
constexpr Scene GAS{false, 1.f, 0.f};
constexpr Scene PILE{true, 0.2f, 0.4f};

// Deterministic start: a grid in the arena, velocities from a small LCG.
struct Start {
    Vec2 position, velocity;
    bool circle;
};
Start StartOf(int i) {
    static unsigned seed;
    if (i == 0) seed = 12345u;
    auto next = [] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.f - 1.f;
    };
    int col = i % 10, row = i / 10;
    Start s;
    s.position = {-ARENA / 2 + 2.f + col * 2.8f, -ARENA / 2 + 2.f + row * 2.8f};
    s.velocity = {next() * 10.f, next() * 10.f};
    s.circle = i % 2 == 0;
    return s;
}

struct Wall {
    Vec2 center, size;
};
const Wall WALLS[] = {{{0, -ARENA / 2 - WALL / 2}, {ARENA + 2 * WALL, WALL}},
                      {{0, ARENA / 2 + WALL / 2}, {ARENA + 2 * WALL, WALL}},
                      {{-ARENA / 2 - WALL / 2, 0}, {WALL, ARENA}},
                      {{ARENA / 2 + WALL / 2, 0}, {WALL, ARENA}}};

/// Receives every contact, as game components do.
struct ContactCounter : Component {
    long long contacts = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++contacts; }
    void OnCollisionExit2D(const Collision2D&) override { ++contacts; }
    void OnTriggerEnter2D(Collider2D*) override { ++contacts; }
    void OnTriggerExit2D(Collider2D*) override { ++contacts; }
};

/// `wholeFrame`: World::Frame (the whole frame loop with its one fixed step); otherwise only the
/// physics module's fixed step, to show what the frame loop itself costs.
void OursStep(benchmark::State& state, Scene scene, bool wholeFrame) {
    World world;
    Time::SetFixedDeltaTime(STEP);
    Physics2D::SetGravity(scene.gravity ? Vec2{0, -9.81f} : Vec2{0, 0});
    auto material = std::make_shared<PhysicsMaterial2D>();
    material->bounciness = scene.bounciness;
    material->friction = scene.friction;
    for (const Wall& w : WALLS) {
        SceneObject* o = world.CreateObject("wall");
        o->transform()->SetPosition({w.center.x, w.center.y, 0});
        auto* box = o->AddComponent<BoxCollider2D>();
        box->SetSize(w.size);
        box->SetSharedMaterial(material);
    }
    std::vector<ContactCounter*> counters;
    for (int i = 0; i < BODIES; ++i) {
        Start s = StartOf(i);
        SceneObject* o = world.CreateObject("body");
        o->transform()->SetPosition({s.position.x, s.position.y, 0});
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetDrag(0);
        rb->SetAngularDrag(0);
        rb->SetVelocity(s.velocity);
        Collider2D* c = nullptr;
        if (s.circle) {
            auto* circle = o->AddComponent<CircleCollider2D>();
            circle->SetRadius(0.5f);
            c = circle;
        } else {
            auto* box = o->AddComponent<BoxCollider2D>();
            box->SetSize({1, 1});
            c = box;
        }
        c->SetSharedMaterial(material);
        counters.push_back(o->AddComponent<ContactCounter>());
    }
    for (int i = 0; i < WARM_UP; ++i) world.Frame(STEP);
    PhysicsWorld& physics = world.Module<PhysicsWorld>();
    if (wholeFrame)
        for (auto _ : state) world.Frame(STEP);
    else
        for (auto _ : state) physics.FixedStep(STEP);
    long long contacts = 0;
    for (auto* c : counters) contacts += c->contacts;
    state.counters["callbacks"] = static_cast<double>(contacts);
}

struct CountingListener : b2ContactListener {
    long long contacts = 0;
    void BeginContact(b2Contact*) override { ++contacts; }
    void EndContact(b2Contact*) override { ++contacts; }
};

void RawStep(benchmark::State& state, Scene scene) {
    b2World world(scene.gravity ? b2Vec2(0, -9.81f) : b2Vec2(0, 0));
    CountingListener listener;
    world.SetContactListener(&listener);
    for (const Wall& w : WALLS) {
        b2BodyDef def;
        def.position.Set(w.center.x, w.center.y);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(w.size.x / 2, w.size.y / 2);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = scene.friction;
        fd.restitution = scene.bounciness;
        body->CreateFixture(&fd);
    }
    for (int i = 0; i < BODIES; ++i) {
        Start s = StartOf(i);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(s.position.x, s.position.y);
        def.linearVelocity.Set(s.velocity.x, s.velocity.y);
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fd;
        fd.shape = s.circle ? static_cast<b2Shape*>(&circle) : &box;
        fd.density = s.circle ? 1.f / (b2_pi * 0.25f) : 1.f;  // mass 1, as ours
        fd.friction = scene.friction;
        fd.restitution = scene.bounciness;
        body->CreateFixture(&fd);
    }
    for (int i = 0; i < WARM_UP; ++i) world.Step(STEP, 8, 3);
    for (auto _ : state) world.Step(STEP, 8, 3);
    state.counters["callbacks"] = static_cast<double>(listener.contacts);
}

void BM_PhysicsGas_Ours(benchmark::State& s) {
    OursStep(s, GAS, true);
}
void BM_PhysicsGas_OursModule(benchmark::State& s) {
    OursStep(s, GAS, false);
}
void BM_PhysicsGas_Raw(benchmark::State& s) {
    RawStep(s, GAS);
}
void BM_PhysicsPile_Ours(benchmark::State& s) {
    OursStep(s, PILE, true);
}
void BM_PhysicsPile_OursModule(benchmark::State& s) {
    OursStep(s, PILE, false);
}
void BM_PhysicsPile_Raw(benchmark::State& s) {
    RawStep(s, PILE);
}
BENCHMARK(BM_PhysicsGas_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsGas_OursModule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsGas_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsPile_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsPile_OursModule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsPile_Raw)->Unit(benchmark::kMicrosecond);

/// Prints the runs as usual and keeps their times for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> times;
    std::set<std::string> medians_;
    void ReportRuns(const std::vector<Run>& runs) override {
        // One figure per benchmark: the run itself, or the median of repetitions.
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && !medians_.count(r.run_name.function_name))
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                medians_.insert(r.run_name.function_name);
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace
}  // namespace pepper

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    pepper::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* scene : {"Gas", "Pile"})
        for (const char* kind : {"_Ours", "_OursModule"}) {
            std::string base = std::string("BM_Physics") + scene;
            auto o = reporter.times.find(base + kind), r = reporter.times.find(base + "_Raw");
            if (o != reporter.times.end() && r != reporter.times.end() && r->second > 0)
                std::printf("%s%s: ours %.1f us, raw Box2D %.1f us, ratio %.2f (goal <= 1.50)\n", scene,
                            kind[5] ? " (physics module only)" : " (whole frame)", o->second, r->second,
                            o->second / r->second);
        }
    benchmark::Shutdown();
    return 0;
}
