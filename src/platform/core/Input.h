#pragma once
// Input of the current frame: the primary pointer (mouse or first finger), the number of fingers
// down, keys and window focus. Screen coordinates are pixels from the top-left corner.
// A source (SDL events, or a scripted list) feeds it once per frame before anything else runs.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace pepper {

enum class Key { Unknown, Space, Escape, Backspace, Return, Tab, F1, F2, F3, Left, Right, Up, Down };
Key KeyFromName(const std::string& name);

/// What happened to the input during one frame.
struct InputFrame {
    bool pointerDown = false;    // pressed during this frame
    bool pointerUp = false;      // released during this frame
    bool pointerHeld = false;    // down at the end of the frame
    bool secondaryDown = false;  // the secondary (right) mouse button went down this frame
    bool secondaryHeld = false;
    Vec2 pointerPosition;
    int touchCount = 0;
    std::vector<Key> keysDown, keysUp, keysHeld;
    bool focused = true;
    bool quit = false;
    Vec2 wheel;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    /// Fills `frame` with this frame's input; `previous` is the last frame's.
    virtual void Poll(long long frameIndex, const InputFrame& previous, InputFrame& frame) = 0;
};

class Input {
public:
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static Vec2 mousePosition();
    static int touchCount();
    static bool GetKeyDown(Key k);
    static bool GetKey(Key k);
    static bool GetKeyUp(Key k);
    static bool hasFocus();
    static Vec2 mouseScrollDelta();

    static const InputFrame& current();
    /// Engine side: the frame being read by game code.
    static InputFrame& mutableCurrent();

    /// Converts a world point to a screen point through the main camera (set by the renderer);
    /// used by scripted world taps.
    static std::function<Vec2(Vec2)> worldToScreen;
};

/// Screen size in pixels (the window's, or `--size` in a headless run).
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void Set(int width, int height, float dpi = 96.f);
};

}  // namespace pepper
