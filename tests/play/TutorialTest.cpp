// The first level's lessons played through the input layer, as a newcomer's taps would reach
// them: each waits for the right tap, a wrong one changes nothing, and after the third lesson
// play goes on from the level's third wave.

#include "screens/Tutorial.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "core/PepperSnapMain.h"
#include "enemies/Mob.h"
#include "platform/core/SceneManager.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Preferences.h"
#include "platform/ui/RectTransform.h"
#include "play/GameState.h"
#include "player/Player.h"
#include "player/PowerFeedback.h"
#include "player/Shoot.h"
#include "progress/Save.h"
#include "support/GameTestWorld.h"

namespace pepper {
namespace {

/// A hand on the screen that the test moves: one tap at a point, or fingers held.
class Hand : public InputSource {
public:
    void Tap(Vec2 screen) { tap_ = screen; }
    void Fingers(int count, int frames) {
        fingers_ = count;
        framesLeft_ = frames;
    }
    void Poll(long long, const InputFrame&, InputFrame& frame) override {
        if (releasing_) {
            frame.pointerUp = true;
            frame.pointerPosition = *releasing_;
            releasing_.reset();
        }
        if (tap_) {
            frame.pointerDown = frame.pointerHeld = true;
            frame.pointerPosition = *tap_;
            frame.touchCount = 1;
            releasing_ = tap_;
            tap_.reset();
        }
        if (framesLeft_ > 0) {
            --framesLeft_;
            frame.touchCount = fingers_;
        }
    }

private:
    std::optional<Vec2> tap_, releasing_;
    int fingers_ = 0, framesLeft_ = 0;
};

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::retry = false;
        Preferences::Set(std::make_unique<MemoryPreferenceStore>());
        Save::ResetForTests();
        env.world.SetInputSource(&hand);
        env.world.scenes().LoadNow("level1");
        env.Step();
        tutorial = Tutorial::instance;
        ASSERT_NE(tutorial, nullptr) << "the first level brings its lessons";
    }
    void TearDown() override {
        env.world.SetInputSource(nullptr);
        Save::ResetForTests();
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        return env.StepUntil(done, maxFrames);
    }
    bool Shown(const Ref<SceneObject>& o) const { return o && o->activeInHierarchy(); }
    Vec2 TargetOnScreen() const {
        const Rect r = tutorial->target->GetComponent<RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    /// A tap well away from the target.
    Vec2 AwayFromTarget() const {
        const Vec2 t = TargetOnScreen();
        return {t.x < Screen::width() / 2 ? Screen::width() - 40.f : 40.f, 40.f};
    }
    void ExpectWaitingFrozen() {
        EXPECT_FLOAT_EQ(PepperSnapMain::timeScale(), 0) << "the world waits for the tap";
        EXPECT_TRUE(Shown(tutorial->grey));
    }

    test::GameTestWorld env;
    Hand hand;
    Tutorial* tutorial = nullptr;
};

TEST_F(TutorialTest, TheThreeLessonsPassInOrderWithTheRightTapsAndPlayGoesOnFromTheThirdWave) {
    Player* player = Player::instance;
    GameState* gs = GameState::instance();

    // Lesson 1: throw the tongue at the marked point, then let go anywhere.
    ASSERT_TRUE(StepUntil([&] { return Shown(tutorial->target); }, 600));
    ExpectWaitingFrozen();
    hand.Tap(AwayFromTarget());
    env.Step(20);
    EXPECT_TRUE(Shown(tutorial->target)) << "a tap beside the target does nothing";
    EXPECT_FALSE(player->shoot->gameObject()->activeSelf());
    hand.Tap(TargetOnScreen());
    ASSERT_TRUE(StepUntil([&] { return !Shown(tutorial->target); }, 5));
    EXPECT_FLOAT_EQ(PepperSnapMain::timeScale(), PepperSnapMain::defaultTimeScale());
    EXPECT_TRUE(player->shoot->gameObject()->activeSelf()) << "the tongue flies to the marked point";
    EXPECT_FALSE(player->interactivity);

    ASSERT_TRUE(StepUntil([&] { return Shown(tutorial->release); }, 600));
    ExpectWaitingFrozen();
    hand.Tap(TargetOnScreen());  // anywhere will do, the hint itself included
    ASSERT_TRUE(StepUntil([&] { return !Shown(tutorial->release); }, 5));
    EXPECT_FALSE(player->shoot->gameObject()->activeSelf()) << "let go";
    EXPECT_TRUE(player->interactivity) << "free to move from here on";
    EXPECT_EQ(tutorial->state, 0);

    // Lesson 2, after the restart: hook the banana of the first wave.
    ASSERT_TRUE(StepUntil([&] { return tutorial->state == 1 && Shown(tutorial->target); }, 900));
    ExpectWaitingFrozen();
    EXPECT_EQ(gs->currentMobs.size(), 1u) << "the first wave is the lesson's banana";
    EXPECT_FALSE(player->interactivity);
    hand.Tap(AwayFromTarget());
    env.Step(10);
    EXPECT_TRUE(Shown(tutorial->target));
    hand.Tap(TargetOnScreen());
    ASSERT_TRUE(StepUntil([&] { return !Shown(tutorial->target); }, 5));
    EXPECT_TRUE(player->shoot->gameObject()->activeSelf()) << "the tongue goes for the banana";

    // Lesson 3: the power, with a second finger.
    ASSERT_TRUE(StepUntil([&] { return tutorial->state == 2 && Shown(tutorial->power); }, 900));
    ExpectWaitingFrozen();
    PowerFeedback* gauge = PowerFeedback::instance;
    ASSERT_TRUE(gauge && gauge->gameObject()->activeInHierarchy());
    EXPECT_TRUE(gauge->runningTuto);
    hand.Tap(TargetOnScreen());  // one finger is not the power gesture
    env.Step(10);
    EXPECT_TRUE(Shown(tutorial->power));
    EXPECT_FALSE(player->powerUsed);
    hand.Fingers(2, 3);
    ASSERT_TRUE(StepUntil([&] { return !Shown(tutorial->power); }, 5));
    EXPECT_TRUE(player->powerUsed);
    EXPECT_FLOAT_EQ(PepperSnapMain::timeScale(), PepperSnapMain::defaultTimeScale());
    env.Step(60);
    EXPECT_FLOAT_EQ(gauge->fill(), 0) << "the lesson's power is used once";

    // The level proper, from its third wave, with the HUD.
    ASSERT_TRUE(StepUntil([&] { return tutorial->state == 4 && player->interactivity; }, 900));
    EXPECT_EQ(gs->currentWave, 2);
    EXPECT_FALSE(gs->tutoDisplay());
    ASSERT_TRUE(StepUntil([&] { return !gs->currentMobs.empty(); }, 60));
    EXPECT_EQ(gs->currentMobs.size(), static_cast<size_t>(gs->waves[2].waveDatas[0].count));
    EXPECT_FALSE(Shown(tutorial->grey));

    // A restart outside the lessons' own (the pause screen's retry) starts them again.
    gs->Restart(false, false);
    ASSERT_TRUE(StepUntil([&] { return gs->starts > 4; }, 30));
    EXPECT_EQ(tutorial->state, 0);
}

}  // namespace
}  // namespace pepper
