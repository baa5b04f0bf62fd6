/*
 * Public face of the audio layer: most calls look something up in, or forward to, one shared Core,
 * which holds the banks, instances, mix state and clock. Paths are turned into indices through the
 * Core's maps, and handles for buses and VCAs carry such an index. The end of the code holds the
 * single installed system, which is created on demand as a null one, so callers need no set-up
 * first.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioCore.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/core/ContentError.h"
#include "platform/log/Log.h"

namespace pepper {

using audio_detail::Core;

AudioSystem::AudioSystem(std::shared_ptr<Core> core) : core(std::move(core)) {}
AudioSystem::~AudioSystem() = default;

std::unique_ptr<AudioSystem> AudioSystem::Open(const AudioSettings& settings) {
    auto core = std::make_shared<Core>();
    core->settings = settings;
    core->randomState[0] = settings.seed;
    std::string error;
    if (settings.device == AudioDeviceKind::OpenAl) {
        core->backend = audio_detail::OpenAlBackend::OpenDevice(error);
        if (core->backend) core->device = AudioDeviceKind::OpenAl;
    } else if (settings.device == AudioDeviceKind::Loopback) {
        core->backend =
            audio_detail::OpenAlBackend::OpenLoopback(settings.outputFile, settings.sampleRate, error);
        if (core->backend) core->device = AudioDeviceKind::Loopback;
    }
    // A failed open leaves the backend null and the device kind at its default, Null, so
    // ActualDevice() reports the fallback. Asking for Null opens nothing and must not warn.
    if (settings.device != AudioDeviceKind::Null && !core->backend)
        Log::Warning("Audio: " + error + "; the game runs without sound");
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<AudioSystem>(new AudioSystem(std::move(core)));
}

// Taken by value so that only the device kind is overridden; the caller's seed and other settings
// are kept.
std::unique_ptr<AudioSystem> AudioSystem::OpenNull(AudioSettings settings) {
    settings.device = AudioDeviceKind::Null;
    return Open(settings);
}

AudioDeviceKind AudioSystem::ActualDevice() const {
    return core->device;
}

void AudioSystem::LoadBank(const std::filesystem::path& file) {
    core->LoadFiles({file});
}

void AudioSystem::LoadBanks(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) throw ContentError(folder.generic_string(), "", "cannot list the banks: " + ec.message());
    // Directory iteration order is unspecified, so sorting gives the same load order on each
    // machine. The files go to the Core in one call, as a failure must add nothing of the folder.
    std::sort(files.begin(), files.end());
    core->LoadFiles(files);
}

bool AudioSystem::HasEvent(std::string_view path) const {
    return core->eventIndex.count(path) || core->snapshotIndex.count(path);
}

std::vector<std::string> AudioSystem::EventPaths() const {
    std::vector<std::string> out;
    for (const auto& [path, i] : core->eventIndex) out.push_back(path);
    for (const auto& [path, i] : core->snapshotIndex) out.push_back(path);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::filesystem::path> AudioSystem::SourceFiles() const {
    std::vector<std::filesystem::path> out;
    for (const auto& clip : core->clips) out.push_back(clip.file);
    return out;
}

// Only events are searched, so a snapshot path gives 0 just as an unknown one does.
double AudioSystem::EventLength(std::string_view path) const {
    auto it = core->eventIndex.find(path);
    return it == core->eventIndex.end() ? 0.0 : core->events[static_cast<size_t>(it->second)].length;
}

EventInstance AudioSystem::CreateInstance(std::string_view path) {
    return core->Create(path);
}

Bus AudioSystem::GetBus(std::string_view path) {
    auto it = core->busIndex.find(path);
    if (it != core->busIndex.end()) return core->MakeBus(it->second);
    // With no buses loaded, the master bus is made on request, so its volume can be set without a
    // bank. It is the first element, hence index 0, and its parent stays -1.
    if (path == "bus:/" && core->buses.empty()) {
        core->buses.push_back({});
        core->buses.back().desc.path = "bus:/";
        core->busIndex["bus:/"] = 0;
        return core->MakeBus(0);
    }
    // The prefix keeps bus and VCA keys apart, so the same path asked for as both warns once for
    // each.
    core->WarnOnce("bus|" + std::string(path), "Audio: no bank defines the bus '" + std::string(path) + "'");
    return {};
}

Vca AudioSystem::GetVca(std::string_view path) {
    auto it = core->vcaIndex.find(path);
    if (it != core->vcaIndex.end()) return core->MakeVca(it->second);
    core->WarnOnce("vca|" + std::string(path), "Audio: no bank defines the VCA '" + std::string(path) + "'");
    return {};
}

void AudioSystem::SetListener(Vec3 position, Vec3 velocity) {
    core->listener = position;
    core->listenerVelocity = velocity;
}

Vec3 AudioSystem::ListenerPosition() const {
    return core->listener;
}

void AudioSystem::Update(double unscaledDt) {
    core->Update(unscaledDt);
}

double AudioSystem::Time() const {
    return core->time;
}

void AudioSystem::StopAll(StopMode mode) {
    for (auto& inst : core->instances)
        if (inst.alive) core->Stop(inst, mode);
}

std::vector<AudioPlayRecord> AudioSystem::History() const {
    return {core->history.begin(), core->history.end()};
}

// Instances refer to their record by an absolute, 1-based index, so cleared entries must still be
// counted. Clearing 10 records with none dropped before makes historyDropped 10, and the next
// start, number 11, sits at the front of the deque.
void AudioSystem::ClearHistory() {
    core->historyDropped += core->history.size();
    core->history.clear();
}

std::map<std::string, int> AudioSystem::StartCounts() const {
    return {core->starts.begin(), core->starts.end()};
}

std::vector<AudioVoiceInfo> AudioSystem::Voices() const {
    std::vector<const audio_detail::InstanceData*> sounding;
    for (const auto& inst : core->instances)
        if (inst.alive && inst.state != PlaybackState::Stopped) sounding.push_back(&inst);
    // Slots are reused after instances are freed, so their position says nothing about age; the
    // start order does.
    std::sort(sounding.begin(), sounding.end(), [](auto* a, auto* b) { return a->order < b->order; });
    std::vector<AudioVoiceInfo> out;
    for (const auto* inst : sounding) {
        AudioVoiceInfo v;
        v.instance = inst->id;
        v.state = inst->state;
        v.position = inst->position;
        v.timelinePosition = inst->timeline;
        // An instance has either a snapshot or an event index, the other being -1. A snapshot's
        // bus, attenuation and pitch keep their defaults.
        if (inst->snapshot >= 0) {
            v.path = core->snapshots[static_cast<size_t>(inst->snapshot)].desc.path;
            v.gain = inst->intensity;
            v.layerGains = {};
        } else {
            const auto& e = core->events[static_cast<size_t>(inst->event)];
            v.path = e.desc.path;
            v.bus = e.desc.busPath;
            v.gain = inst->gain;
            v.attenuation = inst->attenuation;
            v.pitch = inst->pitch;
            v.layerGains = inst->layerGains;
        }
        out.push_back(std::move(v));
    }
    return out;
}

std::size_t AudioSystem::InstanceCount() const {
    return static_cast<std::size_t>(
        std::count_if(core->instances.begin(), core->instances.end(), [](const auto& i) { return i.alive; }));
}

namespace {
std::unique_ptr<AudioSystem>& Installed() {
    static std::unique_ptr<AudioSystem> system;
    return system;
}
}  // namespace

// The reference is good only until the next InstallAudio, which destroys the system behind it;
// fetch it anew instead of storing it.
AudioSystem& Audio() {
    auto& system = Installed();
    if (!system) system = AudioSystem::OpenNull();
    return *system;
}

// Null just empties the holder; the next Audio() call then creates the null-device system.
void InstallAudio(std::unique_ptr<AudioSystem> system) {
    Installed() = std::move(system);
}

}  // namespace pepper
