// What our physics layer costs over Box2D itself: 100 bodies (circles and boxes, alternating) in
// a closed box arena, stepped through our layer (World::Frame with one fixed step: transform
// sync, Box2D, write-back, contact dispatch to a component on every body) and through Box2D
// directly with identical bodies and a contact listener that only counts.
//
// Scenes: "Gas" (no gravity, elastic bodies, contacts begin and end all the time) and "Pile"
// (gravity: timed from the drop, while the bodies fall, heap up and settle, so most of them are
// awake), each with the bodies at the scene's root and under a parent object.
//
// Each repetition builds both worlds afresh and times the same number of steps of each, one right
// after the other (the order alternating), so both see the same machine load; the figure is the
// median of these paired ratios. The whole frame is what the game pays; "module" times only the
// physics module's fixed step.
//
// Box2D is included here, outside src/platform, only to measure the raw baseline.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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
constexpr int PAIRS = 15;      // repetitions, each one paired measurement
constexpr double GOAL = 1.25;
const Vec2 PARENT_AT{0.75f, -0.5f};  // the parent object of the parented variants

struct Scene {
    const char* name;
    bool gravity;
    float bounciness, friction;
    int warmUp, steps;  // steps before timing, steps timed
    bool parented;
};
constexpr Scene SCENES[] = {
    {"Gas", false, 1.f, 0.f, 50, 200, false},
    {"GasParented", false, 1.f, 0.f, 50, 200, true},
    {"Pile", true, 0.2f, 0.4f, 0, 150, false},
    {"PileParented", true, 0.2f, 0.4f, 0, 150, true},
};

// Deterministic start: a grid in the arena, velocities from a small LCG.
struct Start {
    Vec2 position, velocity;
    bool circle;
};
std::vector<Start> Starts() {
    unsigned seed = 12345u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.f - 1.f;
    };
    std::vector<Start> out;
    for (int i = 0; i < BODIES; ++i) {
        const int col = i % 10, row = i / 10;
        Start s;
        s.position = {-ARENA / 2 + 2.f + col * 2.8f, -ARENA / 2 + 2.f + row * 2.8f};
        s.velocity = {next() * 10.f, next() * 10.f};
        s.circle = i % 2 == 0;
        out.push_back(s);
    }
    return out;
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

using Clock = std::chrono::steady_clock;

/// Our layer's world for `scene`, warmed up.
struct Ours {
    World world;
    PhysicsWorld* physics = nullptr;

    explicit Ours(const Scene& scene) {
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
        Transform* parent = nullptr;
        if (scene.parented) {
            parent = world.CreateObject("Bodies")->transform();
            parent->SetPosition({PARENT_AT.x, PARENT_AT.y, 0});
        }
        for (const Start& s : Starts()) {
            SceneObject* o = world.CreateObject("body", parent);
            o->transform()->SetPosition({s.position.x, s.position.y, 0});  // world position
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
            o->AddComponent<ContactCounter>();
        }
        world.Frame(STEP);  // starts the components: the first fixed step
        physics = &world.Module<PhysicsWorld>();
        for (int i = 1; i < scene.warmUp; ++i) world.Frame(STEP);
    }
    /// Seconds for `steps` fixed steps, by whole frames or by the physics module alone.
    double Run(int steps, bool wholeFrame) {
        const long long before = physics->stepCount();
        const auto begin = Clock::now();
        if (wholeFrame)
            for (int i = 0; i < steps; ++i) world.Frame(STEP);
        else
            for (int i = 0; i < steps; ++i) physics->FixedStep(STEP);
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        if (physics->stepCount() - before != steps)
            std::fprintf(stderr, "warning: %lld fixed steps ran for %d frames\n",
                         physics->stepCount() - before, steps);
        return seconds;
    }
};

struct CountingListener : b2ContactListener {
    long long contacts = 0;
    void BeginContact(b2Contact*) override { ++contacts; }
    void EndContact(b2Contact*) override { ++contacts; }
};

