#pragma once
// Named layers (0..31), from assets/project/layers.json:
//   {"layers": {"Default": 0, "Map": 8, ...}, "ignore": [["Mob", "Pieces"], ...]}
// The "ignore" pairs are the physics collision matrix (read by the physics layer).

#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace pepper {

class Layers {
public:
    static constexpr int COUNT = 32;
    /// Index of a layer name, or -1.
    static int NameToLayer(const std::string& name);
    static const std::string& LayerToName(int layer);
    /// Bit mask of the named layers (unknown names are skipped).
    static int GetMask(std::initializer_list<const char*> names);
    /// Loads the project's layer file (throws ContentError when it is bad).
    static void Load(const std::filesystem::path& file);
    static void SetName(int layer, const std::string& name);
    /// Layer pairs that never collide, as the project file lists them.
    static const std::vector<std::pair<int, int>>& ignoredPairs();

private:
    static std::array<std::string, COUNT>& names();
};

}  // namespace pepper
