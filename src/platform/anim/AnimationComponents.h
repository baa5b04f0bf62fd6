#pragma once
// Registers the animation layer's component types (Animator) for content.

namespace pepper {

void RegisterAnimationComponents();

}  // namespace pepper
