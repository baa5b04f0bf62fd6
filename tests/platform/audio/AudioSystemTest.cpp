// The audio system's timelines on the null device: lifetimes, parameters, the mix and bad paths.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/log/Log.h"

namespace pepper {
namespace {

using audio_test::ScratchDir;
using audio_test::WriteSine;
using audio_test::WriteText;

constexpr double FRAME = 1.0 / 60.0;

// Volumes multiply down the tree: bus:/UI is heard at 0.5 × 1.0 through its parent. A snapshot's
// bus values are factors on top, so LastPunch takes bus:/Music from 0.8 to 0.2. Curves are lists
// of [parameter value, factor] points. The tests below work out their expected numbers from this
// bank, so a change here has to be carried into them.
const char* MIX_BANK = R"({
  "buses": {
    "bus:/SFX":   {"volume": 1.0},
    "bus:/UI":    {"parent": "bus:/SFX", "volume": 0.5},
    "bus:/Music": {"volume": 0.8}
  },
  "vcas": {
    "vca:/sfx":   {"buses": ["bus:/SFX"]},
    "vca:/music": {"buses": ["bus:/Music"]}
  },
  "snapshots": {
    "snapshot:/LastPunch": {"fadeIn": 0.2, "fadeOut": 0.5,
                            "buses": {"bus:/Music": {"volume": 0.25}, "bus:/SFX": {"pitch": 0.8}}}
  },
  "events": {
    "event:/Hit": {"sources": ["sfx/hit.wav"], "volume": 0.8, "fadeOut": 0.1, "spatial": true,
                   "minDistance": 10, "maxDistance": 50,
                   "parameters": {"velocity": {"min": 0, "max": 1, "default": 0.5,
                                               "volume": [[0, 0.2], [1, 1.0]], "pitch": [[0, 0.5], [1, 1.5]]}}},
    "event:/Click": {"sources": ["sfx/click.wav"], "bus": "bus:/UI"},
    "event:/Hum": {"sources": ["sfx/hit.wav"], "loop": true, "fadeOut": 0},
    "event:/Pick": {"sources": ["sfx/a.wav", "sfx/b.wav", "sfx/c.wav"], "pitchVariation": 0.1,
                    "volumeVariation": 0.2},
    "event:/Music": {"bus": "bus:/Music", "loop": true, "stream": true,
                     "parameters": {"state": {"min": 0, "max": 3}},
                     "layers": [{"sources": ["music/base.wav"]},
                                {"sources": ["music/drums.wav"], "gain": {"state": [[0, 0], [1, 1]]}},
                                {"sources": ["music/lead.wav"], "gain": {"state": [[1, 0], [2, 1]]}}]}
  }
})";

// Gives each test its own folder, bank and null-device system. No real time passes: the clock
// moves when a test calls Update, so fades and lengths can be checked to the frame.
class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteSine(dir.path / "sfx/hit.wav", 0.5);
        WriteSine(dir.path / "sfx/click.wav", 0.05);
        for (const char* n : {"a", "b", "c"}) WriteSine(dir.path / "sfx" / (std::string(n) + ".wav"), 0.2);
        for (const char* n : {"base", "drums", "lead"})
            WriteSine(dir.path / "music" / (std::string(n) + ".wav"), 2.0);
        WriteText(dir.path / "banks/mix.json", MIX_BANK);
        AudioSettings settings;
        settings.fileRoots = {dir.path};
        audio = AudioSystem::OpenNull(settings);
        audio->LoadBanks(dir.path / "banks");
    }
    // The step count is rounded, not cut off: 0.05 s is 3 updates and 0.07 s is 4.
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / FRAME)); i < n; ++i) audio->Update(FRAME);
    }
    // Finds the voice by instance id. With no such voice it returns a default record, which a test
    // could mistake for a silent one, so tests that expect silence first assert a gain above 0.
    AudioVoiceInfo Voice(const EventInstance& e) {
        for (const auto& v : audio->Voices())
            if (v.instance == e.Id()) return v;
        return {};
    }

    ScratchDir dir;
    std::unique_ptr<AudioSystem> audio;
};

