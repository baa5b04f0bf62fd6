#pragma once
// An animation clip: tracks that set properties of the animator's object and its children over
// time, and events that call named operations at given times. Loaded from
// assets/anim/clips/<path>.json (see AnimationLibrary):
//
//   {
//     "duration": 0.6, "loop": false,
//     "tracks": [
//       {"path": "Body", "property": "position", "keys": [[0, [0, 0]], [0.3, [0, 1.5]], [0.6, [0, 0]]]},
//       {"path": "Body/Sprite", "property": "sprite", "keys": [[0, "player/punch0"], [0.2,
//       "player/punch1"]]},
//       {"path": "", "property": "alpha", "curve": {"keys": [[0, 0, 0, 4], [1, 0, -4, 0]]}},
//       {"path": "Body", "property": "scale", "curves": {"x": {"keys": [[0, 1], [0.6, 2]]}}}
//     ],
//     "events": [{"time": 0.2, "name": "StartPunch"}, {"time": 0.6, "name": "EndPunch"}]
//   }
//
// A track's "path" names a child of the animator's object ("" is the object itself). Properties:
//   "position" local position, keys [x, y] or [x, y, z] (two numbers leave z alone);
//   "scale"    local scale, keys as position or one number for all three axes;
//   "rotation" local rotation about z, keys in degrees (interpolated as numbers: 0 → 360 turns);
//   "color"    the colour of the first component on the object that is a ColorTarget, keys [r, g,
//              b(, a)] or "#RRGGBB(AA)" (all four channels are set);
//   "alpha"    only the alpha of that colour;
//   "active"   the object's active flag, keys true / false (always a step);
//   "sprite"   the sprite of the first SpriteTarget on the object, keys sprite paths (a step).
// Numeric tracks take "keys" with "interpolation": "linear" (default) or "constant", or a "curve"
// (rotation, alpha, or scale on all axes), or "curves" by component ("x", "y", "z" / "r", "g", "b",
// "a"; components left out are not animated).

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"

namespace pepper {

enum class AnimatedProperty { Position, Rotation, Scale, Color, Alpha, Active, Sprite };

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    /// Numeric properties: one curve per component (x y z / r g b a / the single value); only the
    /// components marked in `animated` are written.
    std::array<AnimationCurve, 4> curves;
    std::array<bool, 4> animated{};
    /// "active" and "sprite": step keys, in time order; the value of the last key at or before the
    /// time applies (the first key's value before it).
    std::vector<float> stepTimes;
    std::vector<bool> activeValues;
    std::vector<std::string> spriteValues;

    /// Index of the step key in effect at `time`, or -1 without keys.
    int StepAt(float time) const;
};

struct AnimationEvent {
    float time = 0;
    /// The operation called on the animator's object (SceneObject::SendMessage).
    std::string name;
};

class AnimationClip {
public:
    /// Reads a clip from its JSON text; `file` names it in errors ("assets/anim/clips/x.json").
    /// Throws ContentError naming the file and the JSON pointer of the bad value.
    static std::shared_ptr<AnimationClip> Parse(const std::string& text, const std::string& file);

    /// The path it was loaded from ("player/idle"); empty for a clip built in code.
    std::string name;
    /// Seconds, > 0.
    float duration = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    /// In time order.
    std::vector<AnimationEvent> events;

    /// Clip time for `time` seconds since the clip started: wrapped for a loop, else clamped.
    float LocalTime(double time) const;

    /// Calls `fire(event)` for every event passed while the clip's time goes from `from` to `to`
    /// (seconds since it started, from <= to): those at (from, to], or [from, to] with
    /// `includeFrom`. A loop passes its events once per pass, in order. `fire` returns false to
    /// stop early (the animator changed state).
    template <class F>
    void ForEachEvent(double from, double to, bool includeFrom, F&& fire) const;

private:
    // Bounds the passes walked for one call: a tiny looping clip under a huge step must not hang.
    static constexpr long long MAX_PASSES_PER_STEP = 1000;
};

template <class F>
void AnimationClip::ForEachEvent(double from, double to, bool includeFrom, F&& fire) const {
    if (events.empty() || to < from) return;
    auto passed = [&](double at) { return (includeFrom ? at >= from : at > from) && at <= to; };
    if (!loop) {
        for (const auto& e : events)
            if (passed(e.time) && !fire(e)) return;
        return;
    }
    const double d = duration;
    // One pass early: the division may round a time just below a pass boundary up onto it.
    long long first = static_cast<long long>(std::floor(from / d)) - 1;
    const long long last = static_cast<long long>(std::floor(to / d));
    if (last - first > MAX_PASSES_PER_STEP) first = last - MAX_PASSES_PER_STEP;
    for (long long pass = first; pass <= last; ++pass)
        for (const auto& e : events)
            if (passed(pass * d + e.time) && !fire(e)) return;
}

}  // namespace pepper
