#include "platform/core/Application.h"

namespace pepper {

namespace {
struct State {
    bool quit = false, headless = false, development = false;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void Application::Quit() { state().quit = true; }
bool Application::quitRequested() { return state().quit; }
bool Application::isHeadless() { return state().headless; }
bool Application::isDevelopment() { return state().development; }
void Application::Set(bool headless, bool development) {
    state().headless = headless;
    state().development = development;
}
void Application::ClearQuit() { state().quit = false; }

}  // namespace pepper