TEST_F(AudioSystemTest, OneShotRunsForItsDecodedLengthAndLoopsKeepGoing) {
    EXPECT_NEAR(audio->EventLength("event:/Hit"), 0.5, 1e-3);
    EventInstance hit = audio->CreateInstance("event:/Hit");
    EventInstance hum = audio->CreateInstance("event:/Hum");
    EXPECT_EQ(hit.GetPlaybackState(), PlaybackState::Stopped);
    hit.Start();
    hum.Start();
    EXPECT_EQ(hit.GetPlaybackState(), PlaybackState::Starting);
    audio->Update(FRAME);
    EXPECT_EQ(hit.GetPlaybackState(), PlaybackState::Playing);
    // With the update above this makes 28 updates, 0.467 s, just short of the 0.5 s file. The next
    // 6 bring it to 0.567 s, past the end for Hit and into the second round for Hum.
    Run(0.45);
    EXPECT_EQ(hit.GetPlaybackState(), PlaybackState::Playing);
    Run(0.1);
    EXPECT_EQ(hit.GetPlaybackState(), PlaybackState::Stopped);
    EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Playing);
    EXPECT_LT(hum.GetTimelinePosition(), 0.5);  // wrapped round

    auto history = audio->History();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].path, "event:/Hit");
    EXPECT_EQ(history[0].sources, std::vector<std::string>{"sfx/hit.wav"});
    // The end is noticed in an update, so the recorded span may be up to two frames longer than
    // the file, but not shorter.
    EXPECT_NEAR(history[0].endTime - history[0].startTime, 0.5 + FRAME, FRAME + 1e-6);
    EXPECT_FALSE(history[0].fadedOut);
    // A negative end time marks a play that is still running, here the loop.
    EXPECT_LT(history[1].endTime, 0);
}

TEST_F(AudioSystemTest, StopFadesOutOverTheEventsFadeOrEndsAtOnce) {
    EventInstance hit = audio->CreateInstance("event:/Hit");
    hit.Start();
    Run(0.1);
    // Kept as the yardstick for the fade: the gain already contains the event's volume and its
    // velocity curve, so the check below compares against it and not against 1.
    const float full = Voice(hit).gain;
    ASSERT_GT(full, 0.f);
    hit.Stop(StopMode::AllowFadeOut);
    EXPECT_EQ(hit.GetPlaybackState(), PlaybackState::Stopping);
    Run(0.05);
    EXPECT_EQ(hit.GetPlaybackState(), PlaybackState::Stopping);
    // Three updates are 0.05 s of the 0.1 s fade, so a straight fade stands at half. Three more
    // finish it exactly, and the state must change in that same update.
    EXPECT_NEAR(Voice(hit).gain, full * 0.5f, full * 0.1f);
    Run(0.05);
    EXPECT_EQ(hit.GetPlaybackState(), PlaybackState::Stopped);
    EXPECT_TRUE(audio->History().back().fadedOut);
    EXPECT_NEAR(audio->History().back().endTime - audio->History().back().stopTime, 0.1, 1e-6);

    hit.Start();
    Run(0.1);
    hit.Stop(StopMode::Immediate);
    // No Update in between: an immediate stop takes effect inside the call, and the voice leaves
    // the list with it.
    EXPECT_EQ(hit.GetPlaybackState(), PlaybackState::Stopped);
    EXPECT_TRUE(audio->Voices().empty());

    // Stopped before it was ever heard: nothing to fade.
    hit.Start();
    hit.Stop(StopMode::AllowFadeOut);
    EXPECT_EQ(hit.GetPlaybackState(), PlaybackState::Stopped);
}

TEST_F(AudioSystemTest, ReleasedInstanceLivesUntilItStopsThenEveryHandleIsInvalid) {
    EventInstance hit = audio->CreateInstance("event:/Hit");
    // A copy names the same instance, so stopping through it acts on the sound started through
    // hit.
    EventInstance copy = hit;
    hit.Start();
    hit.Release();
    Run(0.2);
    EXPECT_TRUE(copy.IsValid());  // still playing: it can still be stopped or moved
    copy.Stop(StopMode::AllowFadeOut);
    Run(0.05);
    EXPECT_TRUE(hit.IsValid());
    // Four updates on top of the three before are 0.117 s, past the 0.1 s fade. The instance is
    // freed when the fade ends, not when Stop is called.
    Run(0.07);
    EXPECT_FALSE(hit.IsValid());
    EXPECT_FALSE(copy.IsValid());
    EXPECT_EQ(audio->InstanceCount(), 0u);

    // A new instance takes the freed slot; the old handles never reach it.
    EventInstance next = audio->CreateInstance("event:/Click");
    ASSERT_TRUE(next.IsValid());
    // Calls through a stale handle must be dropped. If the handle were matched by its slot alone,
    // this Start would set off the Click instance that now lives there.
    hit.Start();
    hit.SetParameter("velocity", 1.f);
    EXPECT_EQ(next.GetPlaybackState(), PlaybackState::Stopped);
    EXPECT_EQ(hit.GetPlaybackState(), PlaybackState::Stopped);
    EXPECT_EQ(hit.Path(), "");
    EXPECT_FALSE(hit == next);

    // Releasing a stopped instance frees it at once.
    next.Release();
    EXPECT_FALSE(next.IsValid());
}

