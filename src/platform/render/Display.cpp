#include "platform/render/Display.h"

// [SECTION] Input from SDL events
// [SECTION] Creation
// [SECTION] The frame

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/render/Png.h"
#include "platform/render/SdlRenderDevice.h"

namespace pepper {

// [SECTION] Input from SDL events

namespace {

// SDL 2.26 and the drivers under it keep a few allocations past their own shutdown: SDL's D-Bus
// connection (made when video starts), the GL driver's state behind a window's renderer and what
// presenting to the window allocates. A ten-line SDL program that starts and quits cleanly shows
// the same, so what SDL allocates in those calls is kept out of the leak check; everything of ours
// is still checked.
struct SdlOwnAllocations {
#if defined(__SANITIZE_ADDRESS__)
    SdlOwnAllocations() {
        __lsan_disable();
    }
    ~SdlOwnAllocations() {
        __lsan_enable();
    }
#endif
};

Key ToKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;  // a phone's back button acts as Escape
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_F1:
            return Key::F1;
        case SDLK_F2:
            return Key::F2;
        case SDLK_F3:
            return Key::F3;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return Key::Unknown;
    }
}

/// Gathers a window's events into one frame of input; held state carries over between frames.
class EventInput final : public InputSource {
public:
    void StartFrame() {
        pending_.pointerDown = pending_.pointerUp = pending_.secondaryDown = false;
        pending_.keysDown.clear();
        pending_.keysUp.clear();
        pending_.wheel = {};
        pending_.quit = false;
    }
    /// `scale`: drawing pixels per window point (high-DPI screens).
    void Handle(const SDL_Event& e, Vec2 scale) {
        switch (e.type) {
            case SDL_MOUSEMOTION:
                pending_.pointerPosition = {static_cast<float>(e.motion.x) * scale.x,
                                            static_cast<float>(e.motion.y) * scale.y};
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_RIGHT) {
                    pending_.secondaryDown = pending_.secondaryHeld = true;
                    break;
                }
                if (e.button.button != SDL_BUTTON_LEFT) break;
                pending_.pointerPosition = {static_cast<float>(e.button.x) * scale.x,
                                            static_cast<float>(e.button.y) * scale.y};
                pending_.pointerDown = true;
                pending_.pointerHeld = true;
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_RIGHT) pending_.secondaryHeld = false;
                if (e.button.button != SDL_BUTTON_LEFT) break;
                pending_.pointerPosition = {static_cast<float>(e.button.x) * scale.x,
                                            static_cast<float>(e.button.y) * scale.y};
                pending_.pointerUp = true;
                pending_.pointerHeld = false;
                break;
            case SDL_MOUSEWHEEL:
                pending_.wheel += {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
                break;
            case SDL_FINGERDOWN:
                if (std::find(fingers_.begin(), fingers_.end(), e.tfinger.fingerId) == fingers_.end())
                    fingers_.push_back(e.tfinger.fingerId);
                pending_.touchCount = static_cast<int>(fingers_.size());
                break;
            case SDL_FINGERUP:
                fingers_.erase(std::remove(fingers_.begin(), fingers_.end(), e.tfinger.fingerId),
                               fingers_.end());
                pending_.touchCount = static_cast<int>(fingers_.size());
                break;
            case SDL_KEYDOWN: {
                if (e.key.repeat) break;
                const Key k = ToKey(e.key.keysym.sym);
                if (k == Key::Unknown) break;
                pending_.keysDown.push_back(k);
                if (std::find(pending_.keysHeld.begin(), pending_.keysHeld.end(), k) ==
                    pending_.keysHeld.end())
                    pending_.keysHeld.push_back(k);
                break;
            }
            case SDL_KEYUP: {
                const Key k = ToKey(e.key.keysym.sym);
                if (k == Key::Unknown) break;
                pending_.keysUp.push_back(k);
                pending_.keysHeld.erase(std::remove(pending_.keysHeld.begin(), pending_.keysHeld.end(), k),
                                        pending_.keysHeld.end());
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) pending_.focused = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    pending_.focused = false;
                    // Releases the window will not see must not leave keys stuck down.
                    for (Key k : pending_.keysHeld) pending_.keysUp.push_back(k);
                    pending_.keysHeld.clear();
                    // Likewise a button or fingers held when the window went away: the game sees
                    // them lifted, so a tongue is never left pulling on its own.
                    if (pending_.pointerHeld) pending_.pointerUp = true;
                    pending_.pointerHeld = false;
                    fingers_.clear();
                    pending_.touchCount = 0;
                }
                break;
            case SDL_QUIT:
                pending_.quit = true;
                break;
            default:
                break;
        }
    }
    void Poll(long long, const InputFrame&, InputFrame& frame) override { frame = pending_; }

private:
    InputFrame pending_;
    std::vector<SDL_FingerID> fingers_;
};

/// A headless display's input: nothing happens.
class NoInput final : public InputSource {
public:
    void Poll(long long, const InputFrame&, InputFrame&) override {}
};

}  // namespace

// [SECTION] Creation

struct Display::Impl {
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderDevice> device;
    EventInput events;
    NoInput none;
    bool videoStarted = false;
    bool quit = false;
    bool fullscreen = false;
    std::chrono::steady_clock::time_point nextFrame = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastShown = nextFrame;
    // Vsync as the driver reports it, until presents are seen not to wait (some drivers, and
    // every one without a real display, return at once): then the frames are paced instead.
    bool trustVsync = false;
    int unpacedFrames = 0;

