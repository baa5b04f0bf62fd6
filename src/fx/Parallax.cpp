/*
 * Moves and scales a layer each late update from the camera's current position and size, always
 * starting from the placement stored in Awake, so no error builds up from frame to frame.
 */
#include "fx/Parallax.h"

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "player/Camera2D.h"

namespace pepper {

Vec2 Parallax::baseCameraPosition{0, 0};

void Parallax::Reflect(Fields<Parallax>& f) {
    f.Field("distance", &Parallax::distance, Range::Fraction());
}

void Parallax::Awake() {
    Vec3 p = transform()->position();
    basePosition = {p.x, p.y};
    baseScale = transform()->localScale();
}

void Parallax::LateUpdate() {
    Camera2D* camera = Camera2D::instance;
    if (!camera || !camera->cam) return;
    // The zoom ratio: an orthographic size of 110 gives 110 / 55 = 2.
    const float k = camera->cam->orthographicSize / baseCameraSize;
    // The logical position, not the shaken one: a shake must not move the far layers.
    const Vec2 p{camera->position.x, camera->position.y};

    // Where a layer at distance 1 would be. With the base camera at x 0, the layer placed at 10,
    // the camera at 30 and k = 2, the target is 30 + 10 * 2 = 50; a distance of 0.5 then gives 10
    // + 40 * 0.5 = 30.
    const Vec2 target = (p - baseCameraPosition) + (basePosition - baseCameraPosition) * k;
    const Vec2 at = basePosition + (target - basePosition) * distance;
    transform()->SetPosition({at.x, at.y, 0});

    const Vec3 targetScale = baseScale * k;
    transform()->SetLocalScale(baseScale + (targetScale - baseScale) * distance);
}

}  // namespace pepper
