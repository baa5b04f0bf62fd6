#pragma once
// The registry of component types: each type declares its content fields once (a static
// `Reflect(Fields<T>&)`, see Fields.h) and is registered by name so scene and template files can
// name it. A type used only from code needs no registration.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace pepper {

class Component;
class LoadContext;
class CopyContext;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<void(const Component& from, Component& to, CopyContext&)> copy;
};

/// An operation content can call by name (animation events, messages).
struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;
};

class ComponentType {
public:
    std::string name;
    std::type_index id{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    /// Types whose fields this one inherits (read and copied before its own).
    const ComponentType* base = nullptr;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
};

class ComponentRegistry {
public:
    /// The entry of T, created without name or fields on first use.
    template <class T>
    static const ComponentType& TypeOf() {
        return Entry(typeid(T), [] { return std::unique_ptr<Component>(new T()); });
    }
    /// The type registered under `name`, or null.
    static const ComponentType* Find(std::string_view name);
    static std::vector<std::string> Names();

    /// Internal: the mutable entry of a type.
    static ComponentType& Entry(std::type_index id, std::function<std::unique_ptr<Component>()> create);
    static void Name(ComponentType& type, std::string name);
};

}  // namespace pepper
