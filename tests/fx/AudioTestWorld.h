#pragma once
// A game test world with the audio layer on the null device and a small bank of its own: every
// sound id of the game as a short tone (music as a loop), a few parameters, the last-punch and
// interface snapshots and the two volume groups, so tests can check what played, where and how
// loud.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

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
    /// The effects' own fade-out when stopped.
    static constexpr double FADE_OUT = 0.1;

    AudioTestWorld() {
        audio_test::WriteSine(dir.path / "tone.wav", EFFECT_LENGTH);
        audio_test::WriteSine(dir.path / "loop.wav", 1.0);
        nlohmann::json bank = nlohmann::json::parse(R"({
          "buses": {"bus:/SFX": {}, "bus:/Music": {}},
          "vcas": {"vca:/sfx": {"buses": ["bus:/SFX"]}, "vca:/music": {"buses": ["bus:/Music"]}},
          "snapshots": {"snapshot:/LastPunch": {"fadeIn": 0.1, "fadeOut": 0.2,
                                                "buses": {"bus:/Music": {"volume": 0.25}}},
                        "snapshot:/UIs": {"buses": {"bus:/SFX": {"volume": 0.5}}}}})");
        for (int i = 0; i < SOUND_COUNT; ++i) {
            const auto sound = static_cast<Sounds>(i);
            const bool music = sound >= Sounds::musicMenu;
            bank["events"][std::string(SoundExtensions::GetPath(sound))] =
                music ? nlohmann::json{{"sources", {"loop.wav"}}, {"bus", "bus:/Music"}, {"loop", true}}
                      : nlohmann::json{{"sources", {"tone.wav"}}, {"spatial", true}, {"fadeOut", FADE_OUT}};
        }
        auto& events = bank["events"];
        events["event:/Player/_generic/playerHitWall"]["parameters"] =
            nlohmann::json::parse(R"({"velocity": {"min": 0, "max": 1, "volume": [[0, 0.3], [1, 1]]}})");
        events["event:/Banana/_generic/bananaImpact"]["parameters"] =
            nlohmann::json::parse(R"({"combo": {"min": 0, "max": 20}, "velocity": {"min": 0, "max": 1}})");
        events["event:/Music/PS_MUS00"]["parameters"] =
            nlohmann::json::parse(R"({"menu": {"min": 0, "max": 1}})");
        events["event:/Music/PS_MUS01"]["parameters"] =
            nlohmann::json::parse(R"({"state": {"min": 0, "max": 3}})");
        audio_test::WriteText(dir.path / "bank.json", bank.dump());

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

    /// Every start so far of the event of `sound`, oldest first.
    static std::vector<AudioPlayRecord> Starts(Sounds sound) {
        std::vector<AudioPlayRecord> out;
        for (AudioPlayRecord& r : Audio().History())
            if (r.path == SoundExtensions::GetPath(sound)) out.push_back(std::move(r));
        return out;
    }

    audio_test::ScratchDir dir;
};

}  // namespace pepper::test
