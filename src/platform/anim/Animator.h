#pragma once
// Animator: runs an AnimatorController on its object. The current state's clip sets properties of
// the object and its children and fires the clip's events (operations called by name on the
// object's components, see SceneObject::SendMessage); transitions follow the parameters.
//
// Each enable of the component (its object activated, or the component re-enabled) restarts the
// controller at its entry state with every parameter back to its default, and shows the entry
// clip's first pose at once. A transition switches at once (its crossfade duration is not
// blended) and shows the new state's first pose in the same update. At most one transition
// fires per update.
//
// The AnimationSystem advances every active animator once per frame, after routines (scaled or
// unscaled time by `updateMode`); Update(dt) advances one by hand.
//
// With a controller that keeps a rest pose, the animator reads each animated property's value the
// first time it enters a state (before any clip moved it) and, on entering a state whose clip
// leaves that property alone, puts the value back. Replacing the controller reads them afresh.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pepper {

template <class T>
class Fields;
struct AnimationEvent;
struct MethodInfo;

enum class AnimatorUpdateMode {
    /// Scaled frame time: stops while the time scale is 0.
    Normal,
    /// Real frame time, whatever the time scale.
    UnscaledTime,
    /// Not advanced by the system: its owner calls Update(dt).
    Manual,
};

/// A parameter's name, resolved against an animator's controller the first time it is used and
/// again only when the controller changes: what a component keeps (from Awake) to set a
/// parameter every frame without looking its name up each time.
class AnimatorParameterId {
public:
    AnimatorParameterId() = default;
    explicit AnimatorParameterId(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    friend class Animator;
    std::string name_;
    mutable std::weak_ptr<const AnimatorController> controller_;
    mutable int index_ = -1;
};

class Animator : public Component {
public:
    static constexpr const char* TYPE_NAME = "Animator";
    /// Content fields: "controller" (a controller path or null), "updateMode" ("Normal",
    /// "UnscaledTime" or "Manual"), "speed".
    static void Reflect(Fields<Animator>& f);

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    /// Playback rate of every state (multiplies the state's own speed); below 0 counts as 0.
    float speed = 1;

    /// Replaces the controller; parameters go back to its defaults and, while enabled, it starts
    /// at its entry state at once. Null stops animating (the pose stays as it is).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    /// Loads the controller at `path` (AnimationLibrary); throws ContentError when it is missing or bad.
    void SetController(const std::string& path);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Parameters. A name the controller lacks, or of another type, is a warning logged once per
    // name; Set does nothing then and Get returns false / 0.
    void SetBool(std::string_view name, bool value);
    /// Also reads whether a trigger is set.
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    /// Stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // The same by resolved name (an unknown one warns as above).
    void SetBool(const AnimatorParameterId& id, bool value);
    void SetFloat(const AnimatorParameterId& id, float value);
    void SetTrigger(const AnimatorParameterId& id);
    void ResetTrigger(const AnimatorParameterId& id);

    /// The current state of layer 0; empty without a controller.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view state) const { return !stateName().empty() && stateName() == state; }
    /// Time in the current state over its clip's duration; counts passes (1.5: halfway through the
    /// second pass). Grows past 1 in a clip that does not loop, which then holds its last pose.
    float normalizedTime() const;
    /// Seconds of clip time since the current state started.
    double stateTime() const { return time_; }

    /// Jumps to `state` at `normalizedTime` (no transition; parameters unchanged). An unknown
    /// state is a warning logged once.
    void Play(std::string_view state, float normalizedTime = 0);

    using Component::Update;
    /// Advances by `dt` seconds (times `speed` and the state's speed): applies the pose, fires the
    /// clip events passed on the way (each once per pass, in order, however long the step), then
    /// takes the first transition whose conditions hold. Does nothing while disabled or inactive.
    void Update(float dt);

    void OnEnable() override;
    void OnDisable() override;
    ~Animator() override;

private:
    struct Binding {
        Ref<SceneObject> target;
        Ref<Component> colorTarget;   // a ColorTarget
        Ref<Component> spriteTarget;  // a SpriteTarget
        int spriteKey = -1;           // the sprite key applied last
    };

    /// The rest value of one of the controller's animated slots, read when first reached.
    struct Rest {
        Ref<SceneObject> target;
        Ref<Component> colorTarget;
        Ref<Component> spriteTarget;
        Vec3 position, scale;
        Quat rotation;
        Color color;
        bool active = true;
        std::string sprite;
    };

    const std::string& stateName() const { return GetCurrentStateName(); }
    /// Puts back what the current state's clip does not animate (controllers with a rest pose).
    void RestorePose();
    const AnimatorState* currentState() const;
    void ResetParameters();
    void Enter(int state, double startTime);
    void Bind();
    void ApplyPose();
    /// False when the animator changed state or was disabled while firing.
    bool FireEvents(double from, double to, bool includeFrom);
    int ChooseTransition() const;
    bool Holds(const AnimatorTransition& t) const;
    AnimatorValue* Parameter(std::string_view name, AnimatorParameterType type, const char* operation);
    const AnimatorValue* Parameter(std::string_view name, AnimatorParameterType type,
                                   const char* operation) const;
    AnimatorValue* Parameter(const AnimatorParameterId& id, AnimatorParameterType type,
                             const char* operation);
    void WarnOnce(const std::string& key, const std::string& text) const;
    std::string Describe() const;
    void Register(bool on);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<AnimatorValue> values_;
    int state_ = -1;
    double time_ = 0;
    bool fresh_ = false;    // the state's events at time 0 have not fired yet
    unsigned epoch_ = 0;    // bumped on each state entry and disable: stops a walk of events
    unsigned entries_ = 0;  // bumped on each state entry and controller change: stops a pose half put
    bool registered_ = false;
    std::vector<Binding> bindings_;
    // Clip events bound to the operations they call: resolved on an event's first fire, again
    // when the object's components change (in number), and dropped with the controller.
    struct EventReceivers {
        size_t componentCount = 0;
        bool resolved = false;
        std::vector<std::pair<Ref<Component>, const MethodInfo*>> receivers;
    };
    std::unordered_map<const AnimationEvent*, EventReceivers> eventReceivers_;
    /// Calls the event's operation on the object's enabled components; how many took it.
    int SendEvent(const AnimationEvent& e);
    std::vector<Rest> rest_;
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace pepper
