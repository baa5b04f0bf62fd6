/*
 * Draws small scenes, mostly without a window, and compares single pixels with colours worked out
 * by hand. HeadlessScene supplies the world, camera and device; a test adds its renderers, calls
 * Frame and looks up points either through ScreenOf, which turns world units into pixels, or by
 * fixed column and row. The picture has 10 pixels to a unit, with the world origin at column 100,
 * row 50, and rows counting downwards. The last tests cover PNG files and the Display class; those
 * that create a Display set the global Screen size back at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "RenderTestSupport.h"
#include "platform/log/Log.h"
#include "platform/render/Display.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Png.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TempDir.h"

namespace pepper {
namespace {

using test::HeadlessScene;
using test::Near;
using test::PixelAt;

constexpr Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1}, BACKGROUND{0, 0, 0.25f, 1};
constexpr int W = HeadlessScene::WIDTH;

struct TintCase {
    // The colour shown is the product of tint and material, channel by channel: (1, 1, 0) × (0, 1,
    // 1) = (0, 1, 0). With alpha 0 nothing is left of the sprite.
    Color tint, material, shown;
};
constexpr TintCase kTintCases[] = {
    {RED, Color::White(), RED},
    {Color::White(), GREEN, GREEN},
    {{1, 1, 0, 1}, {0, 1, 1, 1}, GREEN},         // yellow tint × cyan material
    {Color::White(), {1, 1, 1, 0}, BACKGROUND},  // a transparent material hides the sprite
};

TEST(HeadlessDrawTest, SpriteShowsItsTintTimesMaterialColourWhereItStands) {
    for (const auto& c : kTintCases) {
        HeadlessScene scene(BACKGROUND);
        auto* sr = scene.world.CreateObject("Box")->AddComponent<SpriteRenderer>();
        sr->transform()->SetPosition({2, 1, 0});
        sr->SetSprite(scene.SolidSprite(10));  // 1 × 1 unit
        sr->color = c.tint;
        sr->SetMaterialColor("_Color", c.material);
        const auto px = scene.Frame();
        const auto [x, y] = HeadlessScene::ScreenOf(2, 1);
        // The sprite is 10 px wide around (120, 40), so offsets of 3 stay inside and 8 falls
        // outside; the origin would light up if the position were ignored.
        for (auto [dx, dy] : {std::pair{0, 0}, {-3, -3}, {3, 3}, {-3, 3}})
            EXPECT_TRUE(Near(PixelAt(px, W, x + dx, y + dy), c.shown))
                << "inside the sprite, offset " << dx << "," << dy;
        EXPECT_TRUE(Near(PixelAt(px, W, x + 8, y), BACKGROUND)) << "right of the sprite";
        EXPECT_TRUE(Near(PixelAt(px, W, W / 2, HeadlessScene::HEIGHT / 2), BACKGROUND)) << "at the origin";
    }
}

// A 1-unit sprite pivoted at its bottom-left corner, at the origin.
struct FlipCase {
    bool flipX, flipY;
    // With the pivot in a corner, a flip moves the sprite to the other side of the origin. Flipped
    // about its middle instead, it would still cover (0.5, 0.5).
    Vec2 inside, outside;  // world points
};
constexpr FlipCase kFlipCases[] = {
    {false, false, {0.5f, 0.5f}, {-0.5f, 0.5f}},
    {true, false, {-0.5f, 0.5f}, {0.5f, 0.5f}},
    {false, true, {0.5f, -0.5f}, {0.5f, 0.5f}},
    {true, true, {-0.5f, -0.5f}, {0.5f, 0.5f}},
};

TEST(HeadlessDrawTest, FlipMirrorsAroundThePivot) {
    for (const auto& c : kFlipCases) {
        HeadlessScene scene(BACKGROUND);
        auto* sr = scene.world.CreateObject("Box")->AddComponent<SpriteRenderer>();
        sr->SetSprite(scene.SolidSprite(10, 0xff0000ffu, 10.f, {0, 0}));
        sr->flipX = c.flipX;
        sr->flipY = c.flipY;
        const auto px = scene.Frame();
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        auto [ix, iy] = HeadlessScene::ScreenOf(c.inside.x, c.inside.y);
        auto [ox, oy] = HeadlessScene::ScreenOf(c.outside.x, c.outside.y);
        EXPECT_TRUE(Near(PixelAt(px, W, ix, iy), RED));
        EXPECT_TRUE(Near(PixelAt(px, W, ox, oy), BACKGROUND));
    }
}

// A 2 × 2 unit sprite at the origin with four coloured quarters; where each quarter shows once
// the sprite is turned (degrees, counter-clockwise) and mirrored.
struct TurnCase {
    float angle;
    bool flipX, flipY;
    // The mirror is applied first, then the turn. For 90 with flipX the upper quarters become
    // green and red, the lower ones white and blue, and a left turn then brings the upper right
    // red to the upper left. The other order would show white there.
    Color upperLeft, upperRight, lowerLeft, lowerRight;  // at world (±0.5, ±0.5)
};
constexpr Color WHITE = Color::White();
const TurnCase kTurnCases[] = {
    {0, false, false, RED, GREEN, BLUE, WHITE},  {0, true, false, GREEN, RED, WHITE, BLUE},
    {0, false, true, BLUE, WHITE, RED, GREEN},   {90, false, false, GREEN, WHITE, RED, BLUE},
    {90, true, false, RED, BLUE, GREEN, WHITE},  {180, false, false, WHITE, BLUE, GREEN, RED},
    {180, false, true, GREEN, RED, WHITE, BLUE}, {-90, false, false, BLUE, RED, WHITE, GREEN},
};

TEST(HeadlessDrawTest, TurnedAndMirroredSpritesShowTheirQuartersWhereTheTurnTakesThem) {
    for (const auto& c : kTurnCases) {
        HeadlessScene scene(BACKGROUND);
        std::vector<uint32_t> texels(20 * 20);
        // Row 0 is the top of the picture, and a texel packs red in the highest byte and alpha in
        // the lowest.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                texels[static_cast<size_t>(y * 20 + x)] =
                    y < 10 ? (x < 10 ? 0xff0000ffu : 0x00ff00ffu) : (x < 10 ? 0x0000ffffu : 0xffffffffu);
        auto* sr = scene.world.CreateObject("Quarters")->AddComponent<SpriteRenderer>();
        sr->SetSprite(Sprite::FromTexture(scene.device->CreateTexture(20, 20, texels.data()), 10.f));
        sr->transform()->SetLocalAngle(c.angle);
        sr->flipX = c.flipX;
        sr->flipY = c.flipY;
        const auto px = scene.Frame();
        SCOPED_TRACE(testing::Message()
                     << "angle " << c.angle << " flipX " << c.flipX << " flipY " << c.flipY);
        auto at = [&](float x, float y) {
            auto [sx, sy] = HeadlessScene::ScreenOf(x, y);
            return PixelAt(px, W, sx, sy);
        };
        EXPECT_TRUE(Near(at(-0.5f, 0.5f), c.upperLeft));
        EXPECT_TRUE(Near(at(0.5f, 0.5f), c.upperRight));
        EXPECT_TRUE(Near(at(-0.5f, -0.5f), c.lowerLeft));
        EXPECT_TRUE(Near(at(0.5f, -0.5f), c.lowerRight));
        EXPECT_TRUE(Near(at(1.5f, 0), BACKGROUND));
    }
}

TEST(HeadlessDrawTest, SpriteTurnedAnEighthReachesPastItsUprightEdges) {
    HeadlessScene scene(BACKGROUND);
    auto* sr = scene.world.CreateObject("Diamond")->AddComponent<SpriteRenderer>();
    sr->SetSprite(scene.SolidSprite(20, 0xff0000ffu));  // 2 × 2 units
    sr->transform()->SetLocalAngle(45);
    sr->color = {1, 1, 1, 0.5f};
    const auto px = scene.Frame();
    auto at = [&](float x, float y) {
        auto [sx, sy] = HeadlessScene::ScreenOf(x, y);
        return PixelAt(px, W, sx, sy);
    };
    // Half of red plus half of (0, 0, 0.25). Blending the sprite twice would give 0.75 red, so
    // this also shows that it is drawn just once here.
    const Color halfRed{0.5f, 0, 0.125f, 1};  // half red over the background
    // The corners, √2 from the centre, lie on the axes at 1.41, past the upright edge at 1.
    EXPECT_TRUE(Near(at(0, 1.25f), halfRed)) << "a corner now points up";
    EXPECT_TRUE(Near(at(1.25f, 0), halfRed));
    // 0.85 + 0.85 = 1.7 is more than 1.41, the limit for x + y inside the diamond, though both are
    // below 1.
    EXPECT_TRUE(Near(at(0.85f, 0.85f), BACKGROUND)) << "an upright corner is now outside";
}

TEST(HeadlessDrawTest, OverlappingSpritesShowTheOneSortedLast) {
    HeadlessScene scene(BACKGROUND);
    auto add = [&](const char* name, uint32_t rgba) {
        auto* sr = scene.world.CreateObject(name)->AddComponent<SpriteRenderer>();
        sr->SetSprite(scene.SolidSprite(10, rgba));
        return sr;
    };
    auto* red = add("Red", 0xff0000ffu);
    auto* green = add("Green", 0x00ff00ffu);
    const auto [x, y] = HeadlessScene::ScreenOf(0, 0);
    EXPECT_TRUE(Near(PixelAt(scene.Frame(), W, x, y), GREEN))
        << "same layer and order: later in the hierarchy";
    // The changes add up from frame to frame: green wins the last one with order 0 against red's
    // 1, as the layer is compared first.
    red->orderInLayer = 1;
    EXPECT_TRUE(Near(PixelAt(scene.Frame(), W, x, y), RED)) << "higher order in layer";
    green->sortingLayer = "FX";
    EXPECT_TRUE(Near(PixelAt(scene.Frame(), W, x, y), GREEN)) << "a later sorting layer beats any order";
}

// 30 × 30 px sprite (3 units), a 10 px red frame around a green centre, drawn 8 × 4 units.
struct SliceCase {
    SpriteDrawMode mode;
    int x;  // screen column on the middle row; the sprite spans 60..140
    Color shown;
};
constexpr SliceCase kSliceCases[] = {
    {SpriteDrawMode::Sliced, 65, RED},    // inside the 10 px left border
    {SpriteDrawMode::Sliced, 75, GREEN},  // past it: the border kept its size
    {SpriteDrawMode::Sliced, 135, RED},   // right border
    {SpriteDrawMode::Simple, 75, RED},    // stretched, the border grows to 26 px
    {SpriteDrawMode::Simple, 100, GREEN},
};

TEST(HeadlessDrawTest, SlicedSpriteKeepsItsBordersAndStretchesItsCentre) {
    for (const auto& c : kSliceCases) {
        HeadlessScene scene(BACKGROUND);
        std::vector<uint32_t> texels(30 * 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                texels[static_cast<size_t>(y * 30 + x)] =
                    (x < 10 || x >= 20 || y < 10 || y >= 20) ? 0xff0000ffu : 0x00ff00ffu;
        auto sprite = Sprite::FromTexture(scene.device->CreateTexture(30, 30, texels.data()), 10.f);
        // Border widths are in texture pixels; at 10 per unit they are also 10 screen pixels when
        // not stretched.
        sprite->border = {10, 10, 10, 10};
        auto* sr = scene.world.CreateObject("Platform")->AddComponent<SpriteRenderer>();
        sr->SetSprite(sprite);
        sr->drawMode = c.mode;
        // Both modes must cover 8 × 4 units. Sliced takes its size directly; Simple gets there by
        // scaling the 3-unit sprite by 8/3 and 4/3, which widens the left border to 10 · 8/3 =
        // 26.7 px.
        if (c.mode == SpriteDrawMode::Sliced)
            sr->size = {8, 4};
        else
            sr->transform()->SetLocalScale({8.f / 3.f, 4.f / 3.f, 1});
        SCOPED_TRACE(testing::Message()
                     << (c.mode == SpriteDrawMode::Sliced ? "sliced" : "simple") << " x " << c.x);
        const auto px = scene.Frame();
        EXPECT_TRUE(Near(PixelAt(px, W, c.x, 50), c.shown, 40));
        // 4 units are 40 rows around row 50, from 30 to 70, so row 27 is clear of the sprite.
        EXPECT_TRUE(Near(PixelAt(px, W, 100, 27), BACKGROUND)) << "above the 4-unit height";
    }
}

// A horizontal line 0.6 units (6 px) wide from (-4, -3) to (4, -3): screen row 80, columns 60..140.
struct LineCase {
    int capVertices;
    // The line reaches 3 px to either side of row 80, so row 78 is in and 85 is out. Column 57
    // lies 3 px before the end at 60, reached by a round cap of radius 3 but not by a square end.
    int x, y;
    bool covered;
};
constexpr LineCase kLineCases[] = {
    {0, 100, 80, true}, {0, 100, 78, true}, {0, 100, 85, false}, {0, 57, 80, false},  // past the square end
    {8, 57, 80, true},                                                                // inside the round cap
    {8, 57, 76, false},                                                               // beside the cap
};

TEST(HeadlessDrawTest, LineCoversItsWidthBetweenItsPoints) {
    for (const auto& c : kLineCases) {
        HeadlessScene scene(BACKGROUND);
        auto* line = scene.world.CreateObject("Line")->AddComponent<LineRenderer>();
        line->SetPositionCount(2);
        line->SetPosition(0, {-4, -3, 0});
        line->SetPosition(1, {4, -3, 0});
        line->startWidth = line->endWidth = 0.6f;
        line->startColor = line->endColor = BLUE;
        line->numCapVertices = c.capVertices;
        SCOPED_TRACE(testing::Message() << "caps " << c.capVertices << " at " << c.x << "," << c.y);
        EXPECT_TRUE(Near(PixelAt(scene.Frame(), W, c.x, c.y), c.covered ? BLUE : BACKGROUND, 40));
    }
}

TEST(HeadlessDrawTest, LineBlendsItsColoursAndFollowsItsObjectInLocalSpace) {
    HeadlessScene scene(BACKGROUND);
    SceneObject* o = scene.world.CreateObject("Line");
    o->transform()->SetPosition({0, 2, 0});
    auto* line = o->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    // The object's y of 2 lifts the points from -3 to -1, which is row 60; taken as world
    // positions they would be on row 80.
    line->positions = {{-4, -3, 0}, {0, -3, 0}, {4, -3, 0}};
    line->startWidth = line->endWidth = 0.6f;
    line->startColor = RED;
    line->endColor = BLUE;
    const auto px = scene.Frame();
    // Two pixels in from each end, 2 / 80 of the way, the blend is still almost pure; the middle
    // is half red and half blue.
    const auto left = PixelAt(px, W, 62, 60), right = PixelAt(px, W, 138, 60),
               middle = PixelAt(px, W, 100, 60);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 60);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 60);
    EXPECT_NEAR(middle.r, 128, 20) << "halfway along";
    EXPECT_TRUE(Near(PixelAt(px, W, 100, 80), BACKGROUND)) << "not at the world-space place";
}

TEST(HeadlessDrawTest, AdditiveParticlesAddToWhatIsBehind) {
    HeadlessScene scene(RED);
    auto* ps = scene.world.CreateObject("Sparks")->AddComponent<ParticleSystem>();
    // With no automatic start, no speed and no spawn radius, the one emitted particle sits on the
    // origin.
    ps->playOnAwake = false;
    ps->startSpeed = {0, 0};
    ps->startSize = {2, 2};
    ps->shape.radius = 0;
    ps->startColor = GREEN;
    ps->additive = true;
    ps->Emit(1);
    const auto px = scene.Frame();
    const auto [x, y] = HeadlessScene::ScreenOf(0, 0);
    // Ordinary alpha blending would cover the red and leave pure green.
    EXPECT_TRUE(Near(PixelAt(px, W, x, y), {1, 1, 0, 1})) << "red + green";
    EXPECT_TRUE(Near(PixelAt(px, W, x + 15, y), RED)) << "outside the 2-unit square";
}

TEST(HeadlessDrawTest, CameraShowsOnlyTheLayersOfItsMask) {
    HeadlessScene scene(BACKGROUND);
    SceneObject* o = scene.world.CreateObject("Hidden");
    o->layer = 3;
    o->AddComponent<SpriteRenderer>()->SetSprite(scene.SolidSprite(10, 0xff0000ffu));
    const auto [x, y] = HeadlessScene::ScreenOf(0, 0);
    // Seen with the scene's own mask first, so the empty second frame must come from the mask.
    EXPECT_TRUE(Near(PixelAt(scene.Frame(), W, x, y), RED));
    scene.camera->cullingMask = ~(1 << 3);
    EXPECT_TRUE(Near(PixelAt(scene.Frame(), W, x, y), BACKGROUND));
}

TEST(HeadlessDrawTest, MissingSpriteWarnsOnceAndDrawsNothing) {
    HeadlessScene scene(BACKGROUND);
    LogCapture log;
    for (const char* name : {"A", "B"})
        scene.world.CreateObject(name)->AddComponent<SpriteRenderer>()->SetSprite("nope/missing");
    const auto px = scene.Frame();
    int warnings = 0;
    for (const auto& line : log.Lines()) warnings += line.text.find("nope/missing") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // Unpacks red, green and blue from the top three bytes. ASSERT stops at the first wrong pixel
    // instead of reporting thousands.
    for (uint32_t p : px)
        ASSERT_TRUE(Near({int(p >> 24), int((p >> 16) & 0xff), int((p >> 8) & 0xff)}, BACKGROUND));
}

TEST(HeadlessDrawTest, SavedPngReadsBackPixelForPixel) {
    auto device = SdlRenderDevice::CreateHeadless(4, 2);
    // Eight different opaque colours: a swapped row, column or channel would show, and with full
    // alpha, blending cannot alter them.
    const std::vector<uint32_t> px = {0xff0000ffu, 0x00ff00ffu, 0x0000ffffu, 0xffffffffu,
                                      0x102030ffu, 0x808080ffu, 0xffff00ffu, 0x000000ffu};
    TempDir dir("render");
    const auto file = dir / "round.png";
    ASSERT_TRUE(SavePng(px, 4, 2, file.string()));
    ASSERT_EQ(ReadPngSize(file.string()), std::make_pair(4, 2));
    auto tex = device->LoadTexture(file.string());
    ASSERT_TRUE(tex);
    // The quad is as large as the target and its texture coordinates run from 0 to 1, so each
    // texel lands on one pixel and the comparison can be exact.
    const RenderVertex quad[4] = {{{0, 0}, Color::White(), {0, 0}},
                                  {{4, 0}, Color::White(), {1, 0}},
                                  {{4, 2}, Color::White(), {1, 1}},
                                  {{0, 2}, Color::White(), {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    device->Clear(Color::Black());
    device->DrawTriangles(tex.get(), quad, 4, idx, 6);
    EXPECT_EQ(device->ReadPixels(), px);
    std::filesystem::remove_all(file.parent_path());
}

TEST(HeadlessDrawTest, HeadlessDisplayHasItsSizeNoInputAndWritesScreenshots) {
    auto display = Display::CreateHeadless(64, 32);
    EXPECT_TRUE(display->isHeadless());
    EXPECT_EQ(display->device().width(), 64);
    EXPECT_EQ(Screen::width(), 64);
    EXPECT_EQ(Screen::height(), 32);
    InputFrame before, frame;
    frame.keysDown = {Key::Space};
    display->BeginFrame();
    display->input().Poll(1, before, frame);
    EXPECT_EQ(frame.keysDown, std::vector<Key>{Key::Space}) << "a headless display adds nothing";
    display->device().Clear(GREEN);
    display->EndFrame();
    TempDir dir("render");
    const auto file = dir / "shot.png";
    ASSERT_TRUE(display->WritePng(file.string()));
    EXPECT_EQ(ReadPngSize(file.string()), std::make_pair(64, 32));
    // Creating the display changed the global Screen size; later tests in the same process would
    // otherwise see 64 × 32.
    Screen::Set(1280, 720);
}

/// Sets an environment variable for a scope (SDL reads its hints from the environment).
struct EnvironmentOverride {
    EnvironmentOverride(const char* name, const char* value) : name_(name) {
        // Copied into a string before setenv, which may invalidate the pointer from getenv. The
        // optional stays empty if the variable did not exist.
        if (const char* had = std::getenv(name)) saved_ = had;
        setenv(name, value, 1);
    }
    // An absent variable is removed again rather than set to an empty string, which programs can
    // tell apart.
    ~EnvironmentOverride() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Not copied, so the string must outlive this object; the callers pass literals.
    const char* name_;
    std::optional<std::string> saved_;
};

// A window on SDL's dummy video driver: the windowed path (renderer on a window, the frame
// kept for read-back after it is shown) without a real display.
TEST(HeadlessDrawTest, WindowedFrameCanBeReadBackAfterItWasShown) {
    // The dummy driver with the software renderer loads no GL driver, whose allocations would
    // outlive the test (leak checkers report them).
    EnvironmentOverride driver("SDL_VIDEODRIVER", "dummy"), renderer("SDL_RENDER_DRIVER", "software");
    std::string error;
    // Declared after the overrides, so it is destroyed before them and the dummy settings stay in
    // place for the display's whole life.
    auto display = Display::CreateWindowed("test", 80, 60, &error);
    if (!display) GTEST_SKIP() << "no dummy video driver: " << error;
    EXPECT_FALSE(display->isHeadless());
    EXPECT_NE(display->nativeWindow(), nullptr);
    EXPECT_GT(display->width(), 0);
    display->BeginFrame();
    display->device().Clear(BLUE);
    display->EndFrame();
    // Read after EndFrame has shown the frame, when a plain back buffer need no longer hold it.
    const auto px = display->device().ReadPixels();
    // The window may not have the size asked for, so the middle is worked out from the display
    // itself.
    EXPECT_TRUE(Near(PixelAt(px, display->width(), display->width() / 2, display->height() / 2), BLUE));
    Screen::Set(1280, 720);
}

TEST(HeadlessDrawTest, WindowKeepsToTheDisplaysRateWhenPresentingDoesNotWait) {
    // The dummy driver shows nothing and never waits for a refresh, whatever vsync it reports:
    // frames that take no time must still come no faster than the display's rate.
    EnvironmentOverride driver("SDL_VIDEODRIVER", "dummy"), renderer("SDL_RENDER_DRIVER", "software");
    std::string error;
    auto display = Display::CreateWindowed("test", 80, 60, &error);
    if (!display) GTEST_SKIP() << "no dummy video driver: " << error;
    const int rate = display->refreshRate();
    ASSERT_GT(rate, 0);
    auto frame = [&] {
        display->BeginFrame();
        display->device().Clear(BLUE);
        display->EndFrame();
    };
    for (int i = 0; i < 40; ++i) frame();  // long enough to see that presents do not wait
    constexpr int FRAMES = 10;
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES; ++i) frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // Ten frames hold at least nine full waits between them, so at 60 per second they take 0.15 s
    // or more. There is no upper limit, as a busy machine may be slower.
    EXPECT_GE(seconds, (FRAMES - 1) / static_cast<double>(rate)) << "paced to " << rate << " per second";
    Screen::Set(1280, 720);
}

}  // namespace
}  // namespace pepper
