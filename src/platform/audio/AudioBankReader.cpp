// Reads a bank's JSON into its descriptions, naming the place of every fault.

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioBank.h"
#include "platform/core/ContentError.h"

namespace pepper::audio_detail {

using nlohmann::json;

// Finds the first point at or beyond x and interpolates from the point before it. With no points
// the factor is 1, so an absent curve leaves a product unchanged. For points (0, 0) and (10, 1), x
// = 4 gives 0.4, x = -3 gives 0 and x = 12 gives 1.
float Curve::Evaluate(float x) const {
    if (points.empty()) return 1.f;
    if (x <= points.front().first) return points.front().second;
    if (x >= points.back().first) return points.back().second;
    for (size_t i = 1; i < points.size(); ++i) {
        const auto& [x1, y1] = points[i];
        if (x <= x1) {
            const auto& [x0, y0] = points[i - 1];
            // ReadCurve accepts only strictly rising values, so x1 - x0 is above zero.
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        }
    }
    // Reached when no comparison held, as with a NaN x, which then takes the last factor.
    return points.back().second;
}

// Linear search; -1 means the event has no such parameter. The index also addresses an instance's
// parameter values, which Core::Create fills in this same order, so the two must stay aligned.
int EventDescription::ParameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// Walks one bank's JSON from the top and turns each section into descriptions. Every step carries
// the JSON pointer of the value it looks at, so Fail can name the place, and the first fault ends
// the reading with an exception.
class Reader {
public:
    // Only a reference to resolve is kept, so the function must outlive the reader. ReadBank meets
    // this by using the reader within a single call.
    Reader(std::string bank, const FileResolver& resolve) : bank(std::move(bank)), resolve(resolve) {}

    // Dispatches on the section name; an absent section leaves its list empty. Bus references are
    // only stored as text with their place, since the bus may stand in another bank.
    // Core::LoadFiles looks them up once all banks are read.
    BankContent Read(const json& doc) {
        BankContent out;
        out.bank = bank;
        const json& root = Object(doc, "");
        for (auto it = root.begin(); it != root.end(); ++it) {
            std::string place = "/" + JsonPointerStep(it.key());
            if (it.key() == "buses")
                ReadBuses(Object(*it, place), place, out);
            else if (it.key() == "vcas")
                ReadVcas(Object(*it, place), place, out);
            else if (it.key() == "snapshots")
                ReadSnapshots(Object(*it, place), place, out);
            else if (it.key() == "events")
                ReadEvents(Object(*it, place), place, out);
            else
                Fail(place, "unknown key '" + it.key() + "'");
        }
        return out;
    }

private:
    // The root's pointer is the empty string, which would be invisible in a message, so it is
    // shown as "/".
    [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
        throw ContentError(bank, place.empty() ? "/" : place, what);
    }

    const json& Object(const json& v, const std::string& place) const {
        if (!v.is_object()) Fail(place, "expected an object");
        return v;
    }

    // Without this a misspelt key would be ignored and its default used silently. Callers pass v
    // through Object first, because only an object's iterator has keys.
    void CheckKeys(const json& v, const std::string& place,
                   std::initializer_list<std::string_view> allowed) const {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
                Fail(place + "/" + JsonPointerStep(it.key()), "unknown key '" + it.key() + "'");
    }

    // Escapes the key so that one with slashes stays a single step: "/events" and "event:/UI" give
    // "/events/event:~1UI".
    static std::string At(const std::string& place, std::string_view key) {
        return place + "/" + JsonPointerStep(key);
    }

