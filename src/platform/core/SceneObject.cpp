/*
 * Builds scene nodes and runs the component hooks as nodes turn active or inactive. Components
 * enter through Attach, which sets their owner and, in a live object, registers them with the
 * world; the destructor undoes this. SetActive leads to UpdateActiveInHierarchy, which walks down
 * the tree. Hooks may change the object being walked, so those loops go by index and the flags are
 * set before each hook runs.
 */
#include "platform/core/SceneObject.h"

#include <cassert>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace pepper {

SceneObject::SceneObject(World* world, bool live, const ComponentType& transformType)
    : world_(world), live_(live) {
    auto t = transformType.create();
    // Must come before Attach, which gives a component without a type the plain Component type.
    t->type_ = &transformType;
    transform_ = static_cast<Transform*>(t.get());
    Attach(std::move(t));
}

SceneObject::~SceneObject() {
    // Children first, so their components never see a half-destroyed parent.
    children_.clear();
    // All components are unregistered before the first is destroyed, so the world keeps no pointer
    // to a freed sibling.
    if (live_ && world_)
        for (auto& c : components_) world_->Unregister(c.get());
    components_.clear();
}

Component* SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    if (!raw->type_) raw->type_ = &ComponentRegistry::TypeOf<Component>();
    components_.push_back(std::move(c));
    if (live_ && world_) {
        raw->live_ = true;
        world_->RegisterLive(raw);
    }
    return raw;
}

Component* SceneObject::AddComponent(const ComponentType& type) {
    auto c = type.create();
    c->type_ = &type;
    Component* raw = Attach(std::move(c));
    // In an inactive object both flags stay false, and UpdateActiveInHierarchy runs the hooks on
    // activation.
    if (live_ && activeInHierarchy_) {
        raw->awoken_ = true;
        raw->RunHook("Awake", [raw] { raw->Awake(); });
        // Read again because Awake may have disabled or destroyed the component or deactivated the
        // object.
        if (raw->enabled_ && !raw->destroyMarked_ && activeInHierarchy_) {
            raw->enableCalled_ = true;
            raw->RunHook("OnEnable", [raw] { raw->OnEnable(); });
        }
    }
    return raw;
}

void SceneObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    if (!live_) return;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    UpdateActiveInHierarchy(parentActive);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // No change here means none below, so the subtree is skipped: a child switched off by itself
    // stays off when its parent turns on.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        // Awake of every component first, then OnEnable, then the children.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (!c->awoken_ && !c->destroyed_) {
                c->awoken_ = true;
                c->RunHook("Awake", [c] { c->Awake(); });
            }
            if (!activeInHierarchy_) return;  // a hook deactivated us again
        }
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->enabled_ && !c->enableCalled_ && !c->destroyed_ && activeInHierarchy_) {
                c->enableCalled_ = true;
                c->RunHook("OnEnable", [c] { c->OnEnable(); });
            }
        }
        // Passes the member, not `now`, since an OnEnable above may have deactivated this object.
        for (size_t i = 0; i < children_.size(); ++i)
            children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            c->StopAllRoutines();
            if (c->enableCalled_) {
                // Cleared so that the next activation calls OnEnable again; awoken_ stays set, so
                // Awake does not repeat.
                c->enableCalled_ = false;
                c->RunHook("OnDisable", [c] { c->OnDisable(); });
            }
        }
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(false);
    }
}

int SceneObject::SendMessage(std::string_view method) {
    int called = 0;
    // Index loop: a called operation may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->enabled() || c->isDestroyedMarked()) continue;
        if (const MethodInfo* m = c->type() ? c->type()->FindMethod(method) : nullptr) {
            c->RunHook(m->name.c_str(), [&] { m->call(*c); });
            ++called;
        }
    }
    return called;
}

std::string SceneObject::path() const {
    // Built from the root down without recursion: scene trees can be deep.
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = this; o; o = o->parent_) chain.push_back(o);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name;
    }
    return out;
}

// Descends one name per turn, skipping empty and "." parts; an empty path gives this object. The
// first child of a given name wins and there is no going back: if the first "Panel" lacks "Total",
// "Panel/Total" is null even when a second "Panel" has it.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* o = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const SceneObject* next = nullptr;
        for (const auto& c : o->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        o = next;
    }
    return const_cast<SceneObject*>(o);
}

}  // namespace pepper
