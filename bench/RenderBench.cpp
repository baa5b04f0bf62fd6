// One software-rendered 1280×720 frame of a busy arena, through the whole frame loop and the
// render system: a backdrop and 299 more sprites (9-slice blocks, characters, a third of them
// turned), 20 textured lines of 8 points, 5 particle systems of 200 particles, and 50 interface
// texts on a canvas (5 of them changing every frame).
// Reports the time per frame and its share of the 16.7 ms budget of 60 frames per second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/ContentBuilder.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Png.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderDevice.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

namespace pepper {
namespace {

constexpr int WIDTH = 1280, HEIGHT = 720;
// SPRITES counts the backdrop and the 40 blocks too, which leaves 300 - 1 - 40 = 259 character and
// effect sprites.
constexpr int SPRITES = 300, LINES = 20, SYSTEMS = 5, PARTICLES = 200, TEXTS = 50, CHANGING_TEXTS = 5;
constexpr double FRAME_BUDGET_MS = 1000.0 / 60.0;

const char* const CHARACTER_SPRITES[] = {"player/body",  "player/face", "player/stem",
                                         "enemy/banana", "fx/spark",    "fx/puff"};

// Raw pointers into the current run's world. They are valid only while that world lives, so each
// run clears the list before BuildArena fills it again.
std::vector<Text*> texts_;

// Fills the world from a fixed seed, so each run draws the same arena. The order of the Random
// calls is part of the scene: adding or skipping a draw shifts everything placed after it. Setting
// NOROT does this, since it skips the angle draws. The NO... environment variables switch off one
// cost at a time for comparison.
void BuildArena(World& world, bool withTexts) {
    Random::Seed(1);
    auto* cam = world.CreateObject("Main Camera")->AddComponent<Camera>();
    // Half the view height: 15 units over 720 px gives 48 px per unit. The 1280 px width then
    // shows about 26.7 units, so the x range of ±13 used below keeps sprite centres in view.
    cam->orthographicSize = 7.5f;  // 48 px per unit

    auto* back = world.CreateObject("Backdrop")->AddComponent<SpriteRenderer>();
    // With NOBACK the object stays and only its sprite is left out, so the object count does not
    // change.
    if (!std::getenv("NOBACK")) back->SetSprite("map/background1");
    back->sortingLayer = "Background";
    int sprites = 1;
    for (int i = 0; i < 40; ++i, ++sprites) {
        auto* block = world.CreateObject("Block")->AddComponent<SpriteRenderer>();
        block->SetSprite("map/block_world1");
        if (!std::getenv("NOSLICE")) block->drawMode = SpriteDrawMode::Sliced;
        block->size = {Random::Range(1.f, 4.f), Random::Range(0.6f, 1.5f)};
        block->transform()->SetPosition({Random::Range(-12.f, 12.f), Random::Range(-7.f, 7.f), 0});
        block->sortingLayer = "Arena";
    }
    // Continues from the 41 sprites made so far. Since i picks both the sprite (i % 6) and the
    // turn (i % 3 == 0), only table entries 0 and 3, player/body and enemy/banana, are ever
    // turned: 87 of the 259.
    for (int i = 0; sprites < SPRITES; ++i, ++sprites) {
        auto* sr = world.CreateObject("Thing")->AddComponent<SpriteRenderer>();
        sr->SetSprite(CHARACTER_SPRITES[i % 6]);
        sr->transform()->SetPosition({Random::Range(-13.f, 13.f), Random::Range(-7.f, 7.f), 0});
        if (!std::getenv("NOROT") && i % 3 == 0) sr->transform()->SetLocalAngle(Random::Range(0.f, 360.f));
        sr->color = {Random::Range(0.6f, 1.f), Random::Range(0.6f, 1.f), Random::Range(0.6f, 1.f), 1};
        sr->sortingLayer = "Characters";
        sr->orderInLayer = i % 3;
    }
    for (int i = 0; i < LINES; ++i) {
        auto* line = world.CreateObject("Tongue")->AddComponent<LineRenderer>();
        const Vec2 from{Random::Range(-12.f, 12.f), Random::Range(-6.f, 6.f)};
        // Eight points half a unit apart make a wave 3.5 units long; for k = 2 the offset is (1.0,
        // sin 1.6), about one unit up.
        for (int k = 0; k < 8; ++k)
            line->positions.push_back(
                Vec3(from + Vec2{0.5f * static_cast<float>(k), std::sin(0.8f * static_cast<float>(k))}));
        line->startWidth = 0.2f;
        line->endWidth = 0.12f;
        line->numCapVertices = 4;
        // Even lines get the texture and odd ones stay without, so both ways of drawing a line are
        // in the frame.
        if (i % 2 == 0) line->SetTexture("player/tongue");
        line->sortingLayer = "Characters";
    }
    for (int i = 0; i < SYSTEMS; ++i) {
        auto* ps = world.CreateObject("Sparks")->AddComponent<ParticleSystem>();
        // Stopped and emptied before it is set up, so that the particles come from the single Emit
        // below and their number does not depend on elapsed time.
        ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
        ps->transform()->SetPosition({-10.f + 5.f * static_cast<float>(i), 0, 0});
        ps->maxParticles = PARTICLES;
        // A million seconds is 60 million frames at 1/60 s, so no particle expires while the
        // benchmark runs and the load stays level.
        ps->startLifetime = {1e6f, 1e6f};
        ps->startSpeed = {0.f, 0.5f};
        ps->startSize = {0.2f, 0.5f};
        if (!std::getenv("NOROT")) ps->startRotation = {0.f, 360.f};
        ps->shape.type = ParticleShapeType::Circle;
        ps->shape.radius = 2.f;
        // Systems 1 and 3 are additive sparks; 0, 2 and 4 are plain dots.
        ps->SetSprite(i % 2 ? "fx/spark" : "fx/dot");
        ps->additive = i % 2 == 1;
        ps->sortingLayer = "FX";
        if (!std::getenv("NOPART")) ps->Emit(PARTICLES);
    }

    // texts_ stays empty here, so the caller must not index it when withTexts is false.
    if (!withTexts) return;
    // Interface texts on a pixel-scaled canvas: labels and numbers as a HUD shows them.
    nlohmann::json texts = nlohmann::json::array();
    for (int i = 0; i < TEXTS; ++i) {
        // Five columns by ten rows. Text 49 lands at x = 20 + 4 * 250 = 1020 and y = 20 + 9 * 68 =
        // 632, and with its 240 by 40 box still fits the 1280 by 720 screen. The y is negated
        // below because the anchor is the top edge.
        const float x = 20.f + static_cast<float>((i % 5) * 250), y = 20.f + static_cast<float>((i / 5) * 68);
        texts.push_back({{"name", "Text" + std::to_string(i)},
                         {"rectTransform",
                          {{"anchorMin", {0, 1}},
                           {"anchorMax", {0, 1}},
                           {"pivot", {0, 1}},
                           {"anchoredPosition", {x, -y}},
                           {"sizeDelta", {240, 40}}}},
                         {"components",
                          {{{"type", "Text"},
                            {"text", "Score <b>" + std::to_string(1000 + 37 * i) + "</b>"},
                            {"fontSize", 28},
                            {"color", "#ffe060ff"}}}}});
    }
    const nlohmann::json canvas = {{"name", "HUD"},
                                   {"rectTransform", nlohmann::json::object()},
                                   {"components", {{{"type", "Canvas"}, {"scaleWithScreenSize", false}}}},
                                   {"children", texts}};
    ContentBuilder builder(world, true, "bench.json");
    auto roots = builder.BuildScene(nlohmann::json{{"objects", {canvas}}});
    // Taken before the move on the next line, which leaves roots.front() empty.
    SceneObject* hud = roots.front().get();
    world.AdoptRootInactive(std::move(roots.front()));
    world.Activate(hud);
    // The names must match those given above, as the result of Find is used without a check.
    for (int i = 0; i < TEXTS; ++i)
        texts_.push_back(hud->Find("Text" + std::to_string(i))->GetComponent<Text>());
}

void BM_SoftwareFrame1280x720(benchmark::State& state) {
    Screen::Set(WIDTH, HEIGHT);
    // Declared outside the world's block so that it outlives the world, whose render system holds
    // a plain pointer to it.
    auto device = SdlRenderDevice::CreateHeadless(WIDTH, HEIGHT);
    {
        World world;
        world.Module<RenderSystem>().SetDevice(device.get());
        RegisterUiComponents();
        texts_.clear();
        const bool withTexts = state.range(0) != 0;
        BuildArena(world, withTexts);
        if (!SpriteLibrary::Exists("player/body")) {
            state.SkipWithError("sprites are not rasterised: build the pepper_sprites target first");
            return;
        }
        // One unmeasured frame, so that loading does not count towards the average.
        world.Frame(1.0 / 60.0);  // textures load on the first frame
        device->Present();

        using Clock = std::chrono::steady_clock;
        // Timed by hand around the frame and the present. The text changes stay out of frame_ms,
        // though the benchmark library's own time includes them.
        double seconds = 0;
        int frame = 0;
        for (auto _ : state) {
            // A few texts change every frame, as a running timer and score do.
            ++frame;
            // In frame 10 the five texts read Time 10 to Time 14, so each differs from its last
            // value in every frame.
            for (int i = 0; withTexts && i < CHANGING_TEXTS; ++i)
                texts_[static_cast<size_t>(i)]->text = "Time " + std::to_string(frame + i);
            const auto begin = Clock::now();
            world.Frame(1.0 / 60.0);
            device->Present();
            seconds += std::chrono::duration<double>(Clock::now() - begin).count();
        }
        const double ms = 1000.0 * seconds / static_cast<double>(state.iterations());
        state.counters["frame_ms"] = ms;
        // A share of 1 uses the whole budget; a frame of 8.33 ms gives about 0.5.
        state.counters["budget_share"] = ms / FRAME_BUDGET_MS;
        state.counters["renderers"] = world.Module<RenderSystem>().drawnLastFrame();
        // PEPPER_BENCH_SHOT=file.png keeps a picture of the frame that was measured.
        if (const char* shot = std::getenv("PEPPER_BENCH_SHOT"))
            SavePng(device->ReadPixels(), WIDTH, HEIGHT, shot);
    }
}
// Argument 1: the whole frame; 0: the same world without the interface texts.
BENCHMARK(BM_SoftwareFrame1280x720)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pepper

BENCHMARK_MAIN();
