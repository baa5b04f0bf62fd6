// The "Widgets" scene end to end, as the player sees it: loaded from its file, drawn headless,
// read back pixel by pixel at known places, and clicked through scripted input.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "UiTestSupport.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Display.h"
#include "platform/render/Png.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/ClickCounter.h"
#include "platform/ui/ImGuiOverlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/PageDots.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace pepper {
namespace {

using test::PointerScript;

constexpr int W = 1280, H = 720;
// The canvas's reference resolution is 1920 × 1080, so at 1280 × 720 a canvas unit is 2/3 px.
constexpr float SCALE = 2.f / 3.f;

struct Rgb {
    int r, g, b;
};

/// Screen pixel of a point in canvas units from the canvas's centre (y up).
Vec2 Screen(Vec2 canvas) {
    return {W * 0.5f + canvas.x * SCALE, H * 0.5f - canvas.y * SCALE};
}

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, 1};
}
Color Hex(uint32_t rgb) {
    return {static_cast<float>(rgb >> 16) / 255.f, static_cast<float>((rgb >> 8) & 0xff) / 255.f,
            static_cast<float>(rgb & 0xff) / 255.f, 1};
}

class WidgetsSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiComponents();
        Screen::Set(W, H);
        display = Display::CreateHeadless(W, H);
        world = std::make_unique<World>();
        world->Module<RenderSystem>().SetDevice(&display->device());
        overlay = &ImGuiOverlay::Install(*world);
        world->SetInputSource(&pointer);
        world->scenes().LoadNow("Widgets");
    }
    void TearDown() override {
        world.reset();
        display.reset();
        Screen::Set(1280, 720);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            display->BeginFrame();
            world->Frame(1.0 / 60.0);
            display->EndFrame();
        }
        pixels = display->device().ReadPixels();
    }
    Rgb At(Vec2 screen) const {
        const uint32_t p = pixels[static_cast<size_t>(screen.y) * W + static_cast<size_t>(screen.x)];
        return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xff),
                static_cast<int>((p >> 8) & 0xff)};
    }
    /// The pixel at a canvas point is within `tolerance` of `want` on every channel.
    void ExpectColor(Vec2 canvas, Color want, const char* what, int tolerance = 14) const {
        const Rgb p = At(Screen(canvas));
        auto close = [&](int v, float f) {
            return std::abs(v - static_cast<int>(f * 255.f + 0.5f)) <= tolerance;
        };
        EXPECT_TRUE(close(p.r, want.r) && close(p.g, want.g) && close(p.b, want.b))
            << what << ": got " << p.r << "," << p.g << "," << p.b << " want " << want.r * 255 << ","
            << want.g * 255 << "," << want.b * 255;
    }
    /// Pixels in a screen box for which `test` holds.
    template <class F>
    int Count(Rect box, F&& test) const {
        int n = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.yMax()); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.xMax()); ++x)
                if (test(At({static_cast<float>(x), static_cast<float>(y)}))) ++n;
        return n;
    }
    SceneObject* Find(const char* path) const { return world->Find(path); }

    std::unique_ptr<Display> display;
    std::unique_ptr<World> world;
    ImGuiOverlay* overlay = nullptr;
    PointerScript pointer;
    std::vector<uint32_t> pixels;
};

// Sprite base tones the tints multiply (see assets/sprites/ui/*.svg).
const Color PANEL_BASE = Hex(0xefedf4), BUTTON_FACE = Hex(0xf1f0f5), RING_BASE = Hex(0xe6e4ec),
            BAR_BASE = Hex(0xe9e7ef);
const Color GROOVE = Hex(0x4a3556), TRACK = Hex(0x4a3556);

