#pragma once
// Dear ImGui over the game: the immediate-mode panels (tuning, log viewer) and the frame
// counter, drawn as the last overlay pass of the render system, on top of the world and every
// canvas. ImGui's triangles go through the render device, so they also show in headless
// screenshots. In a window, ImGui takes the SDL events (keyboard, text, mouse) through the
// display's event hook with ImGui's SDL2 backend; headless, it reads the pointer from Input, so
// scripted input reaches it too.
//
// F3 toggles the frames-per-second counter.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/World.h"

namespace pepper {

class Display;
class RenderDevice;

class ImGuiOverlay : public EngineModule {
public:
    /// Order of the ImGui pass in the render system: after everything else.
    static constexpr int OVERLAY_ORDER = 1000;

    ImGuiOverlay();
    ~ImGuiOverlay() override;

    /// The overlay of `world`, created and hooked into its render system on first call. With a
    /// windowed `display`, ImGui also takes the window's SDL events (the display must outlive
    /// the world's frames, but either may be destroyed first).
    static ImGuiOverlay& Install(World& world, Display* display = nullptr);
    /// The current world's overlay if it was installed, else null.
    static ImGuiOverlay* current();

    /// A panel drawn each frame between ImGui's NewFrame and Render (call ImGui::Begin/End in
    /// it); a panel of the same name is replaced. Panels run in the order first added.
    void AddPanel(const std::string& name, std::function<void()> draw);
    void RemovePanel(const std::string& name);
    bool HasPanel(const std::string& name) const;

    void SetFpsVisible(bool visible);
    bool fpsVisible() const;
    /// Frames per second over the last half second of real time.
    float fps() const;

    /// True when ImGui uses the pointer: a control is held, or the pointer is over one of its
    /// windows. A tap then belongs to ImGui, not to the game.
    bool WantsPointer() const;
    /// True when an ImGui text field takes the keyboard.
    bool WantsKeyboard() const;

    /// One ImGui frame drawn on `device` (the render system's pass calls it).
    void DrawFrame(RenderDevice& device);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace pepper
