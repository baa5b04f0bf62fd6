#include "core/PepperSnapMain.h"

#include "fx/AudioUtils.h"
#include "platform/audio/EventInstance.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "progress/Save.h"

namespace pepper {

namespace {
struct State {
    bool initialized = false;
    int instanceCount = 0;
    float defaultFixedDeltaTime = 0.02f;
    float defaultTimeScale = 1.f;
    EventInstance menuMusic;
};
State& state() {
    static State s;
    return s;
}
constexpr float MAX_TIME_SCALE = 100.f;
constexpr int TARGET_FRAME_RATE = 60;
constexpr const char* MAIN_SCENE = "Main";
}  // namespace

void PepperSnapMain::Reflect(Fields<PepperSnapMain>&) {}

void PepperSnapMain::Initialize() {
    State& s = state();
    if (s.initialized) return;
    s.defaultFixedDeltaTime = Time::fixedDeltaTime();
    s.defaultTimeScale = Time::timeScale();
    Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    // Marked first: the save's start-up may ask for the time scale, which initialises on use.
    s.initialized = true;
    Save::Init();
    // The analytics client, remote settings, install attribution and the age question join the
    // start-up here as they are built.
}

float PepperSnapMain::timeScale() {
    Initialize();
    return Time::timeScale();
}

void PepperSnapMain::SetTimeScale(float value) {
    Initialize();
    Time::SetTimeScale(Clamp(value, 0.f, MAX_TIME_SCALE));
    // A default scale of 0 would make the step undefined; keep the default step then.
    float base = state().defaultTimeScale > 0.f ? state().defaultTimeScale : 1.f;
    Time::SetFixedDeltaTime(Time::timeScale() * state().defaultFixedDeltaTime / base);
}

float PepperSnapMain::defaultTimeScale() {
    Initialize();
    return state().defaultTimeScale;
}

float PepperSnapMain::defaultFixedDeltaTime() {
    Initialize();
    return state().defaultFixedDeltaTime;
}

void PepperSnapMain::ResetTimeScale() {
    Initialize();
    SetTimeScale(state().defaultTimeScale);
}

int PepperSnapMain::instanceCount() {
    return state().instanceCount;
}

void PepperSnapMain::StopMusic() {
    EventInstance& music = state().menuMusic;
    music.Stop(StopMode::AllowFadeOut);
    music.Release();
    music = {};
}

void PepperSnapMain::ResetForTests() {
    state() = State{};
}

void PepperSnapMain::Start() {
    Initialize();
    // Before the single-instance rule: a menu scene loaded after a level brings the music back.
    // A copy starting in the same frame as the music finds it still starting, not yet playing;
    // starting it again would leave the first instance playing unowned.
    const PlaybackState music = state().menuMusic.GetPlaybackState();
    if (music != PlaybackState::Playing && music != PlaybackState::Starting) {
        state().menuMusic = SceneManager::ActiveSceneName() == MAIN_SCENE
                                ? AudioUtils::Play(Sounds::musicMenu, false)
                                : AudioUtils::Play(Sounds::musicMenu, false, "menu", 1);
    }
    if (state().instanceCount != 0) {
        World::Current()->Destroy(gameObject());
        return;
    }
    state().instanceCount = 1;
    counted_ = true;
    World::Current()->DontDestroyOnLoad(gameObject());
}

void PepperSnapMain::OnDestroy() {
    // Only at shutdown (the survivor is never destroyed while the game runs).
    if (counted_) state().instanceCount = 0;
}

}  // namespace pepper
