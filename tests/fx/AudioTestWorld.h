#pragma once
// A game test world with the audio layer on the null device and a small bank of its own: a few of
// the game's sound ids as short tones, the music, the last-punch snapshot and the two volume
// groups, so tests can check what played, where and how loud.

#include <memory>

#include "fx/Sounds.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestSupport.h"
#include "support/GameTestWorld.h"

namespace pepper::test {

class AudioTestWorld : public GameTestWorld {
public:
    /// Length of every effect in the bank, in seconds.
    static constexpr double EFFECT_LENGTH = 0.5;
    /// The event's own fade-out when stopped.
    static constexpr double FADE_OUT = 0.1;

    AudioTestWorld() {
        audio_test::WriteSine(dir.path / "tone.wav", EFFECT_LENGTH);
        audio_test::WriteSine(dir.path / "loop.wav", 1.0);
        audio_test::WriteText(dir.path / "bank.json", R"({
          "buses": {"bus:/SFX": {}, "bus:/Music": {}},
          "vcas": {"vca:/sfx": {"buses": ["bus:/SFX"]}, "vca:/music": {"buses": ["bus:/Music"]}},
          "snapshots": {"snapshot:/LastPunch": {"fadeIn": 0.1, "fadeOut": 0.2,
                                                "buses": {"bus:/Music": {"volume": 0.25}}},
                        "snapshot:/UIs": {"buses": {"bus:/SFX": {"volume": 0.5}}}},
          "events": {
            "event:/Player/_generic/playerHitWall": {"sources": ["tone.wav"], "spatial": true, "fadeOut": 0.1,
              "parameters": {"velocity": {"min": 0, "max": 1, "volume": [[0, 0.3], [1, 1]]}}},
            "event:/Player/_generic/playerTongue": {"sources": ["tone.wav"], "spatial": true, "fadeOut": 0.1},
            "event:/Banana/_generic/bananaImpact": {"sources": ["tone.wav"], "fadeOut": 0.1,
              "parameters": {"combo": {"min": 0, "max": 20}, "velocity": {"min": 0, "max": 1}}},
            "event:/UI/Uis_BtnHome": {"sources": ["tone.wav"], "bus": "bus:/SFX"},
            "event:/Music/PS_MUS00": {"sources": ["loop.wav"], "bus": "bus:/Music", "loop": true,
              "parameters": {"menu": {"min": 0, "max": 1}}},
            "event:/Music/PS_MUS01": {"sources": ["loop.wav"], "bus": "bus:/Music", "loop": true,
              "parameters": {"state": {"min": 0, "max": 3}}}
          }})");
        AudioSettings settings;
        settings.fileRoots = {dir.path};
        auto system = AudioSystem::OpenNull(settings);
        system->LoadBank(dir.path / "bank.json");
        InstallAudio(std::move(system));
        world.Module<AudioModule>();
    }
    ~AudioTestWorld() { InstallAudio(nullptr); }

    /// Steps whole frames until `seconds` have passed.
    void StepFor(double seconds) { Step(static_cast<int>(seconds / STEP + 0.5)); }

    audio_test::ScratchDir dir;
};

}  // namespace pepper::test
