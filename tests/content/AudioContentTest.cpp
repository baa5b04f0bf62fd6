// The sound banks (assets/audio/*.json) and the audio the build makes for them: every bank keeps
// to the bank format, every file an event names exists, every sound id of the game has its event,
// effects are clean 16-bit mono files whose loops join without a click, and the stems of a piece
// of music all have one length so that they stay in step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pepper {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Strings = std::vector<std::string>;

const fs::path SOURCE_AUDIO = fs::path(PEPPER_SOURCE_ASSETS_DIR) / "audio";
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

// --- the bank format -----------------------------------------------------------------------

std::string Escape(const std::string& key) {  // JSON pointer escaping
    std::string out;
    for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
}

/// Checks one bank against the format; returns "<pointer>: <problem>" lines. `buses` holds the
/// buses of every bank, so an event may play on a bus another bank defines.
class BankChecker {
public:
    BankChecker(const std::set<std::string>& buses) : buses_(buses) {}

    Strings Check(const json& bank) {
        errors_.clear();
        if (!bank.is_object()) return {"/: a bank is an object"};
        Keys(bank, "", {"buses", "vcas", "snapshots", "events"});
        for (auto& [path, bus] : Section(bank, "buses")) {
            const std::string at = "/buses/" + Escape(path);
            Keys(bus, at, {"parent", "volume"});
            if (bus.contains("parent") && !bus["parent"].is_string()) Fail(at + "/parent", "not a string");
            Factor(bus, at, "volume", 0, 4);
        }
        for (auto& [path, vca] : Section(bank, "vcas")) {
            const std::string at = "/vcas/" + Escape(path);
            Keys(vca, at, {"buses"});
            if (!vca.contains("buses") || !vca["buses"].is_array())
                Fail(at + "/buses", "not a list");
            else
                for (auto& b : vca["buses"]) Bus(b, at + "/buses");
        }
        for (auto& [path, snap] : Section(bank, "snapshots")) {
            const std::string at = "/snapshots/" + Escape(path);
            Keys(snap, at, {"fadeIn", "fadeOut", "buses"});
            Factor(snap, at, "fadeIn", 0, 10);
            Factor(snap, at, "fadeOut", 0, 10);
            if (snap.contains("buses"))
                for (auto& [bus, mix] : snap["buses"].items()) {
                    Bus(bus, at + "/buses");
                    Keys(mix, at + "/buses/" + Escape(bus), {"volume", "pitch"});
                    Factor(mix, at + "/buses/" + Escape(bus), "volume", 0, 4);
                    Factor(mix, at + "/buses/" + Escape(bus), "pitch", 0.1, 4);
                }
        }
        for (auto& [path, event] : Section(bank, "events")) Event(event, "/events/" + Escape(path));
        return errors_;
    }

private:
    void Fail(const std::string& at, const std::string& what) { errors_.push_back(at + ": " + what); }

    std::vector<std::pair<std::string, json>> Section(const json& bank, const char* name) {
        std::vector<std::pair<std::string, json>> out;
        if (!bank.contains(name)) return out;
        if (!bank[name].is_object()) {
            Fail(std::string("/") + name, "not an object");
            return out;
        }
        for (auto& [k, v] : bank[name].items()) out.emplace_back(k, v);
        return out;
    }

    void Keys(const json& j, const std::string& at, std::set<std::string> allowed) {
        if (!j.is_object()) return Fail(at.empty() ? "/" : at, "not an object");
        for (auto& [k, v] : j.items())
            if (!allowed.count(k)) Fail(at + "/" + Escape(k), "unknown key");
    }

    void Factor(const json& j, const std::string& at, const char* key, double lo, double hi) {
        if (!j.is_object() || !j.contains(key)) return;
        const json& v = j[key];
        if (!v.is_number()) return Fail(at + "/" + key, "not a number");
        if (v.get<double>() < lo || v.get<double>() > hi) Fail(at + "/" + key, "out of range");
    }

    void Bus(const json& name, const std::string& at) {
        if (!name.is_string() || !buses_.count(name.get<std::string>()))
            Fail(at, "unknown bus " + name.dump());
    }

    void Sources(const json& j, const std::string& at) {
        if (!j.is_array() || j.empty()) return Fail(at, "not a non-empty list of files");
        for (auto& s : j)
            if (!s.is_string() || s.get<std::string>().empty()) Fail(at, "not a file name");
    }

