// The referee of a run: kills scored into combos and streaks, waves cleared, the endless draw,
// the failure countdown and a won level, in small worlds and in a real level.

#include "play/GameState.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "enemies/SimpleBananas.h"
#include "fx/AudioTestWorld.h"
#include "fx/SoundManager.h"
#include "fx/Speedlines.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/ScriptedInput.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Preferences.h"
#include "play/Score.h"
#include "progress/Save.h"
#include "screens/Victory.h"
#include "support/EnemyArena.h"

namespace pepper {
namespace {

// A run with a camera and the character, and mobs made in code.
class ScoringTest : public ::testing::Test {
protected:
    // Three waves leave later ones to move on to, so clearing the first does not end the run.
    void SetUp() override {
        gs = GameState::instance();
        gs->waves.resize(3);
    }
    /// A mob of the wave, held out of play (inactive) so that it only dies when a test says.
    Raroruvudev* MobWorth(int bananaCount) {
        // Mobs stand 3 units apart from x = 20 on (20, 23, 26 and so forth), so no two share a
        // place.
        Raroruvudev* m = arena.SpawnWith<Raroruvudev>({static_cast<float>(20 + mobs++ * 3), 0},
                                                      [&](Raroruvudev& r) { r.bananaCount = bananaCount; });
        m->gameObject()->SetActive(false);
        return m;
    }
    /// Kills a fresh mob worth `bananaCount` by `cause`; the points it scored.
    int Kill(int bananaCount, int cause) {
        // The score is read as a difference because currentScore keeps growing through a combo.
        const int before = gs->currentScore;
        Raroruvudev* m = MobWorth(bananaCount);
        MobWorth(1);  // keeps the wave going
        gs->Collect(m, cause);
        return gs->currentScore - before;
    }
    // Adding 0.5 rounds to the nearest whole frame; plain truncation could lose one when the
    // division lands just under an integer.
    void Wait(float seconds) { arena.env.Step(static_cast<int>(seconds / test::STEP + 0.5f)); }

