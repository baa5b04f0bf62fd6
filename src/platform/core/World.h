#pragma once
// World: the running scene tree and the frame loop.
//
// One frame, in order:
//   1. input is polled; a scene load that finished is swapped in
//   2. Start of components that have not started
//   3. fixed steps: FixedUpdate of all, then each module's fixed step (physics and its contacts)
//   4. Update of all
//   5. routines resume
//   6. modules animate (animators and their events)
//   7. LateUpdate of all
//   8. modules render (cameras, canvases, overlays)
//   9. destroyed objects are removed
//
// There is one current world (`World::Current()`); the static helpers (Instantiate, Destroy,
// Time, Resources) act on it.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace pepper {

class Component;
class Transform;
class SceneManager;
class Resources;

/// A subsystem the frame loop drives (physics, animation, rendering...).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// Step 3, after FixedUpdate of all components.
    virtual void FixedStep(float /*dt*/) {}
    /// Step 6: `dt` scaled, `unscaledDt` real.
    virtual void Animate(float /*dt*/, float /*unscaledDt*/) {}
    /// Step 8.
    virtual void Render() {}
    /// Step 9, after destroyed objects are gone.
    virtual void EndOfFrame() {}
    /// Before the objects of an unloaded scene are destroyed.
    virtual void OnSceneUnloading() {}
    /// Cached resources nothing references may be dropped.
    virtual void UnloadUnused() {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world static helpers act on: the last one created that still exists.
    static World* Current();

    /// Runs one frame with `realDt` seconds of real time (clamped to 1/3 s).
    void Frame(double realDt);

    /// A new empty object at the root of the scene (or under `parent`), active.
    SceneObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    /// Deep copy of `original` (a template or a live object) named exactly as the original,
    /// placed at `position` / `rotation` in world space, under `parent` (null: scene root).
    /// Awake and OnEnable of the copy run before this returns if it is active.
    SceneObject* Instantiate(const SceneObject* original, Transform* parent = nullptr);
    SceneObject* Instantiate(const SceneObject* original, Vec3 position, Quat rotation,
                             Transform* parent = nullptr);
    /// Removes an object (with its subtree) or a component at the end of the frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    /// Keeps a root object (and its subtree) when another scene is loaded.
    void DontDestroyOnLoad(SceneObject* object);

    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    /// First object with this name (root names, then a path "Root/Child").
    SceneObject* Find(std::string_view path) const;
    /// Every component of type T on active objects, enabled or not, in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    template <class T>
    T* FindObjectOfType() const;

    SceneManager& scenes() { return *scenes_; }
    Resources& resources() { return *resources_; }

    void SetInputSource(InputSource* source) { input_ = source; }

    template <class T>
    T* GetModule() const {
        auto it = modules_.find(typeid(T));
        return it == modules_.end() ? nullptr : static_cast<T*>(it->second);
    }
    /// The module of type T, created on first use.
    template <class T>
    T& Module() {
        if (auto* m = GetModule<T>()) return *m;
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        AddModule(typeid(T), std::move(owned));
        return *raw;
    }
    void AddModule(std::type_index id, std::unique_ptr<EngineModule> module);

    /// Seconds spent in the last frame outside rendering.
    double lastFrameCost() const { return lastFrameCost_; }
    /// Objects alive in the world (not templates).
    size_t objectCount() const;

    // Engine side.
    void RegisterLive(Component* c);
    void Unregister(Component* c);
    void ScheduleRoutine(std::shared_ptr<RoutineState> state);
    /// Removes every root object not kept across loads (their OnDisable / OnDestroy run now).
    void UnloadSceneObjects();
    /// Attaches a root object built elsewhere (the content loader).
    SceneObject* AdoptRoot(std::unique_ptr<SceneObject> object, Transform* parent);
    /// Attaches a root without activating it yet (a scene's roots are all attached, then activated).
    void AdoptRootInactive(std::unique_ptr<SceneObject> object) { roots_.push_back(std::move(object)); }
    /// Runs Awake / OnEnable over a freshly built subtree that is active.
    void Activate(SceneObject* root);
    const std::vector<EngineModule*>& modules() const { return moduleOrder_; }

private:
    friend class SceneObject;
    friend class Transform;
    void RunStarts();
    template <class F>
    void ForEachStarted(std::vector<Component*>& list, F&& f);
    void ResumeRoutines();
    void RemoveDestroyed();
    void DestroyNow(SceneObject* o);
    void DestroyComponentNow(Component* c);
    std::unique_ptr<SceneObject> Detach(SceneObject* o);

    static World* current_;
    World* previous_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> live_;  // every live component, creation order; null where removed
    // Components whose type overrides FixedUpdate, Update, LateUpdate (same order, same holes).
    std::vector<Component*> hookLists_[3];
    std::vector<Component*> pendingStart_;  // live components that have not started yet
    bool liveHoles_ = false;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> destroyComponentQueue_;
    std::unordered_map<std::type_index, EngineModule*> modules_;
    std::vector<std::unique_ptr<EngineModule>> ownedModules_;
    std::vector<EngineModule*> moduleOrder_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Resources> resources_;
    InputSource* input_ = nullptr;
    double lastFrameCost_ = 0;
    Time::State savedTime_;
};

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    for (Component* c : live_)
        if (c && c->gameObject()->activeInHierarchy())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <class T>
T* World::FindObjectOfType() const {
    for (Component* c : live_)
        if (c && c->gameObject()->activeInHierarchy())
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

// Shortcuts on the current world, as game code reads them.
SceneObject* Instantiate(const SceneObject* original, Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject* original, Vec3 position, Quat rotation,
                         Transform* parent = nullptr);
/// Copies the object of a component and returns the copy's component of the same type.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
    if (!original) return nullptr;
    SceneObject* copy = Instantiate(original->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}
template <class T>
T* Instantiate(const T* original, Vec3 position, Quat rotation, Transform* parent = nullptr) {
    if (!original) return nullptr;
    SceneObject* copy = Instantiate(original->gameObject(), position, rotation, parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}
void Destroy(SceneObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(SceneObject* object);
template <class T>
std::vector<T*> FindObjectsOfType() {
    return World::Current()->FindObjectsOfType<T>();
}
template <class T>
T* FindObjectOfType() {
    return World::Current()->FindObjectOfType<T>();
}

}  // namespace pepper