    void Curve(const json& c, const std::string& at) {
        if (!c.is_array() || c.empty()) return Fail(at, "not a list of [value, factor] pairs");
        double previous = -1e300;
        for (auto& p : c) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                return Fail(at, "not a list of [value, factor] pairs");
            if (p[0].get<double>() < previous) return Fail(at, "values not sorted");
            if (p[1].get<double>() < 0) return Fail(at, "negative factor");
            previous = p[0].get<double>();
        }
    }

    void Event(const json& e, const std::string& at) {
        Keys(e, at,
             {"sources", "bus", "volume", "pitch", "pitchVariation", "volumeVariation", "loop", "spatial",
              "minDistance", "maxDistance", "stream", "fadeOut", "parameters", "layers"});
        if (!e.is_object()) return;
        const bool hasLayers = e.contains("layers") && e["layers"].is_array() && !e["layers"].empty();
        if (!e.contains("sources") && !hasLayers) Fail(at, "neither sources nor layers");
        if (e.contains("sources")) Sources(e["sources"], at + "/sources");
        if (e.contains("bus")) Bus(e["bus"], at + "/bus");
        Factor(e, at, "volume", 0, 4);
        Factor(e, at, "pitch", 0.1, 4);
        Factor(e, at, "pitchVariation", 0, 1);
        Factor(e, at, "volumeVariation", 0, 1);
        Factor(e, at, "minDistance", 0, 1e6);
        Factor(e, at, "maxDistance", 0, 1e6);
        Factor(e, at, "fadeOut", 0, 10);
        for (const char* flag : {"loop", "spatial", "stream"})
            if (e.contains(flag) && !e[flag].is_boolean()) Fail(at + "/" + flag, "not true or false");
        if (e.value("minDistance", 5.0) > e.value("maxDistance", 60.0))
            Fail(at, "minDistance above maxDistance");
        std::set<std::string> params;
        if (e.contains("parameters"))
            for (auto& [name, p] : e["parameters"].items()) {
                const std::string pat = at + "/parameters/" + Escape(name);
                params.insert(name);
                Keys(p, pat, {"min", "max", "default", "volume", "pitch"});
                const double lo = p.value("min", 0.0), hi = p.value("max", 1.0), def = p.value("default", lo);
                if (lo >= hi) Fail(pat, "min not below max");
                if (def < lo || def > hi) Fail(pat + "/default", "out of range");
                for (const char* curve : {"volume", "pitch"})
                    if (p.contains(curve)) Curve(p[curve], pat + "/" + curve);
            }
        if (e.contains("layers")) {
            if (!e["layers"].is_array()) return Fail(at + "/layers", "not a list");
            for (size_t i = 0; i < e["layers"].size(); ++i) {
                const json& layer = e["layers"][i];
                const std::string lat = at + "/layers/" + std::to_string(i);
                Keys(layer, lat, {"sources", "gain"});
                Sources(layer.value("sources", json()), lat + "/sources");
                if (layer.contains("gain"))
                    for (auto& [name, c] : layer["gain"].items()) {
                        if (!params.count(name)) Fail(lat + "/gain/" + Escape(name), "no such parameter");
                        Curve(c, lat + "/gain/" + Escape(name));
                    }
            }
        }
    }

    const std::set<std::string>& buses_;
    Strings errors_;
};

struct Bank {
    std::string file;
    json data;
};

std::vector<Bank> LoadBanks() {
    std::vector<Bank> banks;
    for (auto& entry : fs::directory_iterator(SOURCE_AUDIO)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        banks.push_back({entry.path().filename().string(), json::parse(in, nullptr, false)});
    }
    std::sort(banks.begin(), banks.end(), [](const Bank& a, const Bank& b) { return a.file < b.file; });
    return banks;
}

std::set<std::string> AllBuses(const std::vector<Bank>& banks) {
    std::set<std::string> buses = {"bus:/"};
    for (auto& b : banks)
        if (b.data.is_object() && b.data.contains("buses"))
            for (auto& [path, v] : b.data["buses"].items()) buses.insert(path);
    return buses;
}

/// Every audio file an event names, its layers' included.
Strings EventFiles(const json& event) {
    Strings files;
    auto add = [&](const json& sources) {
        if (sources.is_array())
            for (auto& s : sources)
                if (s.is_string()) files.push_back(s.get<std::string>());
    };
    if (event.contains("sources")) add(event["sources"]);
    if (event.contains("layers"))
        for (auto& layer : event["layers"])
            if (layer.is_object() && layer.contains("sources")) add(layer["sources"]);
    return files;
}

