/*
 * Keeps the process-wide run flags in one function-local static that the static methods read and
 * write. Quit only raises a flag, which stays up until ClearQuit. A full-screen wish is remembered
 * and also passed to the window's handler when one is set.
 */
#include "platform/core/Application.h"

namespace pepper {

namespace {
struct State {
    bool quit = false, headless = false, development = false, fullScreen = false;
    std::function<void(bool)> setFullScreen;
    std::function<bool()> getFullScreen;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void Application::Quit() {
    state().quit = true;
}
bool Application::quitRequested() {
    return state().quit;
}
bool Application::isHeadless() {
    return state().headless;
}
bool Application::isDevelopment() {
    return state().development;
}
void Application::Set(bool headless, bool development) {
    state().headless = headless;
    state().development = development;
}
void Application::ClearQuit() {
    state().quit = false;
}
bool Application::fullScreen() {
    // The window's own answer wins over the remembered wish once a getter is set.
    return state().getFullScreen ? state().getFullScreen() : state().fullScreen;
}
void Application::SetFullScreen(bool on) {
    state().fullScreen = on;
    if (state().setFullScreen) state().setFullScreen(on);
}
void Application::SetFullScreenHandler(std::function<void(bool)> set, std::function<bool()> get) {
    state().setFullScreen = std::move(set);
    state().getFullScreen = std::move(get);
}

}  // namespace pepper
