#pragma once
// One JSON line per frame of a run (`--trace FILE`), so two runs can be compared frame by frame:
//
//     {"frame": 1, "time": 0.0166, "player": {...}, "tongue": {...}, ...}
//
// The app writes "frame" (1 for the first frame) and "time" (scaled seconds since the start);
// every other key is a section that game code registers, once, where its area registers its
// component types. A section is a function that returns the section's value for the frame just
// run, or null when there is nothing to say (no character in the scene):
//
//     RunTrace::AddSection("mobs", []() -> RunTrace::Json {
//         RunTrace::Json mobs = RunTrace::Json::array();
//         for (const Mob* m : ...) mobs.push_back({{"kind", m->Kind()}, {"position", {p.x, p.y}}});
//         return mobs;
//     });
//
// Sections appear in the order they were first added. Values must repeat exactly in a run with
// the same seed and input: simulated state only, never addresses, wall-clock time or frame cost.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace pepper {

class RunTrace {
public:
    /// Keeps its keys in insertion order, so every line reads in the same order.
    using Json = nlohmann::ordered_json;
    using Section = std::function<Json()>;

    /// Adds a section under `key`, or replaces the one already there (keeping its place).
    /// "frame" and "time" are the app's own keys.
    static void AddSection(const std::string& key, Section section);
    static void RemoveSection(const std::string& key);
    /// The line of the frame just run, without its newline.
    static std::string Line(long long frame, double time);
};

}  // namespace pepper
