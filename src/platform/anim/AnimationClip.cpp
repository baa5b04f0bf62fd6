/*
 * Turns a clip's JSON text into an AnimationClip and answers two playback questions: which step
 * key applies, and where in the clip a running time falls. Parse reads the root and hands each
 * track to ReadTrack, which finds the property's row in PROPERTIES and goes on to ReadKeys or
 * ReadCurves. They share one AnimContentReader, whose place is moved down and restored by Scope
 * objects, so an error points at the value being read. Code after a Fail relies on it not
 * returning. Step properties fill stepTimes and a value list, numeric ones fill curves and
 * animated.
 */
#include "platform/anim/AnimationClip.h"

#include <fmt/format.h>
#include <algorithm>
#include <limits>

#include "platform/anim/AnimContentReader.h"
#include "platform/anim/AnimationFields.h"

namespace pepper {

using nlohmann::json;
using Scope = AnimContentReader::Scope;

// The binary search finds the first key strictly after the time, and the key before it is in
// effect. With keys at 0, 0.2 and 0.5, time 0.2 stops at index 2 and returns 1. Of several keys at
// the same time the last one wins. stepTimes must be sorted.
int AnimationTrack::StepAt(float time) const {
    if (stepTimes.empty()) return -1;
    auto it = std::upper_bound(stepTimes.begin(), stepTimes.end(), time);
    return it == stepTimes.begin() ? 0 : static_cast<int>(it - stepTimes.begin()) - 1;
}

// A duration of 2 maps time 5 to 1 in a loop and to 2 otherwise. A loop at an exact multiple of
// its duration gives 0, not its end. The remainder is taken in double, so a long running time
// keeps its precision until it is reduced.
float AnimationClip::LocalTime(double time) const {
    if (time <= 0) return 0.f;
    if (!loop) return static_cast<float>(std::min<double>(time, duration));
    return static_cast<float>(std::fmod(time, static_cast<double>(duration)));
}

namespace {

struct PropertyInfo {
    const char* name;
    AnimatedProperty property;
    int components;  // 0: a step property (active, sprite)
    // A letter's position here is its index in AnimationTrack::curves, so "a" in "rgba" is curve
    // 3.
    const char* componentNames;
};
// A new row must also be added to the list of names in ReadProperty's error text, which is written
// by hand.
constexpr PropertyInfo PROPERTIES[] = {
    {"position", AnimatedProperty::Position, 3, "xyz"}, {"rotation", AnimatedProperty::Rotation, 1, ""},
    {"scale", AnimatedProperty::Scale, 3, "xyz"},       {"color", AnimatedProperty::Color, 4, "rgba"},
    {"alpha", AnimatedProperty::Alpha, 1, ""},          {"active", AnimatedProperty::Active, 0, ""},
    {"sprite", AnimatedProperty::Sprite, 0, ""},
};

// Returns a reference into the constant table, so it stays valid for as long as the caller needs
// it.
const PropertyInfo& ReadProperty(AnimContentReader& r, const json& track) {
    const std::string name = r.Text(track, "property");
    for (const auto& p : PROPERTIES)
        if (name == p.name) return p;
    Scope at(r, "property");
    r.Fail("unknown property '" + name +
           "' (expected position, rotation, scale, color, alpha, active or sprite)");
}

// One key's value of a numeric property; `count` is how many components it gives.
void ReadNumericValue(AnimContentReader& r, const json& j, const PropertyInfo& p, float out[4], int& count) {
    switch (p.property) {
        case AnimatedProperty::Rotation:
        case AnimatedProperty::Alpha:
            out[0] = r.Number(j);
            count = 1;
            return;
        case AnimatedProperty::Color: {
            Color c;
            FieldCodec<Color>::Read(j, c, r);
            // A colour always yields four components, so a key without alpha still animates the
            // alpha channel.
            out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
            count = 4;
            return;
        }
        case AnimatedProperty::Scale:
            if (j.is_number()) {
                // One number stands for all three axes, so 2 becomes 2, 2, 2. It counts as three
                // components and therefore cannot be mixed with [x, y] keys in one track.
                out[0] = out[1] = out[2] = r.Number(j);
                count = 3;
                return;
            }
            [[fallthrough]];
        default:
            // Position, and scale given as a list, arrive here. With two numbers the count is 2,
            // so ReadKeys builds no z curve and z is left alone.
            if (!j.is_array() || j.size() < 2 || j.size() > 3)
                r.Fail(p.property == AnimatedProperty::Scale ? "expected a number or [x, y] or [x, y, z]"
                                                             : "expected [x, y] or [x, y, z]");
            for (size_t i = 0; i < j.size(); ++i) {
                Scope at(r, i);
                out[i] = r.Number(j[i]);
            }
            count = static_cast<int>(j.size());
    }
}

// Collects times and values in one pass over the keys, then either keeps them as steps or builds
// one curve per component. Keys [0, [0, 0]] and [0.3, [0, 1.5]] give an x curve with slope 0 and a
// y curve with slope 1.5 / 0.3 = 5.
void ReadKeys(AnimContentReader& r, const json& track, const PropertyInfo& p, AnimationTrack& t) {
    bool constant = p.components == 0;
    if (const json* interp = AnimContentReader::Find(track, "interpolation")) {
        Scope at(r, "interpolation");
        const std::string mode = r.Text(*interp);
        if (mode == "constant" || mode == "step")
            constant = true;
        else if (mode == "linear" && p.components > 0)
            constant = false;
        else
            r.Fail(p.components == 0 ? "'" + std::string(p.name) + "' tracks are always \"constant\""
                                     : "expected \"linear\" or \"constant\"");
    }

    const json& keys = r.Require(track, "keys");
    Scope atKeys(r, "keys");
    r.ExpectArray(keys);
    if (keys.empty()) r.Fail("expected at least one key");

    std::vector<float> times;
    std::vector<std::array<float, 4>> values;
    // -1 means no key has been read yet; the first key then sets the component count that the
    // others must match.
    int count = -1;
    for (size_t i = 0; i < keys.size(); ++i) {
        Scope atKey(r, i);
        const json& k = keys[i];
        if (!k.is_array() || k.size() != 2) r.Fail("expected a key [time, value]");
        float time;
        {
            Scope at(r, size_t{0});
            time = r.Number(k[0]);
            // Equal times are accepted and make a jump: from that time on the later key applies.
            if (!times.empty() && time < times.back()) r.Fail("keys must be in time order");
        }
        times.push_back(time);
        Scope atValue(r, size_t{1});
        if (p.property == AnimatedProperty::Active) {
            t.activeValues.push_back(r.Bool(k[1]));
        } else if (p.property == AnimatedProperty::Sprite) {
            t.spriteValues.push_back(r.Text(k[1]));
        } else {
            std::array<float, 4> v{};
            int n = 0;
            ReadNumericValue(r, k[1], p, v.data(), n);
            if (count >= 0 && n != count)
                r.Fail("expected " + std::to_string(count) + " components, like the first key");
            count = n;
            values.push_back(v);
        }
    }

    if (p.components == 0) {
        // The values already went into the track key by key, so stepTimes and the value list have
        // the same length and share their indices.
        t.stepTimes = std::move(times);
        return;
    }
    // AnimationCurve::Evaluate holds the left value of a segment when either tangent is infinite,
    // so marking the out-tangent is enough.
    constexpr float STEP = std::numeric_limits<float>::infinity();
    for (int c = 0; c < count; ++c) {
        std::vector<Keyframe> frames(times.size());
        // The first in-tangent and the last out-tangent stay 0; no segment uses them, because the
        // curve is flat outside its keys.
        for (size_t i = 0; i < times.size(); ++i) frames[i] = {times[i], values[i][c], 0.f, 0.f};
        for (size_t i = 0; i + 1 < frames.size(); ++i) {
            // A straight segment is a Hermite segment whose two tangents are both its slope.
            const float span = frames[i + 1].time - frames[i].time;
            // Two keys at the same time have no span, and the check avoids dividing by zero.
            const float slope = span > 0 ? (frames[i + 1].value - frames[i].value) / span : 0.f;
            frames[i].outTangent = constant ? STEP : slope;
            frames[i + 1].inTangent = constant ? 0.f : slope;
        }
        t.curves[c] = AnimationCurve(std::move(frames));
        t.animated[c] = true;
    }
}

// Fills the track from ready-made curves: one "curve" copied to every component, or "curves" with
// one entry per component letter. Components not named keep animated at false and are not written.
void ReadCurves(AnimContentReader& r, const json& track, const PropertyInfo& p, AnimationTrack& t) {
    if (const json* curve = AnimContentReader::Find(track, "curve")) {
        Scope at(r, "curve");
        if (p.property == AnimatedProperty::Position || p.property == AnimatedProperty::Color)
            r.Fail("a '" + std::string(p.name) + "' track takes \"curves\" by component");
        AnimationCurve c;
        FieldCodec<AnimationCurve>::Read(*curve, c, r);
        for (int i = 0; i < p.components; ++i) {
            t.curves[i] = c;
            t.animated[i] = true;
        }
        return;
    }
    const json& curves = r.Require(track, "curves");
    Scope at(r, "curves");
    // This also ensures that componentNames has a first letter for the message below, since the
    // properties that reach this point with more than one component all have names.
    if (p.components == 1) r.Fail("a '" + std::string(p.name) + "' track takes one \"curve\"");
    if (!curves.is_object() || curves.empty())
        r.Fail(std::string("expected curves by component, e.g. {\"") + p.componentNames[0] +
               "\": {\"keys\": ...}}");
    const std::string names = p.componentNames;
    for (auto it = curves.begin(); it != curves.end(); ++it) {
        Scope atComponent(r, it.key());
        // The length test comes first, so an empty key is never indexed and a key such as "xy" is
        // not taken for "x". For a colour, "b" gives index 2.
        const size_t c = it.key().size() == 1 ? names.find(it.key()[0]) : std::string::npos;
        if (c == std::string::npos)
            r.Fail("unknown component '" + it.key() + "' (expected one of " + names + ")");
        FieldCodec<AnimationCurve>::Read(it.value(), t.curves[c], r);
        t.animated[c] = true;
    }
}

AnimationTrack ReadTrack(AnimContentReader& r, const json& j) {
    r.ExpectObject(j, {"path", "property", "keys", "interpolation", "curve", "curves"});
    AnimationTrack t;
    t.path = r.Text(j, "path", "");
    const PropertyInfo& p = ReadProperty(r, j);
    t.property = p.property;
    const int sources =
        (j.contains("keys") ? 1 : 0) + (j.contains("curve") ? 1 : 0) + (j.contains("curves") ? 1 : 0);
    // With two sources it would be unclear which one sets the values, and with none the track
    // would have nothing to play.
    if (sources != 1) r.Fail("expected exactly one of \"keys\", \"curve\" or \"curves\"");
    if (j.contains("keys")) {
        ReadKeys(r, j, p, t);
    } else {
        if (p.components == 0) r.Fail("'" + std::string(p.name) + "' tracks take \"keys\"");
        // A curve's own tangents already decide how it moves between keys, so the setting is
        // refused instead of being silently ignored.
        if (j.contains("interpolation")) {
            Scope at(r, "interpolation");
            r.Fail("\"interpolation\" applies to \"keys\" only");
        }
        ReadCurves(r, j, p, t);
    }
    return t;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Parse(const std::string& text, const std::string& file) {
    AnimContentReader r(file);
    // Must outlive the reading below, because Find returns pointers into it.
    const json root = r.Parse(text);
    r.ExpectObject(root, {"duration", "loop", "tracks", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->duration = r.Number(root, "duration");
    // LocalTime takes a remainder by the duration and ForEachEvent divides by it, so zero must not
    // get through.
    if (clip->duration <= 0) {
        Scope at(r, "duration");
        r.Fail("expected a duration above 0 seconds");
    }
    clip->loop = r.Bool(root, "loop", false);

    if (const json* tracks = AnimContentReader::Find(root, "tracks")) {
        Scope at(r, "tracks");
        r.ExpectArray(*tracks);
        for (size_t i = 0; i < tracks->size(); ++i) {
            Scope atTrack(r, i);
            clip->tracks.push_back(ReadTrack(r, (*tracks)[i]));
        }
    }
    if (const json* events = AnimContentReader::Find(root, "events")) {
        Scope at(r, "events");
        r.ExpectArray(*events);
        for (size_t i = 0; i < events->size(); ++i) {
            Scope atEvent(r, i);
            const json& e = (*events)[i];
            r.ExpectObject(e, {"time", "name"});
            AnimationEvent ev{r.Number(e, "time"), r.Text(e, "name")};
            // Both ends are allowed. In a loop of 2 s, an event at 2 falls at the same moment as
            // the next pass's event at 0.
            if (ev.time < 0 || ev.time > clip->duration) {
                Scope atTime(r, "time");
                r.Fail(fmt::format("expected a time within the clip (0 to {} s)", clip->duration));
            }
            if (ev.name.empty()) {
                Scope atName(r, "name");
                r.Fail("expected the name of an operation");
            }
            clip->events.push_back(std::move(ev));
        }
        // Events may be written in any order, but ForEachEvent fires them in list order. The
        // stable sort keeps events at the same time in the order of the file.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

}  // namespace pepper