/// Box2D alone with the same bodies, warmed up by the same number of steps.
struct Raw {
    b2World world;
    CountingListener listener;
    long long awakeBodySteps = 0;

    explicit Raw(const Scene& scene) : world(scene.gravity ? b2Vec2(0, -9.81f) : b2Vec2(0, 0)) {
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
        for (const Start& s : Starts()) {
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
        for (int i = 0; i < std::max(1, scene.warmUp); ++i) Step();
    }
    void Step() { world.Step(STEP, 8, 3); }
    double Run(int steps) {
        const auto begin = Clock::now();
        for (int i = 0; i < steps; ++i) Step();
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        return seconds;
    }
    /// Dynamic bodies awake now.
    int Awake() const {
        int n = 0;
        for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            n += b->GetType() == b2_dynamicBody && b->IsAwake();
        return n;
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Result {
    std::string name;
    double oursUs, rawUs, ratio, ratioLow, ratioHigh, awake;
};
std::vector<Result> results;

void Paired(benchmark::State& state, const Scene& scene, bool wholeFrame) {
    std::vector<double> ours, raw, ratios;
    double awake = 0;
    int pair = 0;
    for (auto _ : state) {
        Ours a(scene);
        Raw b(scene);
        double tOurs = 0, tRaw = 0;
        if (pair++ % 2 == 0) {
            tOurs = a.Run(scene.steps, wholeFrame);
            tRaw = b.Run(scene.steps);
        } else {
            tRaw = b.Run(scene.steps);
            tOurs = a.Run(scene.steps, wholeFrame);
        }
        state.SetIterationTime(tOurs / scene.steps);
        ours.push_back(1e6 * tOurs / scene.steps);
        raw.push_back(1e6 * tRaw / scene.steps);
        ratios.push_back(tOurs / tRaw);
        if (pair == 1) {
            // How much of the pile is awake while it is timed (the same run again, counted).
            Raw count(scene);
            long long awakeSteps = 0;
            for (int i = 0; i < scene.steps; ++i) {
                count.Step();
                awakeSteps += count.Awake();
            }
            awake = static_cast<double>(awakeSteps) / (static_cast<double>(scene.steps) * BODIES);
        }
    }
    std::vector<double> sorted = ratios;
    std::sort(sorted.begin(), sorted.end());
    Result r{std::string(scene.name) + (wholeFrame ? "" : " (module)"),
             Median(ours),
             Median(raw),
             Median(ratios),
             sorted[sorted.size() / 4],
             sorted[sorted.size() * 3 / 4],
             awake};
    state.counters["ours_us"] = r.oursUs;
    state.counters["raw_us"] = r.rawUs;
    state.counters["ratio"] = r.ratio;
    state.counters["awake"] = r.awake;
    results.push_back(r);
}

}  // namespace
}  // namespace pepper

int main(int argc, char** argv) {
    using namespace pepper;
    for (const Scene& scene : SCENES)
        for (bool whole : {true, false})
            benchmark::RegisterBenchmark(
                (std::string("BM_Physics") + scene.name + (whole ? "" : "_Module")).c_str(),
                [&scene, whole](benchmark::State& s) { Paired(s, scene, whole); })
                ->Iterations(PAIRS)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf(
        "\nPer step, medians of %d paired runs (ratio: ours / raw Box2D, quartiles in brackets; goal <= "
        "%.2f)\n",
        PAIRS, GOAL);
    for (const Result& r : results)
        std::printf("  %-24s ours %7.1f us  raw %7.1f us  ratio %.2f [%.2f-%.2f]  awake %3.0f%%\n",
                    r.name.c_str(), r.oursUs, r.rawUs, r.ratio, r.ratioLow, r.ratioHigh, 100 * r.awake);
    benchmark::Shutdown();
    return 0;
}
