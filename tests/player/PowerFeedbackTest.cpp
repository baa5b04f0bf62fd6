// The power gauge in a real level: how it fills, when the power gesture fires it, and what a
// restart in the middle of a power leaves behind.

#include "player/PowerFeedback.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include "core/PepperSnapMain.h"
#include "enemies/Mob.h"
#include "fx/AudioTestWorld.h"
#include "fx/SoundManager.h"
#include "platform/core/Layers.h"
#include "platform/core/SceneManager.h"
#include "platform/core/ScriptedInput.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Preferences.h"
#include "play/GameState.h"
#include "player/Camera2D.h"
#include "player/Particle.h"
#include "player/Player.h"
#include "progress/Save.h"
#include "support/GameTestWorld.h"
#include "support/TempDir.h"

namespace pepper {
namespace {

using Event = ScriptedInput::Event;

// Loads a real level and brings it to a point where the gauge can charge undisturbed: the
// character has control and cannot be hurt, the first wave is frozen out of reach, no blow is
// running and the gauge is empty. Tests then move time with Charge and send gestures as scripted
// events.
class PowerGaugeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A static flag, so a value left by an earlier test would still be there.
        GameState::retry = false;
        // A fresh store goes in before the save is reset and the level loads, so nothing stored by
        // another test can reach this one.
        Preferences::Set(std::make_unique<MemoryPreferenceStore>());
        Save::ResetForTests();
        // The powers' mixes, beside the test world's own bank.
        std::ofstream(mixes.path / "powers.json") << R"({"snapshots": {
            "snapshot:/PowerNinja": {"buses": {"bus:/Music": {"volume": 0.5}}},
            "snapshot:/PowerPaintball": {"buses": {"bus:/Music": {"volume": 0.6}}},
            "snapshot:/PowerLove": {"buses": {"bus:/Music": {"volume": 0.7}}}}})";
        // Loaded ahead of the level, so the mixes are known by the time a power asks for one.
        Audio().LoadBank(mixes.path / "powers.json");
        env.world.scenes().LoadNow("level2");
        ASSERT_TRUE(StepUntil([] { return Player::instance && Player::instance->interactivity; }, 400));
        player = Player::instance;
        player->invincible = true;  // the mobs must not end the run while the gauge charges
        // The first wave is held out of the way, so no kill or wave end pauses the charge.
        GameState* gs = GameState::instance();
        ASSERT_TRUE(StepUntil(
            [&] {
                // Before the wave appears the list is empty, and the loop below would accept it
                // without having looked at a single mob.
                if (gs->currentMobs.empty()) return false;
                for (const Ref<Mob>& m : gs->currentMobs)
                    if (!m || !m->apparitionCompleted()) return false;
                return true;
            },
            200));
        float x = -20;
        for (const Ref<Mob>& m : gs->currentMobs) {
            // The position advances before it is used: the first mob goes to x = -17, the next to
            // -14, and so on, 3 apart so that they do not overlap.
            m->transform()->SetPosition({x += 3, 18, 0});
            m->Freeze();
        }
        // A blow on the way may be a last punch, under black bars of its own: it ends first.
        ASSERT_TRUE(StepUntil([&] { return !player->punching && !player->endWaveInvincible; }, 400));
        gauge = PowerFeedback::instance;
        ASSERT_NE(gauge, nullptr);
        ASSERT_TRUE(gauge->gameObject()->activeInHierarchy()) << "shown at the level start";
        gauge->Init();  // empty again after the wait above
    }
    void TearDown() override { Save::ResetForTests(); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        return env.StepUntil(done, maxFrames);
    }
    void Play(std::vector<Event> events) { env.Play(std::move(events)); }
    /// A second finger held from the next frame for `frames` frames.
    void HoldSecondFinger(int frames) {
        Event e{};
        e.kind = Event::Kind::Touches;
        e.frame = Time::frameCount() + 1;
        // This is the total number of fingers down, so 2 stands for the second finger joining the
        // first.
        e.touches = 2;
        e.duration = frames;
        Play({e});
    }
    void PressSpace() {
        Event e{};
        e.kind = Event::Kind::Key;
        e.frame = Time::frameCount() + 1;
        e.key = Key::Space;
        Play({e});
    }
    // Adding a half before the cut to a whole number rounds to the nearest frame: a quotient of
    // 249.99 gives 250 frames, where cutting alone would give 249.
    void Charge(float seconds) { env.Step(static_cast<int>(seconds / test::STEP + 0.5f)); }

    // Declared before the world, so it is created first and destroyed last.
    TempDir mixes{"power-mixes"};
    test::AudioTestWorld env;
    Player* player = nullptr;
    PowerFeedback* gauge = nullptr;
};

