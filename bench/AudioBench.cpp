// The audio layer's cost: one frame of 64 placed and 8 attached sounds (on the null device, the
// main-thread work alone, and on the loopback device, which also mixes the frame's samples), and
// start-up with every bank loaded (the game's own banks when they are built, else a generated set of
// about 150 events of the same shape).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/core/Assets.h"

namespace pepper {
namespace {

using namespace audio_test;

constexpr double FRAME = 1.0 / 60.0;
constexpr double FRAME_BUDGET = 1.0 / 60.0;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// A bank of 146 effects with a file each (looping, so they keep sounding through the frame
/// benchmark), seven music events of three streamed layers and six snapshots, files beside it.
void WriteGeneratedBanks(const std::filesystem::path& dir) {
    std::string events;
    for (int i = 0; i < 146; ++i) {
        std::string file = "sfx/effect" + std::to_string(i) + ".wav";
        WriteSine(dir / file, 0.2 + 0.005 * (i % 60), 200 + 10 * i, 44100, 0.3f);
        events += "\"event:/Bench/effect" + std::to_string(i) + "\": {\"sources\": [\"" + file +
                  "\"], \"spatial\": true, \"loop\": true, \"pitchVariation\": 0.05, \"parameters\": "
                  "{\"velocity\": {\"volume\": [[0, 0.3], [1, 1]]}}},\n";
    }
    for (int m = 0; m < 7; ++m) {
        std::string layers;
        for (int l = 0; l < 3; ++l) {
            std::string file = "music/m" + std::to_string(m) + "_" + std::to_string(l) + ".wav";
            WriteSine(dir / file, 8.0, 110 * (l + 1), 44100, 0.2f);
            layers += std::string(l ? "," : "") + "{\"sources\": [\"" + file +
                      "\"], \"gain\": {\"state\": [[" + std::to_string(l) + ", 0], [" +
                      std::to_string(l + 1) + ", 1]]}}";
        }
        events += "\"event:/Music/m" + std::to_string(m) +
                  "\": {\"bus\": \"bus:/Music\", \"loop\": true, "
                  "\"stream\": true, \"parameters\": {\"state\": {\"min\": 0, \"max\": 3}}, \"layers\": [" +
                  layers + "]}" + (m < 6 ? ",\n" : "\n");
    }
    std::string snapshots;
    for (int s = 0; s < 6; ++s)
        snapshots +=
            "\"snapshot:/Mix" + std::to_string(s) +
            "\": {\"fadeIn\": 0.2, \"fadeOut\": 0.5, \"buses\": {\"bus:/Music\": {\"volume\": 0.5}}}" +
            (s < 5 ? "," : "");
    WriteText(dir / "banks/bench.json",
              "{\"buses\": {\"bus:/SFX\": {}, \"bus:/Music\": {\"volume\": 0.8}},\n"
              "\"vcas\": {\"vca:/sfx\": {\"buses\": [\"bus:/SFX\"]}, \"vca:/music\": {\"buses\": "
              "[\"bus:/Music\"]}},\n"
              "\"snapshots\": {" +
                  snapshots + "},\n\"events\": {" + events + "}}");
}

struct GeneratedSet {
    ScratchDir dir;
    GeneratedSet() { WriteGeneratedBanks(dir.path); }
};
GeneratedSet& Generated() {
    static GeneratedSet set;
    return set;
}

std::unique_ptr<AudioSystem> OpenGenerated(AudioDeviceKind kind, const std::filesystem::path& wav) {
    AudioSettings settings;
    settings.device = kind;
    settings.outputFile = wav;
    settings.fileRoots = {Generated().dir.path};
    auto audio = AudioSystem::Open(settings);
    audio->LoadBanks(Generated().dir.path / "banks");
    return audio;
}

void Startup(benchmark::State& state, AudioDeviceKind kind) {
    // The game's banks when they are there and their files are built; the generated set otherwise.
    const std::filesystem::path gameBanks = Assets::root() / "audio";
    bool useGame = false;
    Generated();  // written before anything is timed
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(gameBanks, ec))
        if (entry.path().extension() == ".json") useGame = true;
    double firstMegabytes = -1;
    size_t events = 0, files = 0;
    ScratchDir out;
    for (auto _ : state) {
        double before = ResidentMegabytes();
        AudioSettings settings;
        settings.device = kind;
        settings.outputFile = out.path / "mix.wav";
        if (!useGame) settings.fileRoots = {Generated().dir.path};
        auto audio = AudioSystem::Open(settings);
        audio->LoadBanks(useGame ? gameBanks : Generated().dir.path / "banks");
        if (firstMegabytes < 0) firstMegabytes = ResidentMegabytes() - before;
        events = audio->EventPaths().size();
        files = audio->SourceFiles().size();
        state.PauseTiming();
        audio.reset();
        state.ResumeTiming();
    }
    state.SetLabel(useGame ? "game banks" : "generated banks");
    state.counters["events"] = static_cast<double>(events);
    state.counters["files"] = static_cast<double>(files);
    state.counters["addedMB"] = firstMegabytes;
}

void BM_AudioStartup_Null(benchmark::State& state) {
    Startup(state, AudioDeviceKind::Null);
}
void BM_AudioStartup_Loopback(benchmark::State& state) {
    Startup(state, AudioDeviceKind::Loopback);
}
// Loopback first: it decodes every effect, and the memory it adds is read on a process that has not
// held those samples before.
BENCHMARK(BM_AudioStartup_Loopback)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AudioStartup_Null)->Unit(benchmark::kMillisecond)->Iterations(5);

