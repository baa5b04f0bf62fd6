#pragma once
// Orthographic world camera. `orthographicSize` is half the visible height in world units; the
// width follows the screen's aspect. Screen points are pixels from the top-left corner, y down
// (as Input reports the pointer); viewport points are 0..1 from the bottom-left corner.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderView.h"

namespace pepper {

template <class T>
class Fields;
class RenderSystem;

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
public:
    static constexpr const char* TYPE_NAME = "Camera";
    static void Reflect(Fields<Camera>& f);

    /// Half the visible height, world units.
    float orthographicSize = 5.f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    /// Cameras draw in increasing depth; a later one draws over an earlier one.
    float depth = 0.f;
    /// SolidColor clears the screen with the background first; Nothing draws over what is there.
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    /// Layers drawn (bit per SceneObject::layer); all by default.
    int cullingMask = -1;
    /// Marks the main camera ("main" in content); otherwise the first enabled camera is main.
    bool isMain = false;

    /// The main camera of the current world: an enabled one marked main, else the first enabled.
    static Camera* main();
    /// Every enabled camera of the current world, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    /// Width / height of the screen.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    /// World point to screen pixels (x, y from the top-left) with z = world z − camera z.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// Screen pixels to world point; z = camera z + screen z.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// World point to viewport (0..1 from the bottom-left); z as WorldToScreenPoint.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;

    /// The mapping onto a target of `width` × `height` pixels (the drawn placement of the camera).
    RenderView MakeView(int width, int height) const;

    ~Camera() override;
    /// Also enter and leave the render system's list of cameras to draw.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Leave();
    RenderSystem* system_ = nullptr;  // the one this camera is registered with
};

}  // namespace pepper
