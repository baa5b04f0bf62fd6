/*
 * Turns a controller's JSON text into a state machine whose parameters, states and transitions
 * refer to one another by index, and answers lookups on the result. Parse fills one
 * AnimatorController: it copies the base if one is named, then appends parameters, states and
 * groups before it reads transitions, because the Read helpers resolve names against what that
 * object already holds. The helpers share one AnimContentReader, and the Scope objects opened on
 * it mark the place in the JSON that an error reports. FindSlots runs last, once the states' clips
 * are settled. Leaves relies on the sorted exclusion lists that ReadTransition builds.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

#include "platform/anim/AnimContentReader.h"
#include "platform/anim/AnimationLibrary.h"

namespace pepper {

// Serves both directions: ReadType compares file text with these strings and error messages print
// them, so changing one also changes the spelling controller files must use.
const char* ParameterTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

using nlohmann::json;
using Scope = AnimContentReader::Scope;

namespace {

constexpr const char* ANY_STATE_NAME = "Any State";

// Compares the text with the name of each listed type; the match is exact, so "Bool" is rejected.
// A new type has to join this list as well as ParameterTypeName before a file can name it. There
// is no return after Fail, so the function depends on Fail not coming back.
AnimatorParameterType ReadType(AnimContentReader& r, const json& j) {
    const std::string t = r.Text(j);
    for (auto type : {AnimatorParameterType::Bool, AnimatorParameterType::Float, AnimatorParameterType::Int,
                      AnimatorParameterType::Trigger})
        if (t == ParameterTypeName(type)) return type;
    r.Fail("unknown parameter type '" + t + "' (expected bool, float, int or trigger)");
}

AnimatorParameter ReadParameter(AnimContentReader& r, const std::string& name, const json& j) {
    AnimatorParameter p;
    p.name = name;
    // The short form, as in "Moving": "bool", leaves defaultValue at false and 0.
    if (j.is_string()) {
        p.type = ReadType(r, j);
        return p;
    }
    if (!j.is_object()) r.Fail("expected a type (\"bool\") or {\"type\": ..., \"default\": ...}");
    r.ExpectObject(j, {"type", "default"});
    {
        Scope at(r, "type");
        // The type comes before the default because it decides which reader runs and which member
        // of defaultValue is filled; the other members keep their zero values.
        p.type = ReadType(r, r.Require(j, "type"));
    }
    if (const json* d = AnimContentReader::Find(j, "default")) {
        Scope at(r, "default");
        switch (p.type) {
            case AnimatorParameterType::Bool:
                p.defaultValue.b = r.Bool(*d);
                break;
            case AnimatorParameterType::Float:
                p.defaultValue.f = r.Number(*d);
                break;
            case AnimatorParameterType::Int:
                p.defaultValue.i = r.Integer(*d);
                break;
            case AnimatorParameterType::Trigger:
                r.Fail("a trigger has no default: it starts unset");
        }
    }
    return p;
}

// Opens a Scope on the offending key, so the error points at the test itself and not at the
// condition around it.
[[noreturn]] void WrongTest(AnimContentReader& r, const std::string& op, AnimatorParameterType type,
                            const std::string& name, const char* expected) {
    Scope at(r, op);
    r.Fail("'" + op + "' does not apply to " + ParameterTypeName(type) + " parameter '" + name +
           "' (expected " + expected + ")");
}

// Looks the parameter up first, since its type decides which test the condition may carry and
// which threshold is filled. The parameter must already be in the controller, from its base or
// from this file's "parameters".
AnimatorCondition ReadCondition(AnimContentReader& r, const AnimatorController& c, const json& j) {
    r.ExpectObject(j, {"param", "is", "greater", "less", "equals", "notEquals"});
    AnimatorCondition cond;
    const std::string name = r.Text(j, "param");
    cond.parameter = c.FindParameter(name);
    if (cond.parameter < 0) {
        Scope at(r, "param");
        r.Fail("no parameter '" + name + "' in \"parameters\"");
    }
    const AnimatorParameterType type = c.parameters[cond.parameter].type;
    // The one operator key besides "param".
    std::string op;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "param") continue;
        // A range therefore takes two conditions: {"param": "Speed", "greater": 0.1, "less": 1}
        // fails here, while two conditions with one test each are both kept in the transition's
        // list.
        if (!op.empty()) r.Fail("expected one test per condition, found '" + op + "' and '" + it.key() + "'");
        op = it.key();
    }
    switch (type) {
        case AnimatorParameterType::Trigger:
            if (!op.empty())
                WrongTest(r, op, type, name, "no test: a trigger condition holds while it is set");
            cond.mode = AnimatorConditionMode::If;
            break;
        case AnimatorParameterType::Bool: {
            if (op != "is") {
                if (op.empty()) r.Fail("missing \"is\": true or false for bool parameter '" + name + "'");
                WrongTest(r, op, type, name, "\"is\"");
            }
            Scope at(r, "is");
            // {"is": false} becomes IfNot, so the wanted value lives in the mode and no threshold
            // is needed.
            cond.mode = r.Bool(j.at("is")) ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
            break;
        }
        case AnimatorParameterType::Float: {
            if (op != "greater" && op != "less") {
                if (op.empty()) r.Fail("missing \"greater\" or \"less\" for float parameter '" + name + "'");
                WrongTest(r, op, type, name, "\"greater\" or \"less\"");
            }
            Scope at(r, op);
            cond.mode = op == "greater" ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
            // Float tests fill threshold and int tests fill intThreshold; the mode alone does not
            // tell which one counts, because Greater and Less serve both types.
            cond.threshold = r.Number(j.at(op));
            break;
        }
        case AnimatorParameterType::Int: {
            if (op == "equals")
                cond.mode = AnimatorConditionMode::Equals;
            else if (op == "notEquals")
                cond.mode = AnimatorConditionMode::NotEquals;
            else if (op == "greater")
                cond.mode = AnimatorConditionMode::Greater;
            else if (op == "less")
                cond.mode = AnimatorConditionMode::Less;
            else if (op.empty())
                r.Fail("missing \"equals\", \"notEquals\", \"greater\" or \"less\" for int parameter '" +
                       name + "'");
            else
                WrongTest(r, op, type, name, "\"equals\", \"notEquals\", \"greater\" or \"less\"");
            Scope at(r, op);
            cond.intThreshold = r.Integer(j.at(op));
            break;
        }
    }
    return cond;
}

// Resolves the state named under a key of an object to its index. allowAny is true for a
// transition's "from" and false for "to" and "entry", which need a real state.
int ReadStateName(AnimContentReader& r, const AnimatorController& c, const json& t, const char* key,
                  bool allowAny) {
    const std::string name = r.Text(t, key);
    // Tested before the lookup because ANY_STATE and FindState's "not found" are both -1; after
    // the lookup the two could not be told apart.
    if (allowAny && name == ANY_STATE_NAME) return AnimatorTransition::ANY_STATE;
    const int s = c.FindState(name);
    if (s < 0) {
        Scope at(r, key);
        r.Fail("no state '" + name + "' in \"states\"");
    }
    return s;
}

// A state's name, or a group's: the states it stands for.
std::vector<int> ReadStates(AnimContentReader& r, const AnimatorController& c, const json& j) {
    const std::string name = r.Text(j);
    if (const int s = c.FindState(name); s >= 0) return {s};
    for (const auto& [group, states] : c.groups)
        if (group == name) return states;
    r.Fail("no state or group '" + name + "'");
}

AnimatorTransition ReadTransition(AnimContentReader& r, const AnimatorController& c, const json& j) {
    r.ExpectObject(j, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration",
                       "canTransitionToSelf", "except"});
    // Both ends are resolved first, since the checks on "canTransitionToSelf" and "except" depend
    // on whether "from" is ANY_STATE.
    AnimatorTransition t;
    t.from = ReadStateName(r, c, j, "from", true);
    t.to = ReadStateName(r, c, j, "to", false);
    t.exitTime = r.Number(j, "exitTime", 1.f);
    if (t.exitTime < 0) {
        Scope at(r, "exitTime");
        r.Fail("expected a normalised time >= 0");
    }
    // The presence of "exitTime" is the default for the flag. {"exitTime": 0.5} waits until 0.5,
    // {"hasExitTime": true} waits until the default 1, and an explicit "hasExitTime": false wins
    // even beside an "exitTime".
    t.hasExitTime = r.Bool(j, "hasExitTime", j.contains("exitTime"));
    t.duration = r.Number(j, "duration", 0.f);
    if (t.duration < 0) {
        Scope at(r, "duration");
        r.Fail("expected a duration >= 0");
    }
    // Tests for the key and not its value, so even "canTransitionToSelf": false is rejected on a
    // transition from a named state.
    if (j.contains("canTransitionToSelf") && t.from != AnimatorTransition::ANY_STATE) {
        Scope at(r, "canTransitionToSelf");
        r.Fail("applies only to transitions from \"Any State\"");
    }
    t.canTransitionToSelf = r.Bool(j, "canTransitionToSelf", false);
    if (const json* except = AnimContentReader::Find(j, "except")) {
        Scope at(r, "except");
        if (t.from != AnimatorTransition::ANY_STATE) r.Fail("applies only to transitions from \"Any State\"");
        r.ExpectArray(*except);
        for (size_t i = 0; i < except->size(); ++i) {
            Scope atName(r, i);
            const std::vector<int> states = ReadStates(r, c, (*except)[i]);
            t.excluded.insert(t.excluded.end(), states.begin(), states.end());
        }
        // Leaves does a binary search here, so the list must be sorted. Sorting also brings
        // duplicates together, which std::unique needs: state 2 followed by a group of states 0, 2
        // and 3 gives 2, 0, 2, 3 and ends as 0, 2, 3.
        std::sort(t.excluded.begin(), t.excluded.end());
        t.excluded.erase(std::unique(t.excluded.begin(), t.excluded.end()), t.excluded.end());
    }
    if (const json* conds = AnimContentReader::Find(j, "conditions")) {
        Scope at(r, "conditions");
        r.ExpectArray(*conds);
        for (size_t i = 0; i < conds->size(); ++i) {
            Scope atCond(r, i);
            t.conditions.push_back(ReadCondition(r, c, (*conds)[i]));
        }
    }
    // Without either it would fire on every update.
    if (t.conditions.empty() && !t.hasExitTime) r.Fail("a transition needs conditions or an exit time");
    return t;
}

}  // namespace

// Linear search with an exact, case-sensitive match. The index stays valid as long as parameters
// are only appended, which is how Parse adds them.
int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// Decides by state alone; conditions and exit time are not looked at. For an any-state transition
// to state 0 that excludes state 2 and may not restart itself, states 0 and 2 give false and state
// 1 gives true.
bool AnimatorController::Leaves(const AnimatorTransition& t, int state) const {
    if (t.from != AnimatorTransition::ANY_STATE) return t.from == state;
    if (t.to == state && !t.canTransitionToSelf) return false;
    // Needs excluded in ascending order, so a transition built in code has to sort it too.
    return !std::binary_search(t.excluded.begin(), t.excluded.end(), state);
}

namespace {

std::shared_ptr<const AnimationClip> ReadClip(AnimContentReader& r, const json& j,
                                              const AnimatorController::ClipLoader& loadClip) {
    // An explicit null asks for an empty state, whereas a null from the loader means the named
    // clip does not exist and is an error.
    if (j.is_null()) return nullptr;
    const std::string path = r.Text(j);
    auto clip = loadClip(path);
    if (!clip) r.Fail("no clip '" + path + "' (" + AnimationLibrary::ClipDisplayName(path) + " is missing)");
    return clip;
}

// The components a track writes, as AnimatorState::slotMask counts them.
unsigned char TrackComponents(const AnimationTrack& t) {
    switch (t.property) {
        case AnimatedProperty::Position:
        case AnimatedProperty::Scale:
        case AnimatedProperty::Color: {
            unsigned char m = 0;
            for (int i = 0; i < 4; ++i)
                if (t.animated[i]) m |= static_cast<unsigned char>(1u << i);
            return m;
        }
        case AnimatedProperty::Alpha:
            return 1u << 3;
        default:
            return 1;
    }
}

// Works in two passes because a slotMask needs one entry per slot, and the number of slots is
// known only after every clip has been seen. The second pass finds the slots the first one made
// and adds none.
void FindSlots(AnimatorController& c) {
    // A derived controller arrives with its base's slots, which may belong to clips that have
    // since been replaced.
    c.animatedSlots.clear();
    auto slotOf = [&](const AnimationTrack& t) {
        // Folding alpha into colour merges both kinds of track on one path: a colour track on r
        // and g (3) plus an alpha track (8) yields one slot with components 11.
        const AnimatedProperty p =
            t.property == AnimatedProperty::Alpha ? AnimatedProperty::Color : t.property;
        for (size_t i = 0; i < c.animatedSlots.size(); ++i)
            if (c.animatedSlots[i].property == p && c.animatedSlots[i].path == t.path) return i;
        c.animatedSlots.push_back({t.path, p, 0});
        return c.animatedSlots.size() - 1;
    };
    for (auto& state : c.states)
        if (state.clip)
            for (const auto& t : state.clip->tracks)
                c.animatedSlots[slotOf(t)].components |= TrackComponents(t);
    for (auto& state : c.states) {
        // assign also wipes a mask copied from the base, whose length and order fit the old slots.
        // An empty state gets all zeros.
        state.slotMask.assign(c.animatedSlots.size(), 0);
        if (state.clip)
            for (const auto& t : state.clip->tracks) state.slotMask[slotOf(t)] |= TrackComponents(t);
    }
}

}  // namespace

// The order of the blocks below follows their dependencies, not the order of keys in the file:
// each one looks names up in what earlier blocks have put into the controller.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text,
                                                              const std::string& file,
                                                              const ClipLoader& loadClip,
                                                              const BaseLoader& loadBase) {
    AnimContentReader r(file);
    const json root = r.Parse(text);
    r.ExpectObject(root,
                   {"base", "clips", "parameters", "states", "groups", "entry", "restPose", "transitions"});
    auto c = std::make_shared<AnimatorController>();

    const bool derived = root.contains("base");
    if (derived) {
        Scope at(r, "base");
        const std::string path = r.Text(root.at("base"));
        if (!loadBase) r.Fail("a base controller cannot be read here");
        // The base is copied and then extended, so the loaded object itself stays unchanged while
        // clips are shared by pointer. New entries go behind the copied ones, which keeps the
        // base's indices valid: with three base states, the first added state is number 3.
        const std::shared_ptr<const AnimatorController> base = loadBase(path);
        if (!base)
            r.Fail("no controller '" + path + "' (" + AnimationLibrary::ControllerDisplayName(path) +
                   " is missing)");
        *c = *base;
        // The copy brought the base's name along, which does not belong to this controller.
        c->name.clear();
    } else if (root.contains("clips")) {
        Scope at(r, "clips");
        r.Fail("\"clips\" replaces clips of a \"base\" controller, and this one names none");
    }

    if (const json* params = AnimContentReader::Find(root, "parameters")) {
        Scope at(r, "parameters");
        if (!params->is_object()) r.Fail("expected an object of parameters by name");
        for (auto it = params->begin(); it != params->end(); ++it) {
            Scope atParam(r, it.key());
            if (it.key().empty()) r.Fail("a parameter needs a name");
            if (c->FindParameter(it.key()) >= 0) r.Fail("the base already has parameter '" + it.key() + "'");
            c->parameters.push_back(ReadParameter(r, it.key(), it.value()));
        }
    }

    const json* states = AnimContentReader::Find(root, "states");
    if (!states && !derived) r.Require(root, "states");
    if (states) {
        Scope at(r, "states");
        r.ExpectArray(*states);
        // entryState starts at 0, so a controller without a base needs a state for that index to
        // refer to.
        if (states->empty() && !derived) r.Fail("expected at least one state");
        for (size_t i = 0; i < states->size(); ++i) {
            Scope atState(r, i);
            const json& s = (*states)[i];
            r.ExpectObject(s, {"name", "clip", "speed"});
            AnimatorState state;
            state.name = r.Text(s, "name");
            // FindState sees the base's states and those added by earlier rounds of this loop, so
            // both kinds of duplicate are caught. "Any State" is reserved because ReadStateName
            // would take it for ANY_STATE in a "from".
            if (state.name.empty() || state.name == ANY_STATE_NAME || c->FindState(state.name) >= 0) {
                Scope atName(r, "name");
                r.Fail(state.name.empty() ? "a state needs a name"
                                          : "the state name '" + state.name + "' is " +
                                                (state.name == ANY_STATE_NAME ? "reserved" : "already used"));
            }
            // A base's group of that name would be hidden behind the state in every "except".
            if (std::any_of(c->groups.begin(), c->groups.end(),
                            [&](const auto& g) { return g.first == state.name; })) {
                Scope atName(r, "name");
                r.Fail("the state name '" + state.name + "' is already a group's");
            }
            state.speed = r.Number(s, "speed", 1.f);
            // Zero is accepted; only negative rates are refused.
            if (state.speed < 0) {
                Scope atSpeed(r, "speed");
                r.Fail("expected a speed >= 0");
            }
            if (const json* clip = AnimContentReader::Find(s, "clip")) {
                Scope atClip(r, "clip");
                state.clip = ReadClip(r, *clip, loadClip);
            }
            c->states.push_back(std::move(state));
        }
    }

    if (const json* clips = AnimContentReader::Find(root, "clips")) {
        Scope at(r, "clips");
        if (!clips->is_object()) r.Fail("expected an object of clips by state name");
        for (auto it = clips->begin(); it != clips->end(); ++it) {
            Scope atState(r, it.key());
            const int s = c->FindState(it.key());
            if (s < 0) r.Fail("no state '" + it.key() + "' to give a clip");
            // Swaps the clip pointer only, so the state's speed, transitions and index survive. A
            // null value empties the state.
            c->states[s].clip = ReadClip(r, it.value(), loadClip);
        }
    }

    if (const json* groups = AnimContentReader::Find(root, "groups")) {
        Scope at(r, "groups");
        if (!groups->is_object()) r.Fail("expected an object of state lists by group name");
        for (auto it = groups->begin(); it != groups->end(); ++it) {
            Scope atGroup(r, it.key());
            // The groups searched include the base's, so a derived controller cannot redefine or
            // extend an inherited group.
            const bool taken = c->FindState(it.key()) >= 0 ||
                               std::any_of(c->groups.begin(), c->groups.end(),
                                           [&](const auto& g) { return g.first == it.key(); });
            if (it.key().empty() || taken)
                r.Fail(it.key().empty()
                           ? "a group needs a name"
                           : "the group name '" + it.key() + "' is already a state's or a group's");
            r.ExpectArray(it.value());
            std::vector<int> members;
            for (size_t i = 0; i < it.value().size(); ++i) {
                Scope atName(r, i);
                const std::string name = r.Text(it.value()[i]);
                // Members must be states: groups do not nest, because a group's name is not looked
                // up here. Repeated members are kept, and ReadTransition removes them when it
                // expands the group.
                const int s = c->FindState(name);
                if (s < 0) r.Fail("no state '" + name + "' in \"states\"");
                members.push_back(s);
            }
            c->groups.emplace_back(it.key(), std::move(members));
        }
    }

    // "Any State" is refused here as an unknown state, since no state read by Parse can bear that
    // name. Without the key, the base's entry or 0 stays.
    if (root.contains("entry")) c->entryState = ReadStateName(r, *c, root, "entry", false);
    // The current value is the fallback, so a derived file that leaves the key out inherits the
    // base's setting.
    c->restPose = r.Bool(root, "restPose", c->restPose);

    if (const json* transitions = AnimContentReader::Find(root, "transitions")) {
        Scope at(r, "transitions");
        r.ExpectArray(*transitions);
        for (size_t i = 0; i < transitions->size(); ++i) {
            Scope atTransition(r, i);
            AnimatorTransition t = ReadTransition(r, *c, (*transitions)[i]);
            // Taken before the push_back below, so it equals the position the transition will get.
            // Own transitions thus follow inherited ones in both the any-state list and the
            // per-state lists, which keeps the base's tried first.
            const int index = static_cast<int>(c->transitions.size());
            if (t.from == AnimatorTransition::ANY_STATE)
                c->anyStateTransitions.push_back(index);
            else
                c->states[t.from].transitions.push_back(index);
            // Moved last, because t.from is still read above.
            c->transitions.push_back(std::move(t));
        }
    }
    // Has to follow both "states" and "clips", as either can change which properties are animated.
    FindSlots(*c);
    return c;
}

}  // namespace pepper
