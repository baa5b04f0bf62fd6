/*
 * Hands the camera, sprite, line, trail and particle classes to the Register template, whose
 * instantiations need the full definitions that the includes supply.
 */
#include "platform/render/RenderComponents.h"

#include "platform/core/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace pepper {

void RegisterRenderComponents() {
    Register<Camera>();
    Register<SpriteRenderer>();
    Register<LineRenderer>();
    Register<TrailRenderer>();
    Register<ParticleSystem>();
}

}  // namespace pepper