    ~Impl() {
        device.reset();  // the renderer goes before its window
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Vec2 PointScale() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w <= 0 || h <= 0) return {1, 1};
        return {static_cast<float>(device->width()) / static_cast<float>(w),
                static_cast<float>(device->height()) / static_cast<float>(h)};
    }
    void UpdateScreen() {
        float dpi = 96.f;
        if (window) {
            float ddpi = 0;
            if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 &&
                ddpi > 0)
                dpi = ddpi;
        }
        Screen::Set(device->width(), device->height(), dpi);
    }
};

Display::Display() : impl_(std::make_unique<Impl>()) {}
Display::~Display() = default;

std::unique_ptr<Display> Display::CreateWindowed(const std::string& title, int width, int height,
                                                 std::string* error) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<Display> {
        if (error) *error = what;
        return nullptr;
    };
    std::unique_ptr<Display> d(new Display());
    [[maybe_unused]] SdlOwnAllocations sdlOwn;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no video device: ") + SDL_GetError());
    d->impl_->videoStarted = true;
    // With no X11 or Wayland display SDL falls back to drivers that show nothing; a window there
    // would run unseen forever. Only a driver asked for by name (tests) is taken.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(requested && SDL_strcmp(requested, driver) == 0))
        return fail("no display is available (no X11 or Wayland session; video driver '" +
                    std::string(driver) + "')");
    d->impl_->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, width),
                         std::max(1, height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d->impl_->window) return fail(std::string("SDL could not open a window: ") + SDL_GetError());
    std::string deviceError;
    d->impl_->device = SdlRenderDevice::CreateForWindow(d->impl_->window, &deviceError);
    if (!d->impl_->device) return fail(deviceError);
    d->impl_->trustVsync = d->impl_->device->presentsWithVsync();
    d->impl_->UpdateScreen();
    Log::Info("Window {}x{} ({}x{} pixels, video driver {})", width, height, d->width(), d->height(),
              SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?");
    return d;
}

std::unique_ptr<Display> Display::CreateHeadless(int width, int height) {
    std::unique_ptr<Display> d(new Display());
    d->impl_->device = SdlRenderDevice::CreateHeadless(width, height);
    d->impl_->UpdateScreen();
    return d;
}

RenderDevice& Display::device() {
    return *impl_->device;
}

InputSource& Display::input() {
    if (impl_->window) return impl_->events;
    return impl_->none;
}

bool Display::quitRequested() const {
    return impl_->quit;
}
int Display::width() const {
    return impl_->device->width();
}
int Display::height() const {
    return impl_->device->height();
}
bool Display::isHeadless() const {
    return impl_->window == nullptr;
}
bool Display::fullscreen() const {
    return impl_->fullscreen;
}
void* Display::nativeWindow() {
    return impl_->window;
}
void* Display::nativeRenderer() {
    return impl_->device->renderer();
}

void Display::SetFullscreen(bool on) {
    if (!impl_->window || on == impl_->fullscreen) return;
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Could not switch fullscreen: {}", SDL_GetError());
        return;
    }
    impl_->fullscreen = on;
}

// [SECTION] The frame

void Display::BeginFrame() {
    if (!impl_->window) return;
    impl_->events.StartFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (eventHook) eventHook(&e);
        if (e.type == SDL_QUIT) impl_->quit = true;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
            impl_->device->Resize();
            impl_->UpdateScreen();
        }
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const SDL_Keycode k = e.key.keysym.sym;
            const bool altEnter = (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
            if (k == SDLK_F11 || altEnter) {
                SetFullscreen(!impl_->fullscreen);
                continue;  // the toggle is the window's, not the game's
            }
        }
        impl_->events.Handle(e, impl_->PointScale());
    }
}

int Display::refreshRate() const {
    SDL_DisplayMode mode{};
    if (impl_->window && SDL_GetWindowDisplayMode(impl_->window, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return DEFAULT_REFRESH_RATE;
}

void Display::EndFrame() {
    if (!impl_->window) {
        impl_->device->Present();
        return;
    }
    {
        [[maybe_unused]] SdlOwnAllocations sdlOwn;
        impl_->device->Present();  // only SDL calls: our drawing was handed over during the frame
    }
    using Clock = std::chrono::steady_clock;
    // No faster than the display shows frames, nor than the game asks for.
    const int target = Time::targetFrameRate();
    const int fps = target > 0 ? std::min(target, refreshRate()) : refreshRate();
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    const auto now = Clock::now();
    const auto shown = now - impl_->lastShown;
    impl_->lastShown = now;
    if (impl_->trustVsync && fps == refreshRate()) {
        // A present that waited for the refresh leaves frames a period apart.
        impl_->unpacedFrames = shown < period / 2 ? impl_->unpacedFrames + 1 : 0;
        if (impl_->unpacedFrames < UNPACED_FRAMES_TO_DISTRUST) {
            impl_->nextFrame = now;
            return;
        }
        impl_->trustVsync = false;
        Log::Info("Presenting does not wait for the display here: pacing frames to {} per second", fps);
    }
    impl_->nextFrame += period;
    // A frame that ran long starts the pace again instead of rushing to catch up.
    if (impl_->nextFrame < now - period) impl_->nextFrame = now;
    std::this_thread::sleep_until(impl_->nextFrame);
    impl_->lastShown = std::max(impl_->lastShown, impl_->nextFrame);
}

bool Display::WritePng(const std::string& file) {
    return SavePng(impl_->device->ReadPixels(), impl_->device->width(), impl_->device->height(), file);
}

}  // namespace pepper
