#pragma once

namespace pepper {

/// Registers the power gauge, the tap marker, the particle effects, the arena elements and the
/// tuning panel, and adds the gauge to the run report's "player" section.
void RegisterPlayerPowerComponents();

}  // namespace pepper
