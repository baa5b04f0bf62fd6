#pragma once
// A handle on one playing (or playable) event or snapshot of the AudioSystem.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioTypes.h"

namespace pepper {

namespace audio_detail {
struct Core;
}

/// A small copyable value: copies name the same instance. Made by AudioSystem::CreateInstance; a
/// default-constructed handle names nothing. The handle is checked on every call: once its instance
/// has been freed (Release() and stopped) or its system is gone, IsValid() reads false and every call
/// does nothing (getters return Stopped, 0 or an empty string). A later instance that reuses the same
/// slot is never reached through an old handle.
///
/// Life of an instance: Stopped → Start() → Starting → (next Update) Playing → the sound ends or
/// Stop() → [Stopping while fading] → Stopped. Start() on a playing instance restarts it from the
/// beginning (with a new random pick); Start() on a Stopping one restarts it too. A snapshot started
/// again keeps how far it is blended in (on stays on; fading out blends back in from there). A
/// stopped instance can be started again until it is released.
///
/// Use from the main thread only.
class EventInstance {
public:
    EventInstance() = default;

    /// True while the instance exists (created and not yet freed).
    bool IsValid() const;

    void Start();
    void Stop(StopMode mode = StopMode::AllowFadeOut);
    /// Marks the instance to be freed once it is stopped: at once when it is already stopped,
    /// otherwise when it ends or its fade-out finishes (at that Update). Until it is freed the handle
    /// stays valid and the instance can still be stopped or moved; afterwards it reads invalid.
    void Release();

    /// Position and velocity in world units. Spatial events are attenuated by their distance to the
    /// listener (and panned by the device); others ignore the position.
    void Set3DAttributes(Vec3 position, Vec3 velocity = {});
    Vec3 Get3DPosition() const;

    /// Sets a parameter by name; the value is clamped to its range. False (and a warning logged once
    /// per event and name) when the event has no such parameter; false without a warning on an
    /// invalid handle. Takes effect at the next Update().
    bool SetParameter(std::string_view name, float value);
    /// The current value, or the parameter's default when never set; 0 for an unknown name.
    float GetParameter(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    PlaybackState GetPlaybackState() const;
    /// Seconds into the sound (wrapping when it loops); 0 when stopped.
    double GetTimelinePosition() const;

    /// The event's path ("event:/..." or "snapshot:/..."); empty when invalid.
    std::string Path() const;
    bool IsSnapshot() const;
    /// A number unique to this instance within its system (never reused); 0 when invalid.
    uint64_t Id() const;

    bool operator==(const EventInstance& other) const;

private:
    friend struct audio_detail::Core;
    EventInstance(std::weak_ptr<audio_detail::Core> core, uint32_t slot, uint32_t generation)
        : core(std::move(core)), slot(slot), generation(generation) {}

    std::weak_ptr<audio_detail::Core> core;
    uint32_t slot = 0;
    uint32_t generation = 0;
};

}  // namespace pepper
