#pragma once
// The frame loop's animation step (step 6, after routines): advances every enabled animator of
// the world by the frame's scaled or unscaled time, in the order they were enabled. Created by
// the first animator enabled in a world.

#include <cstddef>
#include <vector>

// Component.h first: World.h uses Component in its templates without including it.
#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace pepper {

class Animator;

class AnimationSystem : public EngineModule {
public:
    void Animate(float dt, float unscaledDt) override;
    /// Releases clips and controllers nothing holds (AnimationLibrary::UnloadUnused).
    void UnloadUnused() override;

    // Animator side: called from OnEnable / OnDisable. Safe while animating.
    void Add(Animator* animator);
    void Remove(Animator* animator);
    size_t animatorCount() const;

private:
    std::vector<Animator*> animators_;  // null where removed while animating
    bool animating_ = false;
};

}  // namespace pepper
