#pragma once
// Input played from a script, fed through the same input layer as a person's, so game code cannot
// tell the two apart. The script is a JSON list of timed events (frames count from 1):
//   {"frame": 30, "tap": [640, 360]}        press at frame 30, release at 31, at a screen point
//   {"frame": 30, "tapWorld": [12.5, -3]}   the same at a world point, through the main camera
//   {"frame": 40, "down": [x, y]}  /  {"frame": 45, "up": [x, y]}
//   {"frame": 50, "touches": 2, "for": 10}  that many fingers held for that many frames
//   {"frame": 60, "key": "Space"}           press at frame 60, release at 61
// A "move": [x, y] event moves the pointer without pressing.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Input.h"

namespace pepper {

class ScriptedInput : public InputSource {
public:
    struct Event {
        enum class Kind { Tap, TapWorld, Down, Up, Move, Touches, Key } kind;
        long long frame = 0;
        Vec2 point;
        int touches = 0;
        int duration = 0;
        Key key = Key::Unknown;
    };

    ScriptedInput() = default;
    explicit ScriptedInput(std::vector<Event> events);
    /// Scripts larger than this are refused (a day of frames with an event each is far less).
    static constexpr size_t MAX_FILE_BYTES = 16u << 20;
    /// Frames and hold lengths are whole numbers up to this (about 193 days at 60 per second).
    static constexpr int MAX_FRAME = 1000000000;
    static constexpr int MAX_TOUCHES = 10;
    /// Screen and world coordinates beyond this are refused.
    static constexpr double MAX_COORDINATE = 1e6;

    /// Reads a script; a bad file is a ContentError naming the file and the event.
    static ScriptedInput FromFile(const std::string& path);
    static ScriptedInput FromText(const std::string& text, const std::string& shownName);

    void Poll(long long frameIndex, const InputFrame& previous, InputFrame& frame) override;
    /// The frame of the last event (the script is over after it).
    long long lastFrame() const;

private:
    std::vector<Event> events_;
    bool held_ = false;
    Vec2 position_;
    std::vector<std::pair<long long, Vec2>> releases_;  // frame, point of a tap's release
    std::vector<std::pair<long long, Key>> keyReleases_;
    long long touchesUntil_ = 0;
    int touches_ = 0;
};

}  // namespace pepper
