/*
 * Keeps one ordered list of layer names for the whole process and turns a name into its position
 * in it. Lookups first pass through EnsureLoaded, which tries the project file once. Load parses a
 * file and hands the names to Set, which swaps the list, clears the record of warned names and
 * moves the generation on.
 */
#include "platform/render/SortingLayers.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/core/Assets.h"
#include "platform/log/Log.h"

namespace pepper {

namespace {
struct SortingState {
    std::vector<std::string> names{"Default"};
    bool loaded = false;
    unsigned generation = 1;
    std::unordered_set<std::string> warned;
};
SortingState& state() {
    static SortingState s;
    return s;
}
void EnsureLoaded() {
    auto& s = state();
    if (s.loaded) return;
    // Set before the attempt, so a missing or bad file is not tried again on every lookup; the
    // list then stays at just "Default".
    s.loaded = true;
    const auto file = Assets::root() / "project" / "sorting.json";
    if (std::filesystem::exists(file)) SortingLayers::Load(file);
}
}  // namespace

void SortingLayers::Set(std::vector<std::string> list) {
    auto& s = state();
    // {"Background", "Front"} becomes {"Default", "Background", "Front"}. IndexOf relies on this
    // entry for its fallback.
    if (std::find(list.begin(), list.end(), "Default") == list.end()) list.insert(list.begin(), "Default");
    s.names = std::move(list);
    s.loaded = true;
    s.warned.clear();
    ++s.generation;
}

bool SortingLayers::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        Log::Warning("Sorting layers: cannot read {}", file.string());
        return false;
    }
    try {
        auto j = nlohmann::json::parse(in);
        std::vector<std::string> list;
        for (const auto& n : j.at("sortingLayers")) list.push_back(n.get<std::string>());
        // Reached only once every name has been read, so a missing key or a non-string entry
        // throws first and leaves the old list whole.
        Set(std::move(list));
        return true;
    } catch (const std::exception& e) {
        Log::Warning("Sorting layers: bad file {}: {}", file.string(), e.what());
        return false;
    }
}

const std::vector<std::string>& SortingLayers::names() {
    EnsureLoaded();
    return state().names;
}

int SortingLayers::IndexOf(const std::string& name) {
    EnsureLoaded();
    auto& s = state();
    auto it = std::find(s.names.begin(), s.names.end(), name);
    if (it != s.names.end()) return static_cast<int>(it - s.names.begin());
    if (s.warned.insert(name).second) Log::Warning("Unknown sorting layer '{}': drawn in Default", name);
    return static_cast<int>(std::find(s.names.begin(), s.names.end(), "Default") - s.names.begin());
}

unsigned SortingLayers::generation() {
    EnsureLoaded();
    return state().generation;
}

}  // namespace pepper
