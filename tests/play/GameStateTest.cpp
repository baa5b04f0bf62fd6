// The level's music and mixes across the runs of one level scene.

#include "play/GameState.h"

#include <gtest/gtest.h>

#include "fx/AudioTestWorld.h"
#include "fx/SoundManager.h"
#include "fx/Speedlines.h"
#include "platform/core/SceneManager.h"
#include "play/Level.h"

namespace pepper {
namespace {

std::vector<AudioVoiceInfo> Sounding(std::string_view path) {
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
    bool stateReset = false;
    for (const AudioPlayRecord& r : Audio().History())
        if (r.instance == first)
            for (const AudioParameterChange& p : r.parameters)
                stateReset |= p.name == "state" && p.value == 0;
    EXPECT_TRUE(stateReset);

    env.world.UnloadSceneObjects();
    env.Step();
    ASSERT_EQ(Sounding(music).size(), 1u);
    EXPECT_EQ(Sounding(music)[0].state, PlaybackState::Stopping) << "fading with the level";
    env.StepFor(0.5);
    EXPECT_TRUE(Sounding(music).empty());
}

}  // namespace
}  // namespace pepper
