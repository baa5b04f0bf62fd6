/*
 * Runs a parallax layer through a table of camera positions and sizes and checks where it ends up
 * and at what scale. Each case builds a fresh world, steps once so that camera and layer start,
 * sets the camera by hand and steps again before reading the layer.
 */
#include "fx/Parallax.h"

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "player/Camera2D.h"
#include "support/GameTestWorld.h"

namespace pepper {
namespace {

// The expected values fit scale = 1 + distance * (cameraSize / 55 - 1) and position = camera *
// distance + placed * scale. With distance 0.5, size 27.5, placed x 10 and camera x 0, that gives
// scale 0.75 and x 7.5.
struct ParallaxCase {
    const char* name;
    float distance;
    Vec2 placed;
    Vec2 camera;
    float cameraSize;
    Vec2 expectedPosition;
    float expectedScale;
};
// The authored size is 55: there a layer keeps its scale, wherever the camera is.
const ParallaxCase kParallaxCases[] = {
    {"half-way between its place and the fully attached place", 0.5f, {10, 0}, {20, 0}, 55, {20, 0}, 1},
    {"distance 0 stays where it was placed", 0, {10, 5}, {-40, 12}, 20, {10, 5}, 1},
    {"distance 1 moves and zooms with the camera", 1, {10, 0}, {20, 4}, 27.5f, {25, 4}, 0.5f},
    {"a zoom in pulls a layer toward the camera by its share",
     0.5f,
     {10, 0},
     {0, 0},
     27.5f,
     {7.5f, 0},
     0.75f},
};

TEST(ParallaxTest, LayersFollowTheCameraByTheirDistance) {
    for (const auto& c : kParallaxCases) {
        test::GameTestWorld env;
        SceneObject* camObject = env.world.CreateObject("Camera2D");
        camObject->SetActive(false);
        auto* cam = camObject->AddComponent<Camera>();
        auto* camera = camObject->AddComponent<Camera2D>();
        camObject->SetActive(true);

        SceneObject* layer = env.world.CreateObject("Hills");
        layer->transform()->SetPosition({c.placed.x, c.placed.y, 5});
        // Kept inactive until distance is set, so the layer starts with the case's value.
        layer->SetActive(false);
        layer->AddComponent<Parallax>()->distance = c.distance;
        layer->SetActive(true);

        env.Step();  // the camera's own first frame
        // Switched off so that its own update does not replace the position set by hand.
        camera->SetEnabled(false);
        camera->position = {c.camera.x, c.camera.y, -10};
        // A shake moves the drawn camera, never the layers.
        camObject->transform()->SetPosition({c.camera.x + 3, c.camera.y - 2, -10});
        cam->orthographicSize = c.cameraSize;
        env.Step();

        Vec3 p = layer->transform()->position();
        EXPECT_NEAR(p.x, c.expectedPosition.x, 1e-4) << c.name;
        EXPECT_NEAR(p.y, c.expectedPosition.y, 1e-4) << c.name;
        EXPECT_NEAR(layer->transform()->localScale().x, c.expectedScale, 1e-5) << c.name;
    }
}

}  // namespace
}  // namespace pepper
