#pragma once
// Base of every scene object that returns to its initial state when a level restarts in place.
// The game state's clean-up calls Reset() on every Resetable below the level root, inactive ones
// included, in hierarchy order. Objects created during a run destroy themselves in Reset().

namespace pepper {

class Resetable {
public:
    virtual ~Resetable() = default;
    virtual void Reset() = 0;
};

}  // namespace pepper
