#pragma once
// The state behind AudioSystem and its handles. Internal to the audio layer.

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioBank.h"
#include "platform/audio/AudioSystem.h"

namespace pepper::audio_detail {

struct EventData {
    EventDescription desc;
    int bus = 0;
    std::vector<std::vector<int>> layerClips;  // clip indices per layer
    double length = 0;                         // longest layer, seconds at pitch 1
};

struct BusData {
    BusDescription desc;
    int parent = -1;  // -1 for the master bus
    float volume = 1.f;
    // Worked out at each Update.
    float snapshotVolume = 1.f, snapshotPitch = 1.f, vcaVolume = 1.f;
    float effectiveVolume = 1.f, effectivePitch = 1.f;
};

struct VcaData {
    VcaDescription desc;
    std::vector<int> buses;
    float volume = 1.f;
};

struct SnapshotData {
    SnapshotDescription desc;
    std::vector<std::pair<int, SnapshotBusChange>> changes;  // bus index, factors
};

struct InstanceData {
    uint32_t generation = 1;
    bool alive = false;
    uint64_t id = 0;
    int event = -1;     // index in events, or
    int snapshot = -1;  // index in snapshots
    PlaybackState state = PlaybackState::Stopped;
    bool released = false;
    bool pendingStart = false;
    bool justStarted = false;  // began at this Update: the device is asked for a voice
    std::vector<float> parameters;
    std::vector<AudioParameterChange> parameterLog;
    Vec3 position, velocity;
    uint64_t order = 0;  // start order, for Voices()

    // This start's draws and progress.
    std::vector<int> clips;  // per layer
    float volumeDraw = 1.f, pitchDraw = 1.f;
    double timeline = 0;
    float fade = 1.f;       // 1 → 0 while Stopping
    float intensity = 0.f;  // snapshots: how much of the snapshot is blended in
    int sound = -1;         // backend handle
    uint64_t record = 0;    // absolute index in the history, 0 for none (1-based)

    // Worked out at each Update.
    float gain = 0.f, attenuation = 1.f, pitch = 1.f;
    std::vector<float> layerGains;
};

struct Core : std::enable_shared_from_this<Core> {
    AudioSettings settings;
    AudioDeviceKind device = AudioDeviceKind::Null;
    std::unique_ptr<AudioBackend> backend;

    std::vector<ClipData> clips;
    std::map<std::filesystem::path, int> clipIndex;
    std::map<std::filesystem::path, SoundFileInfo> pendingInfo;  // files read by the load under way
    std::map<std::filesystem::path, std::string> pendingNames;   // and the names the banks gave them
    std::vector<EventData> events;
    std::vector<BusData> buses;
    std::vector<VcaData> vcas;
    std::vector<SnapshotData> snapshots;
    std::map<std::string, int, std::less<>> eventIndex, snapshotIndex, busIndex, vcaIndex;

    std::vector<InstanceData> instances;
    std::vector<uint32_t> freeSlots;
    uint64_t nextId = 1;
    uint64_t nextOrder = 1;

    std::map<std::string, int, std::less<>> starts;
    std::deque<AudioPlayRecord> history;
    uint64_t historyDropped = 0;

    Vec3 listener, listenerVelocity;
    double time = 0;
    uint64_t randomState[4] = {};

    std::set<std::string, std::less<>> warned;

    Core();
    ~Core();

    void LoadFiles(const std::vector<std::filesystem::path>& files);
    std::vector<std::filesystem::path> Roots() const;
    std::filesystem::path Resolve(const std::string& relative, std::string& error);

    InstanceData* Get(uint32_t slot, uint32_t generation);
    EventInstance Create(std::string_view path);
    void Start(InstanceData& inst);
    void Stop(InstanceData& inst, StopMode mode);
    void Release(uint32_t slot);
    bool SetParameter(InstanceData& inst, std::string_view name, float value);
    void Update(double dt);
    void EndSound(InstanceData& inst, bool fadedOut);
    void Free(uint32_t slot);
    AudioPlayRecord* Record(const InstanceData& inst);
    void WarnOnce(const std::string& key, const std::string& text);

    float RandomValue();  // uniform in [0, 1)

    Bus MakeBus(int index) { return Bus(weak_from_this(), index); }
    Vca MakeVca(int index) { return Vca(weak_from_this(), index); }
};

}  // namespace pepper::audio_detail
