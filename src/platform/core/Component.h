#pragma once
// Component: the unit of behaviour attached to a scene object. The hooks are called only while the
// component is enabled and its object is active in the hierarchy, in the order of one frame:
// Start (once, before the first Update), FixedUpdate (each fixed step), Update, LateUpdate.

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace pepper {

class SceneObject;
class Transform;
class World;
class ComponentType;
class Collider2D;
struct Collision2D;

class Component : public EngineObject {
public:
    ~Component() override;

    SceneObject* gameObject() const { return object_; }
    Transform* transform() const;
    /// The object this component belongs to: its own `GetComponent` shortcut.
    template <class T>
    T* GetComponent() const;

    bool enabled() const { return enabled_; }
    /// Enabling or disabling calls OnEnable / OnDisable while the object is active in the hierarchy.
    /// Disabling does not stop the component's routines; deactivating its object does.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    /// Once, when the object is first active in the hierarchy ("when created").
    virtual void Awake() {}
    virtual void OnEnable() {}
    /// Once, before the first Update ("first frame").
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    /// After all frame updates, routines and animators.
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

    /// Runs `routine` at once up to its first wait, then from the frame loop. A routine started on
    /// a component whose object is inactive does not run (the handle reads as finished).
    RoutineHandle StartRoutine(Routine routine);
    /// Ends a routine of this component; its frame (and locals) are destroyed. Safe from inside it.
    void StopRoutine(const RoutineHandle& handle);
    /// Ends every routine started on this component. Safe from inside one of them.
    void StopAllRoutines();
    /// Number of routines of this component that have not ended.
    int RunningRoutineCount() const;

    const ComponentType* type() const { return type_; }
    bool isDestroyedMarked() const { return destroyMarked_; }

    /// The frame's error boundary: runs `call` (one of this component's hooks, named `hook` in the
    /// log) and returns true. If it throws, the failure is logged with the object's path and the
    /// component's type, the component is disabled, and false is returned so the caller's pass
    /// goes on. Bad content (ContentError) is not a failure of the component: it passes through
    /// and ends the run with its message, as at load.
    template <class F>
    bool RunHook(const char* hook, F&& call) {
        try {
            call();
            return true;
        } catch (...) {
            HookFailed(hook, std::current_exception());
            return false;
        }
    }
    /// "Level/Player (Player)": where log lines about this component point.
    std::string Describe() const;

private:
    friend class SceneObject;
    friend class World;
    friend class ComponentRegistry;
    friend class ContentBuilder;

    void HookFailed(const char* hook, std::exception_ptr error);

    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable has run without a matching OnDisable
    bool destroyMarked_ = false;
    bool destroyed_ = false;
    bool live_ = false;  // belongs to the running world, not a template
    int liveIndex_ = -1;
    int hookIndex_[3] = {-1, -1, -1};  // in the world's FixedUpdate, Update and LateUpdate lists
    std::vector<std::weak_ptr<RoutineState>> routines_;
};

}  // namespace pepper

#include "platform/core/SceneObject.h"

namespace pepper {
template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
}  // namespace pepper