void SoundsFrame(benchmark::State& state, AudioDeviceKind kind) {
    ScratchDir out;
    auto audio = OpenGenerated(kind, out.path / "mix.wav");
    if (audio->ActualDevice() != kind) {
        state.SkipWithError("device not available");
        return;
    }
    std::vector<EventInstance> placed, attached;
    for (int i = 0; i < 72; ++i) {
        EventInstance e = audio->CreateInstance("event:/Bench/effect" + std::to_string(i));
        e.SetParameter("velocity", 0.01f * static_cast<float>(i));
        e.Set3DAttributes({static_cast<float>(i % 9) * 8.f - 32.f, static_cast<float>(i / 9) * 5.f, 0.f});
        e.Start();
        (i < 64 ? placed : attached).push_back(e);
    }
    EventInstance music = audio->CreateInstance("event:/Music/m0");
    music.Start();
    audio->Update(FRAME);
    double total = 0;
    float t = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        // What the attached sounds' emitters do each frame: check the state, follow the object.
        t += 0.1f;
        for (size_t i = 0; i < attached.size(); ++i) {
            if (attached[i].GetPlaybackState() == PlaybackState::Stopped) continue;
            attached[i].Set3DAttributes({std::sin(t + static_cast<float>(i)) * 30.f, 10.f, 0.f});
        }
        audio->SetListener({std::sin(t) * 5.f, 0, 0});
        audio->Update(FRAME);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["sounding"] = static_cast<double>(audio->Voices().size());
    state.counters["frameBudgetFraction"] =
        state.iterations() ? total / static_cast<double>(state.iterations()) / FRAME_BUDGET : 0.0;
}

void BM_AudioFrame72Sounds_Null(benchmark::State& state) {
    SoundsFrame(state, AudioDeviceKind::Null);
}
void BM_AudioFrame72Sounds_Loopback(benchmark::State& state) {
    SoundsFrame(state, AudioDeviceKind::Loopback);
}
BENCHMARK(BM_AudioFrame72Sounds_Null)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AudioFrame72Sounds_Loopback)->Unit(benchmark::kMicrosecond);

/// What a busy frame of play asks for: 16 placed one-shots created, set, started and released
/// (the game's Play), on top of the update of what already sounds.
void BM_AudioPlay16OneShotsPerFrame(benchmark::State& state) {
    auto audio = OpenGenerated(AudioDeviceKind::Null, {});
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 16; ++i, ++n) {
            EventInstance e = audio->CreateInstance("event:/Bench/effect" + std::to_string(n % 146));
            e.SetParameter("velocity", 0.5f);
            e.Set3DAttributes({static_cast<float>(i), 0, 0});
            e.Start();
            e.Release();
        }
        audio->Update(FRAME);
        // The bench's effects loop: stop them all now and then so the count stays bounded.
        if (audio->InstanceCount() > 256) audio->StopAll(StopMode::Immediate);
    }
    state.counters["instances"] = static_cast<double>(audio->InstanceCount());
}
BENCHMARK(BM_AudioPlay16OneShotsPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pepper

BENCHMARK_MAIN();
