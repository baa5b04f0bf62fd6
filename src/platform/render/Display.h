#pragma once
// The game's screen: a resizable, high-DPI aware window (F11 or Alt+Enter toggles fullscreen)
// with its render device and input, or a headless off-screen device of a fixed size that draws
// the same way. The frame loop brackets each frame with BeginFrame / EndFrame.

#include <functional>
#include <memory>
#include <string>

namespace pepper {

class RenderDevice;
class InputSource;

class Display {
public:
    /// A window of `width` × `height` points. Null, with `error` filled, when no display is
    /// available (no video device, or SDL cannot make a window or a renderer).
    static std::unique_ptr<Display> CreateWindowed(const std::string& title, int width, int height,
                                                   std::string* error);
    /// An off-screen software device of `width` × `height` pixels; needs no video driver.
    static std::unique_ptr<Display> CreateHeadless(int width, int height);
    ~Display();

    RenderDevice& device();
    /// The window's input (pointer = mouse or first finger, finger count, keys, focus, quit). A
    /// headless display's source gives empty frames: scripted input is fed by the app instead.
    InputSource& input();

    /// Receives every SDL event first (pointer to an SDL_Event), e.g. for ImGui's backend.
    std::function<void(const void* sdlEvent)> eventHook;

    /// Takes the window's events of this frame (resizes, fullscreen toggles, input, quit).
    void BeginFrame();
    /// Shows the frame. A window keeps to the display's refresh rate (or Time::targetFrameRate()
    /// when lower): with vsync where the driver has it and presents do wait for the display,
    /// otherwise by waiting out the rest of the frame's period.
    void EndFrame();
    /// Refreshes per second of the window's display (60 when unknown or headless).
    int refreshRate() const;

    /// Writes the last drawn frame to a PNG file (its folder is created).
    bool WritePng(const std::string& file);

    /// The window was asked to close.
    bool quitRequested() const;
    /// Drawing size in pixels (Screen::Set follows it on resize).
    int width() const;
    int height() const;
    bool isHeadless() const;
    bool fullscreen() const;
    void SetFullscreen(bool on);

    /// SDL_Window* (null when headless) and SDL_Renderer*, for the ImGui backends.
    void* nativeWindow();
    void* nativeRenderer();

    struct Impl;

private:
    static constexpr int DEFAULT_REFRESH_RATE = 60;
    // Presents this many times in a row much quicker than the refresh: vsync is not waiting.
    static constexpr int UNPACED_FRAMES_TO_DISTRUST = 30;
    Display();
    std::unique_ptr<Impl> impl_;
};

}  // namespace pepper
