// The aim line as the player sees it: drawn from the mob along its firing angle, also for a mob
// facing left (mirrored by its scale).

#include <gtest/gtest.h>

#include <cmath>

#include "enemies/FirePreviews.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderTestSupport.h"

namespace pepper {
namespace {

using test::HeadlessScene;
using test::PixelAt;

constexpr Color BACKGROUND{0, 0, 0.25f, 1};

TEST(AimLineDrawTest, AFixedLineOfAMobFacingLeftIsDrawnAlongItsAngle) {
    HeadlessScene scene(BACKGROUND);
    SceneObject* mob = scene.world.CreateObject("Mob");
    mob->transform()->SetPosition({6, -3, 0});
    mob->transform()->SetLocalScale({-1, 1, 1});  // facing left
    auto* line = scene.world.CreateObject("Preview", mob->transform())->AddComponent<LineRenderer>();
    StaticFirePreview preview(1.2f);
    preview.Init(line);
    preview.Flip();
    const float degrees = 180 - 35;
    preview.Start(degrees * DEG2RAD);
    preview.Update();  // as the mob does each late update: widths and colours
    const auto px = scene.Frame();
    auto at = [&](float distance, float deg) {
        const float a = deg * DEG2RAD;
        const auto [x, y] = HeadlessScene::ScreenOf(6 + distance * std::cos(a), -3 + distance * std::sin(a));
        return PixelAt(px, HeadlessScene::WIDTH, x, y);
    };
    const auto on = at(5, degrees);
    EXPECT_GT(on.r, 150) << "yellow along the firing angle";
    EXPECT_GT(on.g, 150);
    const auto mirrored = at(3, 35);
    EXPECT_LT(mirrored.r, 30) << "nothing where an unmirrored line would point";
}

}  // namespace
}  // namespace pepper
