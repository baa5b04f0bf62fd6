/*
 * Checks the mix switches of SoundManager and the mute settings of Save by what the audio system
 * reports afterwards. A mix is an event instance that is started and stopped, and its effect shows
 * in the music bus once frames have passed. The muting test uses an in-memory store, which also
 * shows when settings are written and how a second Save takes them over.
 */
#include "fx/SoundManager.h"

#include <gtest/gtest.h>

#include "fx/AudioTestWorld.h"
#include "fx/AudioUtils.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "progress/Save.h"

namespace pepper {
namespace {

float MusicVolume() {
    return Audio().GetBus("bus:/Music").GetEffectiveVolume();
}

TEST(SoundManagerTest, TheLastPunchMixDucksTheMusicWhileOnAndFadesBackWhenOff) {
    test::AudioTestWorld env;
    SoundManager* manager = SoundManager::instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(SoundManager::instance(), manager) << "one manager";
    EXPECT_EQ(manager->gameObject()->name, "SoundManager");

    manager->SetLastPunchMix(true);
    env.Step();
    EXPECT_FALSE(SoundManager::IsPlaying(manager->lastPunchMix))
        << "before its first frame a mix does nothing";

    env.Step();
    manager->SetLastPunchMix(false);  // off while not playing: nothing to stop
    // Still empty, so neither the early switch-on nor the switch-off left a play behind.
    EXPECT_TRUE(Audio().History().empty());
    manager->SetLastPunchMix(true);
    env.StepFor(0.2);
    EXPECT_TRUE(SoundManager::IsPlaying(manager->lastPunchMix));
    EXPECT_NEAR(MusicVolume(), 0.25f, 1e-3);

    manager->SetLastPunchMix(true);  // again: the same instance starts over
    // Two records with one instance id mean that the mix was restarted, not doubled.
    env.StepFor(0.2);
    EXPECT_EQ(Audio().History().size(), 2u);
    EXPECT_EQ(Audio().History()[0].instance, Audio().History()[1].instance);

    manager->SetLastPunchMix(false);
    // One frame is short enough to catch the volume between 0.25 and 1, which tells a fade from a
    // jump.
    env.Step();
    EXPECT_GT(MusicVolume(), 0.25f) << "fading back";
    EXPECT_LT(MusicVolume(), 1.f);
    env.StepFor(0.3);
    EXPECT_FALSE(SoundManager::IsPlaying(manager->lastPunchMix));
    EXPECT_NEAR(MusicVolume(), 1.f, 1e-3);
    EXPECT_TRUE(manager->lastPunchMix.IsValid()) << "snapshots are kept for the next time";

    // Paths the banks lack give invalid instances, and switching them does nothing.
    manager->SetPowerLoveMix(true);
    manager->SetUiMix(false);
    EXPECT_FALSE(SoundManager::IsPlaying(manager->powerLoveMix));
}

TEST(SoundManagerTest, MutingEffectsThroughTheSaveSilencesEffectsButNotMusic) {
    test::AudioTestWorld env;
    MemoryPreferenceStore store;
    Save save(store);
    AudioUtils::Play(Sounds::musicMenu, false);
    env.Step();

    save.ToggleMuteSfx();
    EventInstance hit = AudioUtils::Play(Sounds::psHitWall, false);
    env.Step();
    // No gain is -1, so a voice that is missing from the list fails its check below.
    float effect = -1, music = -1;
    for (const AudioVoiceInfo& v : Audio().Voices()) {
        if (v.instance == hit.Id()) effect = v.gain;
        if (v.path == SoundExtensions::GetPath(Sounds::musicMenu)) music = v.gain;
    }
    EXPECT_EQ(effect, 0.f);
    EXPECT_GT(music, 0.5f);
    EXPECT_EQ(store.GetInt(Save::MUTE_SFX_KEY, 0), 0) << "kept lazily";
    save.Serialize();
    EXPECT_EQ(store.GetInt(Save::MUTE_SFX_KEY, 0), 1);

    // A save restored from the store applies its mute settings at once; each group toggles alone.
    Save restored(store);
    restored.ToggleMuteMusic();
    env.Step();
    for (const AudioVoiceInfo& v : Audio().Voices()) {
        if (v.path == SoundExtensions::GetPath(Sounds::musicMenu)) {
            EXPECT_EQ(v.gain, 0.f);
        }
    }
    // The stored setting had effects muted, so this toggle unmutes them, while the music muted
    // above stays at 0.
    restored.ToggleMuteSfx();
    env.Step();
    EXPECT_EQ(Audio().GetVca("vca:/sfx").GetVolume(), 1.f);
    EXPECT_EQ(Audio().GetVca("vca:/music").GetVolume(), 0.f);
}

}  // namespace
}  // namespace pepper
