// peppersnap: the game's executable. Parses the command line, sets up the data directory, log,
// preferences and the engine, then runs the frame loop in a window or headless. Both runs share
// one loop; only the display and the frame time differ.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/CommandLine.h"
#include "core/GameComponents.h"
#include "platform/Platform.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Application.h"
#include "platform/core/Assets.h"
#include "platform/core/ContentError.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/RunReport.h"
#include "platform/core/RunTrace.h"
#include "platform/core/SceneManager.h"
#include "platform/core/ScriptedInput.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/Display.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/Preferences.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "platform/ui/ImGuiOverlay.h"
#include "play/Bot.h"

using namespace pepper;

namespace {

// Running totals of frame costs, with frames numbered from 1. The first frame also gets a maximum
// without it, since start-up work would hide later peaks. Costs of 30, 5 and 8 give a sum of 43, a
// maximum of 30 at frame 1, and 8 after the first.
struct FrameStats {
    long long frames = 0, worstFrame = 0;
    double costSum = 0, costMax = 0, costMaxAfterFirst = 0;
    void Add(double cost) {
        ++frames;
        costSum += cost;
        if (frames > 1) costMaxAfterFirst = std::max(costMaxAfterFirst, cost);
        // The strict comparison keeps the earliest frame when two cost the same.
        if (cost > costMax) {
            costMax = cost;
            worstFrame = frames;
        }
    }
};

// Returns false if the file could not be opened, written or closed, as each of these leaves the
// stream in a failed state.
bool WriteReport(const std::string& file, const std::string& scene, const FrameStats& stats,
                 double realtime) {
    nlohmann::json report;
    report["scene"] = scene;
    report["frames"] = stats.frames;
    report["time"] = Time::time();
    report["realtime"] = realtime;
    // A run without frames reports a mean of 0 instead of dividing by zero.
    report["frameCost"] = {{"mean", stats.frames ? stats.costSum / static_cast<double>(stats.frames) : 0.0},
                           {"max", stats.costMax},
                           {"maxFrame", stats.worstFrame},
                           {"maxAfterFirstFrame", stats.costMaxAfterFirst}};
    // Adds the sections registered at start-up. They read live game objects, so the world must
    // still exist when the report is written.
    RunReport::Fill(report);
    std::ofstream out(file);
    out << report.dump(2) << "\n";
    // A full disk shows only when the buffer goes out: check after closing.
    out.close();
    return !out.fail();
}

// Runs the game once and returns the exit code: 0 for success, 1 when a requested output could not
// be written, 2 when no window opens. Bad content and other errors leave as exceptions for main to
// report.
int Run(const CommandLine& cl) {
    // Must come first, because the log and the preferences on the next lines ask DataDirectory
    // where to live.
    if (!cl.dataDir.empty()) DataDirectory::Set(cl.dataDir);
    Log::OpenFile(DataDirectory::Get() / "peppersnap.log");
    Preferences::Set(std::make_unique<SqlitePreferenceStore>(DataDirectory::Get() / "preferences.db"));
    // Seeded before the world and its scene exist, so that draws made while they load also follow
    // from the seed.
    Random::Seed(cl.seed);
    Application::Set(cl.headless, cl.development);

    RegisterPlatformComponents();
    RegisterGameComponents();
    LoadProjectSettings();

    // Declared before the world so it is destroyed after it: the world's overlay shuts its
    // backend down against the display's window.
    std::unique_ptr<Display> display;
    World world;
    auto audio = AudioModule::Start(world, cl.headless, cl.audioOutFile, cl.seed);
    std::unique_ptr<ScriptedInput> script;
    if (!cl.inputFile.empty())
        script = std::make_unique<ScriptedInput>(ScriptedInput::FromFile(cl.inputFile));
    std::unique_ptr<Bot> bot;
    if (cl.bot) bot = std::make_unique<Bot>(cl.seed);

    if (cl.headless) {
        display = Display::CreateHeadless(cl.width, cl.height);
    } else {
        std::string error;
        display = Display::CreateWindowed("PepperSnap", cl.width, cl.height, &error);
        if (!display) {
            std::cerr << "peppersnap: cannot open a window: " << error << "\n"
                      << "There is no display here. Run headless instead, for example:\n"
                      << "  peppersnap --headless --scene " << cl.scene
                      << " --frames 600 --screenshot shot.png --report report.json\n";
            return 2;
        }
    }
    // Uses the size the display reports, which need not be the one asked for.
    Screen::Set(display->width(), display->height());
    if (!cl.headless) {
        // The handlers keep this plain pointer, so they are removed after the loop, before the
        // display goes away.
        Display* window = display.get();
        Application::SetFullScreenHandler([window](bool on) { window->SetFullscreen(on); },
                                          [window] { return window->fullscreen(); });
        ApplyDeviceSettings();
    }
    world.Module<RenderSystem>().SetDevice(&display->device());
    ImGuiOverlay::Install(world, cl.headless ? nullptr : display.get());
    // Later choices win: the bot replaces a script, and a script replaces the display's own input.
    InputSource* source = &display->input();
    if (script) source = script.get();
    if (bot) source = bot.get();
    world.SetInputSource(source);

    world.scenes().LoadNow(cl.scene);

    std::ofstream trace;
    if (!cl.traceFile.empty()) {
        trace.open(cl.traceFile);
        if (!trace) {
            Log::Error("Could not write the trace " + cl.traceFile);
            return 1;
        }
    }

    // Here -1 stands for no limit, so a windowed run without --frames goes on until something asks
    // it to quit.
    const long long frameLimit = cl.frames ? *cl.frames : (cl.headless ? 600 : -1);
    // A headless run with neither --at nor --frames keeps frame 600, its last.
    const long long screenshotAt = cl.screenshotAt ? *cl.screenshotAt : frameLimit;
    bool screenshotTaken = false;
    FrameStats stats;
    auto begin = std::chrono::steady_clock::now();
    auto last = begin;
    while (frameLimit < 0 || stats.frames < frameLimit) {
        double dt = cl.dt;
        display->BeginFrame();
        // A headless run draws only the frame it keeps: the others nobody sees. Particles and
        // trails still advance without a device, so the simulation is the same either way.
        if (cl.headless) {
            // The count goes up only after the frame has run, hence the + 1: for --at 10, nine
            // frames are done when the device is attached for the tenth. The test after EndFrame
            // compares without it.
            const bool keep = !cl.screenshotFile.empty() && stats.frames + 1 == screenshotAt;
            world.Module<RenderSystem>().SetDevice(keep ? &display->device() : nullptr);
        }
        if (!cl.headless) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
            // The first frame has no earlier one to measure from, so it gets a nominal step.
            if (stats.frames == 0) dt = 1.0 / 60.0;
        }
        world.Frame(dt);
        stats.Add(world.lastFrameCost());
        // Written after Add, so the first line of the trace carries frame 1.
        if (trace.is_open()) trace << RunTrace::Line(stats.frames, Time::time()) << '\n';
        display->EndFrame();
        if (!cl.screenshotFile.empty() && !screenshotTaken && stats.frames == screenshotAt) {
            screenshotTaken = display->WritePng(cl.screenshotFile);
            if (!screenshotTaken) Log::Error("Could not write the screenshot " + cl.screenshotFile);
        }
        // Quitting is checked once the frame is complete, so the last frame is in the statistics
        // and the trace too.
        if (display->quitRequested()) break;
        if (Application::quitRequested()) break;
    }
    // Saves progress while the world and the preference store are both still there.
    OnGameExit();
    Application::SetFullScreenHandler(nullptr, nullptr);
    double realtime = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (!cl.screenshotFile.empty() && !screenshotTaken) {
        Log::Error("No screenshot was written (the run ended before frame " + std::to_string(screenshotAt) +
                   ")");
    }
    // A missing screenshot only marks the run as failed, so the trace is still closed and the
    // report still written.
    bool failed = !cl.screenshotFile.empty() && !screenshotTaken;
    if (trace.is_open()) {
        trace.close();
        // Buffered lines may reach the disk only at close, so a write error can first show here.
        if (trace.fail()) {
            Log::Error("Could not write the trace " + cl.traceFile);
            failed = true;
        }
    }
    if (!cl.reportFile.empty() &&
        !WriteReport(cl.reportFile, world.scenes().activeSceneName(), stats, realtime)) {
        Log::Error("Could not write the report " + cl.reportFile);
        return 1;
    }
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    // Skips argv[0], the program's name. A bad command line ends with 64, the customary exit code
    // for wrong usage.
    auto cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::cerr << "peppersnap: " << error << "\n\n" << CommandLine::Usage();
        return 64;
    }
    // Answered before Run, so asking for help opens no log and creates no data.
    if (cl->help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    // Whatever Run throws is printed and logged, and the process ends with 1. Content errors have
    // their own handler, placed first, so that their message says the content is at fault.
    try {
        return Run(*cl);
    } catch (const ContentError& e) {
        std::cerr << "peppersnap: bad content: " << e.what() << "\n";
        Log::Error(std::string("Bad content: ") + e.what());
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "peppersnap: " << e.what() << "\n";
        Log::Error(e.what());
        return 1;
    }
}