    test::EnemyArena arena{true};
    GameState* gs = nullptr;
    int mobs = 0;
};

// The position in the table is the cause passed to Collect. A multiplier of 1.5, for example,
// gives 4.5 and so 4 points, and 2 gives 6.
TEST_F(ScoringTest, EachWayToDieScoresByItsMultiplier) {
    // bananaCount 3 at multiplier 1: floor(multiplier × 3).
    const std::array<int, 10> expected = {4, 4, 3, 6, 3, 1, 1, 1, 3, 3};
    for (int cause = 0; cause < static_cast<int>(expected.size()); ++cause) {
        // Ends the combo of the previous cause, so each kill is the first of its own and no combo
        // factor enters the points.
        gs->CompleteCombo(0);
        EXPECT_EQ(Kill(3, cause), expected[cause]) << "cause " << cause;
        EXPECT_EQ(gs->combo, 1);
    }
}

TEST_F(ScoringTest, TheComboClimbsToFifteenAndStaysThere) {
    // Each kill is worth 1 × combo, so these fifteen score 1 to 15, 120 in all.
    for (int i = 1; i <= 15; ++i) Kill(1, Mob::EXPLODED_BY_PS);
    EXPECT_EQ(gs->combo, 15);
    // The sixteenth kill gives 67.5, floored to 67. The combo factor stays at 15 while the streak
    // goes on counting to 16.
    EXPECT_EQ(Kill(3, Mob::HIT_WALL_WHILE_PROJECTILE), 67) << "floor(1.5 × 3 × 15)";
    EXPECT_EQ(gs->combo, 15);
    EXPECT_EQ(gs->streak, 16);
    EXPECT_EQ(gs->maxStreak, 16);
    EXPECT_EQ(gs->currentScore, 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 + 13 + 14 + 15 + 67);
}

TEST_F(ScoringTest, AComboLastsSevenAndAHalfSecondsFromTheLastKill) {
    Kill(1, Mob::EXPLODED_BY_PS);
    Wait(3);
    Kill(1, Mob::EXPLODED_BY_PS);
    // The third kill comes 10 s after the first but only 7 s after the second, so it chains only
    // if each kill restarts the timer.
    Wait(7);
    Kill(1, Mob::EXPLODED_BY_PS);
    EXPECT_EQ(gs->combo, 3) << "kills at 0, 3 and 10 s chain";
    EXPECT_EQ(gs->currentScore, 1 + 2 + 3);
    // Points stay in currentScore while the combo runs and reach totalScore when it ends.
    EXPECT_EQ(gs->totalScore, 0);

    Wait(7.6f);
    Kill(1, Mob::EXPLODED_BY_PS);
    EXPECT_EQ(gs->combo, 1) << "7.6 s later a new combo starts";
    EXPECT_EQ(gs->totalScore, 6) << "the old one is banked";
    EXPECT_EQ(gs->maxStreak, 3);
    EXPECT_EQ(gs->streak, 1);
}

TEST_F(ScoringTest, AWaveClearsOnlyWhenItsLastMobIsDeadAndOnlyOnce) {
    // Both mobs are inactive, so the wave must count mobs that exist, not just those in play.
    Raroruvudev* a = MobWorth(1);
    Raroruvudev* b = MobWorth(1);  // created, not shown yet
    gs->Collect(a, Mob::EXPLODED_BY_PS);
    EXPECT_EQ(gs->currentWave, 0) << "a mob still to come keeps the wave going";
    gs->Collect(b, Mob::EXPLODED_BY_PS);
    EXPECT_EQ(gs->currentWave, 1);
    // A kill that arrives after the wave was cleared (during the last punch) scores but does not
    // clear the next wave.
    gs->Collect(a, Mob::EXPLODED_BY_PS);
    // Collecting the same mob a second time plays the late kill; currentWave must not move on to
    // 2.
    EXPECT_EQ(gs->currentWave, 1);
}

TEST(ScoreTokensTest, ACombosPointsSplitIntoTokensThatAddUp) {
    struct Case {
        int points, count, each, first;
    };
    // The first token carries the remainder: 735 over 50 tokens is 14 each with 35 left, so the
    // first is 14 + 35 = 49, and 49 + 49 × 14 = 735.
    const Case cases[] = {{735, 50, 14, 49}, {25, 2, 12, 13}, {7, 1, 7, 7}, {10, 1, 10, 10}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        const Score::Split s = Score::SplitTokens(c.points);
        EXPECT_EQ(s.count, c.count) << c.points;
        EXPECT_EQ(s.each, c.each) << c.points;
        EXPECT_EQ(s.first, c.first) << c.points;
        if (s.count > 0) {
            EXPECT_EQ(s.first + (s.count - 1) * s.each, c.points);
        }
    }
}

TEST_F(ScoringTest, TheDisplayedTotalEndsEqualToTheBankedTotal) {
    // The HUD prefab brings the Score that shows the total, so it has to exist before the combo is
    // banked.
    World::Current()->Instantiate(Resources::Load("Prefabs/HUD"));
    ASSERT_NE(Score::instance, nullptr);
    Score::instance->Init();
    Kill(7, Mob::EXPLODED_BY_PS);  // 7 points: less than one token's worth
    gs->CompleteCombo(0);
    EXPECT_EQ(gs->totalScore, 7);
    // The banked total is right at once, but the displayed one follows later; 3 s gives it time to
    // catch up.
    Wait(3);
    EXPECT_EQ(Score::instance->totalScore, 7) << "a small combo still reaches the displayed total";
}

TEST(EndlessDrawTest, NeverRepeatsTheLastWaveAndIsUniformAmongTheOthers) {
    GameState state;
    state.infiniteMode = true;
    state.waves.resize(3);
    // A fixed seed makes the counts, and so the tolerances below, repeatable.
    Random::Seed(7);
    std::array<int, 3> first{};
    for (int i = 0; i < 3000; ++i) {
        // With -1 no wave counts as the last one, so all three can be drawn: 3000 draws, about
        // 1000 each.
        state.lastIndex = -1;
        ++first[state.DrawWave()];
    }
    for (int n : first) EXPECT_NEAR(n, 1000, 100);

    std::array<std::array<int, 3>, 3> after{};
    state.lastIndex = 0;
    // Six ordered pairs of different waves are possible, so 6000 draws give about 1000 for each
    // pair.
    for (int i = 0; i < 6000; ++i) {
        const int index = state.DrawWave();
        ASSERT_NE(index, state.lastIndex);
        ++after[state.lastIndex][index];
        // DrawWave only reads lastIndex; the caller stores the result, which is why the old value
        // still serves as the row above.
        state.lastIndex = index;
    }
    for (int last = 0; last < 3; ++last)
        for (int next = 0; next < 3; ++next)
            if (next != last) {
                EXPECT_NEAR(after[last][next], 1000, 130) << last << " -> " << next;
            }

    // With one wave, barring a repeat would leave nothing to draw, so the rule gives way.
    state.waves.resize(1);
    state.lastIndex = 0;
    EXPECT_EQ(state.DrawWave(), 0) << "a single wave is drawn again and again";
}

// A real level: the opening, waves from its spawn points, a death, a win.
class LevelFlowTest : public ::testing::Test {
protected:
    // The retry flag and the save outlive a single test, so both are reset, over an empty
    // in-memory store, before the level loads. The tests begin once the opening has handed control
    // to the player.
    void SetUp() override {
        GameState::retry = false;
        Preferences::Set(std::make_unique<MemoryPreferenceStore>());
        Save::ResetForTests();
        env.world.scenes().LoadNow("level2");
        ASSERT_TRUE(StepUntil([] { return Player::instance && Player::instance->interactivity; }, 400));
        gs = GameState::instance();
    }
    void TearDown() override { Save::ResetForTests(); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        return env.StepUntil(done, maxFrames);
    }
    /// Frames until the run has started again (its pass through Start).
    int FramesUntilRestart(int maxFrames) {
        // Counts passes through Start instead of watching gameOver. If no restart comes, the
        // result is maxFrames.
        const int starts = gs->starts;
        int frames = 0;
        while (gs->starts == starts && frames < maxFrames) {
            env.Step();
            ++frames;
        }
        return frames;
    }
    void TapAt(long long frame) {
        ScriptedInput::Event tap{};
        tap.kind = ScriptedInput::Event::Kind::Tap;
        tap.frame = frame;
        tap.point = {10, 10};
        env.Play({tap});
    }

