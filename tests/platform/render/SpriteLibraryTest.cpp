/*
 * Loads the project's sprites through the static SpriteLibrary and checks their size and
 * placement, their caching, and how their textures follow the render device. A sprite can be
 * loaded and held with no device set; its texture is null until the library has one. The cache and
 * the device are shared by the whole process, so the fixture clears the library around each test.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/log/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"

namespace pepper {
namespace {

// These read the project's own sprites, rasterised from assets/sprites by the build.
class SpriteLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { SpriteLibrary::Clear(); }
    void TearDown() override { SpriteLibrary::Clear(); }
};

struct SpriteCase {
    const char* path;
    float width, height, ppu;
    Vec2 pivot;
    SpriteBorder border;
};
// An empty border means zero on its sides, so only map/block expects a non-zero one.
const SpriteCase kSpriteCases[] = {
    {"fx/dot", 16, 16, 128, {0.5f, 0.5f}, {}},  // no sidecar: defaults
    {"player/stem", 64, 64, 128, {0.5f, 0.2f}, {}},
    {"map/block", 128, 128, 128, {0.5f, 0.5f}, {24, 24, 24, 44}},
    {"map/background1.svg", 1920, 1080, 32, {0.5f, 0.5f}, {}},  // an extension is ignored
};

TEST_F(SpriteLibraryTest, SpriteHasItsRasterSizeAndItsSidecarPlacement) {
    for (const auto& c : kSpriteCases) {
        SCOPED_TRACE(c.path);
        auto s = SpriteLibrary::Load(c.path);
        // ASSERT leaves the whole test, so a missing sprite ends the table here instead of being
        // dereferenced below.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->rect, (Rect{0, 0, c.width, c.height}));
        EXPECT_FLOAT_EQ(s->pixelsPerUnit, c.ppu);
        EXPECT_EQ(s->pivot, c.pivot);
        EXPECT_EQ(s->border.top, c.border.top);
        EXPECT_EQ(s->border.left, c.border.left);
        EXPECT_EQ(s->texture(), nullptr) << "no device, no texture";
        EXPECT_EQ(SpriteLibrary::Load(c.path), s) << "cached";
    }
}

TEST_F(SpriteLibraryTest, TexturesLoadOnTheDeviceAndUnusedSpritesAreReleased) {
    test::HeadlessScene scene;
    auto* sr = scene.world.CreateObject("Dot")->AddComponent<SpriteRenderer>();
    sr->SetSprite("fx/dot");
    sr->transform()->SetLocalScale({8, 8, 1});  // 16 px at 128 ppu: 1 unit on screen
    const auto px = scene.Frame();
    ASSERT_NE(sr->sprite(), nullptr);
    ASSERT_NE(sr->sprite()->texture(), nullptr);
    EXPECT_EQ(sr->sprite()->texture()->width(), 16);
    EXPECT_GT(test::PixelAt(px, test::HeadlessScene::WIDTH, 100, 50).r, 200) << "the white dot at the centre";

    // The returned handle is dropped at once, while the renderer still holds fx/dot. The exact
    // count of 1 also relies on SetUp having emptied the cache.
    SpriteLibrary::Load("fx/spark");
    EXPECT_EQ(SpriteLibrary::UnloadUnused(), 1u) << "only the sprite nothing holds";
    EXPECT_TRUE(SpriteLibrary::IsCached("fx/dot"));
    EXPECT_FALSE(SpriteLibrary::IsCached("fx/spark"));
}

TEST_F(SpriteLibraryTest, ASpriteSurvivesItsDeviceAndReloadsOnTheNextOne) {
    auto dot = SpriteLibrary::Load("fx/dot");
    {
        // Nothing detaches this device before the brace destroys it, so the null checks below
        // depend on the library noticing its end.
        auto first = SdlRenderDevice::CreateHeadless(8, 8);
        SpriteLibrary::SetDevice(first.get());
        ASSERT_NE(dot->texture(), nullptr);
    }  // the device goes first; the library forgets it and its textures
    EXPECT_EQ(SpriteLibrary::device(), nullptr);
    EXPECT_EQ(dot->texture(), nullptr);
    auto second = SdlRenderDevice::CreateHeadless(8, 8);
    SpriteLibrary::SetDevice(second.get());
    EXPECT_NE(dot->texture(), nullptr);
    // Detaches while the second device is still alive; locals then go in reverse order, the device
    // before dot.
    SpriteLibrary::SetDevice(nullptr);
}

}  // namespace
}  // namespace pepper
