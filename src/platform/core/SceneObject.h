#pragma once
// SceneObject: a named node of the scene tree carrying a Transform and components.
// An object owns its children; the world owns the roots. Templates are object trees that live
// outside the running world (never updated) and are deep-copied by `Instantiate`.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Object.h"

namespace pepper {

class Component;
class Transform;
class World;
class ComponentType;

class SceneObject final : public EngineObject {
public:
    ~SceneObject() override;

    std::string name;
    /// Physics / rendering layer index (0..31); names in assets/project/layers.json.
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activation changes call Awake (first time), OnEnable and OnDisable over the subtree;
    /// deactivation stops every routine of the subtree's components.
    void SetActive(bool value);

    Transform* transform() const { return transform_; }
    /// The world this object runs in; null for a template.
    World* world() const { return world_; }
    bool isTemplate() const { return !live_; }
    /// Marked for removal at the end of the frame.
    bool isDestroyed() const { return destroyMarked_; }

    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// This object first, then its descendants depth first, in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject* parent() const { return parent_; }

    /// The names from the root down to this object ("Level/Map/Wall").
    std::string path() const;

    /// Child lookup by name or by a path of names ("Panel/Total"); null if absent.
    SceneObject* Find(std::string_view path) const;

    /// Calls the operation named `method` on every enabled component of this object that declares
    /// it (see Fields::Method); returns how many were called.
    int SendMessage(std::string_view method);

    /// Adds a component of a registered type (used by the content loader).
    Component* AddComponent(const ComponentType& type);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class ContentBuilder;

    SceneObject(World* world, bool live, const ComponentType& transformType);
    Component* Attach(std::unique_ptr<Component> c);
    void CollectComponents(const std::type_info& type, bool includeInactive, bool first,
                           std::vector<Component*>& out) const;
    template <class T>
    static std::vector<T*> Cast(const std::vector<Component*>& in);
    void UpdateActiveInHierarchy(bool parentActive);

    World* world_ = nullptr;
    bool live_ = false;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyMarked_ = false;
    bool dontDestroyOnLoad_ = false;
    SceneObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

}  // namespace pepper

#include "platform/core/ComponentRegistry.h"

namespace pepper {

template <class T>
T* SceneObject::AddComponent() {
    return static_cast<T*>(AddComponent(ComponentRegistry::TypeOf<T>()));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
std::vector<T*> SceneObject::Cast(const std::vector<Component*>& in) {
    std::vector<T*> out;
    out.reserve(in.size());
    for (auto* c : in)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && live_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (!includeInactive && !child->activeSelf_) continue;
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeSelf_) return out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_) {
        auto sub = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace pepper
