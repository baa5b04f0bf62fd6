#pragma once
// The game's audio: event banks, instances, buses, VCAs and snapshots over one output device.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioTypes.h"
#include "platform/audio/EventInstance.h"
#include "platform/audio/MixGroups.h"

namespace pepper {

namespace audio_detail {
struct Core;
}

struct AudioSettings {
    AudioDeviceKind device = AudioDeviceKind::OpenAl;
    /// Loopback only: the WAV file the mix is written to (its folder must exist). It is complete
    /// (header up to date) after every Update() and when the system is destroyed.
    std::filesystem::path outputFile;
    /// Loopback and the null device's timeline: frames per second of the mix.
    int sampleRate = 48000;
    /// Seeds the random pick of sources and the pitch/volume variations (the game passes `--seed`).
    /// The audio layer draws from its own generator, so what plays never changes the game's draws.
    uint64_t seed = 0x5EED;
    /// Folders the banks' file names are looked up in, first match wins. Empty: the generated audio
    /// root (build/assets/audio), then the source tree's assets/audio.
    std::vector<std::filesystem::path> fileRoots;
    /// How many AudioPlayRecord entries History() keeps (oldest dropped first).
    std::size_t historyCapacity = 4096;
};

/// Owns the device, the loaded banks and every instance. Everything happens on the main thread:
/// Start/Stop/SetParameter take effect, fades advance, streams refill and sounds end in Update(),
/// called once per frame with the unscaled frame time (so a paused game still fades its mix).
///
/// Failure modes:
/// - No sound card (OpenAl kind): one warning line, then the system runs as the null device;
///   ActualDevice() tells which. Loopback failing to open its output file does the same.
/// - A bank that is malformed, has an unknown key, a wrong type or an out-of-range number, names a
///   missing file or an unknown bus, or defines a bus/VCA/snapshot/event another bank defined: the
///   load throws ContentError naming the bank file and the place (a JSON pointer such as
///   /events/event:~1UI~1Uis_Combo/volume). A failed load adds nothing (LoadBanks: nothing of the
///   folder). Layers of one event whose lengths differ by more than 10 ms are only a warning.
/// - An audio file that cannot be decoded at load: ContentError naming the bank, the place and the file.
/// - CreateInstance with a path no bank defines: a warning logged once per path and an invalid
///   instance (every call on it does nothing, so nothing plays).
/// - More sounding instances than the device has voices: the extra ones run their timeline silently.
class AudioSystem {
public:
    /// Opens the device named in the settings (falling back to the null device, see above).
    static std::unique_ptr<AudioSystem> Open(const AudioSettings& settings);
    /// A null-device system: no output, full timelines.
    static std::unique_ptr<AudioSystem> OpenNull(AudioSettings settings = {});

    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The device actually in use.
    AudioDeviceKind ActualDevice() const;

    /// Loads one bank file (JSON). Throws ContentError (see above).
    void LoadBank(const std::filesystem::path& file);
    /// Loads every *.json of a folder in name order. Throws on the first bad bank.
    void LoadBanks(const std::filesystem::path& folder);

    /// True when some loaded bank defines the event or snapshot path.
    bool HasEvent(std::string_view path) const;
    /// Every event and snapshot path of the loaded banks, sorted.
    std::vector<std::string> EventPaths() const;
    /// Every file the loaded banks name, resolved (each exists: the load checks it).
    std::vector<std::filesystem::path> SourceFiles() const;
    /// Length of one play-through of the event in seconds (its longest layer, at pitch 1); 0 for a
    /// snapshot or an unknown path.
    double EventLength(std::string_view path) const;

    /// A new stopped instance of the event or snapshot at `path`; invalid when no bank defines it
    /// (a warning logged once per path).
    EventInstance CreateInstance(std::string_view path);

    /// The bus or VCA at `path`; an invalid handle (and a warning once per path) when none exists.
    Bus GetBus(std::string_view path);
    Vca GetVca(std::string_view path);

    /// The listener (the main camera). Distances are measured in 3D; a 2D game passes z = 0 for the
    /// listener and its sounds. Velocities are kept but the mix applies no Doppler shift.
    void SetListener(Vec3 position, Vec3 velocity = {});
    Vec3 ListenerPosition() const;

    /// Advances the audio clock by `unscaledDt` seconds and applies everything (see the class note).
    void Update(double unscaledDt);
    /// Seconds of audio clock so far (the sum of Update's steps).
    double Time() const;

    /// Stops every instance (snapshots too).
    void StopAll(StopMode mode);

    /// The last settings.historyCapacity starts, oldest first.
    std::vector<AudioPlayRecord> History() const;
    void ClearHistory();
    /// How many times each path has been started since the system opened (not capped like History()).
    std::map<std::string, int> StartCounts() const;
    /// What sounds (Starting, Playing or Stopping) after the last Update(), in start order.
    std::vector<AudioVoiceInfo> Voices() const;
    /// How many instances exist (not yet freed), sounding or not.
    std::size_t InstanceCount() const;

private:
    explicit AudioSystem(std::shared_ptr<audio_detail::Core> core);
    std::shared_ptr<audio_detail::Core> core;
};

/// The process-wide audio system: the one Install()ed last, or until then a null-device system
/// with no banks (so game code can always call it).
AudioSystem& Audio();
/// Replaces the process-wide system (null: back to an empty null-device one). Instances of the old
/// system become invalid.
void InstallAudio(std::unique_ptr<AudioSystem> system);

}  // namespace pepper