TEST_F(AudioSystemTest, ParametersReachTheInstanceInOrderClampedAndShapeGainAndPitch) {
    EventInstance hit = audio->CreateInstance("event:/Hit");
    EXPECT_FLOAT_EQ(hit.GetParameter("velocity"), 0.5f);  // the default
    // Set before Start, yet it has to appear as the first entry of the play's history.
    EXPECT_TRUE(hit.SetParameter("velocity", 0.25f));
    hit.Start();
    // A value outside the range is still accepted: the call returns true and 3 is stored as 1.
    // False is kept for a parameter the event does not have.
    EXPECT_TRUE(hit.SetParameter("velocity", 3.f));
    EXPECT_TRUE(hit.SetParameter("velocity", 0.f));
    EXPECT_FLOAT_EQ(hit.GetParameter("velocity"), 0.f);
    audio->Update(FRAME);

    const auto changes = audio->History().back().parameters;
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_FLOAT_EQ(changes[0].value, 0.25f);
    EXPECT_FLOAT_EQ(changes[1].value, 1.f);  // clamped to the range
    EXPECT_FLOAT_EQ(changes[2].value, 0.f);
    EXPECT_EQ(changes[2].name, "velocity");

    // velocity 0 → volume factor 0.2 and pitch factor 0.5 on the event's own 0.8.
    AudioVoiceInfo v = Voice(hit);
    EXPECT_NEAR(v.gain, 0.8f * 0.2f, 1e-5f);
    EXPECT_NEAR(v.pitch, 0.5f, 1e-5f);
    // On the line from (0, 0.2) to (1, 1.0), 0.75 gives 0.2 + 0.75 × 0.8 = 0.8, and the event's
    // own volume of 0.8 makes the gain 0.64.
    hit.SetParameter("velocity", 0.75f);
    audio->Update(FRAME);
    EXPECT_NEAR(Voice(hit).gain, 0.8f * 0.8f, 1e-5f);

    // Opened just here, so the single line counted below comes from these calls. The second
    // SetParameter fails like the first but does not warn again.
    LogCapture log;
    EXPECT_FALSE(hit.SetParameter("speed", 1.f));
    EXPECT_FALSE(hit.SetParameter("speed", 2.f));
    EXPECT_FALSE(hit.HasParameter("speed"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "speed"));
}

