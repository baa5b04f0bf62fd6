#pragma once
// The registry of component types: each type declares its content fields once (a static
// `Reflect(Fields<T>&)`, see Fields.h) and is registered by name so scene and template files can
// name it. A type used only from code needs no registration.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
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

/// The frame hooks a component type overrides; the frame loop calls only those.
enum ComponentHooks : unsigned { HOOK_FIXED_UPDATE = 1, HOOK_UPDATE = 2, HOOK_LATE_UPDATE = 4, HOOK_ALL = 7 };

class ComponentType {
public:
    std::string name;
    std::type_index id{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    /// Types whose fields this one inherits (read and copied before its own).
    const ComponentType* base = nullptr;
    unsigned hooks = HOOK_ALL;
    /// At most one object of a scene carries this type.
    bool onePerScene = false;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
};

class ComponentRegistry {
public:
    /// The entry of T, created without name or fields on first use.
    template <class T>
    static const ComponentType& TypeOf() {
        return Entry(
            typeid(T), [] { return std::unique_ptr<Component>(new T()); }, HooksOf<T>());
    }
    /// Which frame hooks T overrides (a hook left as the base's empty one is never called).
    template <class T>
    static constexpr unsigned HooksOf() {
        if constexpr (std::is_same_v<T, Component>) {
            return HOOK_ALL;
        } else {
            // Deduction picks the hook's no-argument overload; its class tells who defined it.
            unsigned h = 0;
            if (!DeclaredByComponent(&T::FixedUpdate)) h |= HOOK_FIXED_UPDATE;
            if (!DeclaredByComponent(&T::Update)) h |= HOOK_UPDATE;
            if (!DeclaredByComponent(&T::LateUpdate)) h |= HOOK_LATE_UPDATE;
            return h;
        }
    }
    template <class C>
    static constexpr bool DeclaredByComponent(void (C::*)()) {
        return std::is_same_v<C, Component>;
    }
    /// The type registered under `name`, or null.
    static const ComponentType* Find(std::string_view name);
    static std::vector<std::string> Names();

    /// Internal: the mutable entry of a type.
    static ComponentType& Entry(std::type_index id, std::function<std::unique_ptr<Component>()> create,
                                unsigned hooks = HOOK_ALL);
    static void Name(ComponentType& type, std::string name);
};

}  // namespace pepper
