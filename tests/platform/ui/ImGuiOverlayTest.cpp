/*
 * Runs an ImGui overlay over a headless display and checks that its panels draw, take the pointer
 * and answer key presses. A test fills in input.next and calls Frame; the world polls that input,
 * updates its components and draws between the display's BeginFrame and EndFrame. The "Tuning"
 * panel counts button presses in the fixture, while TapFilter records what the overlay answers
 * during Update. The display owns the device the world renders to, so it has to outlive the world.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/render/Display.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/ImGuiOverlay.h"

namespace pepper {
namespace {

/// The pointer and keys, set by the test before each frame.
struct TestInput : InputSource {
    InputFrame next;
    // Hands over the prepared input, then clears what should last a single frame: pointer down,
    // pointer up and key presses. Position and held state stay, so a second Frame() continues a
    // press instead of starting another.
    void Poll(long long, const InputFrame&, InputFrame& frame) override {
        frame = next;
        next.pointerDown = next.pointerUp = false;
        next.keysDown.clear();
    }
};

/// Asks the overlay from Update, where the game's tap filter asks.
struct TapFilter : Component {
    bool wanted = false;
    void Update() override { wanted = ImGuiOverlay::current()->WantsPointer(); }
};

class ImGuiOverlayTest : public ::testing::Test {
protected:
    static constexpr int W = 640, H = 360;
    void SetUp() override {
        Screen::Set(W, H);
        display = Display::CreateHeadless(W, H);
        world = std::make_unique<World>();
        world->Module<RenderSystem>().SetDevice(&display->device());
        world->SetInputSource(&input);
        overlay = &ImGuiOverlay::Install(*world);
        // The callback captures the fixture and counts into presses. Fixed position and sizes let
        // the tests work out where the window and button are.
        overlay->AddPanel("Tuning", [this] {
            ImGui::SetNextWindowPos({40, 40});
            ImGui::SetNextWindowSize({240, 120});
            ImGui::Begin("Tuning");
            if (ImGui::Button("Boost", {120, 40})) ++presses;
            ImGui::End();
        });
    }
    void TearDown() override {
        // The world goes first because its render system still points at the display's device.
        world.reset();
        display.reset();
        Screen::Set(1280, 720);
    }
    void Frame() {
        display->BeginFrame();
        world->Frame(1.0 / 60.0);
        display->EndFrame();
    }
    void PointerAt(Vec2 p, bool down, bool up, bool held) {
        input.next.pointerPosition = p;
        input.next.pointerDown = down;
        input.next.pointerUp = up;
        input.next.pointerHeld = held;
    }

    TestInput input;
    std::unique_ptr<Display> display;
    std::unique_ptr<World> world;
    ImGuiOverlay* overlay = nullptr;
    int presses = 0;
};

TEST_F(ImGuiOverlayTest, PanelsDrawOnTopAndTakeThePointer) {
    // The window covers x 40 to 280 and y 40 to 160, so this point is well clear of it.
    PointerAt({600, 340}, false, false, false);
    Frame();
    Frame();
    const auto pixels = display->device().ReadPixels();
    // The window body (ImGui's dark theme) covers the black frame there.
    const uint32_t inside = pixels[static_cast<size_t>(130 * W + 200)],
                   outside = pixels[static_cast<size_t>(300 * W + 500)];
    EXPECT_NE(inside, outside);
    EXPECT_FALSE(overlay->WantsPointer()) << "pointer away from the window";

    // A tap on the button, pressed where the pointer was not the frame before (a finger):
    // the game already hears, in Update, that the tap is ImGui's.
    auto* filter = world->CreateObject("Filter")->AddComponent<TapFilter>();
    // Window corner, plus room for the padding and title bar, plus half of the 120 × 40 button:
    // {108, 90}, about its middle.
    const Vec2 button{40 + 8 + 60, 40 + 30 + 20};
    PointerAt(button, true, false, true);
    Frame();
    EXPECT_TRUE(filter->wanted) << "over the window, before ImGui's own frame saw the pointer there";
    Frame();
    // An ImGui button fires on release over the item that was pressed, so the whole tap has to add
    // exactly one press.
    PointerAt(button, false, true, false);
    Frame();
    Frame();
    EXPECT_EQ(presses, 1);

    overlay->RemovePanel("Tuning");
    Frame();
    Frame();
    EXPECT_FALSE(overlay->WantsPointer()) << "no window any more";
}

TEST_F(ImGuiOverlayTest, F3TogglesTheFrameCounter) {
    EXPECT_FALSE(overlay->fpsVisible());
    input.next.keysDown = {Key::F3};
    Frame();
    EXPECT_TRUE(overlay->fpsVisible());
    // The key press was cleared by the first poll, so these frames don't toggle the counter again.
    // They give it 40 steps of 1/60 s to measure.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_NEAR(overlay->fps(), 60, 1) << "measured on the frames' real time";
    input.next.keysDown = {Key::F3};
    Frame();
    EXPECT_FALSE(overlay->fpsVisible());
}

}  // namespace
}  // namespace pepper
