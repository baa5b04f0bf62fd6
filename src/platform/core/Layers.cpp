/*
 * Maps layer names to indices and back through one shared table, and keeps a list of index pairs
 * that ignore each other. Load() replaces both from a JSON file, resolving the pair names through
 * the table it has just installed. An empty entry in the table means the index has no name.
 */
#include "platform/core/Layers.h"

#include <fstream>
#include <sstream>

#include "platform/core/ContentBuilder.h"
#include "platform/core/ContentError.h"

namespace pepper {

std::array<std::string, Layers::COUNT>& Layers::names() {
    static std::array<std::string, COUNT> n = [] {
        std::array<std::string, COUNT> a;
        a[0] = "Default";
        a[5] = "UI";
        return a;
    }();
    return n;
}

namespace {
// Pairs hold indices, not names, so a later SetName() does not change them. Each is stored once,
// in the order the file gives it.
std::vector<std::pair<int, int>>& ignored() {
    static std::vector<std::pair<int, int>> v;
    return v;
}
}  // namespace

// Unnamed slots are skipped, so an empty name gives -1 instead of the first free index. If two
// slots share a name, the lowest index wins.
int Layers::NameToLayer(const std::string& name) {
    auto& n = names();
    for (int i = 0; i < COUNT; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < COUNT ? names()[layer] : none;
}

int Layers::GetMask(std::initializer_list<const char*> list) {
    int mask = 0;
    for (const char* name : list) {
        int l = NameToLayer(name);
        // With the default table, "UI" is layer 5 and sets 1 << 5 = 32. Layer 31 sets the sign
        // bit, so test a mask against zero with !=, not >.
        if (l >= 0) mask |= 1 << (l & 31);
    }
    return mask;
}

void Layers::SetName(int layer, const std::string& name) {
    if (layer >= 0 && layer < COUNT) names()[layer] = name;
}

const std::vector<std::pair<int, int>>& Layers::ignoredPairs() {
    return ignored();
}

void Layers::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string shown = file.generic_string();
    if (!in) throw ContentError(shown, "", "file not found");
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json doc = ContentBuilder::Parse(ss.str(), shown);
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_object())
        throw ContentError(shown, "/layers", "expected an object of layer names and indices");
    // Filled apart from the live table, so a bad layer entry throws while the old names are still
    // in place. Indices the file omits end up unnamed, including 0 and 5.
    std::array<std::string, COUNT> loaded;
    for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
        if (!it.value().is_number_integer() || it.value().get<int>() < 0 || it.value().get<int>() >= COUNT)
            throw ContentError(shown, "/layers/" + it.key(), "expected a layer index 0..31");
        loaded[it.value().get<int>()] = it.key();
    }
    // This must come before the ignore list is read, because NameToLayer() searches the live
    // table.
    names() = loaded;
    ignored().clear();
    if (doc.contains("ignore")) {
        const auto& list = doc["ignore"];
        if (!list.is_array()) throw ContentError(shown, "/ignore", "expected a list of layer pairs");
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& pair = list[i];
            std::string at = "/ignore/" + std::to_string(i);
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                throw ContentError(shown, at, "expected a pair of layer names");
            int a = NameToLayer(pair[0].get<std::string>()), b = NameToLayer(pair[1].get<std::string>());
            if (a < 0 || b < 0) throw ContentError(shown, at, "unknown layer name");
            ignored().push_back({a, b});
        }
    }
}

}  // namespace pepper
