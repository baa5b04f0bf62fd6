#pragma once
// Start-up of the game: its component types, and the project settings its content relies on.

namespace pepper {

/// Registers every component type of the game so scene and template files can name it.
void RegisterGameComponents();
/// Loads the project's layers and physics settings (assets/project).
void LoadProjectSettings();
/// Applies the device settings kept in the preference store (full screen); once the window exists.
void ApplyDeviceSettings();
/// The process is about to end (the window's close button, Escape on the home screen): writes
/// the settings that are only written lazily.
void OnGameExit();

}  // namespace pepper