    // The range is checked in double before narrowing, so a huge value is refused instead of
    // becoming infinity. NaN would slip past both comparisons, hence the separate finite test.
    float Number(const json& v, const std::string& place, float lo, float hi) const {
        if (!v.is_number()) Fail(place, "expected a number");
        double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi)
            Fail(place, "out of range: " + v.dump() + " (allowed " + Format(lo) + " to " + Format(hi) + ")");
        return static_cast<float>(d);
    }
    // A missing key yields def without a range check, so the caller must pass a default that is
    // itself valid. A key set to null counts as present and fails as not being a number.
    float Number(const json& obj, std::string_view key, const std::string& place, float def, float lo,
                 float hi) const {
        auto it = obj.find(key);
        return it == obj.end() ? def : Number(*it, At(place, key), lo, hi);
    }
    // Takes only JSON booleans: 0, 1 or "true" is an error, not a conversion.
    bool Bool(const json& obj, std::string_view key, const std::string& place, bool def) const {
        auto it = obj.find(key);
        if (it == obj.end()) return def;
        if (!it->is_boolean()) Fail(At(place, key), "expected true or false");
        return it->get<bool>();
    }
    std::string String(const json& v, const std::string& place) const {
        if (!v.is_string()) Fail(place, "expected a string");
        return v.get<std::string>();
    }
    // std::to_string writes six decimals, which are trimmed for messages: "0.500000" becomes
    // "0.5", and "60.000000" becomes "60." and then "60".
    static std::string Format(float f) {
        std::string s = std::to_string(f);
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        // The point stops the zero trimming above, which is what keeps the last digit of 60.
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The separate prefixes also keep an event and a snapshot from sharing a path, which
    // Core::Create relies on when it looks in both indexes.
    void CheckPath(const std::string& path, std::string_view prefix, const std::string& place) const {
        if (path.rfind(prefix, 0) != 0)
            Fail(place, "the path '" + path + "' must start with \"" + std::string(prefix) + "\"");
    }

    void ReadBuses(const json& buses, const std::string& place, BankContent& out) const {
        for (auto it = buses.begin(); it != buses.end(); ++it) {
            std::string at = At(place, it.key());
            CheckPath(it.key(), "bus:/", at);
            // Core::LoadFiles adds the master itself at index 0 with no parent. A bank's own entry
            // would give the root of the tree a parent.
            if (it.key() == "bus:/")
                Fail(at, "the master bus \"bus:/\" is always there and cannot be defined");
            const json& b = Object(*it, at);
            CheckKeys(b, at, {"parent", "volume"});
            BusDescription d;
            d.path = it.key();
            d.bank = bank;
            // Set even when the key is absent, because the later check for unknown parents and
            // cycles reports this place.
            d.place = At(at, "parent");
            d.parentPath = b.contains("parent") ? String(b["parent"], d.place) : "bus:/";
            d.volume = Number(b, "volume", at, 1.f, 0.f, 4.f);
            out.buses.push_back(std::move(d));
        }
    }

    void ReadVcas(const json& vcas, const std::string& place, BankContent& out) const {
        for (auto it = vcas.begin(); it != vcas.end(); ++it) {
            std::string at = At(place, it.key());
            CheckPath(it.key(), "vca:/", at);
            const json& v = Object(*it, at);
            CheckKeys(v, at, {"buses"});
            VcaDescription d;
            d.path = it.key();
            d.bank = bank;
            if (v.contains("buses")) {
                std::string list = At(at, "buses");
                if (!v["buses"].is_array()) Fail(list, "expected a list of bus paths");
                for (size_t i = 0; i < v["buses"].size(); ++i) {
                    // Each reference keeps its own pointer, such as "/vcas/vca:~1Music/buses/0",
                    // so an unknown bus can be reported at its list entry after this JSON is gone.
                    std::string ref = list + "/" + std::to_string(i);
                    d.buses.emplace_back(String(v["buses"][i], ref), ref);
                }
            }
            out.vcas.push_back(std::move(d));
        }
    }

    void ReadSnapshots(const json& snapshots, const std::string& place, BankContent& out) const {
        for (auto it = snapshots.begin(); it != snapshots.end(); ++it) {
            std::string at = At(place, it.key());
            CheckPath(it.key(), "snapshot:/", at);
            const json& s = Object(*it, at);
            CheckKeys(s, at, {"fadeIn", "fadeOut", "buses"});
            SnapshotDescription d;
            d.path = it.key();
            d.bank = bank;
            // Both fades default to 0, which makes the snapshot switch at once instead of
            // blending.
            d.fadeIn = Number(s, "fadeIn", at, 0.f, 0.f, 60.f);
            d.fadeOut = Number(s, "fadeOut", at, 0.f, 0.f, 60.f);
            if (s.contains("buses")) {
                std::string list = At(at, "buses");
                const json& buses = Object(s["buses"], list);
                for (auto b = buses.begin(); b != buses.end(); ++b) {
                    std::string bat = At(list, b.key());
                    const json& change = Object(*b, bat);
                    CheckKeys(change, bat, {"volume", "pitch"});
                    // A factor left out is 1, so a change may touch only the volume or only the
                    // pitch.
                    d.buses.push_back({b.key(), bat, Number(change, "volume", bat, 1.f, 0.f, 4.f),
                                       Number(change, "pitch", bat, 1.f, 0.1f, 4.f)});
                }
            }
            out.snapshots.push_back(std::move(d));
        }
    }

    // An empty list is refused: a curve without points means "no curve" elsewhere, so writing one
    // out must have content. Factors are limited to 0 to 4, like the volumes.
    Curve ReadCurve(const json& v, const std::string& place) const {
        if (!v.is_array() || v.empty()) Fail(place, "expected a list of [value, factor] pairs");
        Curve c;
        for (size_t i = 0; i < v.size(); ++i) {
            std::string at = place + "/" + std::to_string(i);
            if (!v[i].is_array() || v[i].size() != 2) Fail(at, "expected a [value, factor] pair");
            float x = Number(v[i][0], at + "/0", -1e6f, 1e6f);
            float y = Number(v[i][1], at + "/1", 0.f, 4.f);
            // Strictly rising values let Curve::Evaluate stop at the first point not below x and
            // divide by the gap. [0, 1], [0, 2] fails at the second pair.
            if (!c.points.empty() && x <= c.points.back().first)
                Fail(at + "/0", "the pairs must be sorted by value, each above the one before");
            c.points.emplace_back(x, y);
        }
        return c;
    }

    // Turns the listed names into files found by the resolver, in list order. An empty list gives
    // an empty result; the callers decide whether that is allowed.
    std::vector<std::filesystem::path> ReadSources(const json& v, const std::string& place) const {
        if (!v.is_array()) Fail(place, "expected a list of audio files");
        std::vector<std::filesystem::path> files;
        for (size_t i = 0; i < v.size(); ++i) {
            std::string at = place + "/" + std::to_string(i);
            std::string name = String(v[i], at);
            std::filesystem::path rel(name);
            // A root name is tested on its own because on Windows "C:x.wav" has a drive and still
            // counts as relative.
            bool inside = !name.empty() && rel.is_relative() && !rel.has_root_name();
            // Compares whole path components, so "a..b.wav" passes while "ui/../x.wav" is refused
            // even though it would end up inside the folder.
            for (const auto& part : rel)
                if (part == "..") inside = false;
            if (!inside) Fail(at, "'" + name + "' must be a relative path inside the audio folder");
            std::string error;
            std::filesystem::path found = resolve(name, error);
            // The resolver explains an empty result in error, which becomes the message at this
            // list entry.
            if (found.empty()) Fail(at, error);
            files.push_back(std::move(found));
        }
        return files;
    }

    // Reads an event's own values first, then its parameters, then its layers. Gain curves name
    // parameters and are stored by index, so the parameters must be complete before the layers are
    // read.
    void ReadEvents(const json& events, const std::string& place, BankContent& out) const {
        for (auto it = events.begin(); it != events.end(); ++it) {
            std::string at = At(place, it.key());
            CheckPath(it.key(), "event:/", at);
            const json& e = Object(*it, at);
            CheckKeys(e, at,
                      {"sources", "bus", "volume", "pitch", "pitchVariation", "volumeVariation", "loop",
                       "spatial", "minDistance", "maxDistance", "stream", "fadeOut", "parameters", "layers"});
            EventDescription d;
            d.path = it.key();
            d.bank = bank;
            d.busPlace = At(at, "bus");
            d.busPath = e.contains("bus") ? String(e["bus"], d.busPlace) : "bus:/SFX";
            d.volume = Number(e, "volume", at, 1.f, 0.f, 4.f);
            d.pitch = Number(e, "pitch", at, 1.f, 0.1f, 4.f);
            d.pitchVariation = Number(e, "pitchVariation", at, 0.f, 0.f, 0.9f);
            d.volumeVariation = Number(e, "volumeVariation", at, 0.f, 0.f, 1.f);
            d.loop = Bool(e, "loop", at, false);
            d.spatial = Bool(e, "spatial", at, false);
            d.stream = Bool(e, "stream", at, false);
            d.minDistance = Number(e, "minDistance", at, 5.f, 0.f, 1e6f);
            d.maxDistance = Number(e, "maxDistance", at, 60.f, 0.f, 1e6f);
            // Core::Update divides by the difference of the two distances, so it must be above
            // zero. The error points to maxDistance if it was written; otherwise a minDistance
            // such as 80 has passed the default 60 and is named instead.
            if (d.maxDistance <= d.minDistance)
                Fail(e.contains("maxDistance") ? At(at, "maxDistance") : At(at, "minDistance"),
                     "maxDistance must be above minDistance");
            d.fadeOut = Number(e, "fadeOut", at, 0.1f, 0.f, 60.f);

            if (e.contains("parameters")) {
                std::string list = At(at, "parameters");
                const json& params = Object(e["parameters"], list);
                for (auto p = params.begin(); p != params.end(); ++p) {
                    std::string pat = At(list, p.key());
                    const json& pj = Object(*p, pat);
                    CheckKeys(pj, pat, {"min", "max", "default", "volume", "pitch"});
                    ParameterDescription pd;
                    pd.name = p.key();
                    pd.min = Number(pj, "min", pat, 0.f, -1e6f, 1e6f);
                    pd.max = Number(pj, "max", pat, 1.f, -1e6f, 1e6f);
                    // Checked before the default is read, since min and max are the range the
                    // default has to lie in. A missing default becomes min.
                    if (pd.max <= pd.min) Fail(At(pat, "max"), "max must be above min");
                    pd.defaultValue = Number(pj, "default", pat, pd.min, pd.min, pd.max);
                    if (pj.contains("volume")) pd.volume = ReadCurve(pj["volume"], At(pat, "volume"));
                    if (pj.contains("pitch")) pd.pitch = ReadCurve(pj["pitch"], At(pat, "pitch"));
                    d.parameters.push_back(std::move(pd));
                }
            }

            // An empty list counts as absent, so "sources": [] may stand beside filled layers. A
            // value of the wrong type counts as present, so that the reading below can report it.
            bool hasSources = e.contains("sources") && !(e["sources"].is_array() && e["sources"].empty());
            bool hasLayers = e.contains("layers") && !(e["layers"].is_array() && e["layers"].empty());
            if (hasSources && hasLayers)
                Fail(At(at, "layers"), "an event has either sources or layers, not both");
            if (!hasSources && !hasLayers) Fail(at, "an event needs \"sources\" or \"layers\"");
            if (hasSources) {
                // Plain sources become one layer with no gain curves, whose product is 1, so
                // playback handles just one form of event.
                d.layers.push_back({ReadSources(e["sources"], At(at, "sources")), {}});
            } else {
                std::string list = At(at, "layers");
                if (!e["layers"].is_array()) Fail(list, "expected a list of layers");
                for (size_t i = 0; i < e["layers"].size(); ++i) {
                    std::string lat = list + "/" + std::to_string(i);
                    const json& lj = Object(e["layers"][i], lat);
                    CheckKeys(lj, lat, {"sources", "gain"});
                    if (!lj.contains("sources")) Fail(lat, "a layer needs \"sources\"");
                    LayerDescription layer;
                    layer.sources = ReadSources(lj["sources"], At(lat, "sources"));
                    if (layer.sources.empty()) Fail(At(lat, "sources"), "a layer needs at least one file");
                    if (lj.contains("gain")) {
                        std::string gat = At(lat, "gain");
                        const json& gain = Object(lj["gain"], gat);
                        for (auto g = gain.begin(); g != gain.end(); ++g) {
                            // Names are resolved to indices here, so Product can index the
                            // parameter values without a lookup or a check for -1.
                            int index = d.ParameterIndex(g.key());
                            if (index < 0)
                                Fail(At(gat, g.key()), "no parameter '" + g.key() + "' on this event");
                            layer.gain.emplace_back(index, ReadCurve(*g, At(gat, g.key())));
                        }
                    }
                    d.layers.push_back(std::move(layer));
                }
            }
            out.events.push_back(std::move(d));
        }
    }

    std::string bank;
    const FileResolver& resolve;
};

}  // namespace

// Builds a place from raw keys after the JSON has been read, for the checks in Core::LoadFiles. No
// keys give an empty string.
std::string PointerTo(std::initializer_list<std::string_view> keys) {
    std::string out;
    for (auto k : keys) out += "/" + JsonPointerStep(k);
    return out;
}

// The returned content owns its strings and paths, so doc and resolve may go away afterwards.
BankContent ReadBank(const json& doc, const std::string& bankName, const FileResolver& resolve) {
    return Reader(bankName, resolve).Read(doc);
}

}  // namespace pepper::audio_detail
