/*
 * Wraps Dear ImGui calls so that panels can use windows, labels and controls without including
 * ImGui. The calls act on ImGui's current frame and window, so window contents belong between
 * BeginWindow and EndWindow.
 */
#include "platform/ui/ImmediateUi.h"

#include <imgui.h>

#include <string>

namespace pepper::ui {

bool BeginWindow(const char* title, Rect& rect, float scale) {
    // Applies only when the window appears, so the user can drag it afterwards; the place it
    // really has is written back to rect below.
    ImGui::SetNextWindowPos({rect.x, rect.y}, ImGuiCond_Appearing);
    ImGui::SetNextWindowBgAlpha(0.85f);
    const bool open = ImGui::Begin(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    // Font scale belongs to the current window, so this has to follow Begin.
    ImGui::SetWindowFontScale(scale);
    const ImVec2 p = ImGui::GetWindowPos(), s = ImGui::GetWindowSize();
    rect = {p.x, p.y, s.x, s.y};
    return open;
}

void EndWindow() {
    // ImGui requires End even when Begin returned false.
    ImGui::End();
}

void Title(const char* text) {
    ImGui::Dummy({0, 5});
    const float w = ImGui::GetContentRegionAvail().x;
    const float t = ImGui::CalcTextSize(text).x;
    // With 200 units free and text 80 wide the cursor moves by 60; text wider than the window
    // stays at the left.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.f, (w - t) * 0.5f));
    // Passing the text through "%s" prints any percent signs literally.
    ImGui::TextColored({1, 0.85f, 0.4f, 1}, "%s", text);
    ImGui::Separator();
}

void Label(const std::string& text) {
    ImGui::TextUnformatted(text.c_str());
}

void ScreenLabel(const std::string& text, Vec2 position) {
    ImGui::GetForegroundDrawList()->AddText({position.x, position.y}, IM_COL32(0, 0, 0, 255), text.c_str());
}

void SameLine() {
    ImGui::SameLine();
}

bool Button(const char* label, float width, float height) {
    return ImGui::Button(label, {width, height});
}

bool ColoredButton(const char* label, Color color, float width, float height) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4{color.r, color.g, color.b, color.a});
    const bool pressed = ImGui::Button(label, {width, height});
    ImGui::PopStyleColor();
    return pressed;
}

bool RepeatButton(const char* label, float width) {
    ImGui::Button(label, {width, 0});
    // Reports the held state instead of the click that Button returns.
    return ImGui::IsItemActive();
}

bool Slider(const char* id, float& value, float min, float max, int decimals) {
    ImGui::SetNextItemWidth(160);
    return ImGui::SliderFloat(id, &value, min, max, decimals == 0 ? "%.0f" : "%.1f");
}

bool Toolbar(const char* id, int& selected, const std::vector<const char*>& options) {
    bool changed = false;
    ImGui::PushID(id);
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        if (i > 0) ImGui::SameLine();
        // Taken before the click can change selected, so the style push and pop stay paired.
        // Pressing the button already selected does not count as a change.
        const bool on = i == selected;
        if (on) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        if (ImGui::Button(options[i]) && !on) {
            selected = i;
            changed = true;
        }
        if (on) ImGui::PopStyleColor();
    }
    ImGui::PopID();
    return changed;
}

}  // namespace pepper::ui