fs::path Locate(const std::string& file) {
    if (fs::exists(BUILT_AUDIO / file)) return BUILT_AUDIO / file;
    if (fs::exists(SOURCE_AUDIO / file)) return SOURCE_AUDIO / file;
    return {};
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t Le(const std::string& s, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}

struct Pcm {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

/// Reads the canonical 16-bit PCM WAV layout our synthesiser writes; empty on anything else.
Pcm ReadPcm(const fs::path& p) {
    const std::string s = ReadAll(p);
    Pcm w;
    if (s.size() < 44 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) return w;
    for (size_t at = 12; at + 8 <= s.size();) {
        const std::string id = s.substr(at, 4);
        const size_t size = Le(s, at + 4, 4);
        if (id == "fmt " && Le(s, at + 8, 2) == 1) {
            w.channels = static_cast<int>(Le(s, at + 10, 2));
            w.rate = static_cast<int>(Le(s, at + 12, 4));
            w.bits = static_cast<int>(Le(s, at + 22, 2));
        } else if (id == "data" && w.bits == 16) {
            for (size_t i = at + 8; i + 1 < std::min(s.size(), at + 8 + size); i += 2)
                w.samples.push_back(static_cast<int16_t>(Le(s, i, 2)));
        }
        at += 8 + size + (size & 1);
    }
    return w;
}

/// Sample rate and total frames of an Ogg Vorbis file, from its first and last page headers.
std::pair<int, int64_t> OggLength(const fs::path& p) {
    const std::string s = ReadAll(p);
    const size_t ident = s.find("\x01vorbis");
    const size_t last = s.rfind("OggS");
    if (ident == std::string::npos || last == std::string::npos || last + 14 > s.size()) return {0, -1};
    int64_t granule = 0;
    for (int i = 7; i >= 0; --i) granule = (granule << 8) | static_cast<unsigned char>(s[last + 6 + i]);
    return {static_cast<int>(Le(s, ident + 12, 4)), granule};
}

class AudioContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        banks = LoadBanks();
        ASSERT_FALSE(banks.empty()) << "no bank in " << SOURCE_AUDIO;
    }
    std::vector<Bank> banks;
};

TEST_F(AudioContentTest, EveryBankKeepsToTheFormatAndDefinesEachPathOnce) {
    const std::set<std::string> buses = AllBuses(banks);
    BankChecker checker(buses);
    std::map<std::string, std::string> definedIn;
    for (const Bank& bank : banks) {
        ASSERT_FALSE(bank.data.is_discarded()) << bank.file << " is not valid JSON";
        for (const std::string& e : checker.Check(bank.data)) ADD_FAILURE() << bank.file << ": " << e;
        for (const char* section : {"buses", "vcas", "snapshots", "events"})
            if (bank.data.contains(section))
                for (auto& [path, v] : bank.data[section].items()) {
                    auto [it, fresh] = definedIn.emplace(path, bank.file);
                    EXPECT_TRUE(fresh)
                        << path << " is defined in both " << it->second << " and " << bank.file;
                }
    }
    for (const char* path : {"bus:/SFX", "bus:/UI", "bus:/Music", "vca:/sfx", "vca:/music"})
        EXPECT_TRUE(definedIn.count(path)) << "no bank defines " << path;
    for (const char* path : SNAPSHOTS) EXPECT_TRUE(definedIn.count(path)) << "no bank defines " << path;
}

