/*
 * Checks how anchors, pivot, anchored position and size delta become a rectangle on screen, and
 * how setting a world or local position works back to the anchored position. Scenes hang under a
 * canvas scaled by screen width alone, so a 960 × 720 screen gives scale 0.5 and a canvas 1440
 * units high. Expected rectangles are written in canvas units from the bottom-left; OnScreen turns
 * them into pixels from the top-left, and ExpectRect compares them with screenRect(). Tests that
 * change the screen size after building call UpdateLayout again before reading.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/core/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"

namespace pepper {
namespace {

using nlohmann::json;
using test::BuildUi;

// A rectangle in canvas units from the canvas's bottom-left corner.
struct CanvasRect {
    float x, y, w, h;
};

// One rectangle's settings and the place expected for it on two canvas heights. Only the height
// differs between the two, so x and w agree in both columns and anchoring to the top or middle
// shows up in y or h.
struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    CanvasRect atReference;  // 1920 × 1080 screen: the canvas is 1920 × 1080 units
    CanvasRect atTall;       // 960 × 720 screen: matched on width, the canvas is 1920 × 1440 units
};

// Size is the anchor span plus sizeDelta; the pivot then sits at the reference point plus
// anchoredPosition. For "top bar" the width is 1920 - 100 = 1820 and the left edge 960 - 910 = 50;
// the top edge is 1080 - 10 = 1070, so y is 1070 - 120 = 950, or 1310 on the tall canvas. For
// "split anchors" the span is 480 to 1440: 960 wide, with the pivot on the left edge at 480 + 10 =
// 490.
const LayoutCase CASES[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     {860, 490, 200, 100},
     {860, 670, 200, 100}},
    {"top-left corner",
     {0, 1},
     {0, 1},
     {0, 1},
     {20, -30},
     {300, 80},
     {20, 970, 300, 80},
     {20, 1330, 300, 80}},
    {"bottom-right corner",
     {1, 0},
     {1, 0},
     {1, 0},
     {-120, 40},
     {100, 100},
     {1700, 40, 100, 100},
     {1700, 40, 100, 100}},
    {"shifted by the notch offset",
     {0, 1},
     {0, 1},
     {0, 1},
     {20 + 120, -30},
     {300, 80},
     {140, 970, 300, 80},
     {140, 1330, 300, 80}},
    {"stretched with a margin",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-40, -40},
     {20, 20, 1880, 1040},
     {20, 20, 1880, 1400}},
    {"top bar",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, -10},
     {-100, 120},
     {50, 950, 1820, 120},
     {50, 1310, 1820, 120}},
    // Split anchors: the reference point lies between them where the pivot says.
    {"split anchors",
     {0.25f, 0.5f},
     {0.75f, 0.5f},
     {0, 0.5f},
     {10, 0},
     {0, 60},
     {490, 510, 960, 60},
     {490, 690, 960, 60}},
};

// Writes a case as the JSON a scene would hold. It hides the type of the same name in this
// namespace, which is why the helpers below spell out pepper::Rect.
json Rect(const LayoutCase& c) {
    return {{"anchorMin", {c.anchorMin.x, c.anchorMin.y}},
            {"anchorMax", {c.anchorMax.x, c.anchorMax.y}},
            {"pivot", {c.pivot.x, c.pivot.y}},
            {"anchoredPosition", {c.anchoredPosition.x, c.anchoredPosition.y}},
            {"sizeDelta", {c.sizeDelta.x, c.sizeDelta.y}}};
}

// The screen rectangle (pixels, top-left origin) a canvas rectangle shows at.
pepper::Rect OnScreen(CanvasRect r, float canvasHeight, float scale) {
    // Screen y counts down from the top, so it starts from the rectangle's upper edge, r.y + r.h.
    // The centred case on the tall screen gives (1440 - 670 - 100) × 0.5 = 335 for y and 860 × 0.5
    // = 430 for x.
    return {r.x * scale, (canvasHeight - r.y - r.h) * scale, r.w * scale, r.h * scale};
}

void ExpectRect(const pepper::Rect& got, const pepper::Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

class RectTransformTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterUiComponents(); }
    void TearDown() override { Screen::Set(1280, 720); }
    // With matchWidthOrHeight at 0 the scale is the screen width over 1920, whatever the height.
    SceneObject* WidthMatchedCanvas(World& world, json children) {
        return BuildUi(
            world,
            json::array(
                {{{"name", "Canvas"},
                  {"rectTransform", json::object()},
                  {"components",
                   {{{"type", "Canvas"}, {"referenceResolution", {1920, 1080}}, {"matchWidthOrHeight", 0}}}},
                  {"children", std::move(children)}}}));
    }
};

TEST_F(RectTransformTest, PlacesRectanglesOnScreenAtTwoScreenSizes) {
    for (const auto& c : CASES) {
        for (int size = 0; size < 2; ++size) {
            const bool tall = size == 1;
            Screen::Set(tall ? 960 : 1920, tall ? 720 : 1080);
            // A new world for each size, so every case is laid out from scratch; a screen that
            // changes under a living canvas has its own test below.
            World world;
            SceneObject* canvas =
                WidthMatchedCanvas(world, json::array({{{"name", "Box"}, {"rectTransform", Rect(c)}}}));
            CanvasSystem::Of(world).UpdateLayout();
            auto* box = dynamic_cast<RectTransform*>(canvas->Find("Box")->transform());
            // Stops before the null pointer would be used. TearDown still runs and restores the
            // screen.
            ASSERT_NE(box, nullptr);
            const float scale = tall ? 0.5f : 1.f, canvasHeight = tall ? 1440.f : 1080.f;
            // The message names the case and the screen, since all the checks in this loop share
            // the same lines.
            ExpectRect(box->screenRect(), OnScreen(tall ? c.atTall : c.atReference, canvasHeight, scale),
                       std::string(c.what) + (tall ? " (960x720)" : " (1920x1080)"));
            EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), scale, 1e-5f) << c.what;
        }
    }
}

TEST_F(RectTransformTest, ChildFollowsItsParentWhenTheScreenChanges) {
    // A badge in the top-right corner of a panel stretched over the screen with a margin.
    Screen::Set(1920, 1080);
    World world;
    SceneObject* canvas = WidthMatchedCanvas(
        world, json::array({{{"name", "Panel"},
                             {"rectTransform",
                              {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {-40, -40}}}},
                             {"children", json::array({{{"name", "Badge"},
                                                        {"rectTransform",
                                                         {{"anchorMin", {1, 1}},
                                                          {"anchorMax", {1, 1}},
                                                          {"pivot", {1, 1}},
                                                          {"anchoredPosition", {-10, -10}},
                                                          {"sizeDelta", {50, 50}}}}}})}}}));
    auto& system = CanvasSystem::Of(world);
    system.UpdateLayout();
    auto* badge = dynamic_cast<RectTransform*>(canvas->Find("Panel/Badge")->transform());
    // The panel spans 20 to 1900 by 20 to 1060. The badge's top-right corner lies 10 in from that,
    // at {1890, 1050}, and its 50 × 50 size puts the lower left at {1840, 1000}.
    ExpectRect(badge->screenRect(), OnScreen({1840, 1000, 50, 50}, 1080, 1), "reference screen");
    Screen::Set(960, 720);
    system.UpdateLayout();
    // The panel's top is now at 1440 - 20 = 1420, so the badge's lower edge is 1420 - 10 - 50 =
    // 1360. Its x is unchanged because the canvas is still 1920 units wide.
    ExpectRect(badge->screenRect(), OnScreen({1840, 1360, 50, 50}, 1440, 0.5f), "after the screen changed");
    EXPECT_EQ(badge->anchoredPosition(), (Vec2{-10, -10})) << "the anchored position stays put";
}

TEST_F(RectTransformTest, PlacingThroughTransformMovesTheAnchoredPosition) {
    Screen::Set(1920, 1080);
    World world;
    SceneObject* canvas = WidthMatchedCanvas(
        world,
        json::array({{{"name", "Box"},
                      {"rectTransform",
                       {{"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"anchoredPosition", {100, -50}}}}}}));
    auto* box = dynamic_cast<RectTransform*>(canvas->Find("Box")->transform());
    // World space under a screen canvas is screen pixels from the bottom-left.
    EXPECT_NEAR(box->position().x, 100, 1e-3f);
    // The anchor is the top-left corner, at y 1080, and the box hangs 50 below it.
    EXPECT_NEAR(box->position().y, 1030, 1e-3f);

    // Works backwards from the world point: x is 300 from the left edge, y is 1000 - 1080 = -80
    // from the top.
    box->SetPosition({300, 1000, 0});
    EXPECT_NEAR(box->anchoredPosition().x, 300, 1e-3f);
    EXPECT_NEAR(box->anchoredPosition().y, -80, 1e-3f);
    box->SetLocalPosition(box->localPosition() + Vec3{-120, 0, 0});
    EXPECT_NEAR(box->anchoredPosition().x, 180, 1e-3f) << "a local move shifts the anchored position as much";

    // Changing the pivot keeps the anchored position: the rectangle moves around it.
    box->SetPivot({0, 1});
    EXPECT_NEAR(box->screenRect().x, 180, 1e-3f);
    EXPECT_NEAR(box->screenRect().y, 80, 1e-3f);
}

TEST_F(RectTransformTest, TemplateCopiesKeepAnchorsAndSizeAndTakeTheGivenPlacement) {
    Screen::Set(1920, 1080);
    World world;
    SceneObject* canvas = WidthMatchedCanvas(world, json::array());
    ContentBuilder builder(world, false, "Badge.json");
    // The template's own anchored position, {-20, 30}, differs from the place asked for below, so
    // a copy that kept it would fail the checks.
    auto proto = builder.BuildTemplate({{"name", "Badge"},
                                        {"rectTransform",
                                         {{"anchorMin", {1, 0}},
                                          {"anchorMax", {1, 0}},
                                          {"pivot", {1, 0}},
                                          {"anchoredPosition", {-20, 30}},
                                          {"sizeDelta", {64, 32}}}}});
    // The template is passed as a raw pointer, and proto keeps it alive for the rest of the test.
    SceneObject* copy =
        world.Instantiate(proto.get(), Vec3{1000, 200, 0}, Quat::Identity(), canvas->transform());
    auto* rt = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(rt, nullptr) << "the copy has a rect transform too";
    // The pivot is the bottom-right corner, so that corner goes to {1000, 200} and the left edge
    // to 936.
    ExpectRect(rt->screenRect(), OnScreen({1000 - 64, 200, 64, 32}, 1080, 1), "placed at the world point");
    // Anchored to the canvas's bottom-right corner: 920 units left of it, 200 up.
    EXPECT_NEAR(rt->anchoredPosition().x, -920, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, 200, 1e-3f);
}

}  // namespace
}  // namespace pepper