    test::GameTestWorld env;
    GameState* gs = nullptr;
};

TEST_F(LevelFlowTest, TheFirstWaveComesThroughTheSpawnPoints) {
    // The whole group is listed as soon as it is created, while its members become active one by
    // one; hence the separate wait for the last of them.
    ASSERT_TRUE(StepUntil([&] { return !gs->currentMobs.empty(); }, 60));
    EXPECT_EQ(gs->currentMobs.size(), gs->waves[0].waveDatas[0].count);
    ASSERT_TRUE(StepUntil(
        [&] { return gs->currentMobs.back() && gs->currentMobs.back()->gameObject()->activeSelf(); }, 30))
        << "each mob appears after its spawn delay";
}

TEST_F(LevelFlowTest, ADeathRestartsAfterFourSecondsOrSoonerOnATapFromTwoPointTwo) {
    gs->GameOver(1);
    EXPECT_TRUE(gs->gameOver);
    EXPECT_TRUE(Player::instance->dead);
    env.Step(10);
    const int starts = gs->starts;
    gs->GameOver(2);  // a second lethal hit during the countdown does nothing
    EXPECT_EQ(gs->killerType, 1);
    // The 10 frames stepped before the second hit belong to the countdown too.
    const int frames = FramesUntilRestart(400) + 10;
    EXPECT_EQ(gs->starts, starts + 1);
    // 4 s of real time, then the 0.2 s retry flash.
    EXPECT_NEAR(frames * test::STEP, 4.2f, 0.1f);

    // The new run plays its opening first; the second death waits until the player has control
    // again.
    ASSERT_TRUE(StepUntil([] { return Player::instance->interactivity; }, 400));
    gs->GameOver(1);
    // 1.9 s remaining at 2.1 s: ignored; then a tap at 2.3 s (1.7 s remaining) restarts.
    TapAt(Time::frameCount() + static_cast<long long>(2.1f / test::STEP));
    // Runs past the frame of the tap at 2.1 s, so that tap has been delivered and ignored by the
    // check.
    env.Step(static_cast<int>(2.2f / test::STEP));
    EXPECT_TRUE(gs->gameOver) << "a tap before 2.2 s is ignored";
    TapAt(Time::frameCount() + 5);
    const int quick = FramesUntilRestart(400);
    // Without the tap about 1.8 s of countdown and the 0.2 s flash would remain, so under 0.6 s
    // shows that the tap cut it short.
    EXPECT_LT(quick, static_cast<int>(0.6f / test::STEP));
}

TEST_F(LevelFlowTest, ClearingTheLastWaveWinsTheLevelAndSavesIt) {
    int guard = 0;
    while (!gs->levelWon && guard++ < 4000) {
        // Loops over a copy, so mobs may leave or join currentMobs during Explode without
        // upsetting the loop. Mobs not yet active or still appearing are left for a later frame.
        for (const Ref<Mob>& m : std::vector<Ref<Mob>>(gs->currentMobs))
            if (m && m->gameObject()->activeSelf() && m->apparitionCompleted() && !m->isExploded)
                m->Explode(Mob::EXPLODED_BY_PS, {});
        env.Step();
    }
    ASSERT_TRUE(gs->levelWon);
    // currentWave is the index of the wave in progress, so after the last one it equals the number
    // of waves.
    EXPECT_EQ(gs->currentWave, static_cast<int>(gs->waves.size()));
    EXPECT_GT(gs->kills, 0);
    ASSERT_TRUE(StepUntil([] { return Save::instance()->HasCompletedLevel(2); }, 200));
    // The save was empty at the start, so this run's total is the record.
    EXPECT_EQ(Save::instance()->GetLevel(2)->highScore, gs->totalScore);
    // The result panel takes over; the level waits for the player's choice.
    ASSERT_TRUE(StepUntil([] { return Victory::instance && Victory::instance->isShown(); }, 400));
}

TEST_F(LevelFlowTest, RecordsMergedWhileThePanelIsAwaitedLeaveItsFiguresWhole) {
    Save* save = Save::instance();
    // An earlier record for level 2, with score 5 and time 500, which the panel has to show at the
    // end.
    save->SaveResult(2, 5, 500, false, false);
    int guard = 0;
    while (!gs->levelWon && guard++ < 4000) {
        for (const Ref<Mob>& m : std::vector<Ref<Mob>>(gs->currentMobs))
            if (m && m->gameObject()->activeSelf() && m->apparitionCompleted() && !m->isExploded)
                m->Explode(Mob::EXPLODED_BY_PS, {});
        env.Step();
    }
    ASSERT_TRUE(gs->levelWon);
    // A few frames place the merge after the win but before the panel opens.
    env.Step(5);
    // A copy kept elsewhere lands during the wait, with many levels the record lacked.
    Save::Data other;
    for (int level = 3; level <= 40; ++level) other.levels.push_back(LevelData{level});
    save->data.MergeWith(other);
    // Growing and then shrinking the list can move its storage, which would invalidate any pointer
    // to a level's record held across the wait.
    save->data.levels.shrink_to_fit();
    ASSERT_TRUE(StepUntil([] { return Victory::instance && Victory::instance->isShown(); }, 400));
    // These are the figures from before the win, not those of the run just finished.
    EXPECT_EQ(Victory::instance->highscore, 5);
    EXPECT_EQ(Victory::instance->bestTime, 500);
    EXPECT_FALSE(Victory::instance->justGotCompletedMedal);
}

TEST_F(LevelFlowTest, AHitAfterTheWinLeavesTheResultPanelInPlace) {
    int guard = 0;
    while (!gs->levelWon && guard++ < 4000) {
        for (const Ref<Mob>& m : std::vector<Ref<Mob>>(gs->currentMobs))
            if (m && m->gameObject()->activeSelf() && m->apparitionCompleted() && !m->isExploded)
                m->Explode(Mob::EXPLODED_BY_PS, {});
        env.Step();
    }
    ASSERT_TRUE(gs->levelWon);
    // A projectile still flying reaches the character while the panel is awaited.
    Player::instance->endWaveInvincible = false;
    // With no invincibility left, only the win itself can be what makes the hit below do nothing.
    ASSERT_FALSE(Player::instance->isInvincible());
    gs->GameOver(1);
    EXPECT_FALSE(Player::instance->dead);
    EXPECT_FALSE(gs->gameOver);
    const int starts = gs->starts;
    ASSERT_TRUE(StepUntil([] { return Victory::instance && Victory::instance->isShown(); }, 400));
    // Keeps the level running under the open panel, so a restart still pending from the hit would
    // show in starts.
    env.Step(static_cast<int>(3.f / test::STEP));
    EXPECT_EQ(gs->starts, starts) << "no restart behind the panel";
    EXPECT_TRUE(Victory::instance->isShown());
}

// [SECTION] The level music and the mixes

std::vector<AudioVoiceInfo> Sounding(std::string_view path) {
    // Returns copies of the voices playing this path, so a size of 1 also rules out a second copy
    // of the music.
    std::vector<AudioVoiceInfo> out;
    for (const AudioVoiceInfo& v : Audio().Voices())
        if (v.path == path) out.push_back(v);
    return out;
}

TEST(GameStateTest, TheLevelMusicPlaysAcrossRestartsAndFadesWhenTheLevelGoes) {
    test::AudioTestWorld env;
    GameState::retry = false;
    env.world.scenes().LoadNow("level2");
    env.Step(2);
    const std::string_view music = SoundExtensions::GetPath(Sounds::musicLv01);
    ASSERT_EQ(Sounding(music).size(), 1u) << "the level's music, as its data names it";
    // The instance number identifies one playing voice; finding it again after the restart means
    // the music went on instead of starting anew.
    const uint64_t first = Sounding(music)[0].instance;

    // A mix left on and the last punch's speed lines showing are cleared by a restart.
    SoundManager::instance()->SetUiMix(true);
    env.Step();
    ASSERT_TRUE(SoundManager::IsPlaying(SoundManager::instance()->uisMix));
    Speedlines::instance->gameObject()->SetActive(true);
    GameState::instance()->Restart(false, false);
    env.Step(2);
    ASSERT_EQ(Sounding(music).size(), 1u);
    EXPECT_EQ(Sounding(music)[0].instance, first) << "no break in the music on a retry";
    EXPECT_FALSE(SoundManager::IsPlaying(SoundManager::instance()->uisMix));
    EXPECT_FALSE(Speedlines::instance->gameObject()->activeSelf());
    // Searches the parameter changes recorded for this one voice for "state" being set to 0.
    bool stateReset = false;
    for (const AudioPlayRecord& r : Audio().History())
        if (r.instance == first)
            for (const AudioParameterChange& p : r.parameters)
                stateReset |= p.name == "state" && p.value == 0;
    EXPECT_TRUE(stateReset);

    // Unloading does not cut the music: one frame later the voice is still listed as stopping, and
    // within half a second it is gone.
    env.world.UnloadSceneObjects();
    env.Step();
    ASSERT_EQ(Sounding(music).size(), 1u);
    EXPECT_EQ(Sounding(music)[0].state, PlaybackState::Stopping) << "fading with the level";
    env.StepFor(0.5);
    EXPECT_TRUE(Sounding(music).empty());
}

}  // namespace
}  // namespace pepper
