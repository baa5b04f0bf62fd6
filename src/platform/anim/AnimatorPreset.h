#pragma once
// Puts the Animator on its object into a given state, for showcase scenes and screenshots: on its
// first frame it sets a bool parameter true and plays a state, and it plays the state again every
// `repeat` seconds (0: once), so a one-shot clip such as a firing keeps coming round.
//
//   {"type": "AnimatorPreset", "state": "fire", "setBool": "Fire", "repeat": 1.5}

#include <string>

#include "platform/core/Component.h"

namespace pepper {

template <class T>
class Fields;

class AnimatorPreset : public Component {
public:
    static constexpr const char* TYPE_NAME = "AnimatorPreset";
    static void Reflect(Fields<AnimatorPreset>& f);

    /// The state to play; empty leaves the animator where it is.
    std::string state;
    /// A bool parameter to set true first; empty sets none.
    std::string setBool;
    /// Seconds between replays of `state`; 0 plays it once.
    float repeat = 0;

    void Start() override;
    void Update() override;

private:
    void Apply();
    float timer_ = 0;
};

}  // namespace pepper