TEST_F(PowerGaugeTest, FillsOverTheCooldownAndAnnouncesOnceWhenFull) {
    ASSERT_FLOAT_EQ(gauge->cooldown, player->powerCooldown);
    Charge(5);
    EXPECT_NEAR(gauge->fill(), 0.5f, 0.01f);
    // Half full after 5 s means a cooldown of 10 s. This brings the total to 9.9 s, just short of
    // full, and the 0.2 s further down brings it to 10.1 s.
    Charge(4.9f);
    EXPECT_FALSE(gauge->available());
    EXPECT_EQ(gauge->announcements, 0);
    Charge(0.2f);
    EXPECT_TRUE(gauge->available());
    EXPECT_FLOAT_EQ(gauge->fill(), 1);
    EXPECT_EQ(gauge->announcements, 1);
    ASSERT_NE(PowerReady::instance, nullptr);
    EXPECT_TRUE(PowerReady::instance->emitting());
    Charge(2);
    EXPECT_EQ(gauge->announcements, 1) << "announced once";
    EXPECT_FALSE(player->powerUsed) << "a full gauge waits for the gesture";
}

TEST_F(PowerGaugeTest, TheChargeHoldsWhileAPowerRunsAfterDeathAndDuringTheLastPunch) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop raise and lower three different flags of the
        // character.
        bool Player::*flag;
    };
    for (const Case& c : {Case{"power running", &Player::powerRunning}, Case{"dead", &Player::dead},
                          Case{"last punch", &Player::endWaveInvincible}}) {
        SCOPED_TRACE(c.name);
        // Read again for each case, because the gauge charges for a second at the end of the one
        // before. Three such seconds stay well below the 10 s cooldown, so a full gauge cannot
        // hide the growth.
        const float before = gauge->currentCd;
        player->*c.flag = true;
        Charge(1);
        EXPECT_FLOAT_EQ(gauge->currentCd, before);
        player->*c.flag = false;
        Charge(1);
        EXPECT_GT(gauge->currentCd, before);
    }
}

TEST_F(PowerGaugeTest, ASecondFingerHeldFiresOnTheFirstFullFrameAndTheGaugeRefillsAfterThePower) {
    player->id = 1;  // paintball: a power that lasts
    // Held for longer than the 600 frames allowed below, so the finger is already down when the
    // gauge fills and no new press is involved.
    HoldSecondFinger(700);
    ASSERT_TRUE(StepUntil([&] { return player->powerUsed; }, 600));
    // Taken right after the frame that fired the power, as the zero for measuring how long it
    // lasts.
    const float firedAt = Time::time();
    EXPECT_TRUE(player->powerRunning);
    EXPECT_FLOAT_EQ(gauge->fill(), 0) << "emptied by the power";
    EXPECT_FALSE(PowerReady::instance->emitting()) << "the announcement is cleared";

    // While the power runs the gauge neither charges nor fires, the finger still down.
    Charge(7);
    EXPECT_TRUE(player->powerRunning);
    EXPECT_FLOAT_EQ(gauge->currentCd, 0);
    ASSERT_TRUE(StepUntil([&] { return !player->powerRunning; }, 2000));
    EXPECT_NEAR(Time::time() - firedAt, 7.5f, 0.05f) << "paintball lasts 7.5 s of game time";
    EXPECT_FALSE(player->powerInvincible);
    // Takes the finger away, so that the gauge can be watched charging without a gesture.
    env.world.SetInputSource(nullptr);
    Charge(5);
    EXPECT_NEAR(gauge->fill(), 0.5f, 0.02f) << "charging again once the power is over";
}

