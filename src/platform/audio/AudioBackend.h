#pragma once
// The output side of the audio layer: plays what the AudioSystem's timeline decides. Internal.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/SoundFile.h"
#include "platform/core/Math.h"

namespace pepper::audio_detail {

/// One audio file named by the banks.
struct ClipData {
    std::filesystem::path file;
    std::string name;  // as the bank names it, relative to the audio folder ("sfx/ui/click.wav")
    SoundFileInfo info;
    bool stream = false;    // decoded a chunk at a time while it plays
    uint32_t buffer = 0;    // the device's copy of a non-streamed clip (0 until prepared)
    std::size_t bytes = 0;  // decoded size held by the device
};

/// The null device has no backend: the AudioSystem runs the timelines alone.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Loads a non-streamed clip into the device. False with `error` set.
    virtual bool Prepare(ClipData& clip, std::string& error) = 0;
    virtual void Unprepare(ClipData& clip) = 0;
    /// Starts one sound made of layers that begin on the same sample, `offset` seconds in (a
    /// looping sound that found no voice at first joins later where its timeline is). Returns its
    /// handle, or -1 when the device has no voice left (the sound then plays silently on the timeline).
    virtual int Start(const std::vector<const ClipData*>& layers, bool loop, double offset) = 0;
    /// Gains per layer (final, distance included), pitch, and the position relative to the listener
    /// (used for panning only) of a spatial sound.
    virtual void Set(int sound, const std::vector<float>& layerGains, float pitch, bool spatial,
                     Vec3 relative) = 0;
    virtual void Stop(int sound) = 0;
    /// Called once per Update before the sounds are started and set: what follows until Render() is
    /// heard at once, so one frame's changes (a layer's gain rising as another falls) land together.
    virtual void BeginFrame() = 0;
    /// Called once per Update after the sounds are set: refills streams; the loopback device renders
    /// `seconds` of the mix to its file.
    virtual void Render(double seconds) = 0;
};

}  // namespace pepper::audio_detail
