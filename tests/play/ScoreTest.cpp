// The score panel's sounds: "MAX!" once, the ticking of a combo about to run out, its completion.

#include "play/Score.h"

#include <gtest/gtest.h>

#include "fx/AudioTestWorld.h"
#include "platform/core/Resources.h"
#include "play/GameState.h"
#include "screens/Pause.h"

namespace pepper {
namespace {

TEST(ScoreTest, ACombosLastSecondsTickOneSoundAtATimeAndItsEndStopsThem) {
    test::AudioTestWorld env;
    // Score::instance comes from the HUD prefab, so the lookup has to follow the instantiation.
    Instantiate(Resources::Load("Prefabs/HUD"));
    Score* score = Score::instance;
    ASSERT_NE(score, nullptr);
    score->Init();

    score->SetCurrent(40, GameState::COMBO_MAX);
    // A second score at the full combo must not repeat the sound, hence the single start expected
    // below.
    score->SetCurrent(80, GameState::COMBO_MAX);
    env.Step();
    EXPECT_EQ(test::AudioTestWorld::Starts(Sounds::uiScoreMax).size(), 1u)
        << "once, when the label turns to MAX!";

    // The combo runs out after 7.5 s; its last seconds blink and tick.
    env.StepFor(GameState::COMBO_TIMER - score->blinkDuration + 0.1);
    ASSERT_FALSE(test::AudioTestWorld::Starts(Sounds::uiScoreBlink).empty());
    // The wait before ended 0.1 s into the blinking, so one more blink duration passes the combo's
    // end by about 0.1 s.
    env.StepFor(score->blinkDuration);
    const size_t ticks = test::AudioTestWorld::Starts(Sounds::uiScoreBlink).size();
    // The sounds that fit end to end, plus one for the tick already started at the beginning: a 2
    // s blink with 0.5 s sounds would allow 5.
    const double ticksAtMost = score->blinkDuration / test::AudioTestWorld::EFFECT_LENGTH + 1;
    EXPECT_LE(static_cast<double>(ticks), ticksAtMost) << "one tick after another, not one per frame";
    EXPECT_EQ(test::AudioTestWorld::Starts(Sounds::uiScoreComplete).size(), 1u);
    env.Step();
    for (const AudioVoiceInfo& v : Audio().Voices())
        EXPECT_NE(v.path, SoundExtensions::GetPath(Sounds::uiScoreBlink))
            << "the ticking stops with the combo";
    // The game state is held statically, so it is removed here to keep it from reaching the next
    // test. Asking exists() first avoids calling instance() when there is none.
    if (GameState::exists()) GameState::instance()->Destroy();
}

TEST(ScoreTest, TheLabelsJiggleHoldsWhileTheGameIsPaused) {
    test::AudioTestWorld env;
    Instantiate(Resources::Load("Prefabs/HUD"));
    Score* score = Score::instance;
    ASSERT_NE(score, nullptr);
    Pause* pause = env.world.CreateObject("Pause")->AddComponent<Pause>();
    score->Init();
    score->SetCurrent(10, 1);
    ASSERT_TRUE(score->shake.has_value());

    pause->paused = true;
    // The timer counts down from the duration, so finding it still equal to the duration
    // afterwards means that no frame of the pause was taken off it.
    env.StepFor(1.0);
    ASSERT_TRUE(score->shake.has_value()) << "a pause longer than the jiggle does not use it up";
    EXPECT_FLOAT_EQ(score->shake->timer, score->shake->duration);
    pause->paused = false;
    env.StepFor(1.0);
    EXPECT_FALSE(score->shake.has_value()) << "it runs out once the game goes on";
    if (GameState::exists()) GameState::instance()->Destroy();
}

}  // namespace
}  // namespace pepper
