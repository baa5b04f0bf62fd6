/*
 * Runs the camera in a small world and checks its zoom, bounds, shakes and override. The tests
 * write the camera's public fields or call Shake, advance the world with env.Step, then read the
 * result from the transform and the orthographic size. Screen size and time scale are global, so
 * the code that changes them puts them back.
 */
#include "player/Camera2D.h"

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "support/GameTestWorld.h"

namespace pepper {
namespace {

class Camera2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Set(1920, 1080);
        SceneObject* o = env.world.CreateObject("Camera2D");
        // Inactive while the components and the bounds are set, so that activation finds them in
        // place.
        o->SetActive(false);
        o->AddComponent<Camera>();
        camera = o->AddComponent<Camera2D>();
        camera->bounds = {-1000, -1000, 2000, 2000};
        o->SetActive(true);
    }
    void TearDown() override { Screen::Set(1280, 720); }
    test::GameTestWorld env;
    Camera2D* camera = nullptr;
};

TEST_F(Camera2DTest, ZoomKeepsTheVisibleWidthOfA43Screen) {
    // 16:9: zoom 15 → 15 ÷ ((16/9) ÷ (4/3)) = 11.25.
    EXPECT_NEAR(camera->cam->orthographicSize, 11.25f, 1e-4);
    EXPECT_NEAR(camera->GetOrthoSize(), 15, 1e-4);
}

TEST_F(Camera2DTest, BoundsNarrowerThanTheViewShrinkItAndKeepItInside) {
    camera->bounds = {0, 0, 10, 100};
    camera->transform()->SetPosition({50, 50, 0});
    camera->position = {50, 50, 0};
    env.Step();
    float size = camera->cam->orthographicSize;
    // At 1920 × 1080 the aspect is 1.7778, so a view 10 wide has a half height of 10 ÷ 2 ÷ 1.7778
    // = 2.8125. It fills the bounds across, which leaves x = 5 as its one possible centre.
    EXPECT_NEAR(size, 10 / 2.f / camera->cam->aspect(), 1e-4);
    EXPECT_NEAR(camera->transform()->position().x, 5, 1e-3) << "half the view width from the left edge";
}

struct ShakeCase {
    const char* name;
    float intensity;
    std::optional<Vec3> position;
    float timeScale;
    bool moves;
};
const ShakeCase kShakeCases[] = {
    {"a plain shake displaces the camera", 1, std::nullopt, 1, true},
    {"500 units away it has no effect (1 − 500 × 0.002 = 0)", 1, Vec3{500, 0, 0}, 1, false},
    {"time scale 0 stops the displacement", 1, std::nullopt, 0, false},
};

TEST_F(Camera2DTest, ShakesAreCappedWeakenWithDistanceAndFollowTheTimeScale) {
    camera->Shake(1, 10, false);
    EXPECT_FLOAT_EQ(camera->shakes.back().intensity, Camera2D::MAX_SHAKE_INTENSITY);
    for (const auto& c : kShakeCases) {
        camera->Reset();
        camera->position = {};
        // Five seconds outlast the single step, so a camera that stays still was not spared by the
        // shake's expiry.
        camera->Shake(5, c.intensity, false, c.position);
        Time::SetTimeScale(c.timeScale);
        env.Step();
        Time::SetTimeScale(1);
        Vec3 p = camera->transform()->position();
        EXPECT_EQ(p.x != 0 || p.y != 0, c.moves) << c.name;
    }
}

TEST_F(Camera2DTest, SmoothShakeFadesAndUnderOverrideNoShakeAppliesButExpiredOnesGo) {
    camera->Shake(1, 2, true);
    camera->Shake(0.01f, 2, false);
    env.Step(10);
    ASSERT_EQ(camera->shakes.size(), 1u) << "the short shake expired";
    EXPECT_NEAR(camera->shakes.front().timer, 1 - 10 * test::STEP, 1e-4);
    camera->Shake(0.01f, 2, false);
    env.Step();  // its timer runs out in this frame
    // Override starts after the timer has run out, so the removal falls in a frame under override
    // and the long shake is the one left.
    camera->UpdateOverride(true);
    camera->position = {3, 4, 0};
    env.Step();
    EXPECT_EQ(camera->shakes.size(), 1u) << "the expired one is removed under override too";
    EXPECT_EQ(camera->transform()->position(), (Vec3{3, 4, 0})) << "no shake is applied under override";
}

}  // namespace
}  // namespace pepper
