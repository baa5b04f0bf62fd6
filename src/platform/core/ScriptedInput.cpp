/*
 * Turns a JSON list of timed events into pointer, key and touch state, frame by frame. FromText
 * checks each event and throws ContentError at the first bad one; the constructor then orders them
 * by frame. Poll fills one InputFrame per call and carries the held pointer, its position, the
 * touch count and pending releases over to the next. It needs one call per frame with rising
 * indices and the previous frame's result, because an event fires only when its frame number
 * matches exactly.
 */
#include "platform/core/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/core/ContentBuilder.h"
#include "platform/core/ContentError.h"
#include "platform/log/Log.h"

namespace pepper {

using nlohmann::json;

// The stable sort keeps list order within a frame, where the last event decides the pointer
// position. lastFrame relies on the sort too.
ScriptedInput::ScriptedInput(std::vector<Event> events) : events_(std::move(events)) {
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
}

ScriptedInput ScriptedInput::FromFile(const std::string& path) {
    return FromText(Assets::ReadBounded(path, MAX_FILE_BYTES, path), path);
}

ScriptedInput ScriptedInput::FromText(const std::string& text, const std::string& shownName) {
    json doc = ContentBuilder::Parse(text, shownName);
    if (!doc.is_array()) throw ContentError(shownName, "", "expected a list of input events");
    std::vector<Event> events;
    for (size_t i = 0; i < doc.size(); ++i) {
        const json& e = doc[i];
        std::string at = "/" + std::to_string(i);
        // Throws every time, so code after a failed check is not reached and later lines may take
        // the value as valid.
        auto fail = [&](const std::string& what) { throw ContentError(shownName, at, what); };
        // A whole number in [lo, hi], checked as the JSON number it is before any conversion.
        auto whole = [&](const json& v, double lo, double hi) {
            // 3 and 3.0 both pass, 2.5 fails the floor test, and a quoted "3" fails here.
            if (!v.is_number()) return false;
            const double d = v.get<double>();
            return std::isfinite(d) && d == std::floor(d) && d >= lo && d <= hi;
        };
        if (!e.is_object() || !e.contains("frame") || !whole(e["frame"], 1, MAX_FRAME))
            fail("each event needs a \"frame\" number of 1 or more");
        Event ev{};
        ev.frame = static_cast<long long>(e["frame"].get<double>());
        // The key must be present, since operator[] on a const json object does not allow a
        // missing one; the callers test with contains first.
        auto point = [&](const char* key) {
            const json& p = e[key];
            auto coordinate = [](const json& c) {
                return c.is_number() && std::isfinite(c.get<double>()) &&
                       std::fabs(c.get<double>()) <= MAX_COORDINATE;
            };
            if (!p.is_array() || p.size() != 2 || !coordinate(p[0]) || !coordinate(p[1]))
                fail(std::string("\"") + key + "\" needs [x, y]");
            return Vec2{p[0].get<float>(), p[1].get<float>()};
        };
        int kinds = 0;
        for (const char* k : {"tap", "tapWorld", "down", "up", "move", "touches", "key"})
            kinds += e.contains(k) ? 1 : 0;
        // Exactly one match lets the chain below stop at its first hit and leaves "key" as the
        // only case for its last branch.
        if (kinds != 1) fail("each event needs exactly one of tap, tapWorld, down, up, move, touches, key");
        if (e.contains("tap")) {
            ev.kind = Event::Kind::Tap;
            ev.point = point("tap");
        } else if (e.contains("tapWorld")) {
            ev.kind = Event::Kind::TapWorld;
            ev.point = point("tapWorld");
        } else if (e.contains("down")) {
            ev.kind = Event::Kind::Down;
            ev.point = point("down");
        } else if (e.contains("up")) {
            ev.kind = Event::Kind::Up;
            ev.point = point("up");
        } else if (e.contains("move")) {
            ev.kind = Event::Kind::Move;
            ev.point = point("move");
        } else if (e.contains("touches")) {
            ev.kind = Event::Kind::Touches;
            if (!whole(e["touches"], 0, MAX_TOUCHES))
                fail("\"touches\" needs a count from 0 to " + std::to_string(MAX_TOUCHES));
            ev.touches = static_cast<int>(e["touches"].get<double>());
            ev.duration = 1;
            if (e.contains("for")) {
                if (!whole(e["for"], 1, MAX_FRAME))
                    fail("\"for\" needs a number of frames from 1 to " + std::to_string(MAX_FRAME));
                ev.duration = static_cast<int>(e["for"].get<double>());
            }
        } else {
            ev.kind = Event::Kind::Key;
            if (!e["key"].is_string() || KeyFromName(e["key"].get<std::string>()) == Key::Unknown)
                fail("unknown key; use Space, Escape, Backspace, Return, Tab, F1..F3 or an arrow");
            ev.key = KeyFromName(e["key"].get<std::string>());
        }
        events.push_back(ev);
    }
    return ScriptedInput(std::move(events));
}

// The frame of the last event, or 0 for an empty script. Effects can outlast it: a tap or key is
// released one frame later, and touches run for their whole duration.
long long ScriptedInput::lastFrame() const {
    return events_.empty() ? 0 : events_.back().frame;
}

void ScriptedInput::Poll(long long frameIndex, const InputFrame& previous, InputFrame& frame) {
    frame.focused = true;
    // Releases of last frame's taps and keys come first.
    for (auto it = releases_.begin(); it != releases_.end();)
        if (it->first <= frameIndex) {
            frame.pointerUp = true;
            position_ = it->second;
            // Events below may set this again. Taps on frames 5 and 6 give frame 6 both pointerUp
            // and pointerDown, with the pointer still held at its end.
            held_ = false;
            it = releases_.erase(it);
        } else {
            ++it;
        }
    for (auto it = keyReleases_.begin(); it != keyReleases_.end();)
        if (it->first <= frameIndex) {
            frame.keysUp.push_back(it->second);
            it = keyReleases_.erase(it);
        } else {
            ++it;
        }
    // Held keys carry over from the previous frame unless released in this one, so the release
    // loop above must run first.
    for (Key k : previous.keysHeld)
        if (std::find(frame.keysUp.begin(), frame.keysUp.end(), k) == frame.keysUp.end())
            frame.keysHeld.push_back(k);

    for (const Event& e : events_) {
        if (e.frame != frameIndex) continue;
        switch (e.kind) {
            case Event::Kind::TapWorld:
            case Event::Kind::Tap: {
                Vec2 p = e.point;
                if (e.kind == Event::Kind::TapWorld) {
                    if (!Input::worldToScreen) {
                        Log::Warning("Scripted tapWorld at frame {} ignored: there is no camera", e.frame);
                        // Leaves the switch with no press made and no release queued.
                        break;
                    }
                    p = Input::worldToScreen(e.point);
                }
                frame.pointerDown = true;
                held_ = true;
                position_ = p;
                releases_.push_back({frameIndex + 1, p});
                break;
            }
            case Event::Kind::Down:
                frame.pointerDown = true;
                held_ = true;
                position_ = e.point;
                break;
            case Event::Kind::Up:
                frame.pointerUp = true;
                held_ = false;
                position_ = e.point;
                break;
            case Event::Kind::Move:
                position_ = e.point;
                break;
            case Event::Kind::Touches:
                touches_ = e.touches;
                // The first frame without the touches: 3 frames from frame 10 give 13, so frames
                // 10 to 12 report them and the test after the loop clears them on 13.
                touchesUntil_ = frameIndex + e.duration;
                break;
            case Event::Kind::Key:
                frame.keysDown.push_back(e.key);
                frame.keysHeld.push_back(e.key);
                keyReleases_.push_back({frameIndex + 1, e.key});
                break;
        }
    }
    if (frameIndex >= touchesUntil_) touches_ = 0;
    frame.pointerHeld = held_;
    frame.pointerPosition = position_;
    // A held pointer counts as one touch but is not added to scripted ones: two touches with the
    // pointer held give 2, and none give 1.
    frame.touchCount = std::max(touches_, held_ ? 1 : 0);
}

}  // namespace pepper
