// The full-screen overlays of the HUD, the flash and bounce pulses and the value propagators.

#include <gtest/gtest.h>

#include "fx/BigSpeedlines.h"
#include "fx/BlackLines.h"
#include "fx/Bounce.h"
#include "fx/Flash.h"
#include "fx/GlobalAlpha.h"
#include "fx/GlobalHeight.h"
#include "fx/ScreenFlash.h"
#include "fx/Speedlines.h"
#include "platform/core/Input.h"
#include "platform/core/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestSupport.h"
#include "screens/IPhoneX.h"
#include "support/GameTestWorld.h"

namespace pepper {
namespace {

// The HUD overlays are reached through static instance pointers, so a test that uses them
// instantiates the prefab first.
class ScreenEffectsTest : public ::testing::Test {
protected:
    /// An interface object with a graphic of type T under a fresh canvas-less root.
    template <class T>
    T* Widget(const std::string& name, Transform* parent = nullptr) {
        SceneObject* o = env.world.CreateObject(name, parent);
        return o->AddComponent<T>();
    }
    /// Steps until `seconds` of frame time have passed (whole frames).
    void StepFor(float seconds) { env.Step(static_cast<int>(seconds / test::STEP + 0.5f)); }

    test::GameTestWorld env;
};

TEST_F(ScreenEffectsTest, ScreenFlashFadesInAndOutInItsClipAndRestartsWhenCalledAgain) {
    Instantiate(Resources::Load("Prefabs/HUD"));
    ScreenFlash* flash = ScreenFlash::instance;
    ASSERT_NE(flash, nullptr);
    EXPECT_FALSE(flash->gameObject()->activeSelf()) << "hidden until asked";
    auto* image = flash->GetComponent<Image>();

    // The world is frozen when a death flashes: the flash runs on real time.
    Time::SetTimeScale(0);
    flash->Flash();
    StepFor(0.06f);
    EXPECT_GT(image->color.a, 0.9f) << "full white soon after the call";
    StepFor(0.2f);
    // Kept as the mark for the second call: the alpha has to climb above it again, which it could
    // not do if the first fade simply ran on.
    const float fading = image->color.a;
    EXPECT_LT(fading, 0.9f);
    EXPECT_GT(fading, 0.f);

    flash->Flash();
    StepFor(0.06f);
    EXPECT_GT(image->color.a, fading) << "a second call starts over from full white";
    StepFor(0.5f);
    EXPECT_FALSE(flash->gameObject()->activeSelf()) << "the clip's last event hides it";
    // The time scale is global state, so it is put back for whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(ScreenEffectsTest, BlackBarsSlideInOnBeginAndOutOnEnd) {
    Instantiate(Resources::Load("Prefabs/HUD"));
    ASSERT_NE(BlackLines::instance, nullptr);
    ASSERT_NE(Speedlines::instance, nullptr);
    EXPECT_FALSE(Speedlines::instance->gameObject()->activeSelf());
    // The bars are found by child name, and their y scale tells how far they are in: 0 is away, 1
    // is fully shown.
    Transform* top = BlackLines::instance->transform()->Find("Top");
    Transform* bottom = BlackLines::instance->transform()->Find("Bottom");
    ASSERT_TRUE(top && bottom);
    env.Step();
    EXPECT_FLOAT_EQ(top->localScale().y, 0);

    BlackLines::instance->Begin();
    StepFor(0.5f);
    EXPECT_FLOAT_EQ(top->localScale().y, 1);
    EXPECT_FLOAT_EQ(bottom->localScale().y, 1);
    BlackLines::instance->End(false);
    StepFor(0.5f);
    EXPECT_FLOAT_EQ(top->localScale().y, 0);
    EXPECT_FLOAT_EQ(bottom->localScale().y, 0);
}

TEST_F(ScreenEffectsTest, OnATallScreenTheHudStaysClearOfTheNotch) {
    // The screen size is set and IPhoneX reset before the prefab is instantiated, so that the new
    // HUD is laid out for this screen and not for the one before.
    auto hudOn = [&](int width, int height) {
        Screen::Set(width, height);
        IPhoneX::ResetForTests();
        return Instantiate(Resources::Load("Prefabs/HUD"))->transform();
    };
    // A wrong path is reported and then counts as 0, so the remaining elements are still checked.
    // An ASSERT cannot be used here, because it returns without a value and this lambda returns a
    // float.
    auto x = [](Transform* hud, const char* path) {
        Transform* t = hud->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject()->GetComponent<RectTransform>()->anchoredPosition().x : 0.f;
    };
    Transform* usual = hudOn(1280, 720);
    // Has to be read before the second HUD is built, because instance then refers to the speed
    // lines of the tall one.
    EXPECT_FLOAT_EQ(Speedlines::instance->transform()->localScale().x, 1);
    Transform* tall = hudOn(2436, 1125);
    const Vec3 lines = Speedlines::instance->transform()->localScale();
    EXPECT_FLOAT_EQ(lines.x, 1.5f) << "the speed lines widen";
    EXPECT_FLOAT_EQ(lines.y, 1);
    // Each edge element moves 120 toward the middle.
    const struct {
        const char* path;
        float dx;
    } moved[] = {{"ScorePanel", 120}, {"Timer", -120}, {"MobsLeft/Left", 120}, {"MobsLeft/Right", -120}};
    // Comparing the two HUDs keeps the authored coordinates out of the test. A positive shift
    // moves an element to the right, a negative one to the left.
    for (const auto& m : moved) EXPECT_FLOAT_EQ(x(tall, m.path) - x(usual, m.path), m.dx) << m.path;
    // The element in the middle has no edge to clear and must not move.
    EXPECT_FLOAT_EQ(x(tall, "MobsLeft/Top"), x(usual, "MobsLeft/Top"));
    Screen::Set(1280, 720);
    IPhoneX::ResetForTests();
}

TEST_F(ScreenEffectsTest, BigSpeedlinesSpinInRealTimeAndHideThemselvesAfterTheirHideClip) {
    SceneObject* hud = Instantiate(Resources::Load("Prefabs/HUD"));
    Instantiate(Resources::Load("Prefabs/BigSpeedlines"), hud->transform());
    BigSpeedlines* lines = BigSpeedlines::instance;
    ASSERT_NE(lines, nullptr);
    EXPECT_FALSE(lines->gameObject()->activeSelf());

    Time::SetTimeScale(0);  // a reward reveal may run while the game is frozen
    lines->Display();
    StepFor(1.f);
    // One second at SPIN_SPEED. With the time scale at 0 this angle can only come from real time.
    EXPECT_NEAR(lines->container->localAngle(), BigSpeedlines::SPIN_SPEED * 1.f, 0.5f);
    lines->Transition();
    StepFor(0.5f);
    // Transition must leave the object active; it is Hide that ends with the object switched off.
    EXPECT_TRUE(lines->gameObject()->activeSelf());
    lines->Hide();
    StepFor(0.5f);
    EXPECT_FALSE(lines->gameObject()->activeSelf());
    Time::SetTimeScale(1);
}

TEST_F(ScreenEffectsTest, FlashTurnsAGraphicWhiteHalfWayAndGivesItsColourBack) {
    auto* text = Widget<Text>("Label");
    // Starting from black makes the colour channels travel the whole way from 0 to 1, so the
    // half-way check cannot pass by chance.
    text->color = Color::Black();
    env.Step();  // started from inside a frame, as game code does
    Flash::Do(text, 0.2f);
    StepFor(0.1f);
    EXPECT_NEAR(text->color.r, 1, 1e-3);
    EXPECT_NEAR(text->color.b, 1, 1e-3);
    StepFor(0.1f + test::STEP);  // summed frame times may fall a hair short of 0.2
    EXPECT_EQ(text->color, Color::Black()) << "back to exactly the colour it started with";
}

TEST_F(ScreenEffectsTest, BounceSwellsTheScaleAndComesBackToRest) {
    auto* image = Widget<Image>("Medal");
    image->transform()->SetLocalScale({1, 1, 1});
    env.Step();
    Bounce::Do(image, 0.1f, 0.4f);
    StepFor(0.2f);
    // The peak lies half-way through the 0.4 s pulse and adds the amount to the rest scale: 1 +
    // 0.1 = 1.1, on z as well.
    EXPECT_NEAR(image->transform()->localScale().x, 1.1f, 1e-3);
    EXPECT_NEAR(image->transform()->localScale().z, 1.1f, 1e-3);
    StepFor(0.2f + test::STEP);
    // Compared exactly, so the pulse has to finish on the rest scale itself and not merely near
    // it.
    EXPECT_EQ(image->transform()->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(ScreenEffectsTest, APulseOnAHostStopsWhereItIsWhenTheHostGoes) {
    auto* host = Widget<Image>("Panel");
    auto* image = Widget<Image>("Star");
    // The routine runs on host while the scale it changes belongs to image, so either of the two
    // can go first. Both orders are tried below.
    Bounce::Do(host, image, 0.5f, 1.f);
    StepFor(0.5f);
    Destroy(host->gameObject());
    env.Step();
    const float left = image->transform()->localScale().x;
    // The peak would be 1.5 after half of the 1 s pulse. Being above 1.3 shows that the star was
    // caught while swollen, so standing still cannot be mistaken for having come back to 1.
    EXPECT_GT(left, 1.3f);
    // As long as the whole pulse, so a routine that was still alive would have changed the scale
    // by now.
    StepFor(1.f);
    EXPECT_FLOAT_EQ(image->transform()->localScale().x, left);

    // And a graphic that goes before its host's routine ends is not touched again.
    auto* host2 = Widget<Image>("Panel2");
    auto* doomed = Widget<Image>("Doomed");
    RoutineHandle h = Flash::Do(host2, doomed, 1.f);
    env.Step();
    Destroy(doomed->gameObject());
    // Longer than the 1 s flash, so the host's routine has to be over even though its graphic went
    // early.
    StepFor(1.2f);
    EXPECT_EQ(host2->RunningRoutineCount(), 0);
}

TEST_F(ScreenEffectsTest, PropagatorsReachInactiveImagesAndSkipUnchangedValues) {
    // B is both inactive and nested under another image, so finding it takes a search that goes
    // below the direct children and includes inactive objects.
    SceneObject* panel = test::BuildUi(env.world, nlohmann::json::parse(R"([
        {"name": "Panel", "rectTransform": {},
         "components": [{"type": "GlobalAlpha"}, {"type": "GlobalHeight"}],
         "children": [{"name": "A", "rectTransform": {"sizeDelta": [300, 90]}, "components": [{"type": "Image"}],
                       "children": [{"name": "B", "active": false, "rectTransform": {"sizeDelta": [120, 60]},
                                     "components": [{"type": "Image"}]}]}]}])"));
    auto* alpha = panel->GetComponent<GlobalAlpha>();
    auto* height = panel->GetComponent<GlobalHeight>();
    auto* a = panel->Find("A")->GetComponent<Image>();
    auto* b = panel->Find("A/B")->GetComponent<Image>();
    ASSERT_EQ(alpha->images.size(), 2u) << "inactive images are collected too";

    alpha->Apply(0.25f);
    height->Apply(40);
    EXPECT_FLOAT_EQ(b->color.a, 0.25f);
    EXPECT_EQ(b->rectTransform()->sizeDelta(), (Vec2{120, 40})) << "width kept";
    EXPECT_EQ(a->rectTransform()->sizeDelta(), (Vec2{300, 40}));

    // The same value again touches no image.
    b->color.a = 0.9f;
    // B now holds 0.9 as a marker. Writing 0.25 again would wipe it out, and the frame after the
    // call shows that the regular update leaves it alone too.
    alpha->Apply(0.25f);
    env.Step();
    EXPECT_FLOAT_EQ(b->color.a, 0.9f);

    // A value driven through the field (as an animation does) applies after the frame's updates.
    alpha->alpha = 0.5f;
    // 0.5 differs from the 0.25 applied last, so this frame writes to both images, and B loses its
    // marker.
    env.Step();
    EXPECT_FLOAT_EQ(a->color.a, 0.5f);
    EXPECT_FLOAT_EQ(b->color.a, 0.5f);
}

}  // namespace
}  // namespace pepper
