/*
 * Drives a horizontal ScrollRect with scripted pointer input, one fixed 1/60 s frame at a time,
 * and checks where its content ends up. Build has to come first: it makes the scene, connects the
 * pointer script and fills scroll and content, which are null until then. The tests then queue
 * pointer steps, run them with Frames and read position and velocity. They cover the normalized
 * position, a throw that slows and stops at the edge, and an elastic pull that springs back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace pepper {
namespace {

using nlohmann::json;
using test::BuildUi;
using test::PixelCanvas;
using test::PointerScript;

constexpr double DT = 1.0 / 60.0;

// A 400 × 200 viewport in the middle of a 1000 × 500 screen, over a 1200-wide strip of pages
// whose left edge starts at the viewport's left edge.
class ScrollRectTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiComponents();
        Screen::Set(1000, 500);
    }
    void TearDown() override { Screen::Set(1280, 720); }

    // Movement type and content width are what the tests vary. The content's anchors and pivot are
    // on its left edge, so an anchored x of 0 lines it up with the viewport's left edge and
    // scrolling to the right makes x negative.
    ScrollRect* Build(const char* movement, float contentWidth = 1200) {
        SceneObject* canvas =
            BuildUi(world, json::array({PixelCanvas(json::array(
                               {{{"name", "View"},
                                 {"rectTransform", {{"sizeDelta", {400, 200}}}},
                                 {"components",
                                  {{{"type", "Image"}, {"color", "#3366ff"}},
                                   {{"type", "Mask"}},
                                   {{"type", "ScrollRect"},
                                    {"content", {{"ref", "Canvas/View/Pages"}}},
                                    {"vertical", false},
                                    {"movementType", movement}}}},
                                 {"children", json::array({{{"name", "Pages"},
                                                            {"rectTransform",
                                                             {{"anchorMin", {0, 0.5}},
                                                              {"anchorMax", {0, 0.5}},
                                                              {"pivot", {0, 0.5}},
                                                              {"sizeDelta", {contentWidth, 200}}}}}})}}}))}));
        world.SetInputSource(&pointer);
        scroll = canvas->Find("View")->GetComponent<ScrollRect>();
        content = scroll->content.get();
        // Counted so that a test can tell that one gesture begins and ends exactly one drag.
        scroll->onBeginDrag.AddListener([this] { ++begins; });
        scroll->onEndDrag.AddListener([this] { ++ends; });
        return scroll;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(DT);
    }

    World world;
    PointerScript pointer;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int begins = 0, ends = 0;
};

TEST_F(ScrollRectTest, NormalizedPositionIsWhereTheViewportIsWithinTheContent) {
    Build("Clamped");
    Frames(1);
    struct Case {
        float normalized, anchoredX;
    };
    // 800 units of the strip are hidden: position 1 moves it 800 to the left.
    for (const Case c : {Case{0.5f, -400}, Case{1, -800}, Case{0.25f, -200}, Case{0, 0}}) {
        scroll->SetHorizontalNormalizedPosition(c.normalized);
        EXPECT_NEAR(content->anchoredPosition().x, c.anchoredX, 1e-3f) << c.normalized;
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.normalized, 1e-5f) << c.normalized;
    }
    scroll->SetVelocity({-500, 0});
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_EQ(scroll->velocity().x, 0) << "setting the position stops the glide along that axis";
}

TEST_F(ScrollRectTest, ContentNoWiderThanTheViewportSitsAtZero) {
    // The content is 100 narrower than the viewport, so there is no hidden width to divide by and
    // the position is expected to be exactly 0.
    Build("Elastic", 300);
    Frames(1);
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, ThrowGlidesDeceleratesAndStopsAtTheEdge) {
    Build("Clamped");
    Frames(1);
    // Puts the strip at -640, with 160 of its 800 hidden units left for the drag and the glide to
    // cover.
    scroll->SetHorizontalNormalizedPosition(0.8f);
    // Press right of centre, drag 150 px to the left over five frames, let go.
    pointer.Swipe({600, 250}, {450, 250}, 5);
    Frames(7);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(scroll->dragging());
    // Moving left is a negative velocity. The rest of the test needs a real glide, so it stops
    // here without one.
    ASSERT_LT(scroll->velocity().x, -500) << "the drag's speed carries on after the release";

    // The rate is the share of speed left after a whole second, so one frame keeps its 60th root.
    // A rate of 0.25, for example, would keep about 0.977 per frame.
    const float perFrame = std::pow(scroll->decelerationRate, static_cast<float>(DT));
    float lastVelocity = scroll->velocity().x, lastPosition = scroll->horizontalNormalizedPosition();
    bool sawDecay = false;
    // Five seconds, time enough for the strip to reach the edge and stay there.
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1);
        const float v = scroll->velocity().x, p = scroll->horizontalNormalizedPosition();
        EXPECT_LE(p, 1.f + 1e-5f) << "clamped at the content's edge, frame " << frame;
        EXPECT_GE(p, lastPosition - 1e-5f) << "the glide keeps its direction, frame " << frame;
        // Once the strip has stopped there is nothing left to slow down: 0 > 0 would fail, and the
        // ratio below would divide by zero.
        if (lastVelocity != 0) {
            EXPECT_GT(v, lastVelocity) << "slows down every frame, frame " << frame;
            // The ratio is checked once, on the first frame that is still moving. Hitting the edge
            // sets the velocity to 0, and that frame says nothing about the rate.
            if (v != 0 && !sawDecay) {
                EXPECT_NEAR(v / lastVelocity, perFrame, 1e-4f) << "decelerationRate per second";
                sawDecay = true;
            }
        }
        lastVelocity = v;
        lastPosition = p;
    }
    EXPECT_TRUE(sawDecay);
    EXPECT_EQ(scroll->velocity().x, 0) << "the glide ends";
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-5f)
        << "the throw was long enough to reach the end";
}

TEST_F(ScrollRectTest, ElasticOvershootSpringsBack) {
    Build("Elastic");
    Frames(1);
    // Pull the strip 200 px to the right, past its left edge, and hold it there.
    pointer.Press({500, 250});
    // Ten steps of 20 px, from x 520 to 700. With the press they make the eleven frames run below.
    for (int i = 1; i <= 10; ++i) pointer.Drag({500 + 20.f * static_cast<float>(i), 250});
    Frames(11);
    const float pulled = content->anchoredPosition().x;
    EXPECT_GT(pulled, 0) << "the strip follows past its edge";
    EXPECT_LT(pulled, 190) << "but less than the pointer moved: a rubber band";
    EXPECT_TRUE(scroll->dragging());

    // Let go at the last drag point, so the release adds no movement of its own.
    pointer.Release({700, 250});
    Frames(60);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 0.5f) << "back against the edge after a second";
    // Agrees with the check above: 0.5 of 800 hidden units is about 0.0006.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-3f);
}

}  // namespace
}  // namespace pepper
