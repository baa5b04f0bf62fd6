#pragma once
// How the event system finds handlers (internal to the interface layer): on one object, or on
// the nearest object from one up through its parents.

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace pepper {

/// Calls `f(handler)` on every enabled component of `object` implementing H; whether any did.
template <class H, class F>
bool ExecuteOn(SceneObject* object, F&& f) {
    if (!object || !object->activeInHierarchy()) return false;
    bool any = false;
    // By index over a copy of the pointers: a handler may add components or disable others.
    std::vector<Component*> list;
    for (const auto& c : object->components()) list.push_back(c.get());
    for (Component* c : list) {
        auto* h = dynamic_cast<H*>(c);
        if (!h || !c->enabled() || c->isDestroyedMarked()) continue;
        f(*h);
        any = true;
    }
    return any;
}

/// The nearest object from `object` up through its parents with an enabled H, or null.
template <class H>
SceneObject* FindHandler(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->parent()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (dynamic_cast<H*>(c.get()) && c->enabled() && !c->isDestroyedMarked()) return o;
    }
    return nullptr;
}

}  // namespace pepper
