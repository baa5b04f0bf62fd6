/*
 * Plays the states of a shared, read-only controller on one object. Enter starts a state: it sets
 * the time, puts rest values back if the controller keeps them, resolves the clip's tracks to
 * objects and writes the first pose. Update then advances the time, applies the pose, fires events
 * and may take a transition, which goes through Enter again. Poses and events can run other
 * components that call back into this animator, so epoch_ and entries_ are compared before and
 * after such work, and whatever has become stale is abandoned.
 */
#include "platform/anim/Animator.h"

// [SECTION] Content fields and controller
// [SECTION] Parameters
// [SECTION] States and updates
// [SECTION] Pose and events

#include <algorithm>
#include <utility>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationFields.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Animatable.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace pepper {

// [SECTION] Content fields and controller

void Animator::Reflect(Fields<Animator>& f) {
    using Handle = std::shared_ptr<const AnimatorController>;
    // Set through SetController rather than as a plain field, so that parameter values, bindings
    // and cached event receivers are rebuilt along with the pointer.
    f.Property<Handle>(
         "controller", [](const Animator& a) { return a.controller_; },
         [](Animator& a, const Handle& h) { a.SetController(h); })
        .Field("updateMode", &Animator::updateMode)
        .Field("speed", &Animator::speed, Range::Between(-100, 100));
}

// The system holds a raw pointer, so an animator still in its list has to leave it here. After
// OnDisable has done so this changes nothing.
Animator::~Animator() {
    Register(false);
}

// The registered_ flag lets enabling, disabling and destruction all call this without a double
// entry. When no world is reachable the flag stays as it was, so it keeps telling what was really
// done. Removal only looks the system up and copes with there being none.
void Animator::Register(bool on) {
    if (on == registered_) return;
    World* w = gameObject() ? gameObject()->world() : nullptr;
    if (!w) return;
    if (on) {
        w->Module<AnimationSystem>().Add(this);
    } else if (auto* system = w->GetModule<AnimationSystem>()) {
        system->Remove(this);
    }
    registered_ = on;
}

// Everything derived from the old controller is dropped before the new one starts: values_ and
// rest_ are indexed by its lists, and eventReceivers_ is keyed by the addresses of events in its
// clips. Raising both counters stops an event walk or a half-applied pose that was running under
// the old controller. With null, state_ stays at -1 and currentState gives null.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    warned_.clear();
    rest_.clear();
    ResetParameters();
    bindings_.clear();
    eventReceivers_.clear();
    ++epoch_;
    ++entries_;
    state_ = -1;
    if (!controller_) return;
    // A disabled animator must not touch the scene, and OnEnable will enter the entry state later
    // anyway.
    if (isActiveAndEnabled())
        Enter(controller_->entryState, 0);
    else
        state_ = controller_->entryState;  // shown by GetCurrentStateName until enabled
}

void Animator::SetController(const std::string& path) {
    SetController(AnimationLibrary::LoadController(path));
}

// Registering comes before Enter because the first pose may switch this object off. The OnDisable
// that follows must find the animator registered, or it would end up in the system's list while
// disabled.
void Animator::OnEnable() {
    Register(true);
    ResetParameters();
    if (controller_) Enter(controller_->entryState, 0);
}

// Raising epoch_ makes an Update in progress stop after the pose or event that disabled the
// animator. entries_ is left alone, so a pose being written is still finished.
void Animator::OnDisable() {
    ++epoch_;
    Register(false);
}

std::string Animator::Describe() const {
    std::string path;
    // Walks from the object up to the root, putting each parent in front: "hand" becomes
    // "player/hand". The slash is left out on the first step, when the path is still empty.
    for (const SceneObject* o = gameObject(); o; o = o->parent())
        path = o->name + (path.empty() ? "" : "/") + path;
    return "Animator on '" + path + "'" +
           (controller_ && !controller_->name.empty() ? " (" + controller_->name + ")" : "");
}

void Animator::WarnOnce(const std::string& key, const std::string& text) const {
    // insert reports whether the key was new, so a repeated key logs nothing until SetController
    // empties the set. Prefixes such as "path:" or "event:" keep these keys apart from parameter
    // names, which are used bare.
    if (warned_.insert(key).second) Log::Warning(Describe() + ": " + text);
}

