/*
 * Loads friction and bounciness from JSON and keeps one shared object per path, so a second Load
 * of the same path returns the first object without reading the file.
 */
#include "platform/physics/PhysicsMaterial2D.h"

#include <unordered_map>

#include "platform/core/Assets.h"
#include "platform/core/ContentBuilder.h"
#include "platform/core/ContentError.h"

namespace pepper {

namespace {
std::unordered_map<std::string, std::shared_ptr<PhysicsMaterial2D>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<PhysicsMaterial2D>> c;
    return c;
}

float ReadNonNegative(const nlohmann::json& doc, const char* key, float fallback, const std::string& file) {
    // A missing key keeps the fallback, which Load passes as the member's own initial value. There
    // is no upper limit: 1.5 passes.
    if (!doc.contains(key)) return fallback;
    const auto& v = doc[key];
    if (!v.is_number() || v.get<float>() < 0.f)
        throw ContentError(file, std::string("/") + key, "expected a number of 0 or more");
    return v.get<float>();
}
}  // namespace

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::Load(const std::string& path) {
    auto& c = cache();
    if (auto it = c.find(path); it != c.end()) return it->second;
    std::string relative = "physics/" + path + ".json";
    std::string shown = Assets::DisplayName(relative);
    nlohmann::json doc = ContentBuilder::Parse(Assets::ReadText(relative), shown);
    if (!doc.is_object()) throw ContentError(shown, "", "expected an object with friction and bounciness");
    // Unknown keys are refused so that a misspelt one does not silently leave a default in force.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "friction" && it.key() != "bounciness")
            throw ContentError(shown, "/" + it.key(), "unknown field '" + it.key() + "'");
    auto m = std::make_shared<PhysicsMaterial2D>();
    m->friction = ReadNonNegative(doc, "friction", m->friction, shown);
    m->bounciness = ReadNonNegative(doc, "bounciness", m->bounciness, shown);
    m->name = path;
    // Stored only after all checks, so a failed load leaves no entry and the next call reads the
    // file again.
    c[path] = m;
    return m;
}

void PhysicsMaterial2D::ClearCache() {
    cache().clear();
}

}  // namespace pepper
