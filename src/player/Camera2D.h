#pragma once
// The level's camera: after all frame updates it follows the character with a smoothing time that
// lengthens with speed, zooms out with speed, keeps the view inside the level's bounds and adds the
// strongest running shake. Zoom values keep the visible width the same on every screen shape.

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pepper {

template <class T>
class Fields;
class Camera;
class Player;

class Camera2D : public Component {
public:
    static constexpr const char* TYPE_NAME = "Camera2D";
    static void Reflect(Fields<Camera2D>& f);

    static constexpr float MAX_SHAKE_INTENSITY = 4.f;
    static constexpr Rect VIEWPORT_RECT{0, 0, 1, 1};
    static Camera2D* instance;

    struct ShakeData {
        ShakeData(float intensity, float duration, bool smooth, std::optional<Vec2> position);
        float intensity;
        float duration;
        bool smooth;
        std::optional<Vec3> position;
        float timer;
    };

    // Template and level settings.
    float followChangeSpeed = 0.2f;
    float followMinSmoothTime = 0.15f;
    float followMaxSmoothTime = 0;
    float sizeSmoothTime = 5;
    float minZoom = 15;
    float maxZoom = 30;
    /// World rectangle the view stays inside (x min, y min, width, height).
    Rect bounds;
    float distanceShakeReduction = 0.002f;

    // Run-time state.
    Ref<Camera> cam;
    /// The unshaken camera position; readable and writable by all.
    Vec3 position;
    bool overrideActive = false;
    float sizeVelocity = 0;
    float currentFollowSmoothTime = 0;
    Vec3 followVelocity;
    float initialSizeSmoothTime = 0;
    std::vector<ShakeData> shakes;
    float aspectRatio = 1;

    /// The zoom value: orthographic size corrected for the screen shape.
    float GetOrthoSize() const;
    void SetOrthoSize(float size);
    /// `p` pushed inside `bounds` for the current view size.
    Vec3 FitPosition(Vec3 p) const;
    void UpdateOverride(bool active, std::optional<float> newFollowSmoothTime = std::nullopt);
    /// True when the transform's position lies in the viewport.
    bool IsVisible(const Transform* tr) const;
    /// Starts a shake (intensity capped at 4); a positioned one weakens with distance from the character.
    void Shake(float duration, float intensity, bool smooth, std::optional<Vec3> pos = std::nullopt);
    void Reset();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

}  // namespace pepper
