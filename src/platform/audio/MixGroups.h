#pragma once
// Handles on the mix's groups: buses ("bus:/SFX") and VCAs ("vca:/sfx").

#include <memory>
#include <string>

namespace pepper {

namespace audio_detail {
struct Core;
}

/// A bus of the banks. Every event plays into one bus; buses nest under "bus:/" (the master bus,
/// always present). A bus's effective volume is its own volume × its snapshot factors × the volumes
/// of the VCAs that hold it × its parent's effective volume. Copyable; an invalid handle (unknown
/// path, or its system gone) does nothing and reads 0.
class Bus {
public:
    Bus() = default;
    bool IsValid() const;
    /// The volume set by the game (starts at the bank's "volume"); below 0 counts as 0, and a value
    /// that is not finite is ignored. Takes effect at the next Update().
    void SetVolume(float volume);
    float GetVolume() const;
    /// The volume the bus applies after the last Update(), with snapshots, VCAs and parents.
    float GetEffectiveVolume() const;
    /// The pitch factor the bus applies after the last Update() (snapshots and parents).
    float GetEffectivePitch() const;
    std::string Path() const;

private:
    friend struct audio_detail::Core;
    Bus(std::weak_ptr<audio_detail::Core> core, int index) : core(std::move(core)), index(index) {}
    std::weak_ptr<audio_detail::Core> core;
    int index = -1;
};

/// A volume group over buses (the player's mute settings set "vca:/sfx" and "vca:/music" to 0 or 1).
/// Starts at volume 1. Copyable; an invalid handle does nothing and reads 0.
class Vca {
public:
    Vca() = default;
    bool IsValid() const;
    /// Clamped to [0, 1] (not a number is ignored); takes effect at the next Update().
    void SetVolume(float volume);
    float GetVolume() const;
    std::string Path() const;

private:
    friend struct audio_detail::Core;
    Vca(std::weak_ptr<audio_detail::Core> core, int index) : core(std::move(core)), index(index) {}
    std::weak_ptr<audio_detail::Core> core;
    int index = -1;
};

}  // namespace pepper
