// The sound banks (assets/audio/*.json) and the audio the build makes for them: every bank loads
// in the game's audio system (which checks the format), every file an event names exists, every
// sound id of the game has its event, mixes and parameters are there, effects are clean 16-bit mono files
// whose loops join without a click, the stems of a piece of music all have one length so that they stay in
// step, and a busy fight over the level music does not clip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestSupport.h"

namespace pepper {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Strings = std::vector<std::string>;

// Checks the sound banks twice over: as plain JSON with the files it names, and through the game's
// own AudioSystem. The fixture parses the banks before each test. The file tests go from bank to
// event, collect names with EventFiles, find them with Locate and decode them with ReadPcm or
// OggLength. The last two tests load the same bank directory into an AudioSystem, one to look up
// ids, mixes and parameters, the other to render a mix to a WAV file and measure it.
const fs::path SOURCE_AUDIO = fs::path(PEPPER_SOURCE_ASSETS_DIR) / "audio";
// Audio made by the build lies here, apart from the banks, which are read from the source
// directory only. Locate therefore has to look in both.
const fs::path BUILT_AUDIO = fs::path(PEPPER_ASSETS_DIR) / "audio";

/// The game's sound ids and the event paths they play (the bank keys, spelled as the game spells
/// them).
const std::pair<const char*, const char*> SOUND_IDS[] = {
    {"uiPlaceHolder", "event:/UI/Uis_placeHolder"},
    {"uiGameStart", "event:/UI/Uis_GameStart"},
    {"uiGamePause", "event:/UI/Uis_GamePause"},
    {"uiGrab", "event:/Player/_generic/playerGrabEnemie"},
    {"uiScoreCombo", "event:/UI/Uis_Combo"},
    {"uiScoreBlink", "event:/UI/Uis_ScoreBlink"},
    {"uiScoreMax", "event:/UI/Uis_ScoreMax"},
    {"uiScoreComplete", "event:/UI/Uis_ScoreComplete"},
    {"uiBanana", "event:/UI/Uis_ScoreBanana"},
    {"uiMobLeft", "event:/UI/Uis_MobLeft"},
    {"uiBananaIntro", "event:/UI/Uis_BananaIntro"},
    {"uiCurrentWaveIn", "event:/UI/Uis_CurrentWaveIn"},
    {"uiCurrentWaveOut", "event:/UI/Uis_CurrentWaveOut"},
    {"uiBtnStart", "event:/UI/Uis_BtnGameStart"},
    {"uiBtnHome", "event:/UI/Uis_BtnHome"},
    {"uiBtnScroll", "event:/UI/Uis_BtnScroll"},
    {"uiBtnScrollNo", "event:/UI/Uis_BtnScrollNo"},
    {"uiBtnValidation", "event:/UI/Uis_BtnValidation"},
    {"uiBtnRetry", "event:/UI/Uis_BtnRetry"},
    {"uiBtnGameCenter", "event:/UI/Uis_BtnGameCenter"},
    {"uiGrobSelection", "event:/UI/Uis_GrobSelection"},
    {"uiBtnLevel", "event:/UI/Uis_BtnLevel"},
    {"uiPannelGrobs", "event:/UI/Uis_PannelGrobs"},
    {"uiPannelOpen", "event:/UI/Uis_PannelSideOpen"},
    {"uiPannelClose", "event:/UI/Uis_PannelSideClose"},
    {"uiVictoryScore", "event:/UI/Uis_VictoryScore"},
    {"uiVictoryScoreEnd", "event:/UI/Uis_VictoryScoreEnd"},
    {"uiVictoryTime", "event:/UI/Uis_VictoryTime"},
    {"uiVictoryTimeEnd", "event:/UI/Uis_VictoryTimeEnd"},
    {"uiVictoryPannelClose", "event:/UI/Uis_VictoryPannelClose"},
    {"uiVictoryPannelOpen", "event:/UI/Uis_VictoryPannelOpen"},
    {"uiVictoryNewRecord", "event:/UI/Uis_VictoryNewRecord"},
    {"uiVictoryCrownNew", "event:/UI/Uis_VictoryCrownNew"},
    {"uiVictoryCrownAdd", "event:/UI/Uis_VictoryCrownAdd"},
    {"uiVictoryReward", "event:/UI/Uis_VictoryReward"},
    {"uiVictoryDrumroll", "event:/UI/Uis_VictoryDrumroll"},
    {"uiVictoryDrumrollEnd", "event:/UI/Uis_VictoryDrumrollEnd"},
    {"uiVictoryRewardEnd", "event:/UI/Uis_VictoryRewardEnd"},
    {"uiTutoWaitingPlayer", "event:/UI/Uis_TutoWaitingPlayer"},
    {"uiTutoActionPlayer", "event:/UI/Uis_TutoPlayerAction"},
    {"uiPowerFeedback", "event:/UI/Uis_PowerAvailable"},
    {"uiGameTransition", "event:/UI/Uis_GameTransition"},
    {"envBumper", "event:/Ambience/envBumperA"},
    {"envPortal", "event:/Ambience/envPortal"},
    {"envElectricTrap", "event:/Ambience/envElectricTrap"},
    {"psBoost", "event:/Player/_generic/playerBoost"},
    {"psTongue", "event:/Player/_generic/playerTongue"},
    {"psTransform", "event:/Player/_generic/playerTransform"},
    {"psHitWall", "event:/Player/_generic/playerHitWall"},
    {"psLastPunch", "event:/Player/PepperSnap/playerPsLastPunch"},
    {"psDeath", "event:/Player/PepperSnap/playerPsDeath"},
    {"psPowerShockwave", "event:/Player/PepperSnap/playerPowerShockwave"},
    {"csLastPunch", "event:/Player/ChiliSnap/playerCsLastPunch"},
    {"csDeath", "event:/Player/ChiliSnap/playerCsDeath"},
    {"psPowerPaintball", "event:/Player/ChiliSnap/playerPowerPaintball"},
    {"gsLastPunch", "event:/Player/GingerSnap/playerGsLastPunch"},
    {"gsDeath", "event:/Player/GingerSnap/playerGsDeath"},
    {"psPowerNinja", "event:/Player/GingerSnap/playerPowerNinja"},
    {"psPowerNinjaLines", "event:/Player/GingerSnap/playerPowerNinjaLines"},
    {"psPowerNinjaUp", "event:/Player/GingerSnap/playerPowerNinjaUp"},
    {"psPowerNinjaEnd", "event:/Player/GingerSnap/playerPowerNinjaEnd"},
    {"rsLastPunch", "event:/Player/RoseSnap/playerRsLastPunch"},
    {"rsDeath", "event:/Player/RoseSnap/playerRsDeath"},
    {"rsPowerLoveIn", "event:/Player/RoseSnap/playerPowerLoveIn"},
    {"rsPowerLoveOut", "event:/Player/RoseSnap/playerPowerLoveOut"},
    {"rsPowerLoveParticules", "event:/Player/RoseSnap/playerPowerLoveParticules"},
    {"bananaSpawn", "event:/Banana/_generic/bananaSpawn"},
    {"bananaImpact", "event:/Banana/_generic/bananaImpact"},
    {"bananacopterMove", "event:/Banana/Bananacopter/bananacopterMove"},
    {"bananacopterHit", "event:/Banana/Bananacopter/bananacopterHit"},
    {"bananacopterFire", "event:/Banana/Bananacopter/bananacopterFire"},
    {"bananacopterFirePre", "event:/Banana/Bananacopter/bananacopterFirePre"},
    {"bananacopterMissile", "event:/Banana/Bananacopter/bananacopterMissile"},
    {"bananacopterMissileExplose", "event:/Banana/Bananacopter/bananacopterMissileExplose"},
    {"bananacopterExplose", "event:/Banana/Bananacopter/bananacopterExplose"},
    {"bananacopterSpawn", "event:/Banana/Bananacopter/bananacopterSpawn"},
    {"bananacopterProj", "event:/Banana/Bananacopter/bananacopterProjectile"},
    {"bananacopterVoShrtReac", "event:/Banana/Bananacopter/bananacopterVoShrt"},
    {"raroruvudevHit", "event:/Banana/Raroruvudev/raroruvudevHit"},
    {"raroruvudevFire", "event:/Banana/Raroruvudev/raroruvudevFire"},
    {"raroruvudevFirePre", "event:/Banana/Raroruvudev/raroruvudevFirePre"},
    {"raroruvudevMissileExplose", "event:/Banana/Raroruvudev/raroruvudevMissileExplose"},
    {"raroruvudevExplose", "event:/Banana/Raroruvudev/raroruvudevExplose"},
    {"raroruvudevVoiShrtReac", "event:/Banana/Raroruvudev/raroruvudevVoiShrt"},
    {"raroruvudevProj", "event:/Banana/Raroruvudev/raroruvudevVoiProj"},
    {"superbananaTransform", "event:/Banana/Superbanana/superbananaTransform"},
    {"superbananaDeath", "event:/Banana/Superbanana/superbananaExplose"},
    {"superbananaVoiShrtReac", "event:/Banana/Superbanana/superbananaVoiShrt"},
    {"superbananaHit", "event:/Banana/Superbanana/superbananaHit"},
    {"superbananaProj", "event:/Banana/Superbanana/superbananaVoiProj"},
    {"bananagrenadeVoiShrtReac", "event:/Banana/Bananagrenade/bananagrenadeVoiShrt"},
    {"bananagrenadeProj", "event:/Banana/Bananagrenade/bananagrenadeVoiProj"},
    {"bananagrenadeHit", "event:/Banana/Bananagrenade/bananagrenadeHit"},
    {"bananagrenadeExplose", "event:/Banana/Bananagrenade/bananagrenadeExplose"},
    {"bananagrenadeFire", "event:/Banana/Bananagrenade/bananagrenadeFire"},
    {"bananagrenadeFirePre", "event:/Banana/Bananagrenade/bananagrenadeFirePre"},
    {"bananagrenadeGrenadeExplose", "event:/Banana/Bananagrenade/bananagrenadeGrenadeExplose"},
    {"bananagrenadeGrenade", "event:/Banana/Bananagrenade/bananagrenadeGrenade"},
    {"bananabunkerVoShrtReac", "event:/Banana/Bananabunker/bananabunkerVoShrt"},
    {"bananabunkerClose", "event:/Banana/Bananabunker/bananabunkerClose"},
    {"bananabunkerOpen", "event:/Banana/Bananabunker/bananabunkerOpen"},
    {"bananabunkerHit", "event:/Banana/Bananabunker/bananabunkerHit"},
    {"bananabunkerExplose", "event:/Banana/Bananabunker/bananabunkerExplose"},
    {"bananapichonVoiShrtReac", "event:/Banana/Bananapichon/bananapichonVoiShrt"},
    {"bananapichonProj", "event:/Banana/Bananapichon/bananapichonVoiProj"},
    {"bananapichonHit", "event:/Banana/Bananapichon/bananapichonHit"},
    {"bananapichonExplose", "event:/Banana/Bananapichon/bananapichonExplose"},
    {"bananapichonFire", "event:/Banana/Bananapichon/bananapichonFire"},
    {"bananapichonFirePre", "event:/Banana/Bananapichon/bananapichonFirePre"},
    {"bananapichonMissile", "event:/Banana/Bananapichon/bananapichonMissile"},
    {"bananapichonProjectile", "event:/Banana/Bananapichon/bananapichonProjectile"},
    {"bananapichonMove", "event:/Banana/Bananapichon/bananpichonMove"},
    {"banazaiVoiShrtReac", "event:/Banana/Banazai/banazaiVoiShrt"},
    {"banazaiProj", "event:/Banana/Banazai/bananzaiVoiProjj"},
    {"banazaiHit", "event:/Banana/Banazai/banazaiHit"},
    {"banazaiExplose", "event:/Banana/Banazai/bananzaiExplose"},
    {"banazaiFire", "event:/Banana/Banazai/banazaiFire"},
    {"banazaiFirePre", "event:/Banana/Banazai/banazaiFirePre"},
    {"banazaiProjectile", "event:/Banana/Banazai/banazaiProjectile"},
    {"banazaiMove", "event:/Banana/Banazai/banazaiMove"},
    {"bananaballonVoShrt", "event:/Banana/Bananaballon/bananaballonVoShrt"},
    {"bananaballonVoProj", "event:/Banana/Bananaballon/bananaballonVoProj"},
    {"bananaballonHit", "event:/Banana/Bananaballon/bananaballonHit"},
    {"bananaballoExplose", "event:/Banana/Bananaballon/bananaballonExplose"},
    {"bananaballonFire", "event:/Banana/Bananaballon/bananaballonFire"},
    {"bananaballoFirePre", "event:/Banana/Bananaballon/bananaballonFirePre"},
    {"bananaballonMine", "event:/Banana/Bananaballon/bananaballonMine"},
    {"bananaballonProjectile", "event:/Banana/Bananaballon/bananaballonProjectile"},
    {"bananaballonMove", "event:/Banana/Bananaballon/bananaballonMove"},
    {"bananadinoVoiShrt", "event:/Banana/Bananadino/bananadinoVoiShrt"},
    {"bananadinoHit", "event:/Banana/Bananadino/bananadinoHit"},
    {"bananadinoExplose", "event:/Banana/Bananadino/bananadinoExplose"},
    {"bananadinoFire", "event:/Banana/Bananadino/bananadinoFire"},
    {"bananadinoFirePre", "event:/Banana/Bananadino/bananadinoFirePre"},
    {"bananadinoFsp", "event:/Banana/Bananadino/bananadinoFsp"},
    {"musicMenu", "event:/Music/PS_MUS00"},
    {"musicTuto", "event:/Music/PS_MUSb"},
    {"musicLv01", "event:/Music/PS_MUS01"},
    {"musicLv02", "event:/Music/PS_MUS02"},
    {"musicLv03", "event:/Music/PS_MUS03"},
    {"musicLv04", "event:/Music/PS_MUS04"},
    {"musicLv05", "event:/Music/PS_MUS05"},
    {"musicJingleWin", "event:/Music/jingles/Jingle_Victory"},
    {"musicJingleGameOver", "event:/Music/jingles/Jingle_Lose"},
    {"musicJingleNewRecord", "event:/Music/jingles/Jingle_NewRecord"},
    {"musicJingleNewWorld", "event:/Music/jingles/Jingle_NewWorld"},
};

/// The mixes the sound manager and the pause screen start.
const char* const SNAPSHOTS[] = {"snapshot:/UIs",        "snapshot:/LastPunch",      "snapshot:/Pause",
                                 "snapshot:/PowerNinja", "snapshot:/PowerPaintball", "snapshot:/PowerLove"};

// One bank file. `file` is the bare name, used for sorting and in messages; `data` is a discarded
// JSON value when the text did not parse.
struct Bank {
    std::string file;
    json data;
};

std::vector<Bank> LoadBanks() {
    std::vector<Bank> banks;
    // Looks at the directory itself, not its subdirectories, and throws if the directory does not
    // exist.
    for (auto& entry : fs::directory_iterator(SOURCE_AUDIO)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // The `false` turns parse exceptions off: a malformed bank is kept as a discarded value.
        // It then answers false to contains("events"), so the file tests pass over it, and the
        // loading test reports it by name.
        banks.push_back({entry.path().filename().string(), json::parse(in, nullptr, false)});
    }
    // Directory order is unspecified; sorting makes failures appear in the same order on every
    // machine.
    std::sort(banks.begin(), banks.end(), [](const Bank& a, const Bank& b) { return a.file < b.file; });
    return banks;
}

/// Every audio file an event names, its layers' included.
Strings EventFiles(const json& event) {
    Strings files;
    // Skips anything that is not an array of strings instead of failing, so a wrongly shaped entry
    // yields no names here. Checking the shape is left to the loading test.
    auto add = [&](const json& sources) {
        if (sources.is_array())
            for (auto& s : sources)
                if (s.is_string()) files.push_back(s.get<std::string>());
    };
    // An event may have sources of its own, layers with sources, or both. One own source and two
    // layers of one source each give three names, the event's own first; a file named twice is
    // listed twice.
    if (event.contains("sources")) add(event["sources"]);
    if (event.contains("layers"))
        for (auto& layer : event["layers"])
            if (layer.is_object() && layer.contains("sources")) add(layer["sources"]);
    return files;
}

// The built copy wins when a file exists in both places. An empty path means it is in neither, and
// callers must test for that before opening it.
fs::path Locate(const std::string& file) {
    if (fs::exists(BUILT_AUDIO / file)) return BUILT_AUDIO / file;
    if (fs::exists(SOURCE_AUDIO / file)) return SOURCE_AUDIO / file;
    return {};
}

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// string, which both readers below turn into their failure value.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads an unsigned little-endian number of up to four bytes. The caller must know that `at +
// bytes` lies within the string, as there is no check here. The bytes 44 AC 00 00 (hex) give
// 0xAC44 = 44100.
uint32_t Le(const std::string& s, size_t at, int bytes) {
    uint32_t v = 0;
    // Going through unsigned char matters: a plain char of 0x80 or more may be negative, and its
    // sign bits would spill over the higher bytes.
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}

// Decoded WAV data. Zero channels mean the file was not recognised. Stereo samples are interleaved
// left and right, so `samples` holds `channels` values per sample frame.
struct Pcm {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

/// Reads the canonical 16-bit PCM WAV layout our synthesiser writes; empty on anything else.
Pcm ReadPcm(const fs::path& p) {
    const std::string s = ReadAll(p);
    Pcm w;
    // 44 bytes is the smallest canonical file: a 12-byte RIFF header, a 24-byte format chunk and
    // an 8-byte data chunk header.
    if (s.size() < 44 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) return w;
    // Walks the chunks, each an id of four bytes, a size of four and then the body, so extra
    // chunks before or between the known ones do no harm.
    for (size_t at = 12; at + 8 <= s.size();) {
        const std::string id = s.substr(at, 4);
        const size_t size = Le(s, at + 4, 4);
        // Format tag 1 is integer PCM. Any other tag leaves `channels` at 0, which the callers'
        // channel checks catch.
        if (id == "fmt " && Le(s, at + 8, 2) == 1) {
            w.channels = static_cast<int>(Le(s, at + 10, 2));
            w.rate = static_cast<int>(Le(s, at + 12, 4));
            w.bits = static_cast<int>(Le(s, at + 22, 2));
        } else if (id == "data" && w.bits == 16) {
            // The end is clipped to the file, so a size field larger than the real data reads no
            // further than the last whole sample. The cast restores the sign: bytes FF FF are
            // 65535, then -1.
            for (size_t i = at + 8; i + 1 < std::min(s.size(), at + 8 + size); i += 2)
                w.samples.push_back(static_cast<int16_t>(Le(s, i, 2)));
        }
        // Chunk bodies are padded to an even length and the size leaves the pad byte out: a body
        // of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return w;
}

/// Mean square of `count` samples from `from`.
double Energy(const std::vector<int16_t>& s, size_t from, size_t count) {
    // Summed as double because a single square can reach about 1.07e9, and a few of those would
    // overflow an int. The range `from` to `from + count` must lie within the samples.
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    // The lower bound of 1 keeps an empty range from dividing by zero; its energy is 0.
    return sum / std::max<size_t>(count, 1);
}

/// Sample rate and total frames of an Ogg Vorbis file, from its first and last page headers.
std::pair<int, int64_t> OggLength(const fs::path& p) {
    const std::string s = ReadAll(p);
    // The Vorbis identification packet opens with the byte 1 and the word "vorbis".
    const size_t ident = s.find("\x01vorbis");
    // Each Ogg page starts with "OggS", so the last match is taken as the header of the final
    // page.
    const size_t last = s.rfind("OggS");
    // The granule position takes bytes 6 to 13 of a page header, hence the 14. On failure the rate
    // is 0 and the length -1, and both fail the checks of the stem test.
    if (ident == std::string::npos || last == std::string::npos || last + 14 > s.size()) return {0, -1};
    int64_t granule = 0;
    // Eight bytes, low byte first, are built up from the highest down, as Le stops at four. In
    // Vorbis the last page's granule position is the total number of sample frames.
    for (int i = 7; i >= 0; --i) granule = (granule << 8) | static_cast<unsigned char>(s[last + 6 + i]);
    // The rate follows the 7-byte signature, a 4-byte version and one byte for the channel count:
    // 7 + 4 + 1 = 12.
    return {static_cast<int>(Le(s, ident + 12, 4)), granule};
}

class AudioContentTest : public ::testing::Test {
protected:
    // Runs before each test, so every test works on freshly parsed banks.
    void SetUp() override {
        banks = LoadBanks();
        // Without this, the tests that loop over the banks would pass with nothing to check. A
        // fatal failure in SetUp also keeps the test body from running.
        ASSERT_FALSE(banks.empty()) << "no bank in " << SOURCE_AUDIO;
    }
    std::vector<Bank> banks;
};

TEST_F(AudioContentTest, EveryFileAnEventNamesExists) {
    for (const Bank& bank : banks) {
        if (!bank.data.contains("events")) continue;
        for (auto& [path, e] : bank.data["events"].items()) {
            for (const std::string& file : EventFiles(e)) {
                // An expectation, so one run lists all missing files with the bank and event that
                // name them.
                EXPECT_FALSE(Locate(file).empty())
                    << bank.file << ": " << path << " names " << file << ", found neither in " << BUILT_AUDIO
                    << " nor in " << SOURCE_AUDIO;
            }
        }
    }
}

TEST_F(AudioContentTest, EffectsAreCleanAndTheirLoopsJoinWithoutAClick) {
    // 32767 × 10^(-1/20) is about 29204.
    constexpr int PEAK = 29204;  // -1 dBFS
    for (const Bank& bank : banks) {
        if (!bank.data.contains("events")) continue;
        // Goes by event rather than by file, because `loop` belongs to the event: a file used by
        // both a loop and a one-shot is held to both rules.
        for (auto& [path, e] : bank.data["events"].items())
            for (const std::string& file : EventFiles(e)) {
                const fs::path p = Locate(file);
                // Missing files are reported by the test above, and compressed music has no
                // samples that ReadPcm could decode.
                if (p.empty() || p.extension() != ".wav") continue;
                const Pcm w = ReadPcm(p);
                // Also catches files ReadPcm did not recognise, whose channel count is 0. Being an
                // assertion, it ends the whole test at the first such file.
                ASSERT_EQ(w.channels, 1) << file << ": not 16-bit PCM mono";
                EXPECT_EQ(w.rate, 44100) << file;
                // Guards what follows: front() and back() need a sample, the mean divides by the
                // count, and a quarter must not be empty.
                ASSERT_GT(w.samples.size(), 100u) << file;
                int peak = 0;
                double sum = 0, maxStep = 0;
                for (size_t i = 0; i < w.samples.size(); ++i) {
                    // Widened to int before abs, so -32768 becomes 32768, which an int16_t could
                    // not hold.
                    peak = std::max(peak, std::abs(static_cast<int>(w.samples[i])));
                    sum += w.samples[i];
                    // The first sample has no predecessor. The largest step between neighbours is
                    // the yardstick for the loop seam below.
                    if (i) maxStep = std::max(maxStep, std::fabs(double(w.samples[i]) - w.samples[i - 1]));
                }
                EXPECT_LT(peak, PEAK) << file << " peaks at or above -1 dBFS";
                // The mean of a centred wave is near 0; the limit is 0.5 % of full scale, about
                // 164.
                EXPECT_LT(std::fabs(sum / w.samples.size()), 0.005 * 32768) << file << " has a DC offset";
                if (e.value("loop", false)) {
                    // Played again from the start, the seam is one more step of the wave: it must
                    // be no larger than the steps inside the sound.
                    const double seam = std::fabs(double(w.samples.front()) - w.samples.back());
                    // With a last sample of 1200 and a first of 900 the seam is 300, which passes
                    // if some step inside the sound is at least 300.
                    EXPECT_LE(seam, maxStep) << path << ": " << file << " clicks where it loops";
                    // A loop carries on: no quarter of it falls silent.
                    const size_t quarter = w.samples.size() / 4;
                    // The root of the mean square of the whole sound. Each quarter must exceed 2 %
                    // of it: at 5000 overall, a quarter must be above 100. The division into
                    // quarters can leave out up to three samples at the end.
                    const double all = std::sqrt(Energy(w.samples, 0, w.samples.size()));
                    for (size_t q = 0; q < 4; ++q)
                        EXPECT_GT(std::sqrt(Energy(w.samples, q * quarter, quarter)), 0.02 * all)
                            << path << ": " << file << " falls silent in quarter " << q + 1;
                } else {
                    // A one-shot stops dead after its last sample, so that sample must be near
                    // zero: below 64 of 32768, about 0.2 % of full scale.
                    EXPECT_LT(std::abs(static_cast<int>(w.samples.back())), 64) << file << " ends on a click";
                }
            }
    }
}

TEST_F(AudioContentTest, MusicStemsOfOnePieceHaveOneLength) {
    int pieces = 0;
    for (const Bank& bank : banks) {
        if (!bank.data.contains("events")) continue;
        for (auto& [path, e] : bank.data["events"].items()) {
            // With fewer than two layers there is nothing to keep in step.
            if (!e.contains("layers") || e["layers"].size() < 2) continue;
            ++pieces;
            // Groups the files by length, so agreement means a single key. Three stems of 441000
            // frames and one of 441001 give two keys and fail.
            std::map<int64_t, Strings> lengths;
            for (const std::string& file : EventFiles(e)) {
                const fs::path p = Locate(file);
                // Files that are missing or not Ogg are left out. If that leaves none, the map
                // stays empty and the check for exactly one length fails as well.
                if (p.empty() || p.extension() != ".ogg") continue;
                const auto [rate, frames] = OggLength(p);
                // Lengths are compared in sample frames, which stand for equal times only if the
                // rates are equal too.
                EXPECT_EQ(rate, 44100) << file;
                EXPECT_GT(frames, 0) << file;
                lengths[frames].push_back(file);
            }
            EXPECT_EQ(lengths.size(), 1u) << path << ": its layers differ in length";
        }
    }
    // Fails if no event has two or more layers, when the loop above would have compared nothing.
    EXPECT_GT(pieces, 0);
}

TEST_F(AudioContentTest, TheGameLoadsEveryBankAndFindsEverySoundMixAndParameter) {
    // Checked before the audio system sees the banks, so that a syntax error is reported with the
    // name of its file.
    for (const Bank& bank : banks)
        ASSERT_FALSE(bank.data.is_discarded()) << bank.file << " is not valid JSON";
    auto system = AudioSystem::OpenNull();
    // LoadBanks reports a bad bank by throwing. Catching it puts the exception's text into the
    // failure, and FAIL leaves the test, as the lookups below would mean nothing without the
    // banks.
    try {
        system->LoadBanks(SOURCE_AUDIO);
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    for (const char* bus : {"bus:/SFX", "bus:/UI", "bus:/Music"})
        EXPECT_TRUE(system->GetBus(bus).IsValid()) << bus;
    for (const char* vca : {"vca:/sfx", "vca:/music"}) EXPECT_TRUE(system->GetVca(vca).IsValid()) << vca;
    // Mixes are looked up through the same HasEvent call as the sounds, told apart only by the
    // "snapshot:" prefix of their path.
    for (const char* path : SNAPSHOTS) EXPECT_TRUE(system->HasEvent(path)) << "no mix " << path;
    // Both checks are expectations, so one run lists every id whose event is absent or too short.
    // `member` is the name on the game's side and serves only the messages.
    for (const auto& [member, path] : SOUND_IDS) {
        EXPECT_TRUE(system->HasEvent(path)) << "no event for " << member << " (" << path << ")";
        EXPECT_GT(system->EventLength(path), 0.05) << member << " (" << path << ") is too short to hear";
    }
    // Pairs of an event and a parameter it must have. The name is looked up on the event's own
    // instance, so "combo" is listed for each of two events.
    const std::pair<const char*, const char*> parameters[] = {
        {"event:/Music/PS_MUS02", "state"},         {"event:/Player/_generic/playerHitWall", "velocity"},
        {"event:/UI/Uis_Combo", "combo"},           {"event:/Banana/Banazai/banazaiHit", "combo"},
        {"event:/Music/PS_MUS00", "menu"},          {"event:/Music/jingles/Jingle_NewWorld", "player"},
        {"event:/UI/Uis_VictoryCrownNew", "crown"},
    };
    // The instance is a temporary that is never started; it exists just to be asked for the
    // parameter.
    for (const auto& [path, name] : parameters)
        EXPECT_TRUE(system->CreateInstance(path).HasParameter(name)) << path << " has no parameter " << name;
}

TEST_F(AudioContentTest, ABusyFightOverTheLevelMusicDoesNotClip) {
    audio_test::ScratchDir dir;
    AudioSettings settings;
    settings.device = AudioDeviceKind::Loopback;
    // The rendered mix goes to a scratch file, which is the only thing measured afterwards.
    settings.outputFile = dir.path / "fight.wav";
    // The same rate the other tests demand of effects and music; the length check at the end
    // counts on it.
    settings.sampleRate = 44100;
    {
        // The enclosing block ends the system's life before the file is read, so the measurement
        // sees the mix after the last write. `music` is declared later and so is destroyed first.
        auto system = AudioSystem::Open(settings);
        // An assertion, not a skip: if another device was opened, the test fails here instead of
        // measuring the wrong output.
        ASSERT_EQ(system->ActualDevice(), AudioDeviceKind::Loopback);
        system->LoadBanks(SOURCE_AUDIO);
        EventInstance music = system->CreateInstance("event:/Music/PS_MUS02");
        // The music starts with its "state" already set, so the whole recording is made at one
        // value.
        music.SetParameter("state", 10);
        music.Start();
        const char* const fight[] = {"event:/Player/_generic/playerTongue",
                                     "event:/Player/_generic/playerGrabEnemie",
                                     "event:/Player/_generic/playerHitWall",
                                     "event:/Banana/Bananacopter/bananacopterHit",
                                     "event:/Banana/Bananacopter/bananacopterExplose",
                                     "event:/UI/Uis_Combo",
                                     "event:/Banana/Bananagrenade/bananagrenadeGrenadeExplose",
                                     "event:/Player/PepperSnap/playerPsLastPunch",
                                     "event:/UI/Uis_ScoreBanana",
                                     "event:/Banana/Raroruvudev/raroruvudevVoiShrt"};
        // 480 turns of 1/60 s make eight seconds.
        for (int frame = 0; frame < 8 * 60; ++frame) {
            if (frame % 7 == 0) {  // about nine effects a second, several at once
                // Takes the list in order and starts again at its end: frame 63 plays entry 9,
                // frame 70 entry 0. Over the loop 69 effects start, so each of the ten is heard at
                // least six times.
                EventInstance e = system->CreateInstance(fight[(frame / 7) % std::size(fight)]);
                // Set on every effect alike, though it is meant for playerHitWall, which the test
                // above requires to have this parameter.
                e.SetParameter("velocity", 1);
                e.Start();
                // Nothing steers the effect after its start, so the handle is given up at once and
                // none pile up over the loop.
                e.Release();
            }
            // The step is fixed, so the mix covers the same eight seconds however fast the loop
            // itself runs.
            system->Update(1.0 / 60);
        }
    }
    const Pcm mix = ReadPcm(dir.path / "fight.wav");
    // Also fails when the file is absent or unreadable, as ReadPcm then reports 0 channels.
    ASSERT_EQ(mix.channels, 2);
    // Counts values, two per sample frame: at least seven of the eight seconds, 617400 of about
    // 705600. A recording cut short could otherwise miss the loud passages and pass.
    ASSERT_GT(mix.samples.size(), 44100u * 2 * 7);
    int peak = 0;
    for (int16_t x : mix.samples) peak = std::max(peak, std::abs(static_cast<int>(x)));
    // Clipped samples would sit at full scale, 32767; the limit leaves a small margin below that.
    EXPECT_LT(peak, 32000) << "the mix reaches full scale";
    // The counterpart of the upper limit: a silent or almost empty recording would pass that one
    // easily.
    EXPECT_GT(peak, 3000) << "the mix is nearly silent";
}

}  // namespace
}  // namespace pepper