TEST_F(PowerGaugeTest, TheGestureDoesNothingBeforeTheGaugeIsFullOrWhenThePlayerCannotUseIt) {
    // 9 s is below the 10 s cooldown, so this press must be ignored; the later 1.2 s takes the
    // charge past it.
    Charge(9);
    PressSpace();
    // The press is scripted for the next frame, so it needs at least one step to arrive.
    env.Step(3);
    EXPECT_FALSE(player->powerUsed) << "not full yet";
    Charge(1.2f);
    ASSERT_TRUE(gauge->available());

    struct Case {
        const char* name;
        // Called with true to put the obstacle in place and with false to lift it again.
        std::function<void(bool)> block;
    };
    GameState* gs = GameState::instance();
    // Kept so that the level-complete case can put the wave number back.
    const int wave = gs->currentWave;
    const std::vector<Case> cases = {
        {"not interactive", [&](bool on) { player->interactivity = !on; }},
        {"level complete",
         [&](bool on) { gs->currentWave = on ? static_cast<int>(gs->waves.size()) : wave; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Ref<Mob>> mobs = gs->currentMobs;
        // The level-complete case moves the wave number past the last wave and also empties the
        // list, so no mob is left in the finished level. The copy taken above restores it.
        if (std::string(c.name) == "level complete") gs->currentMobs.clear();
        c.block(true);
        PressSpace();
        env.Step(3);
        EXPECT_FALSE(player->powerUsed);
        c.block(false);
        gs->currentMobs = mobs;
    }
    // Here the gauge is asked directly, without a gesture, and the flag is set by hand so that no
    // real death takes place.
    player->dead = true;
    EXPECT_FALSE(gauge->available()) << "a dead character has no power";
    player->dead = false;

    // The same press now works, which shows that the earlier ones were refused because of the
    // obstacles.
    PressSpace();
    env.Step(3);
    EXPECT_TRUE(player->powerUsed) << "and with nothing in the way, Space fires it";
}

TEST_F(PowerGaugeTest, ARestartInTheMiddleOfAPowerLeavesTheRunAsAtItsStart) {
    Camera2D* camera = Camera2D::instance;
    // Read before the first power, so each restart is compared with the untouched value.
    const float smoothing = camera->sizeSmoothTime;
    const int mob = Layers::NameToLayer("Mob"), projectile = Layers::NameToLayer("Projectile"),
              playerLayer = Layers::NameToLayer("Player");
    // Power 0 is left out because it is over within its own activation and has no middle to
    // restart in.
    for (int id : {1, 2, 3}) {
        SCOPED_TRACE(id);
        player->id = id;
        // Past the cooldown at once, which saves waiting 10 s for each power.
        gauge->currentCd = gauge->cooldown + 1;
        PressSpace();
        env.Step(3);  // inside the ninja's first wait, in the middle of the others
        ASSERT_TRUE(player->powerRunning);
        if (id == 2) {
            ASSERT_LT(PepperSnapMain::timeScale(), 0.1f);
        }
        SoundManager* sounds = SoundManager::instance();
        ASSERT_NE(sounds, nullptr);
        // Ordered by character id, so that id - 1 finds the mix of the running power: id 1 takes
        // the first, paintball.
        const EventInstance* mixes[] = {&sounds->powerPaintballMix, &sounds->powerNinjaMix,
                                        &sounds->powerLoveMix};
        EXPECT_TRUE(SoundManager::IsPlaying(*mixes[id - 1])) << "the power's mix is on";
        // The restart is not complete when the call returns. The start counter going up is the
        // sign that the new run has begun.
        const int starts = GameState::instance()->starts;
        GameState::instance()->Restart(false, false);
        ASSERT_TRUE(StepUntil([&] { return GameState::instance()->starts > starts; }, 50));
        env.Step();
        EXPECT_LT(gauge->fill(), 0.01f) << "the new run starts with an empty gauge";
        EXPECT_FLOAT_EQ(PepperSnapMain::timeScale(), PepperSnapMain::defaultTimeScale());
        EXPECT_FALSE(player->powerRunning);
        EXPECT_FALSE(player->powerInvincible);
        for (const EventInstance* mix : mixes) EXPECT_FALSE(SoundManager::IsPlaying(*mix));
        EXPECT_FLOAT_EQ(camera->sizeSmoothTime, smoothing);
        // The layer settings belong to the physics as a whole, so a pass-through left on by a
        // power would carry over into the new run.
        EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(mob, playerLayer));
        EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(projectile, playerLayer));
        EXPECT_FLOAT_EQ(player->maxSpeed, player->currentMaxSpeed);
        // Waits for the character to have control again before its size is checked. The next power
        // in the loop needs that control too, since its gesture is refused without it.
        ASSERT_TRUE(StepUntil([&] { return player->interactivity; }, 400));
        EXPECT_FLOAT_EQ(player->container->localScale().x, 1);
    }
}

}  // namespace
}  // namespace pepper

namespace pepper {
namespace {

TEST_F(PowerGaugeTest, AGaugeFilledUnderTheBlackBarsIsAnnouncedWhenTheyEnd) {
    env.Step(120);  // the intro banner's own bars end a little after the character gets control
    // The frames above have charged the gauge, so it is emptied to make the 10.2 s below a full
    // charge from zero.
    gauge->Init();
    // The hiding is switched on by hand, so it lasts for the whole charge and ends exactly where
    // the test chooses.
    gauge->HideUnderBlackLines();
    Charge(10.2f);
    ASSERT_TRUE(gauge->available());
    EXPECT_EQ(gauge->announcements, 0) << "hidden by the bars";
    // The announcement held back under the bars is made within this call, with no frame in
    // between.
    gauge->StopHidingUnderBlackLines();
    EXPECT_EQ(gauge->announcements, 1);
    Charge(1);
    EXPECT_EQ(gauge->announcements, 1);
}

}  // namespace
}  // namespace pepper