TEST_F(AudioContentTest, TheCheckerFindsBrokenBanks) {
    const std::set<std::string> buses = {"bus:/", "bus:/SFX"};
    const struct {
        const char* bank;
        const char* error;
    } cases[] = {
        {R"({"events": {"event:/A": {"sources": ["a.wav"], "volum": 1}}})",
         "/events/event:~1A/volum: unknown key"},
        {R"({"events": {"event:/A": {"sources": ["a.wav"], "bus": "bus:/Sfx"}}})",
         "/events/event:~1A/bus: unknown bus \"bus:/Sfx\""},
        {R"({"events": {"event:/A": {"volume": 1}}})", "/events/event:~1A: neither sources nor layers"},
        {R"({"events": {"event:/A": {"sources": ["a.wav"], "loop": 1}}})",
         "/events/event:~1A/loop: not true or false"},
        {R"({"events": {"event:/A": {"sources": ["a.wav"], "parameters": {"v": {"volume": [[1, 1], [0, 0]]}}}}})",
         "/events/event:~1A/parameters/v/volume: values not sorted"},
        {R"({"events": {"event:/A": {"layers": [{"sources": ["a.ogg"], "gain": {"state": [[0, 1]]}}]}}})",
         "/events/event:~1A/layers/0/gain/state: no such parameter"},
        {R"({"snapshots": {"snapshot:/P": {"buses": {"bus:/Music": {"volume": 0.5}}}}})",
         "/snapshots/snapshot:~1P/buses: unknown bus \"bus:/Music\""},
        {R"({"vcas": {"vca:/sfx": {"buses": "bus:/SFX"}}})", "/vcas/vca:~1sfx/buses: not a list"},
    };
    BankChecker checker(buses);
    for (const auto& c : cases) {
        const Strings errors = checker.Check(json::parse(c.bank));
        EXPECT_EQ(errors, Strings{c.error}) << c.bank;
    }
    EXPECT_TRUE(checker.Check(json::parse(R"({"events": {"event:/A": {"sources": ["a.wav"]}}})")).empty());
}

TEST_F(AudioContentTest, EverySoundIdHasAnEvent) {
    std::set<std::string> events;
    for (const Bank& bank : banks)
        if (bank.data.contains("events"))
            for (auto& [path, e] : bank.data["events"].items()) events.insert(path);
    for (const auto& [member, path] : SOUND_IDS)
        EXPECT_TRUE(events.count(path)) << "no event for " << member << " (" << path << ")";
}

TEST_F(AudioContentTest, EveryFileAnEventNamesExists) {
    for (const Bank& bank : banks) {
        if (!bank.data.contains("events")) continue;
        for (auto& [path, e] : bank.data["events"].items()) {
            for (const std::string& file : EventFiles(e)) {
                EXPECT_FALSE(Locate(file).empty())
                    << bank.file << ": " << path << " names " << file << ", found neither in " << BUILT_AUDIO
                    << " nor in " << SOURCE_AUDIO;
            }
        }
    }
}

TEST_F(AudioContentTest, EffectsAreCleanAndTheirLoopsJoinWithoutAClick) {
    constexpr int PEAK = 29204;  // -1 dBFS
    for (const Bank& bank : banks) {
        if (!bank.data.contains("events")) continue;
        for (auto& [path, e] : bank.data["events"].items())
            for (const std::string& file : EventFiles(e)) {
                const fs::path p = Locate(file);
                if (p.empty() || p.extension() != ".wav") continue;
                const Pcm w = ReadPcm(p);
                ASSERT_EQ(w.channels, 1) << file << ": not 16-bit PCM mono";
                EXPECT_EQ(w.rate, 44100) << file;
                ASSERT_GT(w.samples.size(), 100u) << file;
                int peak = 0;
                double sum = 0, maxStep = 0;
                for (size_t i = 0; i < w.samples.size(); ++i) {
                    peak = std::max(peak, std::abs(static_cast<int>(w.samples[i])));
                    sum += w.samples[i];
                    if (i) maxStep = std::max(maxStep, std::fabs(double(w.samples[i]) - w.samples[i - 1]));
                }
                EXPECT_LT(peak, PEAK) << file << " peaks at or above -1 dBFS";
                EXPECT_LT(std::fabs(sum / w.samples.size()), 0.005 * 32768) << file << " has a DC offset";
                if (e.value("loop", false)) {
                    // Played again from the start, the seam is one more step of the wave: it must
                    // be no larger than the steps inside the sound.
                    const double seam = std::fabs(double(w.samples.front()) - w.samples.back());
                    EXPECT_LE(seam, maxStep) << path << ": " << file << " clicks where it loops";
                } else {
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
            if (!e.contains("layers") || e["layers"].size() < 2) continue;
            ++pieces;
            std::map<int64_t, Strings> lengths;
            for (const std::string& file : EventFiles(e)) {
                const fs::path p = Locate(file);
                if (p.empty() || p.extension() != ".ogg") continue;
                const auto [rate, frames] = OggLength(p);
                EXPECT_EQ(rate, 44100) << file;
                EXPECT_GT(frames, 0) << file;
                lengths[frames].push_back(file);
            }
            EXPECT_EQ(lengths.size(), 1u) << path << ": its layers differ in length";
        }
    }
    EXPECT_GT(pieces, 0);
}

}  // namespace
}  // namespace pepper
