/*
 * Advances a world's registered animators once per Animate call, on scaled or unscaled time by
 * each one's mode. The list may change during that walk: Add appends, so the newcomer is reached
 * in the same pass, while Remove only blanks its slot. The blanks are swept once the walk has
 * ended.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"

namespace pepper {

void AnimationSystem::Animate(float dt, float unscaledDt) {
    animating_ = true;
    // Index loop over a growing list: an event may enable another animator, which joins this frame.
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        switch (a->updateMode) {
            case AnimatorUpdateMode::Normal:
                a->Update(dt);
                break;
            case AnimatorUpdateMode::UnscaledTime:
                a->Update(unscaledDt);
                break;
            case AnimatorUpdateMode::Manual:
                break;
        }
    }
    animating_ = false;
    std::erase(animators_, nullptr);
}

void AnimationSystem::UnloadUnused() {
    AnimationLibrary::UnloadUnused();
}

void AnimationSystem::Add(Animator* animator) {
    animators_.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) return;
    // Erasing in mid-walk would move later animators down one index, and the loop in Animate would
    // skip one.
    if (animating_)
        *it = nullptr;
    else
        animators_.erase(it);
}

// Blanked slots are left out, so the count is right even during a walk.
size_t AnimationSystem::animatorCount() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

}  // namespace pepper
