/*
 * Builds two overlapping full-screen canvases on a headless 40 × 20 device and checks which one
 * wins at the middle of the screen, once by drawn colour and once by pointer hit. SetUp puts red
 * "Back" and blue "Front" at the same sorting order. Centre runs a frame and reads a pixel; TopHit
 * raycasts and runs no frame itself, so the tests call it after Centre.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderDevice.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Graphic.h"

namespace pepper {
namespace {

using nlohmann::json;

// Two full-screen canvases: "Back" is built first but sorts above "Front" once its order rises.
json FullScreenCanvas(const char* name, int order, const char* color) {
    return {{"name", name},
            {"rectTransform", json::object()},
            {"components", {{{"type", "Canvas"}, {"scaleWithScreenSize", false}, {"sortingOrder", order}}}},
            {"children",
             json::array(
                 {{{"name", "Fill"},
                   {"rectTransform", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
                   {"components", {{{"type", "Image"}, {"color", color}}}}}})}};
}

class CanvasTest : public ::testing::Test {
protected:
    static constexpr int W = 40, H = 20;
    void SetUp() override {
        RegisterUiComponents();
        Screen::Set(W, H);
        world.Module<RenderSystem>().SetDevice(device.get());
        test::BuildUi(world, json::array({FullScreenCanvas("Back", 0, "#ff0000"),
                                          FullScreenCanvas("Front", 0, "#0000ff")}));
    }
    // The screen size is shared beyond one test's World, so it goes back to 1280 × 720 for
    // whatever runs next.
    void TearDown() override { Screen::Set(1280, 720); }
    uint32_t Centre() {
        world.Frame(1.0 / 60.0);
        // Rows lie one after another: row 10 × 40 + column 20 is pixel 420. The shift drops the
        // lowest byte, so colours compare as 0xRRGGBB.
        return device->ReadPixels()[static_cast<size_t>(H / 2 * W + W / 2)] >> 8;  // 0xRRGGBB
    }
    // The raycast hits the "Fill" image, so its parent's name tells which canvas took the pointer.
    std::string TopHit() {
        Graphic* g = CanvasSystem::Of(world).Raycast({W / 2.f, H / 2.f});
        return g ? g->gameObject()->parent()->name : "";
    }

    // Declared before the world, so it is destroyed after it: the render system holds only a raw
    // pointer to it.
    std::unique_ptr<SdlRenderDevice> device = SdlRenderDevice::CreateHeadless(W, H);
    World world;
};

TEST_F(CanvasTest, HigherSortingOrderDrawsAndTakesThePointerOnTop) {
    EXPECT_EQ(Centre(), 0x0000ffu) << "equal orders: the later canvas on top";
    EXPECT_EQ(TopHit(), "Front");
    world.Find("Back")->GetComponent<Canvas>()->sortingOrder = 5;
    EXPECT_EQ(Centre(), 0xff0000u);
    EXPECT_EQ(TopHit(), "Back");
}

TEST_F(CanvasTest, CanvasGroupFadesAndLetsThePointerThrough) {
    auto* group = world.Find("Front")->AddComponent<CanvasGroup>();
    group->alpha = 0;
    EXPECT_EQ(Centre(), 0xff0000u) << "a group at alpha 0 hides its canvas";
    group->alpha = 1;
    group->blocksRaycasts = false;
    EXPECT_EQ(Centre(), 0x0000ffu);
    EXPECT_EQ(TopHit(), "Back") << "drawn, but the pointer goes through";
}

}  // namespace
}  // namespace pepper
