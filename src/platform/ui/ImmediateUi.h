#pragma once
// A small immediate-mode interface for debug panels, drawn by the ImGui overlay. Game code calls
// these inside a panel added with ImGuiOverlay::AddPanel; ImGui itself stays inside the platform.

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace pepper::ui {

/// A window at `rect` (x, y kept, size from the content); false when collapsed. Always EndWindow.
bool BeginWindow(const char* title, Rect& rect, float scale);
void EndWindow();
/// A bold, centred section title preceded by a small space.
void Title(const char* text);
void Label(const std::string& text);
/// A label at a fixed place on screen, outside any window, in black.
void ScreenLabel(const std::string& text, Vec2 position);
void SameLine();
bool Button(const char* label, float width = 0, float height = 0);
/// A button in `color` (its label's colour), `height` high.
bool ColoredButton(const char* label, Color color, float width, float height);
/// True on every frame the button is held.
bool RepeatButton(const char* label, float width);
bool Slider(const char* id, float& value, float min, float max, int decimals);
/// One button per option, the selected one highlighted; true when `selected` changed.
bool Toolbar(const char* id, int& selected, const std::vector<const char*>& options);

}  // namespace pepper::ui
