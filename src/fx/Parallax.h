#pragma once
// A background layer that follows the camera by a share `distance` of its movement and zoom:
// 0 stays where it was placed, 1 moves and zooms with the camera as if infinitely far.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pepper {

template <class T>
class Fields;

class Parallax : public Component {
public:
    static constexpr const char* TYPE_NAME = "Parallax";
    static void Reflect(Fields<Parallax>& f);

    /// The camera size a layer is authored for: at it, a layer keeps its placed scale.
    static constexpr float baseCameraSize = 55;
    /// The camera position a layer is authored for.
    static Vec2 baseCameraPosition;

    /// 0..1, level data.
    float distance = 0;
    Vec2 basePosition;
    Vec3 baseScale{1, 1, 1};

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace pepper
