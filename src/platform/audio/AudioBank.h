#pragma once
// What a bank file describes, as read from its JSON (see AudioBankReader). Internal to the audio layer.

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace pepper::audio_detail {

/// Piecewise-linear factor over a parameter's value: sorted (value, factor) points, clamped at the ends.
struct Curve {
    std::vector<std::pair<float, float>> points;
    bool Empty() const { return points.empty(); }
    float Evaluate(float x) const;
};

struct ParameterDescription {
    std::string name;
    float min = 0.f, max = 1.f, defaultValue = 0.f;
    Curve volume, pitch;
};

struct LayerDescription {
    std::vector<std::filesystem::path> sources;  // resolved files, one picked at each start
    std::vector<std::pair<int, Curve>> gain;     // parameter index → curve; the gain is their product
};

struct EventDescription {
    std::string path;
    std::string bank;      // display name of the bank that defined it
    std::string busPath;   // checked against every loaded bus when the bank is added
    std::string busPlace;  // JSON pointer of the bus reference, for that check's error
    float volume = 1.f, pitch = 1.f, pitchVariation = 0.f, volumeVariation = 0.f;
    bool loop = false, spatial = false, stream = false;
    float minDistance = 5.f, maxDistance = 60.f, fadeOut = 0.1f;
    std::vector<ParameterDescription> parameters;
    std::vector<LayerDescription> layers;  // plain "sources" make one layer with no gain curves
    int ParameterIndex(std::string_view name) const;
};

struct BusDescription {
    std::string path, parentPath, bank, place;
    float volume = 1.f;
};

struct VcaDescription {
    std::string path, bank;
    std::vector<std::pair<std::string, std::string>> buses;  // bus path, JSON pointer of the reference
};

struct SnapshotBusChange {
    std::string bus, place;
    float volume = 1.f, pitch = 1.f;
};

struct SnapshotDescription {
    std::string path, bank;
    float fadeIn = 0.f, fadeOut = 0.f;
    std::vector<SnapshotBusChange> buses;
};

struct BankContent {
    std::string bank;
    std::vector<BusDescription> buses;
    std::vector<VcaDescription> vcas;
    std::vector<SnapshotDescription> snapshots;
    std::vector<EventDescription> events;
};

/// Finds a bank's file name in the audio roots and checks it can be read; on failure it returns an
/// empty path with `error` set ("missing file ...", "cannot read ...").
using FileResolver = std::function<std::filesystem::path(const std::string& relative, std::string& error)>;

/// Reads one parsed bank. Throws ContentError naming `bankName` and the JSON pointer of the fault:
/// unknown keys, wrong types, out-of-range numbers, files that are not relative paths inside the
/// audio folder or that no root holds. References to buses are checked later, against every bank.
BankContent ReadBank(const nlohmann::json& doc, const std::string& bankName, const FileResolver& resolve);

/// "/events/event:~1UI~1Uis_Combo" from its keys (JSON pointer escaping of '~' and '/').
std::string PointerTo(std::initializer_list<std::string_view> keys);

}  // namespace pepper::audio_detail