// [SECTION] Parameters

void Animator::ResetParameters() {
    // values_ runs parallel to the controller's parameters, so an index found there is also valid
    // here. Without a controller it stays empty.
    values_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters) values_.push_back(p.defaultValue);
}

// The gate for access by name: gives the value's slot, or null after a warning when there is no
// controller, no such name or another type. The operation text goes into the message and also
// decides the one exception, since GetBool may read a trigger but SetBool may not write one. The
// pointer holds only until ResetParameters rebuilds values_.
const AnimatorValue* Animator::Parameter(std::string_view name, AnimatorParameterType type,
                                         const char* operation) const {
    if (!controller_) {
        // The key does not depend on the name, so a missing controller is reported once and not
        // once for each parameter.
        WarnOnce("", std::string(operation) + "(\"" + std::string(name) + "\") without a controller");
        return nullptr;
    }
    const int i = controller_->FindParameter(name);
    if (i < 0) {
        WarnOnce(std::string(name), std::string(operation) + ": no parameter '" + std::string(name) + "'");
        return nullptr;
    }
    const AnimatorParameterType actual = controller_->parameters[i].type;
    // GetBool reads triggers too, as a bool.
    const bool readsTrigger = type == AnimatorParameterType::Bool &&
                              actual == AnimatorParameterType::Trigger &&
                              std::string_view(operation) == "GetBool";
    if (actual != type && !readsTrigger) {
        WarnOnce(std::string(name), std::string(operation) + ": parameter '" + std::string(name) + "' is a " +
                                        ParameterTypeName(actual) + ", not a " + ParameterTypeName(type));
        return nullptr;
    }
    return &values_[i];
}

