#pragma once
// Small value types shared by the audio layer's classes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace pepper {

/// Where the mix goes.
enum class AudioDeviceKind {
    /// The default OpenAL output (a sound card). When none can be opened, the system logs one line
    /// and runs as Null instead.
    OpenAl,
    /// No output: every event's timeline still runs (lengths from the decoded files, fades, loops),
    /// so tests and headless runs can check what played without hearing it.
    Null,
    /// OpenAL's loopback device: the same mix as a sound card, rendered into a 16-bit stereo WAV
    /// file as the audio clock advances (Update), for listening to or measuring a headless run.
    Loopback,
};

/// How Stop() ends an instance.
enum class StopMode {
    /// Fades out over the event's `fadeOut` (a snapshot over its own fade-out), then stops.
    AllowFadeOut,
    /// Silent at once.
    Immediate,
};

/// Where an instance is in its life.
enum class PlaybackState {
    /// Started, not yet sounding: becomes Playing at the next Update().
    Starting,
    Playing,
    /// Our events have no sustain points, so no instance ever reports this; it is here so that
    /// code asking "playing, sustaining or starting" reads as it is meant.
    Sustaining,
    /// Fading out after Stop(AllowFadeOut).
    Stopping,
    /// Never started, ended, or stopped.
    Stopped,
};

/// One SetParameter call as the instance received it (time on the audio clock).
struct AudioParameterChange {
    std::string name;
    float value = 0.f;  // after clamping to the parameter's range
    double time = 0.0;
    bool operator==(const AudioParameterChange&) const = default;
};

constexpr std::size_t MAX_LOGGED_PARAMETER_CHANGES = 256;

/// One start of an event instance, kept by the system for tests and headless checks.
struct AudioPlayRecord {
    uint64_t instance = 0;             // EventInstance::Id()
    std::string path;                  // "event:/..." or "snapshot:/..."
    std::vector<std::string> sources;  // the file picked for each layer (empty for a snapshot)
    double startTime = 0.0;            // audio clock when Start() was called
    double stopTime = -1.0;            // when Stop() was called or the sound ran out; -1 until then
    double endTime = -1.0;             // when it became Stopped (after any fade); -1 until then
    bool fadedOut = false;             // ended through Stop(AllowFadeOut)
    float volume = 1.f;                // the event's volume with this start's random variation
    float pitch = 1.f;                 // the event's pitch with this start's random variation
    Vec3 position;                     // 3D position when it started
    /// Every value set on the instance since its creation, in the order the calls came (values set
    /// before Start() are included, with their times); the last MAX_LOGGED_PARAMETER_CHANGES only.
    std::vector<AudioParameterChange> parameters;
};

/// One sounding instance as the mixer sees it after the last Update().
struct AudioVoiceInfo {
    uint64_t instance = 0;
    std::string path;
    std::string bus;
    PlaybackState state = PlaybackState::Stopped;
    /// Final gain of the instance before distance: event volume × variation × parameter curves ×
    /// fade × bus chain (bus volumes, snapshot factors, VCA volumes). Layers multiply their own gain
    /// on top (see layerGains). For a snapshot: how far it is blended in, 0 to 1.
    float gain = 0.f;
    /// Distance attenuation applied to a spatial event (1 for a non-spatial one): linear from 1 at
    /// minDistance to 0 at maxDistance from the listener.
    float attenuation = 1.f;
    float pitch = 1.f;            // final pitch factor (event, variation, curves, bus chain)
    double timelinePosition = 0;  // seconds into the sound (wraps when looping)
    Vec3 position;
    std::vector<float> layerGains;  // one per layer (a single 1 for an event without layers)
};

}  // namespace pepper
