#pragma once
// Registers the world rendering components for content: Camera, SpriteRenderer, LineRenderer,
// TrailRenderer and ParticleSystem.

namespace pepper {

void RegisterRenderComponents();

}  // namespace pepper
