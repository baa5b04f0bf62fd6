#pragma once
// Start-up of the game: its component types, and the project settings its content relies on.

namespace pepper {

/// Registers every component type of the game so scene and template files can name it.
void RegisterGameComponents();
/// Loads the project's layers and physics settings (assets/project).
void LoadProjectSettings();

}  // namespace pepper
