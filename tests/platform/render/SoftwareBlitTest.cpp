// Upright quads reach SDL's software renderer in the one form it blits as a rectangle (triangles
// sharing the top-left to bottom-right diagonal, on whole pixels), and such rectangles meet
// without seams and reach the frame's last column.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/RenderBatch.h"
#include "platform/render/SpriteRenderer.h"

namespace pepper {
namespace {

using test::HeadlessScene;
using test::Near;
using test::PixelAt;

constexpr Color RED{1, 0, 0, 1}, BACKGROUND{0, 0, 0.25f, 1};
constexpr int W = HeadlessScene::WIDTH, H = HeadlessScene::HEIGHT;

/// Keeps every triangle drawn; draws nothing.
class RecordingDevice final : public RenderDevice {
public:
    struct FakeTexture final : Texture {
        int width() const override { return 20; }
        int height() const override { return 20; }
    };
    std::vector<RenderVertex> vertices;  // three per triangle, in the order drawn
    int width() const override { return 200; }
    int height() const override { return 100; }
    std::shared_ptr<Texture> LoadTexture(const std::string&) override { return nullptr; }
    std::shared_ptr<Texture> CreateTexture(int, int, const uint32_t*) override {
        return std::make_shared<FakeTexture>();
    }
    void Clear(Color) override {}
    void DrawTriangles(const Texture*, const RenderVertex* v, int, const int* indices, int indexCount,
                       BlendMode) override {
        for (int i = 0; i < indexCount; ++i) vertices.push_back(v[indices[i]]);
    }
    void SetClip(std::optional<Rect>) override {}
    void Present() override {}
    std::vector<uint32_t> ReadPixels() override { return {}; }
};

bool Whole(float v) {
    return v == static_cast<float>(static_cast<int>(v));
}

/// Checks that `tris` (six vertices per quad) are upright quads on whole pixels, each split
/// along its top-left to bottom-right diagonal; returns how many quads were checked.
int ExpectBlittableQuads(const std::vector<RenderVertex>& tris) {
    EXPECT_EQ(tris.size() % 6, 0u);
    int quads = 0;
    for (size_t q = 0; q + 6 <= tris.size(); q += 6, ++quads) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (size_t i = q; i < q + 6; ++i) {
            const Vec2 p = tris[i].position;
            EXPECT_TRUE(Whole(p.x) && Whole(p.y)) << "quad " << quads << " corner " << p.x << "," << p.y;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        // The two corners both triangles hold are the diagonal's ends.
        std::vector<std::pair<float, float>> first, shared;
        for (size_t i = q; i < q + 3; ++i) first.push_back({tris[i].position.x, tris[i].position.y});
        for (size_t i = q + 3; i < q + 6; ++i) {
            const std::pair<float, float> p{tris[i].position.x, tris[i].position.y};
            if (std::find(first.begin(), first.end(), p) != first.end()) shared.push_back(p);
        }
        const std::set<std::pair<float, float>> ends(shared.begin(), shared.end());
        const std::set<std::pair<float, float>> wanted{{x0, y0}, {x1, y1}};
        EXPECT_EQ(ends, wanted) << "quad " << quads << " from " << x0 << "," << y0 << " to " << x1 << ","
                                << y1;
    }
    return quads;
}

struct QuadCase {
    const char* what;
    SpriteDrawMode mode;
    bool flipX, flipY;
    float cameraAngle;
    int quads;
};
constexpr QuadCase kQuadCases[] = {
    {"simple", SpriteDrawMode::Simple, false, false, 0, 1},
    {"mirrored", SpriteDrawMode::Simple, true, false, 0, 1},
    {"upside down", SpriteDrawMode::Simple, false, true, 0, 1},
    {"under a camera turned half round", SpriteDrawMode::Simple, false, false, 180, 1},
    {"nine-slice", SpriteDrawMode::Sliced, false, false, 0, 9},
    {"nine-slice mirrored both ways", SpriteDrawMode::Sliced, true, true, 0, 9},
};

TEST(SoftwareBlitTest, UprightSpritesAreSplitOnTheBlittedDiagonalAtWholePixels) {
    for (const QuadCase& c : kQuadCases) {
        SCOPED_TRACE(c.what);
        test::ScreenSize screen(200, 100);
        RecordingDevice device;
        World world;
        world.Module<RenderSystem>().SetDevice(&device);
        auto* cam = world.CreateObject("Camera")->AddComponent<Camera>();
        cam->orthographicSize = 5;  // 10 px per unit
        cam->transform()->SetLocalAngle(c.cameraAngle);
        auto* sr = world.CreateObject("Block")->AddComponent<SpriteRenderer>();
        auto sprite = Sprite::FromTexture(device.CreateTexture(20, 20, nullptr), 10.f);
        sprite->border = {5, 5, 5, 5};
        sr->SetSprite(sprite);
        sr->drawMode = c.mode;
        sr->size = {4.37f, 2.71f};
        sr->flipX = c.flipX;
        sr->flipY = c.flipY;
        sr->transform()->SetPosition({0.333f, -0.517f, 0});  // off the pixel grid
        world.Frame(1.0 / 60.0);
        EXPECT_EQ(ExpectBlittableQuads(device.vertices), c.quads);
    }
}

TEST(SoftwareBlitTest, QuadsGivenInAnyCornerOrderKeepTheBlittedDiagonal) {
    // The corners of the rectangle (10.4, 20.6)-(30.2, 40.5) in each order round its edge.
    const Vec2 corners[4] = {{10.4f, 20.6f}, {30.2f, 20.6f}, {30.2f, 40.5f}, {10.4f, 40.5f}};
    for (int start = 0; start < 4; ++start)
        for (int step : {1, 3}) {
            RecordingDevice device;
            RenderBatch batch(&device);
            RenderVertex v[4];
            for (int i = 0; i < 4; ++i) v[i] = {corners[(start + step * i) % 4], Color::White(), {0, 0}};
            batch.AddQuad(nullptr, BlendMode::Alpha, v[0], v[1], v[2], v[3]);
            batch.Flush();
            SCOPED_TRACE(testing::Message() << "from corner " << start << " step " << step);
            EXPECT_EQ(ExpectBlittableQuads(device.vertices), 1);
        }
}

TEST(SoftwareBlitTest, NineSliceOffThePixelGridShowsNoSeam) {
    // Each slice of a sprite drawn at a fractional place and size is rounded on its own; rounded
    // apart, neighbouring slices leave a column or row of background between them.
    for (float x : {0.f, 0.35f, 0.55f, 0.71f})
        for (float size : {6.f, 6.33f, 7.45f}) {
            HeadlessScene scene(BACKGROUND);
            auto* sr = scene.world.CreateObject("Block")->AddComponent<SpriteRenderer>();
            auto sprite = scene.SolidSprite(30, 0xff0000ffu, 10.f);
            sprite->border = {7, 7, 7, 7};
            sr->SetSprite(sprite);
            sr->drawMode = SpriteDrawMode::Sliced;
            sr->size = {size, size * 0.6f};
            sr->transform()->SetPosition({x, x * 0.5f, 0});
            const auto px = scene.Frame();
            // Every pixel a pixel inside the drawn edge is the sprite's.
            const auto [cx, cy] = HeadlessScene::ScreenOf(x, x * 0.5f);
            const int halfW = static_cast<int>(size * 5) - 1, halfH = static_cast<int>(size * 3) - 1;
            int holes = 0;
            for (int py = cy - halfH; py <= cy + halfH; ++py)
                for (int qx = cx - halfW; qx <= cx + halfW; ++qx) holes += !Near(PixelAt(px, W, qx, py), RED);
            EXPECT_EQ(holes, 0) << "at x " << x << ", size " << size;
        }
}

TEST(SoftwareBlitTest, QuadsTouchingTheRightEdgeFillTheLastColumn) {
    // A sprite ending exactly on the right edge from a fractional left edge (blitted), turned
    // sprites crossing the right edge and the bottom-right corner (copied turned), and large
    // textured triangles there that only the triangle filler draws (one colour per corner).
    HeadlessScene scene(BACKGROUND);
    auto* edge = scene.world.CreateObject("Edge")->AddComponent<SpriteRenderer>();
    constexpr float PPU = 9.5f, WIDTH = 21 / PPU;  // 22.1 screen pixels
    edge->SetSprite(scene.SolidSprite(21, 0xff0000ffu, PPU));
    edge->transform()->SetPosition({10.f - WIDTH / 2, 0, 0});  // right side on x = 10, the edge
    for (float angle : {10.f, 45.f, 80.f}) {
        auto* turned = scene.world.CreateObject("Turned")->AddComponent<SpriteRenderer>();
        turned->SetSprite(scene.SolidSprite(40, 0xff0000ffu, 10.f));
        turned->transform()->SetPosition({9.7f, -4.8f, 0});
        turned->transform()->SetLocalAngle(angle);
    }
    auto filled = scene.SolidSprite(64, 0xff0000ffu);
    scene.world.Module<RenderSystem>().AddOverlay("triangles", [&](RenderDevice& device) {
        const Color a{1, 0, 0, 1}, b{1, 0, 0, 0.99f};
        for (const auto& [x0, y0, x1, y1] : {std::array<float, 4>{120.5f, 3.3f, 200.f, 40.7f},
                                             std::array<float, 4>{150.2f, 60.6f, 263.9f, 131.1f}}) {
            const RenderVertex v[4] = {
                {{x0, y0}, a, {0, 0}}, {{x1, y0}, b, {1, 0}}, {{x1, y1}, a, {1, 1}}, {{x0, y1}, b, {0, 1}}};
            const int split[6] = {0, 1, 3, 1, 2, 3};  // the other diagonal too
            device.DrawTriangles(filled->texture(), v, 4, split, 6);
        }
    });
    const auto px = scene.Frame();
    for (int y = H / 2 - 9; y <= H / 2 + 9; ++y)
        EXPECT_TRUE(Near(PixelAt(px, W, W - 1, y), RED)) << "last column, row " << y;
    for (int y = 5; y <= 38; ++y) EXPECT_TRUE(Near(PixelAt(px, W, W - 1, y), RED)) << "triangles, row " << y;
    EXPECT_TRUE(Near(PixelAt(px, W, W - 1, H - 1), RED)) << "bottom-right corner";
    EXPECT_TRUE(Near(PixelAt(px, W, W - 23, H / 2), BACKGROUND)) << "left of the edge sprite";
}

TEST(SoftwareBlitTest, AnImageReachingPastTheFrameShowsTheSameTexelsWhereverItIsCut) {
    // A scaled image wider than the frame (a backdrop) against the same image drawn whole into a
    // frame large enough for it. Where the scale puts texel edges on whole pixels (1.5, 2, 3
    // pixels a texel) the visible part matches pixel for pixel; at other scales no cut can, and
    // each pixel shows the texel the whole image has there or its neighbour.
    constexpr int TW = 1100, TH = 24;  // past the size the software renderer samples nearest
    std::vector<uint32_t> texels(static_cast<size_t>(TW * TH));
    for (int y = 0; y < TH; ++y)
        for (int x = 0; x < TW; ++x)  // red and green: the column; blue: the row
            texels[static_cast<size_t>(y * TW + x)] = (static_cast<uint32_t>(x & 255) << 24) |
                                                      (static_cast<uint32_t>(1 + (x >> 8)) << 16) |
                                                      (static_cast<uint32_t>(y * 10) << 8) | 0xffu;
    auto column = [](uint32_t p) { return static_cast<int>(((p >> 16 & 0xff) - 1) << 8 | p >> 24); };
    auto row = [](uint32_t p) { return static_cast<int>(p >> 8 & 0xff) / 10; };
    auto drawn = [](uint32_t p) { return (p >> 16 & 0xff) != 0; };
    struct Cut {
        float scale, x, y;  // pixels per texel; top-left corner in the small frame
        bool exact;
    };
    for (const Cut& c : {Cut{1.5f, -701, -7, true}, Cut{2.f, -1300, 40, true}, Cut{3.f, 10, -30, true},
                         Cut{1.37f, -900, -20, false}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " at " << c.x << "," << c.y);
        const float w = TW * c.scale, h = TH * c.scale;
        auto draw = [&](SdlRenderDevice& device, float x, float y) {
            auto texture = device.CreateTexture(TW, TH, texels.data());
            device.Clear(Color::Black());
            const RenderVertex v[4] = {{{x, y}, Color::White(), {0, 0}},
                                       {{x + w, y}, Color::White(), {1, 0}},
                                       {{x + w, y + h}, Color::White(), {1, 1}},
                                       {{x, y + h}, Color::White(), {0, 1}}};
            const int quad[6] = {0, 1, 2, 0, 2, 3};
            device.DrawTriangles(texture.get(), v, 4, quad, 6);
            device.Present();
            return device.ReadPixels();
        };
        auto small = SdlRenderDevice::CreateHeadless(W, H);
        const auto cut = draw(*small, c.x, c.y);
        // The big frame holds the whole image and the small frame's place, at a whole-pixel offset.
        const int dx = std::max(0, 2 - static_cast<int>(std::floor(c.x)));
        const int dy = std::max(0, 2 - static_cast<int>(std::floor(c.y)));
        const int bigW = dx + std::max(W, static_cast<int>(std::ceil(c.x + w))) + 4;
        const int bigH = dy + std::max(H, static_cast<int>(std::ceil(c.y + h))) + 4;
        auto big = SdlRenderDevice::CreateHeadless(bigW, bigH);
        const auto whole = draw(*big, c.x + static_cast<float>(dx), c.y + static_cast<float>(dy));
        int differing = 0, coverage = 0, far = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const uint32_t p = cut[static_cast<size_t>(y * W + x)];
                const uint32_t q = whole[static_cast<size_t>((y + dy) * bigW + x + dx)];
                differing += p != q;
                if (drawn(p) != drawn(q))
                    ++coverage;
                else if (drawn(p))
                    far += std::abs(column(p) - column(q)) > 1 || std::abs(row(p) - row(q)) > 1;
            }
        if (c.exact) {
            EXPECT_EQ(differing, 0);
        } else {
            EXPECT_EQ(far, 0) << "pixels more than a texel from where the whole image has them";
            EXPECT_LE(coverage, W + H) << "at most the image's last row and column differ";
        }
    }
}

}  // namespace
}  // namespace pepper
