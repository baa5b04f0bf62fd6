// The "Bestiary" scene as it is looked at: loaded from its file, drawn headless, kept as a PNG in
// a fresh folder, and read back where each banana and projectile stands.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "enemies/MobEventReceiver.h"
#include "platform/Platform.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Input.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/Display.h"
#include "platform/render/Png.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace pepper {
namespace {

// Renders one scene headless and judges it by animator state and by pixels. The fixture registers
// the components, opens a temporary folder and joins a world to an offscreen display; Frames then
// steps both together and leaves the last image in `pixels`. The test loads the scene, runs it for
// about two seconds, saves the image, then looks up objects by name and counts outline-coloured
// pixels around their positions. Frames has to run before the pixel checks, since they read the
// stored image and not the live display.
constexpr int W = 1280, H = 720;
// The scene's camera: orthographic size 11 at the origin.
constexpr float PIXELS_PER_UNIT = H / 22.f;

// A name here serves twice: as the slot's object name in the scene rows and as the suffix of its
// controller, so "Banazai" must use "enemy/Banazai".
const char* const KINDS[] = {"Raroruvudev",  "Bananacopter", "Banazai",      "Bananagrenade", "Superbanana",
                             "Bananabunker", "Bananapichon", "Bananaballon", "BananaDino"};
const char* const FIRES[] = {"ParableFire", "HomingFire", "Grenade", "Mine", "Sun"};

class BestiaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPlatformComponents();
        Register<MobEventReceiver>();
        AnimationLibrary::Clear();
        Screen::Set(W, H);
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/pepper_bestiary_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        display = Display::CreateHeadless(W, H);
        world = std::make_unique<World>();
        world->Module<RenderSystem>().SetDevice(&display->device());
    }
    void TearDown() override {
        // The world goes before the display because its RenderSystem was given a raw pointer to
        // the display's device.
        world.reset();
        display.reset();
        Screen::Set(1280, 720);
        AnimationLibrary::Clear();
        std::filesystem::remove_all(folder);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            display->BeginFrame();
            world->Frame(1.0 / 60.0);
            display->EndFrame();
        }
        // Only the image after the last frame is kept; a later call replaces it.
        pixels = display->device().ReadPixels();
    }
    /// Pixels near the character outline colour in a box of `half` units around a world point.
    int OutlinePixels(Vec3 at, float half) const {
        int count = 0;
        const int cx = static_cast<int>(W / 2 + at.x * PIXELS_PER_UNIT);
        // World y points up while image rows count down, hence the minus: y = 5 lands at row 360 -
        // 163 = 197.
        const int cy = static_cast<int>(H / 2 - at.y * PIXELS_PER_UNIT);
        const int r = static_cast<int>(half * PIXELS_PER_UNIT);
        // Clamping to the image keeps the index in range; a box wholly outside it counts zero, so
        // an object out of view fails as not drawn.
        for (int y = std::max(0, cy - r); y < std::min(H, cy + r); ++y)
            for (int x = std::max(0, cx - r); x < std::min(W, cx + r); ++x) {
                const uint32_t p = pixels[static_cast<size_t>(y) * W + x];
                const int red = static_cast<int>(p >> 24), green = static_cast<int>((p >> 16) & 0xff),
                          blue = static_cast<int>((p >> 8) & 0xff);
                // Red sits in the top byte. The tolerance is exclusive, so red passes from 20 to
                // 66, which leaves room for blended edges.
                if (std::abs(red - 0x2b) < 24 && std::abs(green - 0x1b) < 24 && std::abs(blue - 0x30) < 24)
                    ++count;
            }
        return count;
    }

    std::filesystem::path folder;
    std::unique_ptr<Display> display;
    std::unique_ptr<World> world;
    std::vector<uint32_t> pixels;
};

TEST_F(BestiaryTest, EveryKindAndProjectileLoadsAndShowsItselfIdleAndFiring) {
    // Capture starts before the load, so warnings raised while the scene is being read count as
    // well.
    LogCapture log;
    world->scenes().LoadNow("Bestiary");
    Frames(122);  // past the apparitions, each firing at its shot (its second pass), blasts bursting
    const auto shot = folder / "bestiary.png";
    ASSERT_TRUE(SavePng(pixels, W, H, shot.string()));
    EXPECT_EQ(ReadPngSize(shot.string()), std::make_pair(W, H));

    SceneObject* idle = world->Find("Idle");
    SceneObject* firing = world->Find("Firing");
    SceneObject* fires = world->Find("Fires");
    ASSERT_TRUE(idle && firing && fires);
    for (const char* kind : KINDS) {
        for (SceneObject* row : {idle, firing}) {
            SceneObject* slot = row->Find(kind);
            ASSERT_NE(slot, nullptr) << row->name << "/" << kind;
            auto* a = slot->GetComponentInChildren<Animator>();
            ASSERT_NE(a, nullptr) << kind;
            EXPECT_EQ(a->controller()->name, std::string("enemy/") + kind);
            const bool bunker = std::string(kind) == "Bananabunker";
            // The bunker has no firing pose in this scene: in the "Firing" row it is expected to
            // be shut.
            const char* want = row == idle ? "idle" : bunker ? "closed" : "fire";
            EXPECT_TRUE(a->IsInState(want))
                << row->name << "/" << kind << " is in " << a->GetCurrentStateName();
            if (!bunker) {
                auto* face = a->gameObject()->Find("Face")->GetComponent<SpriteRenderer>();
                EXPECT_EQ(face->spritePath(), row == idle ? "enemy/Faces/angry" : "enemy/Faces/fire") << kind;
            }
            // A half size of 1 gives a box of 64 by 64 pixels, so 150 asks for under 4% of its
            // 4096: enough to prove presence without fixing the exact drawing.
            EXPECT_GT(OutlinePixels(slot->transform()->position(), 1.f), 150)
                << row->name << "/" << kind << " is not drawn";
        }
    }
    for (const char* f : FIRES) {
        SceneObject* slot = fires->Find(f);
        ASSERT_NE(slot, nullptr) << f;
        EXPECT_TRUE(slot->GetComponentInChildren<Animator>()->IsInState("fly")) << f;
        // Projectiles get a tighter box, 44 pixels wide, and a lower count to match.
        EXPECT_GT(OutlinePixels(slot->transform()->position(), 0.7f), 40) << f << " is not drawn";
    }
    for (const char* show : {"GrenadeWarning", "MineWarning"})
        EXPECT_TRUE(fires->Find(show)->GetComponentInChildren<Animator>()->IsInState("warning")) << show;
    for (const char* show : {"RocketBoom", "SunBoom"})
        EXPECT_TRUE(fires->Find(show)->GetComponentInChildren<Animator>()->IsInState("boom")) << show;
    // Every clip found its rig and every event its receiver.
    for (const auto& line : log.Lines())
        if (line.level >= LogLevel::Warning) ADD_FAILURE() << line.text;
}

}  // namespace
}  // namespace pepper
