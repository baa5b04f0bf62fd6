// The loopback device: what the mix sounds like, measured from the WAV file it writes.

#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestSupport.h"

namespace pepper {
namespace {

using namespace audio_test;

// Serves as the device's rate and as the factor that turns seconds into frame numbers in At, so
// both agree on where a moment lies in the file.
constexpr int RATE = 48000;
constexpr double FRAME = 1.0 / 60.0;

class AudioLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteSine(dir.path / "sfx/beep.wav", 0.3, 660);
        WriteSine(dir.path / "sfx/odd.wav", 0.37, 660);     // no whole number of frames long
        WriteSine(dir.path / "music/loop.wav", 0.25, 220);  // 55 whole cycles: loops without a click
        WriteSine(dir.path / "music/up.wav", 0.25, 220);
        WriteSine(dir.path / "music/down.wav", 0.25, 220, 22050, -0.5f);  // the same, upside down
        // Beep and BeepLoop name no bus, yet the first test mutes Beep through vca:/sfx, which
        // lists just bus:/SFX, so events without a bus have to end up there. Quiet makes no sound
        // at volume 0 but still plays as a loop.
        WriteText(dir.path / "bank.json", R"({
          "buses": {"bus:/SFX": {}, "bus:/Music": {}},
          "vcas": {"vca:/sfx": {"buses": ["bus:/SFX"]}},
          "events": {
            "event:/Beep": {"sources": ["sfx/beep.wav"]},
            "event:/BeepLoop": {"sources": ["sfx/odd.wav"], "loop": true},
            "event:/Quiet": {"sources": ["sfx/beep.wav"], "loop": true, "volume": 0, "fadeOut": 0},
            "event:/Loop": {"sources": ["music/loop.wav"], "bus": "bus:/Music", "loop": true, "stream": true},
            "event:/Stems": {"bus": "bus:/Music", "loop": true, "stream": true,
                             "layers": [{"sources": ["music/up.wav"]}, {"sources": ["music/down.wav"]}]}
          }})");
        AudioSettings settings;
        settings.device = AudioDeviceKind::Loopback;
        settings.outputFile = dir.path / "mix.wav";
        settings.sampleRate = RATE;
        settings.fileRoots = {dir.path};
        audio = AudioSystem::Open(settings);
        // Open can come back with another device instead of failing, so the result has to be asked
        // for. Skipping here also leaves SetUp before the bank is loaded.
        if (audio->ActualDevice() != AudioDeviceKind::Loopback)
            GTEST_SKIP() << "no OpenAL loopback device here";
        audio->LoadBank(dir.path / "bank.json");
    }
    // Rounding keeps 0.5 s at 30 updates even if the division lands just below 30. At 48000 Hz an
    // update stands for 800 frames of sound.
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / FRAME)); i < n; ++i) audio->Update(FRAME);
    }
    // Gives a stereo frame number, not an index into the samples: frame f sits at 2f and 2f + 1,
    // which is why the tests halve mix.size() before comparing.
    size_t At(double seconds) const { return static_cast<size_t>(seconds * RATE); }

    ScratchDir dir;
    std::unique_ptr<AudioSystem> audio;
};

TEST_F(AudioLoopbackTest, AOneShotSoundsForItsLengthAndAMutedVcaSilencesIt) {
    EventInstance beep = audio->CreateInstance("event:/Beep");
    beep.Start();
    Run(0.5);
    beep.Start();
    // Muted after Start but before the next update, so the window from 0.5 s on may not hold even
    // the onset of the second beep.
    audio->GetVca("vca:/sfx").SetVolume(0.f);
    Run(0.5);
    auto mix = ReadStereoWav(dir.path / "mix.wav");
    ASSERT_NEAR(static_cast<double>(mix.size()) / 2, RATE * 1.0, RATE * 0.02);
    EXPECT_GT(Rms(mix, At(0.05), At(0.25)), 0.1);   // the sine at half scale reads about 0.35 (0.25 per side)
    EXPECT_LT(Rms(mix, At(0.35), At(0.5)), 0.001);  // over after its 0.3 s
    EXPECT_LT(Rms(mix, At(0.5), At(1.0)), 0.001);   // muted
}

TEST_F(AudioLoopbackTest, AStreamedLoopPlaysOnWithoutAGap) {
    EventInstance loop = audio->CreateInstance("event:/Loop");
    loop.Start();
    Run(2.0);  // eight times round, through several refills of the stream's buffers
    auto mix = ReadStereoWav(dir.path / "mix.wav");
    ASSERT_GT(mix.size() / 2, At(1.9));
    double quietest = 1;
    // A window of 5 ms is longer than the 4.5 ms period of 220 Hz, so a zero crossing cannot pass
    // for a gap.
    for (double t = 0.05; t < 1.9; t += 0.005) quietest = std::min(quietest, Rms(mix, At(t), At(t + 0.005)));
    EXPECT_GT(quietest, 0.1) << "a gap in the loop";
    loop.Stop(StopMode::Immediate);
    Run(0.2);
    mix = ReadStereoWav(dir.path / "mix.wav");
    EXPECT_LT(Rms(mix, At(2.05), At(2.2)), 0.001);
}

TEST_F(AudioLoopbackTest, LayersStartOnTheSameSampleAndStayTogetherThroughTheLoops) {
    // Two stems that cancel each other out: any offset between them would be heard.
    EventInstance stems = audio->CreateInstance("event:/Stems");
    stems.Start();
    Run(1.5);
    auto mix = ReadStereoWav(dir.path / "mix.wav");
    ASSERT_GT(mix.size() / 2, At(1.4));
    // Measured from frame 0, so a late start of either stem counts as well as drift at a loop
    // point.
    EXPECT_LT(Rms(mix, 0, At(1.4)), 0.002);
}

TEST_F(AudioLoopbackTest, ALoopThatFoundNoVoiceIsHeardOnceOneIsFree) {
    std::vector<EventInstance> quiet;
    for (int i = 0; i < 128; ++i) {  // every voice the device has, held by silent loops
        quiet.push_back(audio->CreateInstance("event:/Quiet"));
        quiet.back().Start();
    }
    // Gives the silent loops an update to take their voices before BeepLoop asks for one.
    audio->Update(FRAME);
    EventInstance loop = audio->CreateInstance("event:/BeepLoop");
    loop.Start();
    Run(0.5);
    for (auto& q : quiet) q.Stop(StopMode::Immediate);
    Run(0.5);
    auto mix = ReadStereoWav(dir.path / "mix.wav");
    EXPECT_LT(Rms(mix, At(0.05), At(0.5)), 0.001);
    // The voices come free after 31 updates, about 0.52 s, so the window opens a little later, at
    // 0.6 s.
    EXPECT_GT(Rms(mix, At(0.6), At(1.0)), 0.1);
}

}  // namespace
}  // namespace pepper
