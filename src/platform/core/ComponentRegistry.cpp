/*
 * Keeps one entry for each component type, found by C++ type in an owning map and by name in a
 * second map that only points into the first. Entry makes the record and Name adds it to the name
 * map; Find gives null for a type never named.
 */
#include "platform/core/ComponentRegistry.h"

#include <algorithm>
#include <map>

#include "platform/core/Component.h"

namespace pepper {

namespace {
struct Registry {
    std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> byType;
    std::map<std::string, ComponentType*, std::less<>> byName;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    // The type's own fields are searched before its base's, so a field of the same name hides the
    // inherited one.
    for (const ComponentType* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view method) const {
    for (const ComponentType* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

ComponentType& ComponentRegistry::Entry(std::type_index id,
                                        std::function<std::unique_ptr<Component>()> create, unsigned hooks) {
    auto& r = registry();
    auto it = r.byType.find(id);
    // An existing entry is returned as it is; the new create and hooks are dropped.
    if (it != r.byType.end()) return *it->second;
    auto type = std::make_unique<ComponentType>();
    type->id = id;
    type->create = std::move(create);
    type->hooks = hooks;
    ComponentType& ref = *type;
    r.byType.emplace(id, std::move(type));
    return ref;
}

void ComponentRegistry::Name(ComponentType& type, std::string name) {
    type.name = name;
    registry().byName[std::move(name)] = &type;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    // The map is ordered, so names come out sorted.
    for (auto& [name, type] : registry().byName) out.push_back(name);
    return out;
}

}  // namespace pepper
