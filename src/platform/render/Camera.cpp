/*
 * Keeps one list of enabled cameras and converts points between world, screen and viewport space.
 * Enabling a camera adds it to the list and registers it with its world's render system;
 * disabling, destroying and destruction all undo both through Leave. The static lookups filter the
 * list by the current world. World and screen conversions go through MakeView, which uses the
 * render transform, so they match the drawn placement of the camera.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RendererFields.h"

namespace pepper {

PEPPER_NAMED_ENUM_CODEC(CameraClearFlags, {"solidColor", CameraClearFlags::SolidColor},
                        {"nothing", CameraClearFlags::Nothing})

namespace {
std::vector<Camera*>& enabledCameras() {
    // Shared by cameras of all worlds and kept in the order of enabling, which decides the
    // fallback in main().
    static std::vector<Camera*> cameras;
    return cameras;
}
void Forget(Camera* c) {
    auto& list = enabledCameras();
    // Does nothing if the camera is not listed, so it can be called repeatedly.
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
}  // namespace

void Camera::Reflect(Fields<Camera>& f) {
    f.Field("orthographicSize", &Camera::orthographicSize, Range::Positive(Range::WORLD_EXTENT))
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth, Range::Between(-1000, 1000))
        .Field("clearFlags", &Camera::clearFlags)
        .Field("cullingMask", &Camera::cullingMask, Range::Between(-2147483648.0, 2147483647.0))
        .Field("main", &Camera::isMain);
}

void Camera::OnEnable() {
    // Prevents a double entry and moves a camera that is enabled again to the end of the list.
    Forget(this);
    enabledCameras().push_back(this);
    // A camera that still has its render system is not registered a second time.
    if (World* w = gameObject()->world(); w && !system_) {
        system_ = &w->Module<RenderSystem>();
        system_->Register(this);
    }
    // Scripted taps given in world units go through the main camera, as a player's finger would.
    Input::worldToScreen = [](Vec2 world) {
        // The main camera is looked up at each call and nothing is captured, so the function
        // outlives the camera that installed it. With no camera, the point is returned unchanged.
        const Camera* c = Camera::main();
        return c ? c->WorldToScreenPoint(Vec3(world)).xy() : world;
    };
}

void Camera::Leave() {
    Forget(this);
    if (system_) system_->Unregister(this);
    // Several lifecycle calls may end up here for one camera. Clearing the pointer makes the later
    // ones harmless and lets OnEnable register again.
    system_ = nullptr;
}
Camera::~Camera() {
    Leave();
}
void Camera::OnDisable() {
    Leave();
}
void Camera::OnDestroy() {
    Leave();
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    World* w = World::Current();
    for (Camera* c : enabledCameras())
        if (c->gameObject()->world() == w && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

Camera* Camera::main() {
    World* w = World::Current();
    Camera* first = nullptr;
    for (Camera* c : enabledCameras()) {
        if (c->gameObject()->world() != w || !c->isActiveAndEnabled()) continue;
        if (c->isMain) return c;
        // Remembered as the fallback while the search for a marked camera goes on. With A unmarked
        // and B marked, B wins even if A was enabled first.
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const {
    // At least 1, so that aspect() and the viewport conversions never divide by zero.
    return std::max(1, Screen::width());
}
int Camera::pixelHeight() const {
    return std::max(1, Screen::height());
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

RenderView Camera::MakeView(int width, int height) const {
    RenderView v;
    v.width = std::max(1, width);
    v.height = std::max(1, height);
    const Transform* t = transform();
    // The render transform includes the offsets used for drawing, such as those of interpolating
    // bodies.
    v.cameraPosition = t->RenderTransformPoint({0, 0, 0}).xy();
    const float angle = t->RenderRotation().ZAngle() * DEG2RAD;
    v.cosAngle = std::cos(angle);
    v.sinAngle = std::sin(angle);
    // A zero or negative size would make the scale below infinite or negative.
    const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    // Height alone sets the scale: 1080 pixels at size 5 give 108 pixels per unit, and a wider
    // target just shows more at the sides.
    v.pixelsPerUnit = static_cast<float>(v.height) / (2.f * size);
    return v;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const RenderView v = MakeView(pixelWidth(), pixelHeight());
    const Vec2 s = v.ToScreen(world.xy());
    // Depth is relative to the camera: with the camera at z = -10, a point at z = 0 gets 10.
    // ScreenToWorldPoint adds the camera's z back.
    return {s.x, s.y, world.z - transform()->RenderTransformPoint({0, 0, 0}).z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const RenderView v = MakeView(pixelWidth(), pixelHeight());
    const Vec2 w = v.ToWorld(screen.xy());
    return {w.x, w.y, transform()->RenderTransformPoint({0, 0, 0}).z + screen.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    // Screen y runs down and viewport y up, hence the flip: pixel 270 of 1080 becomes 0.75.
    return {screen.x / static_cast<float>(pixelWidth()), 1.f - screen.y / static_cast<float>(pixelHeight()),
            screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    // Exact inverse of ScreenToViewportPoint: 0.75 of 1080 goes back to pixel 270, and z passes
    // through.
    return {viewport.x * static_cast<float>(pixelWidth()),
            (1.f - viewport.y) * static_cast<float>(pixelHeight()), viewport.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    // The viewport step leaves z alone, so it remains the distance from the camera, and
    // ViewportToWorldPoint can restore the world z from it.
    return ScreenToViewportPoint(WorldToScreenPoint(world));
}
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

}  // namespace pepper