TEST_F(WidgetsSceneTest, DrawsEveryWidgetWhereTheSceneFilePutsIt) {
    overlay->SetFpsVisible(true);
    Frames(5);
    if (const char* dir = std::getenv("PEPPER_SAVE_SCREENSHOTS"))
        SavePng(pixels, W, H, (std::filesystem::path(dir) / "Widgets.png").string());

    // Panel centred 40 units below the middle; this spot lies between its widgets.
    ExpectColor({0, 0}, Mul(Hex(0xfff8ec), PANEL_BASE), "panel");
    ExpectColor({-380, 390}, Mul(Hex(0xff5a48), BUTTON_FACE), "title plate");
    ExpectColor({80, 175}, Mul(Hex(0xffb43a), BUTTON_FACE), "button face");

    // The gauge's ring (radius 111 units around (-400, 110)) is filled 70 % clockwise from the
    // top: the right side is green, the upper left still shows the groove.
    ExpectColor({-400 + 111, 110}, Mul(Hex(0x6ee866), RING_BASE), "filled ring");
    ExpectColor({-400 - 78.5f, 110 + 78.5f}, GROOVE, "unfilled ring");
    // The bar (from x 22 to 550 at y -50) is filled 45 %: up to x 260.
    ExpectColor({100, -50}, Mul(Hex(0xffc23a), BAR_BASE), "filled bar");
    ExpectColor({450, -50}, TRACK, "empty bar");

    // The scroll view shows its first page; the second, just right of it, is masked off.
    ExpectColor({544, -265}, Mul(Hex(0xffd23a), PANEL_BASE), "first page");
    ExpectColor({660, -265}, Mul(Hex(0xfff8ec), PANEL_BASE), "panel beside the view, not the second page");

    // The title's glyphs: white letters with dark outlines inside the plate.
    const Vec2 a = Screen({-300, 440}), b = Screen({300, 340});
    const Rect title{a.x, a.y, b.x - a.x, b.y - a.y};
    EXPECT_GT(Count(title, [](Rgb p) { return p.r > 240 && p.g > 240 && p.b > 240; }), 400)
        << "white letters";
    EXPECT_GT(Count(title, [](Rgb p) { return p.r < 70 && p.g < 50 && p.b < 70; }), 400) << "dark outlines";
    EXPECT_GT(Count(title, [](Rgb p) { return p.r > 230 && p.g > 200 && p.b < 120; }), 100)
        << "the yellow word";

    // ImGui's frame counter in the top-right corner, drawn last.
    const Rect corner{W - 200.f, 0, 200, 60};
    const std::vector<uint32_t> withFps = pixels;
    overlay->SetFpsVisible(false);
    Frames(1);
    int changed = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = W - 200; x < W; ++x)
            if (withFps[static_cast<size_t>(y * W + x)] != pixels[static_cast<size_t>(y * W + x)]) ++changed;
    EXPECT_GT(changed, 500) << "the counter showed in " << corner.width << "x" << corner.height;
}

TEST_F(WidgetsSceneTest, TheButtonCountsTapsAndTheStripScrolls) {
    Frames(2);
    auto* clicks = Find("Canvas/Panel/Clicks")->GetComponent<ClickCounter>();
    auto* label = Find("Canvas/Panel/Clicks")->GetComponent<Text>();
    EXPECT_EQ(label->text, "Clicks: <color=#ff5a48ff>0</color>");
    const Vec2 button = Screen({280, 175});
    pointer.Tap(button).Tap(button);
    Frames(4);
    EXPECT_EQ(clicks->count, 2);
    EXPECT_EQ(label->text, "Clicks: <color=#ff5a48ff>2</color>");

    auto* scroll = Find("Canvas/Panel/View")->GetComponent<ScrollRect>();
    const Vec2 from = Screen({300, -225}), to = Screen({-300, -225});
    pointer.Swipe(from, to, 10);
    Frames(12 + 60);
    EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.3f) << "swiped towards the second page";
    EXPECT_GT(Find("Canvas/Panel/Dots")->GetComponent<PageDots>()->current(), 0) << "the dots follow";
    EXPECT_EQ(clicks->count, 2) << "the swipe clicked nothing";
}

}  // namespace
}  // namespace pepper
