#pragma once
// Drives the process-wide AudioSystem from a World's frame.

#include <cstdint>
#include <filesystem>
#include <utility>

#include "platform/core/World.h"

namespace pepper {

/// At the end of every frame (after LateUpdate, rendering and the destruction of objects, so stops
/// asked for by destroyed objects are heard this frame): puts the listener on the main camera (its
/// x and y; z = 0, as the game's sounds are placed) and advances Audio() by the frame's unscaled
/// time. A world gets it with world.Module<AudioModule>().
class AudioModule : public EngineModule {
public:
    /// The game's start-up: opens the output (a sound card; the null device when headless; the
    /// loopback device writing `mixFile` when one is given), loads every bank of assets/audio,
    /// installs the system as Audio(), adds the module to `world` and an "audio" section to the run's
    /// report (the device, the number of events, how often each path started). A bad bank throws
    /// ContentError. The returned guard puts back an empty null system when it goes, so the device
    /// is closed before the process ends.
    struct Session {
        Session() = default;
        Session(Session&& other) noexcept : active(std::exchange(other.active, false)) {}
        Session& operator=(Session&&) = delete;
        ~Session();
        bool active = false;
    };
    [[nodiscard]] static Session Start(World& world, bool headless, const std::filesystem::path& mixFile,
                                       uint64_t seed);

    void EndOfFrame() override;
};

}  // namespace pepper
