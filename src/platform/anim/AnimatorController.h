#pragma once
// The state machine an Animator runs: parameters, states that each play a clip, and transitions
// between them. Loaded from assets/anim/controllers/<path>.json (see AnimationLibrary):
//
//   {
//     "parameters": {"Moving": "bool", "Speed": {"type": "float", "default": 0}, "Shoot": "trigger"},
//     "states": [
//       {"name": "Appear", "clip": "player/appear"},
//       {"name": "Idle", "clip": "player/idle"},
//       {"name": "Run", "clip": "player/run", "speed": 1.5}
//     ],
//     "entry": "Appear",
//     "transitions": [
//       {"from": "Appear", "to": "Idle", "exitTime": 1},
//       {"from": "Idle", "to": "Run", "conditions": [{"param": "Moving", "is": true},
//                                                    {"param": "Speed", "greater": 0.1}]},
//       {"from": "Any State", "to": "Appear", "conditions": [{"param": "Shoot"}], "duration": 0.1}
//     ]
//   }
//
// Parameters: "bool", "float", "int" or "trigger", or {"type": ..., "default": ...} (defaults:
// false / 0; a trigger starts unset). States: "name", "clip" (a clip path; absent or null: an empty
// state that shows nothing and whose normalised time runs as if its clip lasted 1 s), "speed"
// (playback rate, >= 0, default 1). "entry" names the state the animator starts in (default: the
// first). Transitions, tried in file order with those from "Any State" first:
//   "from"       a state or "Any State"; "to" a state;
//   "conditions" all must hold: bool {"param", "is": true|false}; float {"param", "greater"|"less": x};
//                int {"param", "equals"|"notEquals"|"greater"|"less": n}; trigger {"param"} (set);
//   "hasExitTime", "exitTime"  the transition also waits until the state's normalised time (which
//                counts passes: 1.5 is halfway through the second) reaches exitTime; giving
//                "exitTime" alone implies "hasExitTime": true (default exitTime 1);
//   "duration"   the crossfade length in seconds, kept for reference: the animator switches at once;
//   "canTransitionToSelf"  "Any State" only: may restart the current state (default false).
// A transition needs conditions or an exit time. Firing consumes the triggers it tests.
//   "except"     "Any State" only: states (or groups) the transition never leaves.
//
// "groups" names lists of states, {"Blows": ["Punch", "Kick"]}, for "except" to refer to; a group
// may not share a state's name. "restPose": true makes every property some clip of the controller
// animates return to its rest value (the value it had when the animator first reached it) on
// entering a state whose clip leaves it alone, so a clip states only what it moves.
//
// A controller can stand on another one: {"base": "mob", "clips": {"Idle": "copter/idle"}} takes
// the base's parameters, states, groups, transitions, entry and rest pose, and replaces the clips
// of the states it names (null: an empty state). It may add "parameters", "states", "groups" and
// "transitions" of its own (its any-state transitions are tried after the base's), and give its
// own "entry" or "restPose".

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace pepper {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };
/// "bool", "float", "int" or "trigger", as controller files write them.
const char* ParameterTypeName(AnimatorParameterType t);

/// A parameter value; only the member of the parameter's type is meaningful (triggers use `b`).
struct AnimatorValue {
    bool b = false;
    float f = 0;
    int i = 0;
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    AnimatorValue defaultValue;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimatorCondition {
    int parameter = 0;  // index into AnimatorController::parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    int intThreshold = 0;
};

struct AnimatorTransition {
    static constexpr int ANY_STATE = -1;
    int from = ANY_STATE;  // state index or ANY_STATE
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    bool canTransitionToSelf = false;
    /// "Any State" only: the states it never leaves, sorted.
    std::vector<int> excluded;
};

struct AnimatorState {
    std::string name;
    /// Null for an empty state.
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
    /// Indices into AnimatorController::transitions leaving this state, in file order.
    std::vector<int> transitions;
    /// One entry per AnimatorController::animatedSlots: the components its clip animates (bit 0 is
    /// x / r, bit 3 is a; one bit for rotation, active and sprite).
    std::vector<unsigned char> slotMask;
};

/// What a rest pose puts back: one property of one object, whichever clips animate it. Colour and
/// alpha tracks share the colour slot.
struct AnimatedSlot {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    unsigned char components = 0;  // the union over every state's clip
};

class AnimatorController {
public:
    /// Gives the clip at a path; null when no such file exists. May throw ContentError for a bad clip.
    using ClipLoader = std::function<std::shared_ptr<const AnimationClip>(const std::string& path)>;
    /// Gives the controller a "base" names; null when no such file exists.
    using BaseLoader = std::function<std::shared_ptr<const AnimatorController>(const std::string& path)>;

    /// Reads a controller from its JSON text; `file` names it in errors. Throws ContentError naming
    /// the file and the JSON pointer of the bad value (a bad clip names the clip's own file).
    /// Without `loadBase`, a "base" is an error.
    static std::shared_ptr<AnimatorController> Parse(const std::string& text, const std::string& file,
                                                     const ClipLoader& loadClip,
                                                     const BaseLoader& loadBase = {});

    /// The path it was loaded from ("player"); empty for one built in code.
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    /// Indices into `transitions` of those from "Any State", in file order.
    std::vector<int> anyStateTransitions;
    int entryState = 0;
    /// Named lists of state indices ("groups").
    std::vector<std::pair<std::string, std::vector<int>>> groups;
    bool restPose = false;
    /// Every property some state's clip animates, in first-seen order.
    std::vector<AnimatedSlot> animatedSlots;

    /// Whether transition `t` can fire while in `state`: its own, or from "Any State" not excluding
    /// it (and not back into it unless it may restart it).
    bool Leaves(const AnimatorTransition& t, int state) const;

    /// Index of the parameter or state with this name, or -1.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
};

}  // namespace pepper
