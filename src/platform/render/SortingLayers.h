#pragma once
// Sorting layers: named bands the world renderers are drawn in, back to front, from
// assets/project/sorting.json: {"sortingLayers": ["Background", "Default", ...]}.
// Within a layer, renderers draw by their order in layer, then in hierarchy order.

#include <filesystem>
#include <string>
#include <vector>

namespace pepper {

class SortingLayers {
public:
    /// Position of `name` in the back-to-front list. An unknown name draws as "Default" (a
    /// warning once per name). The project file is read on first use if not loaded before.
    static int IndexOf(const std::string& name);
    static const std::vector<std::string>& names();
    /// Reads a sorting file; a bad or missing file is reported and keeps the current list.
    static bool Load(const std::filesystem::path& file);
    /// Replaces the list (tests, tools). "Default" is added at the front when missing.
    static void Set(std::vector<std::string> names);
    /// Changes each time the list changes, so renderers can cache their index.
    static unsigned generation();
};

}  // namespace pepper
