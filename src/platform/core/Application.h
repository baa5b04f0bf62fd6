#pragma once
// Process-wide facts about the running application.

#include <functional>

namespace pepper {

class Application {
public:
    /// Asks the frame loop to end after the current frame.
    static void Quit();
    static bool quitRequested();
    /// No window: rendering goes to an off-screen surface (or nowhere).
    static bool isHeadless();
    /// A development build run from the source tree (`--dev`): scenes not named "level…" play as level 2.
    static bool isDevelopment();
    static void Set(bool headless, bool development);
    static void ClearQuit();
    /// Full screen, as the app's window applies it (`SetFullScreenHandler`); a run without a
    /// window only remembers the wish.
    static bool fullScreen();
    static void SetFullScreen(bool on);
    /// The window's side of full screen: `set` applies a wish, `get` reads the window's state.
    static void SetFullScreenHandler(std::function<void(bool)> set, std::function<bool()> get);
};

}  // namespace pepper
