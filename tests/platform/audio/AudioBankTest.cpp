// Bank files: every fault is a content error naming the bank and the place, and adds nothing.

#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/core/ContentError.h"

namespace pepper {
namespace {

using audio_test::ScratchDir;
using audio_test::WriteSine;
using audio_test::WriteText;

// One faulty bank and the error it must give. The name is also used as the test's name, so it has
// to be unique and made of letters and digits.
struct BadBank {
    const char* name;
    const char* bank;
    const char* place;    // JSON pointer of the fault
    const char* problem;  // part of the message
};

// In a pointer, a slash inside a key is written ~1, so event:/A becomes event:~1A, and list
// indices start at 0: /volume/1/0 is the time of the second curve point. Text that does not parse
// has no pointer, so its place is a line and column: the malformed bank is 12 characters long and
// fails at column 13. Some rows lean on the test's setup: a.wav is readable, and bus:/SFX is
// already known from the base bank.
const BadBank BAD_BANKS[] = {
    {"malformed", R"({"events": {)", "line 1, column 13", "malformed JSON"},
    {"unknownTopKey", R"({"sounds": {}})", "/sounds", "unknown key 'sounds'"},
    {"unknownEventKey", R"({"events": {"event:/UI/Uis_Combo": {"sources": ["a.wav"], "colour": 1}}})",
     "/events/event:~1UI~1Uis_Combo/colour", "unknown key 'colour'"},
    {"wrongType", R"({"events": {"event:/UI/Uis_Combo": {"sources": ["a.wav"], "volume": "loud"}}})",
     "/events/event:~1UI~1Uis_Combo/volume", "expected a number"},
    {"outOfRange", R"({"events": {"event:/UI/Uis_Combo": {"sources": ["a.wav"], "volume": -1}}})",
     "/events/event:~1UI~1Uis_Combo/volume", "out of range"},
    {"missingFile", R"({"events": {"event:/A": {"sources": ["a.wav", "sfx/gone.wav"]}}})",
     "/events/event:~1A/sources/1", "missing file 'sfx/gone.wav'"},
    {"notAudio", R"({"events": {"event:/A": {"sources": ["notes.wav"]}}})", "/events/event:~1A/sources/0",
     "cannot read 'notes.wav'"},
    {"outsideTheFolder", R"({"events": {"event:/A": {"sources": ["../a.wav"]}}})",
     "/events/event:~1A/sources/0", "relative path inside the audio folder"},
    {"unknownBus", R"({"events": {"event:/A": {"sources": ["a.wav"], "bus": "bus:/Voices"}}})",
     "/events/event:~1A/bus", "unknown bus 'bus:/Voices'"},
    {"unknownParentBus", R"({"buses": {"bus:/X": {"parent": "bus:/Y"}}})", "/buses/bus:~1X/parent",
     "unknown bus 'bus:/Y'"},
    {"busCycle", R"({"buses": {"bus:/X": {"parent": "bus:/Y"}, "bus:/Y": {"parent": "bus:/X"}}})",
     "/buses/bus:~1X/parent", "its own ancestor"},
    {"vcaUnknownBus", R"({"vcas": {"vca:/sfx": {"buses": ["bus:/SFX", "bus:/Nope"]}}})",
     "/vcas/vca:~1sfx/buses/1", "unknown bus"},
    {"neitherSourcesNorLayers", R"({"events": {"event:/A": {"layers": []}}})", "/events/event:~1A",
     "needs \"sources\" or \"layers\""},
    {"bothSourcesAndLayers",
     R"({"events": {"event:/A": {"sources": ["a.wav"], "layers": [{"sources": ["a.wav"]}]}}})",
     "/events/event:~1A/layers", "either sources or layers"},
    {"unsortedCurve",
     R"({"events": {"event:/A": {"sources": ["a.wav"], "parameters": {"v": {"volume": [[1, 1], [0, 0]]}}}}})",
     "/events/event:~1A/parameters/v/volume/1/0", "sorted"},
    {"defaultOutsideRange",
     R"({"events": {"event:/A": {"sources": ["a.wav"], "parameters": {"v": {"min": 0, "max": 1, "default": 2}}}}})",
     "/events/event:~1A/parameters/v/default", "out of range"},
    {"layerGainOnUnknownParameter",
     R"({"events": {"event:/A": {"layers": [{"sources": ["a.wav"], "gain": {"state": [[0, 1]]}}]}}})",
     "/events/event:~1A/layers/0/gain/state", "no parameter 'state'"},
    {"distancesReversed",
     R"({"events": {"event:/A": {"sources": ["a.wav"], "minDistance": 50, "maxDistance": 10}}})",
     "/events/event:~1A/maxDistance", "above minDistance"},
    {"definedByTheOtherBank", R"({"buses": {"bus:/SFX": {}}})", "/buses/bus:~1SFX", "already defined by"},
    {"wrongPrefix", R"({"events": {"snapshot:/A": {"sources": ["a.wav"]}}})", "/events/snapshot:~1A",
     "must start with \"event:/\""},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadBank.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const BadBank& c, std::ostream* out) {
    *out << c.name;
}

class AudioBankErrorTest : public ::testing::TestWithParam<BadBank> {};

// A good bank is loaded first, then the faulty one. That gives the faulty bank something to clash
// with, and lets the last two checks show that the earlier content is intact and nothing was added
// to it.
TEST_P(AudioBankErrorTest, NamesTheBankAndThePlaceAndAddsNothing) {
    const BadBank& c = GetParam();
    ScratchDir dir;
    WriteSine(dir.path / "a.wav", 0.1);
    // The file exists and has the right extension but holds no sound, which separates the "cannot
    // read" error from the "missing file" one.
    WriteText(dir.path / "notes.wav", "not a sound");
    WriteText(dir.path / "base.json",
              R"({"buses": {"bus:/SFX": {}}, "events": {"event:/Base": {"sources": ["a.wav"]}}})");
    WriteText(dir.path / "bad.json", c.bank);
    AudioSettings settings;
    settings.fileRoots = {dir.path};
    auto audio = AudioSystem::OpenNull(settings);
    audio->LoadBank(dir.path / "base.json");
    try {
        audio->LoadBank(dir.path / "bad.json");
        // FAIL returns from the test, so the checks after the catch are skipped when no error is
        // thrown.
        FAIL() << "no error for " << c.name;
    } catch (const ContentError& e) {
        // The generic form has forward slashes on every platform.
        EXPECT_EQ(e.file(), (dir.path / "bad.json").generic_string());
        EXPECT_EQ(e.place(), c.place);
        EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
    }
    EXPECT_EQ(audio->EventPaths(), std::vector<std::string>{"event:/Base"});
    // The one file is the a.wav of the base bank.
    EXPECT_EQ(audio->SourceFiles().size(), 1u);
}

// Makes one test for each row of the table, and ends its name with the row's name instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Banks, AudioBankErrorTest, ::testing::ValuesIn(BAD_BANKS),
                         [](const auto& info) { return std::string(info.param.name); });

// The event bank names bus:/Music, which is defined only in the bank whose name sorts after it.
// Loading the folder must therefore not depend on buses being read before the events that use
// them.
TEST(AudioBankTest, BanksOfAFolderMaySplitBusesFromEventsAndDefaultsApply) {
    ScratchDir dir;
    // The two files called sfx/a.wav differ in length, 0.25 s and 1 s, so the length of event:/A
    // tells which root was used. The music file exists only under the second root, which shows
    // that the search goes on to it.
    WriteSine(dir.path / "generated/sfx/a.wav", 0.25);
    WriteSine(dir.path / "source/sfx/a.wav", 1.0);  // the generated root wins
    WriteSine(dir.path / "source/music/m.wav", 1.0);
    WriteText(dir.path / "banks/a-events.json",
              R"({"events": {"event:/A": {"sources": ["sfx/a.wav"]},
                             "event:/M": {"sources": ["music/m.wav"], "bus": "bus:/Music"}}})");
    WriteText(dir.path / "banks/b-mix.json", R"({"buses": {"bus:/SFX": {}, "bus:/Music": {"volume": 0.5}}})");
    // This is not JSON, so the load would fail if the file were read as a bank.
    WriteText(dir.path / "banks/readme.txt", "not a bank");
    AudioSettings settings;
    settings.fileRoots = {dir.path / "generated", dir.path / "source"};
    auto audio = AudioSystem::OpenNull(settings);
    audio->LoadBanks(dir.path / "banks");
    EXPECT_EQ(audio->EventPaths(), (std::vector<std::string>{"event:/A", "event:/M"}));
    EXPECT_NEAR(audio->EventLength("event:/A"), 0.25, 1e-3);

    EventInstance a = audio->CreateInstance("event:/A");
    EventInstance m = audio->CreateInstance("event:/M");
    a.Start();
    m.Start();
    audio->Update(0.05);
    auto voices = audio->Voices();
    // The checks below index the list, so the test stops here if a voice is missing. The voices
    // come in the order in which the events were started.
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].bus, "bus:/SFX");  // the default bus
    EXPECT_FLOAT_EQ(voices[0].gain, 1.f);
    // The event sets no volume of its own, so the gain is 1 × the 0.5 of bus:/Music.
    EXPECT_FLOAT_EQ(voices[1].gain, 0.5f);
    a.Stop();
    // Half of the 0.1 s fade has passed here, so the instance is still stopping. The next 0.05 s
    // completes it.
    audio->Update(0.05);
    EXPECT_EQ(a.GetPlaybackState(), PlaybackState::Stopping);  // default fade-out of 0.1 s
    audio->Update(0.05);
    EXPECT_EQ(a.GetPlaybackState(), PlaybackState::Stopped);
}

}  // namespace
}  // namespace pepper