AnimatorValue* Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* operation) {
    // as_const picks the const overload, which does the lookup. Casting its result back is legal
    // because this object, and so values_, is not const here.
    return const_cast<AnimatorValue*>(std::as_const(*this).Parameter(name, type, operation));
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* v = Parameter(name, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const auto* v = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return v && v->b;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* v = Parameter(name, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const auto* v = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return v ? v->f : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* v = Parameter(name, AnimatorParameterType::Int, "SetInteger")) v->i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const auto* v = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return v ? v->i : 0;
}
void Animator::SetTrigger(std::string_view name) {
    // Triggers share the field b with bools, which is what lets GetBool read them.
    if (auto* v = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* v = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}

// The id remembers its index together with the controller it was found in. An id shared by
// animators with the same controller is therefore looked up once, while one used in turn on
// different controllers is resolved again at each switch.
AnimatorValue* Animator::Parameter(const AnimatorParameterId& id, AnimatorParameterType type,
                                   const char* operation) {
    // When neither pointer orders before the other, both have the same owner. Comparing owners
    // rather than addresses means a new controller placed at an old one's address is not mistaken
    // for it.
    const bool current = controller_ && !id.controller_.expired() &&
                         !id.controller_.owner_before(controller_) &&
                         !controller_.owner_before(id.controller_);
    if (!current) {
        id.controller_ = controller_;
        id.index_ = controller_ ? controller_->FindParameter(id.name_) : -1;
    }
    // A null controller always leaves the index at -1, so the first test also keeps controller_
    // from being dereferenced. A bad id goes through the lookup by name on each call.
    if (id.index_ < 0 || controller_->parameters[id.index_].type != type)
        return Parameter(id.name_, type, operation);  // warns once, gives null
    return &values_[id.index_];
}

void Animator::SetBool(const AnimatorParameterId& id, bool value) {
    if (auto* v = Parameter(id, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}
void Animator::SetFloat(const AnimatorParameterId& id, float value) {
    if (auto* v = Parameter(id, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}
void Animator::SetTrigger(const AnimatorParameterId& id) {
    if (auto* v = Parameter(id, AnimatorParameterType::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(const AnimatorParameterId& id) {
    if (auto* v = Parameter(id, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}

// [SECTION] States and updates

const AnimatorState* Animator::currentState() const {
    return controller_ && state_ >= 0 ? &controller_->states[state_] : nullptr;
}

const std::string& Animator::GetCurrentStateName() const {
    // The function returns a reference, so the empty name has to outlive the call.
    static const std::string NONE;
    const AnimatorState* s = currentState();
    return s ? s->name : NONE;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = currentState();
    if (!s) return 0.f;
    // An empty state runs as if its clip lasted one second.
    const double length = s->clip ? s->clip->duration : 1.0;
    return static_cast<float>(time_ / length);
}

// The start is a fraction of the clip: 0.25 in a clip of 2 seconds begins at 0.5 seconds, and a
// negative value begins at 0. Naming the current state restarts it.
void Animator::Play(std::string_view state, float normalized) {
    const int s = controller_ ? controller_->FindState(state) : -1;
    if (s < 0) {
        WarnOnce("Play:" + std::string(state), "Play: no state '" + std::string(state) + "'");
        return;
    }
    const auto& clip = controller_->states[s].clip;
    Enter(s, std::max(0.f, normalized) * (clip ? clip->duration : 1.0));
}

// The state, time and counters are set first because RestorePose reads state_ and may cause a
// nested Enter. Binding comes after it, so that the tracks are resolved against the scene as the
// restore left it, and each entry starts with fresh bindings whose sprite key is -1.
void Animator::Enter(int state, double startTime) {
    state_ = state;
    time_ = startTime;
    // Only a start at exactly 0 leaves events at time 0 to be fired. After a Play partway in, an
    // event lying right at the start time is not fired.
    fresh_ = startTime == 0;
    ++epoch_;
    // If a component plays another state during the restore, entries_ moves on, say from 5 to 6.
    // This call still holds 5 and returns, leaving the inner state's pose in place.
    const unsigned entry = ++entries_;
    if (controller_->restPose) RestorePose();
    // Putting an object back on runs its components, which may play another state or replace
    // the controller: what they asked for stands.
    if (entry != entries_) return;
    Bind();
    ApplyPose();
}

// [SECTION] Rest pose

void Animator::RestorePose() {
    // Held: an object switched back on may replace the controller, and with it its last owner.
    const std::shared_ptr<const AnimatorController> controller = controller_;
    const unsigned entry = entries_;
    const auto& slots = controller->animatedSlots;
    // rest_ runs parallel to the controller's slots. SetController empties it, so the first entry
    // creates them all and later entries keep what was read.
    rest_.resize(slots.size());
    const std::vector<unsigned char>& animated = controller->states[state_].slotMask;
    for (size_t i = 0; i < slots.size(); ++i) {
        const AnimatedSlot& slot = slots[i];
        Rest& rest = rest_[i];
        if (!rest.target) {
            // Read once, before any clip moved it; a child created later is read when first found.
            SceneObject* o = slot.path.empty() ? gameObject() : gameObject()->Find(slot.path);
            if (!o) continue;
            rest = Rest{};
            rest.target = o;
            Transform* tr = o->transform();
            rest.position = tr->localPosition();
            rest.scale = tr->localScale();
            rest.rotation = tr->localRotation();
            rest.active = o->activeSelf();
            // The first component of each kind is taken, as Bind does, so the value goes back to
            // the component that the clip drives.
            for (const auto& c : o->components()) {
                if (auto* target = dynamic_cast<ColorTarget*>(c.get()); target && !rest.colorTarget) {
                    rest.colorTarget = c.get();
                    rest.color = target->GetAnimColor();
                }
                if (auto* target = dynamic_cast<SpriteTarget*>(c.get()); target && !rest.spriteTarget) {
                    rest.spriteTarget = c.get();
                    rest.sprite = target->GetAnimSprite();
                }
            }
            continue;  // nothing has moved it yet
        }
        SceneObject* o = rest.target.get();
        if (!o) continue;
        const unsigned char moved =
            i < animated.size() ? animated[i] : 0;  // a controller built in code may lack masks
        // One bit for each component: if a slot covers x, y and z (binary 111) and the entered
        // clip animates x (001), back is 110, and only y and z return to rest. With no bits left
        // the clip writes the whole slot itself.
        const unsigned char back = slot.components & static_cast<unsigned char>(~moved);
        if (!back) continue;
        Transform* tr = o->transform();
        // Steps through consecutive floats from the first member, so bit 0 is x or r, and the
        // fourth bit of a colour is its alpha. Components whose bit is clear keep the current
        // value.
        auto put = [back](const float* from, float* to, int count) {
            for (int c = 0; c < count; ++c)
                if (back & (1u << c)) to[c] = from[c];
        };
        switch (slot.property) {
            case AnimatedProperty::Position: {
                Vec3 p = tr->localPosition();
                put(&rest.position.x, &p.x, 3);
                if (p != tr->localPosition()) tr->SetLocalPosition(p);
                break;
            }
            case AnimatedProperty::Scale: {
                Vec3 sc = tr->localScale();
                put(&rest.scale.x, &sc.x, 3);
                if (sc != tr->localScale()) tr->SetLocalScale(sc);
                break;
            }
            case AnimatedProperty::Rotation:
                // Rotation has no separate parts here: once a bit is left in back, the whole
                // rotation is restored.
                if (!(rest.rotation == tr->localRotation())) tr->SetLocalRotation(rest.rotation);
                break;
            case AnimatedProperty::Color:
            case AnimatedProperty::Alpha:
                if (auto* target = dynamic_cast<ColorTarget*>(rest.colorTarget.get())) {
                    Color c = target->GetAnimColor();
                    put(&rest.color.r, &c.r, 4);
                    if (c != target->GetAnimColor()) target->SetAnimColor(c);
                }
                break;
            case AnimatedProperty::Active:
                if (o->activeSelf() != rest.active) {
                    o->SetActive(rest.active);
                    // Switching the object may have entered another state or replaced the
                    // controller. rest_ and state_ then belong to that newer entry, so the
                    // remaining slots must not be written from here.
                    if (entry != entries_) return;
                }
                break;
            case AnimatedProperty::Sprite:
                if (auto* target = dynamic_cast<SpriteTarget*>(rest.spriteTarget.get());
                    target && !rest.sprite.empty())
                    target->SetAnimSprite(rest.sprite);
                break;
        }
    }
}

void Animator::Update(float dt) {
    const AnimatorState* s = currentState();
    if (!s || !isActiveAndEnabled()) return;
    const unsigned epoch = epoch_;
    const double from = time_;
    // A negative dt or animator speed counts as 0. For example, 0.1 seconds at speed 2 in a state
    // of speed 1.5 advances the clip by 0.3 seconds.
    time_ += static_cast<double>(std::max(0.f, dt)) * std::max(0.f, speed) * s->speed;
    // The start of the step counts only on the first update after an entry at 0. Later it was
    // already the end of the previous step: with steps 0 to 0.1 and 0.1 to 0.2, an event at 0.1
    // fires in the first one alone. The flag is cleared before the pose because ApplyPose may
    // enter a new state that sets it again.
    const bool includeFrom = fresh_;
    fresh_ = false;
    ApplyPose();
    // An "active" track may have switched this very object off.
    if (epoch != epoch_ || !FireEvents(from, time_, includeFrom)) return;

    // Transitions look at the advanced time, so an exit time is taken in the update that reaches it.
    const int t = ChooseTransition();
    if (t < 0) return;
    const AnimatorTransition& tr = controller_->transitions[t];
    // The triggers this transition tests are used up, while those of transitions not taken stay
    // set. This happens before Enter, since components run by the new pose may set a trigger again
    // and that must not be lost.
    for (const auto& c : tr.conditions)
        if (controller_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
            values_[c.parameter].b = false;
    Enter(tr.to, 0);
    // The new state's events at time 0 fire in this same update, so the flag is cleared to keep
    // the next update from repeating them. It is cleared before firing because a receiver may call
    // Play, whose own events at 0 are then still due.
    fresh_ = false;
    FireEvents(0, 0, true);
}

// The exit time and every condition must hold together, so a transition with neither is taken at
// once.
bool Animator::Holds(const AnimatorTransition& t) const {
    if (t.hasExitTime) {
        // In double precision: the float normalised time rounds a time just short of the clip's end
        // up to 1, and the transition would then skip an event placed at the very end.
        const AnimatorState* s = currentState();
        const double length = s && s->clip ? s->clip->duration : 1.0;
        // time_ keeps growing over passes, so an exit time stays reached: 0.75 in a clip of 2
        // seconds holds from 1.5 seconds on, in later passes too.
        if (time_ / length < static_cast<double>(t.exitTime)) return false;
    }
    for (const auto& c : t.conditions) {
        const AnimatorValue& v = values_[c.parameter];
        const bool isInt = controller_->parameters[c.parameter].type == AnimatorParameterType::Int;
        bool ok = false;
        // If and IfNot read the field shared by bools and triggers, Greater and Less go by the
        // parameter's type, and Equals and NotEquals compare only the integer. A mode not listed
        // leaves ok false and blocks the transition.
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = isInt ? v.i > c.intThreshold : v.f > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = isInt ? v.i < c.intThreshold : v.f < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v.i == c.intThreshold;
                break;
            case AnimatorConditionMode::NotEquals:
                ok = v.i != c.intThreshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// The first match wins. Any-state transitions are tried before the state's own, each list in its
// order, and Leaves decides whether one applies to the current state. Update calls this only with
// a valid state_.
int Animator::ChooseTransition() const {
    for (int i : controller_->anyStateTransitions) {
        const AnimatorTransition& t = controller_->transitions[i];
        if (controller_->Leaves(t, state_) && Holds(t)) return i;
    }
    for (int i : controller_->states[state_].transitions)
        if (Holds(controller_->transitions[i])) return i;
    return -1;
}

// [SECTION] Pose and events

void Animator::Bind() {
    bindings_.clear();
    const AnimatorState* s = currentState();
    if (!s || !s->clip) return;
    const AnimationClip& clip = *s->clip;
    // bindings_[i] belongs to clip.tracks[i]. A track whose object is not found keeps an empty
    // binding, which ApplyPose skips, so the indexes still match.
    bindings_.resize(clip.tracks.size());
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        // An empty path means the animator's own object. Paths are resolved once for each entry,
        // so a child added later is picked up when a state is next entered.
        SceneObject* o = track.path.empty() ? gameObject() : gameObject()->Find(track.path);
        if (!o) {
            WarnOnce("path:" + track.path,
                     "clip '" + clip.name + "' animates '" + track.path + "', which is not a child");
            continue;
        }
        Binding& b = bindings_[i];
        b.target = o;
        const bool wantsColor =
            track.property == AnimatedProperty::Color || track.property == AnimatedProperty::Alpha;
        const bool wantsSprite = track.property == AnimatedProperty::Sprite;
        if (!wantsColor && !wantsSprite) continue;
        for (const auto& c : o->components()) {
            if (wantsColor && dynamic_cast<ColorTarget*>(c.get())) {
                b.colorTarget = c.get();
                break;
            }
            if (wantsSprite && dynamic_cast<SpriteTarget*>(c.get())) {
                b.spriteTarget = c.get();
                break;
            }
        }
        if (!b.colorTarget && !b.spriteTarget)
            WarnOnce("target:" + track.path, "clip '" + clip.name + "' animates the " +
                                                 (wantsColor ? "colour" : "sprite") + " of '" + track.path +
                                                 "', which has no component showing one");
    }
}

namespace {
// Writes only what changed: a transform written with its own value would still count as moved.
void SetComponents(const AnimationTrack& track, float t, float* values, int count) {
    // Components without a curve keep what the caller read from the object: a track animating only
    // y leaves x and z alone.
    for (int c = 0; c < count; ++c)
        if (track.animated[c]) values[c] = track.curves[c].Evaluate(t);
}
}  // namespace

void Animator::ApplyPose() {
    const AnimatorState* s = currentState();
    if (!s || !s->clip) return;
    // Held, like the state's moment: an object switched on or off runs its components, which may
    // play another state (new bindings) or replace the controller (the last owner of this clip).
    const std::shared_ptr<const AnimationClip> held = s->clip;
    const AnimationClip& clip = *held;
    const unsigned entry = entries_;
    const float t = clip.LocalTime(time_);
    // The entry test runs before each track, because a nested Enter or SetController rebuilds
    // bindings_ and the reference b from the last round may no longer be valid.
    for (size_t i = 0; i < clip.tracks.size() && i < bindings_.size() && entry == entries_; ++i) {
        const AnimationTrack& track = clip.tracks[i];
        Binding& b = bindings_[i];
        SceneObject* o = b.target.get();
        if (!o) continue;
        Transform* tr = o->transform();
        switch (track.property) {
            case AnimatedProperty::Position: {
                Vec3 p = tr->localPosition();
                SetComponents(track, t, &p.x, 3);
                if (p != tr->localPosition()) tr->SetLocalPosition(p);
                break;
            }
            case AnimatedProperty::Scale: {
                Vec3 sc = tr->localScale();
                SetComponents(track, t, &sc.x, 3);
                if (sc != tr->localScale()) tr->SetLocalScale(sc);
                break;
            }
            case AnimatedProperty::Rotation: {
                // A rotation track has a single curve, an angle about the z axis, which replaces
                // the whole rotation.
                const Quat q = Quat::EulerZ(track.curves[0].Evaluate(t));
                if (!(q == tr->localRotation())) tr->SetLocalRotation(q);
                break;
            }
            case AnimatedProperty::Color:
            case AnimatedProperty::Alpha: {
                auto* target = dynamic_cast<ColorTarget*>(b.colorTarget.get());
                if (!target) break;
                Color c = target->GetAnimColor();
                // An alpha track writes a from its first curve and keeps the colour read from the
                // target, so it can run beside a colour track or a colour set by other code.
                if (track.property == AnimatedProperty::Alpha)
                    c.a = track.curves[0].Evaluate(t);
                else
                    SetComponents(track, t, &c.r, 4);
                if (c != target->GetAnimColor()) target->SetAnimColor(c);
                break;
            }
            case AnimatedProperty::Active: {
                // An index below 0 means there is no key to apply, and the object stays as it is.
                const int k = track.StepAt(t);
                if (k >= 0 && o->activeSelf() != track.activeValues[k]) o->SetActive(track.activeValues[k]);
                break;
            }
            case AnimatedProperty::Sprite: {
                auto* target = dynamic_cast<SpriteTarget*>(b.spriteTarget.get());
                const int k = track.StepAt(t);
                // The sprite is written only when the key changes, so one set by other code
                // between two keys stays until the next key. Bind resets the key, which makes each
                // entry write the sprite again.
                if (target && k >= 0 && k != b.spriteKey) {
                    b.spriteKey = k;
                    target->SetAnimSprite(track.spriteValues[k]);
                }
                break;
            }
        }
    }
}

// Looks up the event's operation on the object's components and remembers the result under the
// event's address, which stays valid while the controller holds the clip. Returns how many
// components were really called.
int Animator::SendEvent(const AnimationEvent& e) {
    const auto& components = gameObject()->components();
    EventReceivers& r = eventReceivers_[&e];
    if (!r.resolved || r.componentCount != components.size()) {
        r.receivers.clear();
        for (const auto& c : components)
            if (const MethodInfo* m = c->type() ? c->type()->FindMethod(e.name) : nullptr)
                r.receivers.emplace_back(c.get(), m);
        r.componentCount = components.size();
        r.resolved = true;
    }
    int called = 0;
    // Copied: an operation may add components and so re-resolve this event.
    const auto receivers = r.receivers;
    // The copy also outlives a receiver that replaces the controller, which empties the map that r
    // points into.
    for (const auto& [component, method] : receivers) {
        Component* c = component.get();
        // Checked just before each call, since an earlier receiver of the same event may have
        // disabled or destroyed this component.
        if (!c || !c->enabled() || c->isDestroyedMarked()) continue;
        method->call(*c);
        ++called;
    }
    return called;
}

// Walks the clip's events between two times of the state. Update uses it for the step just made
// and, after a transition, with 0 to 0 and the start included, which reaches only the events at
// time 0. Without a clip there is nothing to interrupt, so the answer is true.
bool Animator::FireEvents(double from, double to, bool includeFrom) {
    const AnimatorState* s = currentState();
    if (!s || !s->clip) return true;
    const unsigned epoch = epoch_;
    // Hold the clip: a receiver may replace the controller, and with it the last owner of the clip.
    const std::shared_ptr<const AnimationClip> clip = s->clip;
    bool same = true;
    clip->ForEachEvent(from, to, includeFrom, [&](const AnimationEvent& e) {
        if (SendEvent(e) == 0)
            WarnOnce("event:" + e.name,
                     "clip '" + clip->name + "' calls '" + e.name + "', which no component declares");
        // Returning false ends the walk, so no further events of the old state fire once a
        // receiver has entered a state, replaced the controller or disabled the animator. Update
        // then skips its transitions as well.
        same = epoch == epoch_ && isActiveAndEnabled();
        return same;
    });
    return same;
}

}  // namespace pepper
