/*
 * Switches mix snapshots on and off through one shared manager. The first call of instance() makes
 * the manager from its template, Start turns the paths into event instances, and the public
 * setters each pass their own instance to SetMix. OnDestroy clears the shared pointer, so a later
 * instance() call makes a new manager.
 */
#include "fx/SoundManager.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Fields.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"

namespace pepper {

SoundManager* SoundManager::_instance = nullptr;

void SoundManager::Reflect(Fields<SoundManager>& f) {
    f.Field("uisMixEvent", &SoundManager::uisMixEvent)
        .Field("lastPuncMixEvent", &SoundManager::lastPuncMixEvent)
        .Field("pauseMixEvent", &SoundManager::pauseMixEvent)
        .Field("powerNinjaEvent", &SoundManager::powerNinjaEvent)
        .Field("powerPaintballEvent", &SoundManager::powerPaintballEvent)
        .Field("powerLoveEvent", &SoundManager::powerLoveEvent);
}

// Null when the template gives no copy or the copy has no SoundManager on it, so callers may get
// null even though this creates on demand.
SoundManager* SoundManager::instance() {
    if (!_instance) {
        SceneObject* copy = Instantiate(Resources::Load(PREFAB_PATH));
        _instance = copy ? copy->GetComponent<SoundManager>() : nullptr;
    }
    return _instance;
}

void SoundManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void SoundManager::Start() {
    // Keeps the object through scene changes, so the snapshot instances made below outlive the
    // scene that first asked for them.
    DontDestroyOnLoad(gameObject());
    auto create = [](const std::string& path, EventInstance& mix) {
        if (!path.empty()) mix = Audio().CreateInstance(path);
    };
    create(lastPuncMixEvent, lastPunchMix);
    create(uisMixEvent, uisMix);
    create(powerNinjaEvent, powerNinjaMix);
    create(powerPaintballEvent, powerPaintballMix);
    create(powerLoveEvent, powerLoveMix);
}

bool SoundManager::IsPlaying(const EventInstance& fmodEvent) {
    if (!fmodEvent.IsValid()) return false;
    const PlaybackState s = fmodEvent.GetPlaybackState();
    // Any other state counts as not playing, which keeps SetMix from stopping such an instance
    // again.
    return s == PlaybackState::Playing || s == PlaybackState::Sustaining || s == PlaybackState::Starting;
}

// The two directions differ: switching on starts the instance whatever its state, while switching
// off first asks IsPlaying, so repeated calls with false do nothing more.
void SoundManager::SetMix(EventInstance& mix, bool on) {
    if (on)
        mix.Start();
    else if (IsPlaying(mix))
        mix.Stop(StopMode::AllowFadeOut);
}

void SoundManager::SetUiMix(bool ui) {
    SetMix(uisMix, ui);
}
void SoundManager::SetLastPunchMix(bool lastPunch) {
    SetMix(lastPunchMix, lastPunch);
}
void SoundManager::SetPowerNinjaMix(bool power) {
    SetMix(powerNinjaMix, power);
}
void SoundManager::SetPowerPaintballMix(bool power) {
    SetMix(powerPaintballMix, power);
}
void SoundManager::SetPowerLoveMix(bool power) {
    SetMix(powerLoveMix, power);
}

}  // namespace pepper
