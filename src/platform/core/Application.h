#pragma once
// Process-wide facts about the running application.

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
};

}  // namespace pepper
