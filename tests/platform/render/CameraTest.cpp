/*
 * Checks that Camera converts between world, screen and viewport coordinates, and which camera
 * counts as the main one. The mapping test takes each table row forwards and back again, so an
 * error in either direction shows. The other tests read the static Camera::main after enabling,
 * disabling and marking cameras, and across two worlds alive at once; there each check builds on
 * the changes before it.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace pepper {
namespace {

using test::ScreenSize;

void ExpectNear(Vec2 got, Vec2 want, const char* what, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
}

// Camera at (3, -2), orthographic size 5: 72 px per unit at 720 px high, 60 at 600.
struct MappingCase {
    int width, height;
    float angle;  // camera z rotation, degrees
    // Screen y counts down from the top, viewport y up from the bottom. At 1280 × 720, world (4,
    // -2) is one unit right of the camera: 640 + 72 = 712.
    Vec2 world, screen, viewport;
};
constexpr MappingCase kMappingCases[] = {
    {1280, 720, 0, {3, -2}, {640, 360}, {0.5f, 0.5f}},
    {1280, 720, 0, {3, 3}, {640, 0}, {0.5f, 1}},
    {1280, 720, 0, {3 - 5 * 16.f / 9.f, -7}, {0, 720}, {0, 0}},
    {1280, 720, 0, {4, -2}, {712, 360}, {712 / 1280.f, 0.5f}},
    {800, 600, 0, {3, -2}, {400, 300}, {0.5f, 0.5f}},
    {800, 600, 0, {4, -1}, {460, 240}, {0.575f, 0.6f}},
    {800, 600, 0, {3 + 5 * 4.f / 3.f, 3}, {800, 0}, {1, 1}},
    // Turned a quarter left, the camera's right is world up.
    {800, 600, 90, {3, -1}, {460, 300}, {0.575f, 0.5f}},
};

TEST(CameraTest, WorldScreenAndViewportMapAndRoundTripAtTwoScreenSizes) {
    for (const auto& c : kMappingCases) {
        ScreenSize screen(c.width, c.height);
        World world;
        SceneObject* o = world.CreateObject("Camera");
        o->transform()->SetPosition({3, -2, -10});
        o->transform()->SetLocalAngle(c.angle);
        auto* cam = o->AddComponent<Camera>();
        cam->orthographicSize = 5;
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " angle " << c.angle << " world ("
                                        << c.world.x << ", " << c.world.y << ")");
        EXPECT_FLOAT_EQ(cam->aspect(), static_cast<float>(c.width) / static_cast<float>(c.height));

        const Vec3 screen3 = cam->WorldToScreenPoint(Vec3(c.world, 0));
        ExpectNear(screen3.xy(), c.screen, "world to screen", 0.01f);
        EXPECT_NEAR(screen3.z, 10, 1e-4) << "z is the distance in front of the camera";
        ExpectNear(cam->WorldToViewportPoint(Vec3(c.world)).xy(), c.viewport, "world to viewport");

        // ScreenToWorldPoint needs a depth: the camera stands at z = -10, so 10 leads back to z =
        // 0.
        const Vec3 back = cam->ScreenToWorldPoint(Vec3(c.screen, 10));
        ExpectNear(back.xy(), c.world, "screen to world");
        EXPECT_NEAR(back.z, 0, 1e-4);
        ExpectNear(cam->ViewportToWorldPoint(Vec3(c.viewport)).xy(), c.world, "viewport to world");
        // Takes no camera argument; the World made for this row holds just one.
        ExpectNear(Input::worldToScreen(c.world), c.screen, "scripted world taps", 0.01f);
    }
}

TEST(CameraTest, MainIsTheOneMarkedMainElseTheFirstEnabled) {
    World world;
    EXPECT_EQ(Camera::main(), nullptr);
    auto* first = world.CreateObject("A")->AddComponent<Camera>();
    auto* second = world.CreateObject("B")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Enabling again puts the camera at the end of the order, so second, which was not switched
    // off, now comes first.
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), second) << "the first enabled, in the order they were enabled";
    first->isMain = true;
    EXPECT_EQ(Camera::main(), first);
    // The mark does not help a camera whose object is inactive; it also leaves allCameras.
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST(CameraTest, CamerasOfAnotherWorldAreNotMain) {
    World outer;
    auto* outerCam = outer.CreateObject("Outer")->AddComponent<Camera>();
    {
        // Making a World makes it the current one, and the end of the scope hands that role back
        // to outer.
        World inner;
        EXPECT_EQ(Camera::main(), nullptr) << "the current world has no camera";
        auto* innerCam = inner.CreateObject("Inner")->AddComponent<Camera>();
        EXPECT_EQ(Camera::main(), innerCam);
    }
    EXPECT_EQ(Camera::main(), outerCam);
}

}  // namespace
}  // namespace pepper