TEST_F(AudioSystemTest, LayersShareOneTimelineAndFollowTheirGainCurves) {
    EventInstance music = audio->CreateInstance("event:/Music");
    music.Start();
    struct Case {
        float state;
        std::vector<float> gains;
    };
    // At 1.5 the drums are past their last point and hold 1, while the lead is halfway from (1, 0)
    // to (2, 1) and gives 0.5. Before its first point a curve holds its first value, so the lead
    // is silent at state 0.
    for (const Case& c :
         {Case{0.f, {1, 0, 0}}, Case{1.f, {1, 1, 0}}, Case{1.5f, {1, 1, 0.5f}}, Case{3.f, {1, 1, 1}}}) {
        music.SetParameter("state", c.state);
        audio->Update(FRAME);
        AudioVoiceInfo v = Voice(music);
        ASSERT_EQ(v.layerGains.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(v.layerGains[i], c.gains[i], 1e-5f) << "state " << c.state;
    }
    // Layers at gain 0 are listed too: they run along silently, which is how they can come in on
    // the beat when the state rises.
    EXPECT_EQ(audio->History().back().sources.size(), 3u);
}

TEST_F(AudioSystemTest, SnapshotBlendsItsBusesInAndFadesBackWhenStopped) {
    Bus music = audio->GetBus("bus:/Music");
    Bus ui = audio->GetBus("bus:/UI");
    // Effective volumes are read after an update, once the mix has been worked out.
    audio->Update(FRAME);
    EXPECT_NEAR(music.GetEffectiveVolume(), 0.8f, 1e-5f);
    EXPECT_NEAR(ui.GetEffectiveVolume(), 0.5f, 1e-5f);

    EventInstance punch = audio->CreateInstance("snapshot:/LastPunch");
    ASSERT_TRUE(punch.IsSnapshot());
    punch.Start();
    // This update puts the snapshot at the start of its fade and does not count towards it; the
    // six in Run(0.1) are the half of 0.2 s. The factor is then 1 - 0.75 × 0.5 = 0.625 and the
    // music stands at 0.5.
    audio->Update(FRAME);
    Run(0.1);  // half of the fade-in
    EXPECT_NEAR(music.GetEffectiveVolume(), 0.8f * (1.f - 0.75f * 0.5f), 0.01f);
    Run(0.2);
    EXPECT_NEAR(music.GetEffectiveVolume(), 0.8f * 0.25f, 1e-4f);
    EXPECT_NEAR(ui.GetEffectivePitch(), 0.8f, 1e-4f);  // a child bus inherits its parent's change

    punch.Stop(StopMode::AllowFadeOut);
    EXPECT_EQ(punch.GetPlaybackState(), PlaybackState::Stopping);
    // Fading out takes 0.5 s, so 15 updates are half of it and the music passes the same 0.5 on
    // its way back. Unlike the start, no extra update comes first.
    Run(0.25);
    EXPECT_NEAR(music.GetEffectiveVolume(), 0.8f * (1.f - 0.75f * 0.5f), 0.01f);
    Run(0.3);
    EXPECT_EQ(punch.GetPlaybackState(), PlaybackState::Stopped);
    EXPECT_NEAR(music.GetEffectiveVolume(), 0.8f, 1e-5f);
    EXPECT_NEAR(ui.GetEffectivePitch(), 1.f, 1e-5f);

    // Started again, the same instance plays again; asked for again while on, the mix does not dip.
    punch.Start();
    Run(0.3);
    EXPECT_NEAR(music.GetEffectiveVolume(), 0.8f * 0.25f, 1e-4f);
    // Starting a snapshot that is on must keep its weight. Beginning the fade again from zero
    // would let the music jump from 0.2 back to 0.8.
    punch.Start();
    audio->Update(FRAME);
    EXPECT_NEAR(music.GetEffectiveVolume(), 0.8f * 0.25f, 1e-4f);
    EXPECT_EQ(punch.GetPlaybackState(), PlaybackState::Playing);
}

TEST_F(AudioSystemTest, MutingTheSfxVcaSilencesEffectsButNotMusic) {
    EventInstance hit = audio->CreateInstance("event:/Hit");
    EventInstance click = audio->CreateInstance("event:/Click");
    EventInstance music = audio->CreateInstance("event:/Music");
    for (auto* e : {&hit, &click, &music}) e->Start();
    audio->Update(FRAME);
    const float musicGain = Voice(music).gain;
    ASSERT_GT(Voice(hit).gain, 0.f);
    ASSERT_GT(Voice(click).gain, 0.f);

    audio->GetVca("vca:/sfx").SetVolume(0.f);
    audio->Update(FRAME);
    // An exact comparison is fine here, since a product with a factor of 0 is exactly 0.
    EXPECT_EQ(Voice(hit).gain, 0.f);
    EXPECT_EQ(Voice(click).gain, 0.f);  // a child bus of bus:/SFX
    EXPECT_FLOAT_EQ(Voice(music).gain, musicGain);

    audio->GetVca("vca:/sfx").SetVolume(1.f);
    audio->GetVca("vca:/music").SetVolume(0.f);
    audio->Update(FRAME);
    EXPECT_GT(Voice(hit).gain, 0.f);
    EXPECT_EQ(Voice(music).gain, 0.f);

    // A volume that is not a number (a broken setting) leaves the mix as it was.
    const float hitGain = Voice(hit).gain;
    // Multiplied into the mix, a NaN would turn the gain of each sound on the bus into NaN. The
    // setters have to drop such a value, infinity included, and keep the last good one, as the
    // GetVolume check shows.
    audio->GetVca("vca:/sfx").SetVolume(std::nanf(""));
    audio->GetBus("bus:/SFX").SetVolume(std::nanf(""));
    audio->GetBus("bus:/SFX").SetVolume(std::numeric_limits<float>::infinity());
    audio->Update(FRAME);
    EXPECT_FLOAT_EQ(Voice(hit).gain, hitGain);
    EXPECT_EQ(audio->GetVca("vca:/sfx").GetVolume(), 1.f);
}

TEST_F(AudioSystemTest, SpatialEventsFadeWithDistanceFromTheListener) {
    EventInstance hit = audio->CreateInstance("event:/Hit");
    hit.Start();
    audio->SetListener({100, 0, 0});
    // The distance is taken from the listener at x = 100, on either side. Up to minDistance 10 the
    // factor is 1, from maxDistance 50 on it is 0, and between them it falls in a straight line:
    // at 130 or 70 the distance is 30, so (50 - 30) / 40 = 0.5.
    for (auto [x, expected] :
         {std::pair{100.f, 1.f}, {108.f, 1.f}, {130.f, 0.5f}, {70.f, 0.5f}, {160.f, 0.f}}) {
        hit.Set3DAttributes({x, 0, 0});
        audio->Update(FRAME);
        EXPECT_NEAR(Voice(hit).attenuation, expected, 1e-5f) << "at x=" << x;
    }
    EventInstance click = audio->CreateInstance("event:/Click");  // not spatial
    click.Set3DAttributes({1000, 0, 0});
    click.Start();
    audio->Update(FRAME);
    EXPECT_EQ(Voice(click).attenuation, 1.f);
}

TEST_F(AudioSystemTest, SourcePickAndVariationsComeFromTheSeed) {
    // Builds a whole new system for each run, so the seed is what differs between runs. Starting
    // the same instance again adds a new history record, even while the last play is still going.
    auto picks = [&](uint64_t seed) {
        AudioSettings settings;
        settings.fileRoots = {dir.path};
        settings.seed = seed;
        auto system = AudioSystem::OpenNull(settings);
        system->LoadBanks(dir.path / "banks");
        EventInstance pick = system->CreateInstance("event:/Pick");
        std::vector<std::string> out;
        for (int i = 0; i < 30; ++i) {
            pick.Start();
            system->Update(FRAME);
            const AudioPlayRecord r = system->History().back();
            EXPECT_GE(r.pitch, 0.9f);
            EXPECT_LE(r.pitch, 1.1f);
            // The volume variation just lowers: 0.2 gives 0.8 to 1. The pitch variation goes both
            // ways: 0.1 gives 0.9 to 1.1.
            EXPECT_GE(r.volume, 0.8f);
            EXPECT_LE(r.volume, 1.f);
            out.push_back(r.sources[0]);
        }
        return out;
    };
    auto first = picks(7);
    EXPECT_EQ(first, picks(7));
    EXPECT_NE(first, picks(8));
    // With the seed fixed at 7 the 30 picks are the same in each run, so this check does not
    // depend on luck.
    for (const char* file : {"sfx/a.wav", "sfx/b.wav", "sfx/c.wav"})
        EXPECT_NE(std::find(first.begin(), first.end(), file), first.end()) << file << " never picked";
}

TEST_F(AudioSystemTest, UnknownPathsWarnOncePerPathAndPlayNothing) {
    LogCapture log;
    EventInstance a = audio->CreateInstance("event:/Nope");
    EventInstance b = audio->CreateInstance("event:/Nope");
    EXPECT_FALSE(a.IsValid());
    a.Start();
    b.Start();
    audio->Update(FRAME);
    EXPECT_TRUE(audio->History().empty());
    // Counted before the bus and VCA lookups below, which use other unknown paths.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "event:/Nope"));

    EXPECT_FALSE(audio->GetVca("vca:/nope").IsValid());
    EXPECT_FALSE(audio->GetBus("bus:/Nope").IsValid());
    EXPECT_TRUE(audio->HasEvent("snapshot:/LastPunch"));
    EXPECT_FALSE(audio->HasEvent("event:/Nope"));
}

TEST_F(AudioSystemTest, HandlesOutlivingTheirSystemDoNothing) {
    EventInstance hit = audio->CreateInstance("event:/Hit");
    Vca sfx = audio->GetVca("vca:/sfx");
    hit.Start();
    // Destroys the system while hit is still playing. The handles must notice that it is gone and
    // not reach into freed memory.
    audio.reset();
    EXPECT_FALSE(hit.IsValid());
    hit.Stop();
    hit.Release();
    sfx.SetVolume(0.f);
    EXPECT_EQ(sfx.GetVolume(), 0.f);
    EXPECT_FALSE(sfx.IsValid());
}

TEST(AudioDeviceTest, AnOutputThatCannotOpenFallsBackToASilentNullDevice) {
    ScratchDir dir;
    LogCapture log;
    AudioSettings settings;
    settings.device = AudioDeviceKind::Loopback;
    // The scratch folder exists but this folder in it is not created, so the output file cannot be
    // opened. Open reports that with a warning and a null device, not with an exception or an
    // empty pointer.
    settings.outputFile = dir.path / "no-such-folder" / "mix.wav";
    auto audio = AudioSystem::Open(settings);
    EXPECT_EQ(audio->ActualDevice(), AudioDeviceKind::Null);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "without sound"));
    audio->Update(FRAME);  // and runs on
}

}  // namespace
}  // namespace pepper
