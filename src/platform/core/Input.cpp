/*
 * Holds one shared input record and one shared screen record, and answers queries by reading them
 * directly. The record is filled through mutableCurrent(), so each answer is only as fresh as the
 * last write there. Pressed, held and released keys are three separate lists, and nothing here
 * derives one from another.
 */
#include "platform/core/Input.h"

#include <algorithm>

namespace pepper {

namespace {
InputFrame& frame() {
    static InputFrame f;
    return f;
}
bool Has(const std::vector<Key>& list, Key k) {
    return std::find(list.begin(), list.end(), k) != list.end();
}
struct ScreenState {
    int width = 1280, height = 720;
    float dpi = 96.f;
};
ScreenState& screen() {
    static ScreenState s;
    return s;
}
}  // namespace

// Empty until something assigns it, and calling an empty std::function throws, so test it first.
std::function<Vec2(Vec2)> Input::worldToScreen;

// The match is exact and case-sensitive: "Left" gives Key::Left, while "left" falls through to
// Key::Unknown.
Key KeyFromName(const std::string& name) {
    static const std::pair<const char*, Key> names[] = {
        {"Space", Key::Space},   {"Escape", Key::Escape}, {"Backspace", Key::Backspace},
        {"Return", Key::Return}, {"Tab", Key::Tab},       {"F1", Key::F1},
        {"F2", Key::F2},         {"F3", Key::F3},         {"Left", Key::Left},
        {"Right", Key::Right},   {"Up", Key::Up},         {"Down", Key::Down}};
    for (auto& [n, k] : names)
        if (name == n) return k;
    return Key::Unknown;
}

// Button 0 reads the primary pointer and button 1 the secondary; other numbers give false.
bool Input::GetMouseButtonDown(int button) {
    return button == 0 ? frame().pointerDown : button == 1 && frame().secondaryDown;
}
bool Input::GetMouseButton(int button) {
    return button == 0 ? frame().pointerHeld : button == 1 && frame().secondaryHeld;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && frame().pointerUp;
}
Vec2 Input::mousePosition() {
    return frame().pointerPosition;
}
int Input::touchCount() {
    return frame().touchCount;
}
bool Input::GetKeyDown(Key k) {
    return Has(frame().keysDown, k);
}
bool Input::GetKey(Key k) {
    return Has(frame().keysHeld, k);
}
bool Input::GetKeyUp(Key k) {
    return Has(frame().keysUp, k);
}
bool Input::hasFocus() {
    return frame().focused;
}
Vec2 Input::mouseScrollDelta() {
    return frame().wheel;
}
const InputFrame& Input::current() {
    return frame();
}
InputFrame& Input::mutableCurrent() {
    return frame();
}

int Screen::width() {
    return screen().width;
}
int Screen::height() {
    return screen().height;
}
float Screen::dpi() {
    return screen().dpi;
}
// Replaces all three values together, so a call without a dpi puts it back to the default 96.
void Screen::Set(int width, int height, float dpi) {
    screen() = {width, height, dpi};
}

}  // namespace pepper
