/*
 * Holds the loaded banks and the instances playing from them, and turns both into gains and
 * pitches for an audio backend. Loading reads and cross-checks all banks, then replaces paths by
 * indices into the core's lists, which playback uses from then on. Instances live in reusable
 * slots reached by slot and generation. Starting one only marks it; Update moves time on, begins
 * marked instances, solves the bus mix and hands the result to the backend, in that order. Without
 * a backend the timelines, gains and play history still advance.
 */
#include "platform/audio/AudioCore.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/ContentBuilder.h"
#include "platform/core/ContentError.h"
#include "platform/log/Log.h"

namespace pepper::audio_detail {

namespace {

// Names a file relative to the asset root if it lies below it. A file elsewhere, or one whose
// relative path cannot be worked out, keeps its full path.
std::string BankName(const std::filesystem::path& file) {
    // Banks of the source tree read as "assets/audio/x.json", like every other content error.
    std::error_code ec;
    auto rel = std::filesystem::relative(file, Assets::root(), ec);
    if (!ec && !rel.empty() && *rel.begin() != "..") return Assets::DisplayName(rel);
    return file.generic_string();
}

// Binary mode keeps the bytes as they are, without newline conversion. The place in the error is
// empty because the fault concerns the whole file.
std::string ReadFile(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(name, "", "file not found");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Multiplies the curves' factors at the current parameter values; no curves give 1. Each index
// came from ParameterIndex on the same event, so it lies within values.
float Product(const std::vector<std::pair<int, Curve>>& curves, const std::vector<float>& values) {
    float f = 1.f;
    for (const auto& [index, curve] : curves) f *= curve.Evaluate(values[static_cast<size_t>(index)]);
    return f;
}

}  // namespace

Core::Core() = default;

// Sounds stop before clips are unprepared, since they were started from pointers to those clips.
Core::~Core() {
    if (backend) {
        for (auto& inst : instances)
            if (inst.sound >= 0) backend->Stop(inst.sound);
        for (auto& clip : clips) backend->Unprepare(clip);
    }
}

// Advances the state and returns a value from 0 up to but not including 1. Shifting by 40 leaves
// 24 bits, which a float holds exactly, so the largest result is 1 - 2^-24 and nothing rounds up
// to 1.
float Core::RandomValue() {
    // splitmix64: small, and the same on every platform.
    uint64_t z = (randomState[0] += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1u << 24);
}

// Configured roots replace the default pair entirely. The order matters: Resolve takes the first
// match, so a generated file wins over one of the same name in the source assets.
std::vector<std::filesystem::path> Core::Roots() const {
    if (!settings.fileRoots.empty()) return settings.fileRoots;
    return {Assets::generatedRoot() / "audio", Assets::root() / "audio"};
}

// Remembers keys, not texts, so a lookup that fails every frame logs a single line. The "path|"
// and "param|" prefixes keep the callers' keys apart.
void Core::WarnOnce(const std::string& key, const std::string& text) {
    if (warned.insert(key).second) Log::Warning(text);
}

// Returns the file from the first root that has it and notes its info and short name for
// LoadFiles. A file that exists but cannot be read is an error at once; later roots are not tried
// as a fallback.
std::filesystem::path Core::Resolve(const std::string& relative, std::string& error) {
    for (const auto& root : Roots()) {
        std::filesystem::path candidate = root / relative;
        std::error_code ec;
        // With an error code the check does not throw, so a root that cannot be examined counts as
        // not having the file.
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        // Files already loaded or already read during this call need no second look at their
        // header.
        if (clipIndex.count(candidate)) return candidate;
        if (pendingInfo.count(candidate)) return candidate;
        SoundFileInfo info;
        std::string why;
        if (!ReadSoundFileInfo(candidate, info, why)) {
            error = "cannot read '" + relative + "': " + why;
            return {};
        }
        pendingInfo[candidate] = info;
        pendingNames[candidate] = relative;
        return candidate;
    }
    error = "missing file '" + relative + "'";
    return {};
}

// Runs in stages: read every bank, check names and references across them, prepare the clips, then
// add. The bank and index lists stay untouched until the last stage, so a new check belongs before
// it. The pending maps serve one call and are emptied first, as a call that threw leaves its
// entries behind.
void Core::LoadFiles(const std::vector<std::filesystem::path>& files) {
    // Every bank is read and checked against the others before any of them is added, so a bad one
    // adds nothing.
    pendingInfo.clear();
    pendingNames.clear();
    std::vector<BankContent> banks;
    for (const auto& file : files) {
        std::string name = BankName(file);
        nlohmann::json doc = ContentBuilder::Parse(ReadFile(file, name), name);
        banks.push_back(ReadBank(
            doc, name, [this](const std::string& rel, std::string& error) { return Resolve(rel, error); }));
    }

    // Paths defined twice, here or by a bank already loaded.
    std::map<std::string, std::string> defined;  // path → bank
    // Looks for the path among what is loaded, then among the banks of this call, and names the
    // bank that had it first. Loading the same bank file twice therefore fails at its first path.
    auto note = [&](const std::string& path, const std::string& bank, const std::string& place, bool loaded) {
        if (loaded) return;
        for (const auto* index : {&busIndex, &vcaIndex, &snapshotIndex, &eventIndex}) {
            auto it = index->find(path);
            if (it == index->end()) continue;
            std::string other;
            if (index == &busIndex) other = buses[it->second].desc.bank;
            if (index == &vcaIndex) other = vcas[it->second].desc.bank;
            if (index == &snapshotIndex) other = snapshots[it->second].desc.bank;
            if (index == &eventIndex) other = events[it->second].desc.bank;
            throw ContentError(bank, place, "'" + path + "' is already defined by " + other);
        }
        // emplace leaves an existing entry alone, so on a clash it->second is still the earlier
        // bank.
        auto [it, fresh] = defined.emplace(path, bank);
        if (!fresh) throw ContentError(bank, place, "'" + path + "' is already defined by " + it->second);
    };
    // All bus paths are collected before any reference is checked, so a bank may use a bus from a
    // bank later in the list. The master is put in by hand because on the first load it does not
    // exist yet.
    std::set<std::string> busPaths{"bus:/"};
    for (const auto& [path, index] : busIndex) busPaths.insert(path);
    for (const auto& bank : banks) {
        for (const auto& b : bank.buses) {
            note(b.path, bank.bank, PointerTo({"buses", b.path}), false);
            busPaths.insert(b.path);
        }
        for (const auto& v : bank.vcas) note(v.path, bank.bank, PointerTo({"vcas", v.path}), false);
        for (const auto& s : bank.snapshots) note(s.path, bank.bank, PointerTo({"snapshots", s.path}), false);
        for (const auto& e : bank.events) note(e.path, bank.bank, PointerTo({"events", e.path}), false);
    }
    auto checkBus = [&](const std::string& path, const std::string& bank, const std::string& place) {
        if (!busPaths.count(path)) throw ContentError(bank, place, "unknown bus '" + path + "'");
    };
    std::map<std::string, std::string> parentOf;
    // Index 0 is the master, which has no parent and ends each walk below.
    for (const auto& [path, index] : busIndex)
        if (index > 0) parentOf[path] = buses[static_cast<size_t>(index)].desc.parentPath;
    for (const auto& bank : banks) {
        for (const auto& b : bank.buses) {
            checkBus(b.parentPath, bank.bank, b.place);
            parentOf[b.path] = b.parentPath;
        }
        for (const auto& v : bank.vcas)
            for (const auto& [bus, place] : v.buses) checkBus(bus, bank.bank, place);
        for (const auto& s : bank.snapshots)
            for (const auto& change : s.buses) checkBus(change.bus, bank.bank, change.place);
        for (const auto& e : bank.events) checkBus(e.busPath, bank.bank, e.busPlace);
    }
    for (const auto& bank : banks)
        for (const auto& b : bank.buses) {
            std::string at = b.path;
            // Follows parents up to the master. A chain without a loop has at most parentOf.size()
            // buses, so more steps prove a cycle: with A under B and B under A the size is 2 and
            // the step counter reaches 3. The check must stay before adding, since solving the mix
            // recurses through parents and would not end on a cycle.
            for (size_t steps = 0; at != "bus:/"; ++steps) {
                if (steps > parentOf.size())
                    throw ContentError(bank.bank, b.place, "the bus '" + b.path + "' is its own ancestor");
                // Each parent was checked to be a known bus, so the lookup finds an entry for
                // anything but the master, where the loop has already stopped.
                at = parentOf[at];
            }
        }

    // Decode what the device needs before anything is added.
    std::vector<ClipData> newClips;
    std::map<std::filesystem::path, int> newIndex;
    for (const auto& bank : banks)
        for (const auto& e : bank.events)
            for (const auto& layer : e.layers)
                for (const auto& file : layer.sources) {
                    // A file shared by several events or layers becomes one clip, and the first
                    // event to name it sets whether it streams.
                    if (clipIndex.count(file) || newIndex.count(file)) continue;
                    ClipData clip;
                    clip.file = file;
                    clip.stream = e.stream;
                    // Resolve recorded every file that was not yet a clip, so at() finds both
                    // entries.
                    clip.info = pendingInfo.at(file);
                    clip.name = pendingNames.at(file);
                    std::string error;
                    // Streamed clips are not prepared here, and without a backend none are.
                    if (backend && !clip.stream && !backend->Prepare(clip, error)) {
                        // Gives back what this call has prepared so far; the failed clip itself is
                        // not in newClips yet.
                        for (auto& c : newClips)
                            if (backend) backend->Unprepare(c);
                        throw ContentError(bank.bank, PointerTo({"events", e.path}),
                                           "cannot decode '" + file.generic_string() + "': " + error);
                    }
                    // The position the clip will have after appending: with 10 clips loaded and 2
                    // new ones before it, the index is 12.
                    newIndex[file] = static_cast<int>(clips.size() + newClips.size());
                    newClips.push_back(std::move(clip));
                }

    // Add.
    for (auto& clip : newClips) clips.push_back(std::move(clip));
    for (auto& [file, index] : newIndex) clipIndex[file] = index;
    // Happens on the first load only. The master has to be index 0, as the parent map above skips
    // that index.
    if (buses.empty()) {
        BusData master;
        master.desc.path = "bus:/";
        buses.push_back(master);
        busIndex["bus:/"] = 0;
    }
    for (auto& bank : banks)
        for (auto& b : bank.buses) {
            // The index is the size before the push. The volume is copied out before b is moved
            // from.
            busIndex[b.path] = static_cast<int>(buses.size());
            BusData data;
            data.volume = b.volume;
            data.desc = std::move(b);
            buses.push_back(std::move(data));
        }
    // A separate pass, because a parent can be added after its child. Buses of earlier loads get
    // the same parent again; the master has an empty parent path and is skipped.
    for (auto& bus : buses)
        if (!bus.desc.parentPath.empty()) bus.parent = busIndex.at(bus.desc.parentPath);
    for (auto& bank : banks) {
        for (auto& v : bank.vcas) {
            VcaData data;
            // References are resolved before the description is moved away; the snapshots and
            // events below keep the same order.
            for (const auto& [bus, place] : v.buses) data.buses.push_back(busIndex.at(bus));
            data.desc = std::move(v);
            vcaIndex[data.desc.path] = static_cast<int>(vcas.size());
            vcas.push_back(std::move(data));
        }
        for (auto& s : bank.snapshots) {
            SnapshotData data;
            for (const auto& change : s.buses) data.changes.emplace_back(busIndex.at(change.bus), change);
            data.desc = std::move(s);
            snapshotIndex[data.desc.path] = static_cast<int>(snapshots.size());
            snapshots.push_back(std::move(data));
        }
        for (auto& e : bank.events) {
            EventData data;
            data.bus = busIndex.at(e.busPath);
            // A start value above any real length, so the first layer replaces it. A layer counts
            // as long as its longest file and the event as its longest layer: files of 2 s and 3 s
            // in one layer and 2.5 s in another give a length of 3 and a shortest layer of 2.5,
            // which warns.
            double shortestLayer = 1e300;
            for (const auto& layer : e.layers) {
                std::vector<int> indices;
                double longest = 0;
                for (const auto& file : layer.sources) {
                    int index = clipIndex.at(file);
                    indices.push_back(index);
                    longest = std::max(longest, clips[static_cast<size_t>(index)].info.Seconds());
                }
                data.layerClips.push_back(std::move(indices));
                data.length = std::max(data.length, longest);
                shortestLayer = std::min(shortestLayer, longest);
            }
            // Stems of different lengths drift apart as they loop: worth knowing, not worth a silent game.
            if (e.layers.size() > 1 && data.length - shortestLayer > 0.01)
                Log::Warning("{}: at {}: layers of different lengths ({:.3f} s and {:.3f} s) drift apart",
                             e.bank, PointerTo({"events", e.path, "layers"}), shortestLayer, data.length);
            data.desc = std::move(e);
            eventIndex[data.desc.path] = static_cast<int>(events.size());
            events.push_back(std::move(data));
        }
    }
}

// Turns a handle back into its instance, or null once the slot was freed: Free raises the
// generation, so an old handle no longer matches even after the slot is reused.
InstanceData* Core::Get(uint32_t slot, uint32_t generation) {
    if (slot >= instances.size()) return nullptr;
    InstanceData& inst = instances[slot];
    return inst.alive && inst.generation == generation ? &inst : nullptr;
}

// Finds the path among events and snapshots and sets up a stopped instance; an unknown path gives
// an empty handle and one warning.
EventInstance Core::Create(std::string_view path) {
    int event = -1, snapshot = -1;
    if (auto it = eventIndex.find(path); it != eventIndex.end()) event = it->second;
    if (auto it = snapshotIndex.find(path); it != snapshotIndex.end()) snapshot = it->second;
    if (event < 0 && snapshot < 0) {
        WarnOnce("path|" + std::string(path),
                 "Audio: no bank defines the event '" + std::string(path) + "'; nothing plays");
        return {};
    }
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(instances.size());
        // Growing the list may move its elements, so a reference to an instance must not be held
        // across Create.
        instances.emplace_back();
    }
    InstanceData& inst = instances[slot];
    // The generation survives the reset below. Starting it over would let handles from the slot's
    // earlier use match again.
    uint32_t generation = inst.generation;
    inst = InstanceData{};
    inst.generation = generation;
    inst.alive = true;
    inst.id = nextId++;
    inst.event = event;
    inst.snapshot = snapshot;
    // Values start at their defaults, in the order of the event's parameters, as ParameterIndex
    // expects. A snapshot has none.
    if (event >= 0)
        for (const auto& p : events[static_cast<size_t>(event)].desc.parameters)
            inst.parameters.push_back(p.defaultValue);
    return EventInstance(weak_from_this(), slot, generation);
}

// Record numbers count from 1 over all starts, with 0 for none. If 3 records were dropped, number
// 5 sits at index 1, and number 3 is gone and gives null.
AudioPlayRecord* Core::Record(const InstanceData& inst) {
    if (inst.record == 0 || inst.record <= historyDropped) return nullptr;
    return &history[static_cast<size_t>(inst.record - historyDropped - 1)];
}

// Ends playback but leaves a snapshot's intensity alone, which lets Start resume the blend. The
// slot is not freed here; that is up to the caller.
void Core::EndSound(InstanceData& inst, bool fadedOut) {
    if (inst.sound >= 0 && backend) backend->Stop(inst.sound);
    inst.sound = -1;
    inst.state = PlaybackState::Stopped;
    inst.pendingStart = false;
    inst.timeline = 0;
    inst.gain = 0.f;
    if (AudioPlayRecord* r = Record(inst)) {
        // A negative stopTime means no stop was asked for, so a sound that ran out gets the
        // present time. One that was fading keeps the moment its fade began, while endTime marks
        // the silence.
        if (r->stopTime < 0) r->stopTime = time;
        r->endTime = time;
        r->fadedOut = r->fadedOut || fadedOut;
    }
}

// Draws the files, volume and pitch for this play and logs it. The backend is not called here; the
// next Update begins the sound, so changes made in between already apply to its first frame.
void Core::Start(InstanceData& inst) {
    // A snapshot keeps how far it is blended in: started again while on (the mix asked for twice) it
    // stays on, and while fading out it blends back in from where it is.
    if (inst.state != PlaybackState::Stopped) EndSound(inst, false);
    inst.state = PlaybackState::Starting;
    inst.pendingStart = true;
    inst.fade = 1.f;
    inst.order = nextOrder++;
    if (inst.snapshot < 0) {
        const EventData& e = events[static_cast<size_t>(inst.event)];
        inst.clips.clear();
        for (const auto& layer : e.layerClips) {
            // Scales a draw to an index: 0.7 with 3 files gives 2.1 and picks index 2. The min
            // bounds it to the last file. A single file uses no draw, so the number of random
            // values consumed depends on the event.
            size_t pick = layer.size() > 1
                              ? std::min(layer.size() - 1, static_cast<size_t>(RandomValue() * layer.size()))
                              : 0;
            inst.clips.push_back(layer[pick]);
        }
        // Volume only ever varies down, so a variation cannot push a sound into clipping.
        inst.volumeDraw = e.desc.volume * (1.f - e.desc.volumeVariation * RandomValue());
        // Maps the draw to -1 up to 1: pitch 1, variation 0.1 and draw 0.75 give 1.05. The bank
        // limits the variation to 0.9, which keeps the pitch above zero.
        inst.pitchDraw = e.desc.pitch * (1.f + e.desc.pitchVariation * (2.f * RandomValue() - 1.f));
    }
    AudioPlayRecord record;
    record.instance = inst.id;
    record.path = inst.snapshot >= 0 ? snapshots[static_cast<size_t>(inst.snapshot)].desc.path
                                     : events[static_cast<size_t>(inst.event)].desc.path;
    for (int c : inst.clips) record.sources.push_back(clips[static_cast<size_t>(c)].name);
    // Counted by path apart from the history, so trimming the history does not lower it.
    ++starts[record.path];
    record.startTime = time;
    record.volume = inst.volumeDraw;
    record.pitch = inst.pitchDraw;
    record.position = inst.position;
    // Takes in the values set before this start; later ones are added by SetParameter.
    record.parameters = inst.parameterLog;
    history.push_back(std::move(record));
    // Computed right after the push, so it is the number of the newest record.
    inst.record = historyDropped + history.size();
    // At least one record is kept even for a capacity of 0, so the play just started can still be
    // updated.
    while (history.size() > std::max<size_t>(settings.historyCapacity, 1)) {
        history.pop_front();
        ++historyDropped;
    }
}

// Ends the instance at once or begins its fade, which Update then carries out. Calling it on a
// stopped instance does nothing, and a second fading stop does not restart the fade.
void Core::Stop(InstanceData& inst, StopMode mode) {
    if (inst.state == PlaybackState::Stopped) return;
    float fadeTime = inst.snapshot >= 0 ? snapshots[static_cast<size_t>(inst.snapshot)].desc.fadeOut
                                        : events[static_cast<size_t>(inst.event)].desc.fadeOut;
    // An event still waiting for its first Update has made no sound, so there is nothing to fade.
    // A snapshot restarted while blended in is also waiting yet still shapes the mix, so it
    // depends on its intensity instead.
    bool heard = inst.state != PlaybackState::Starting || inst.snapshot >= 0;
    if (mode == StopMode::Immediate || fadeTime <= 0.f || !heard ||
        (inst.snapshot >= 0 && inst.intensity <= 0.f)) {
        // EndSound leaves the intensity as it is, so it is cleared here; otherwise the mix would
        // go on applying a stopped snapshot.
        if (inst.snapshot >= 0) inst.intensity = 0.f;
        EndSound(inst, false);
    } else if (inst.state != PlaybackState::Stopping) {
        inst.state = PlaybackState::Stopping;
        inst.pendingStart = false;
        if (AudioPlayRecord* r = Record(inst)) {
            r->stopTime = time;
            r->fadedOut = true;
        }
    }
    // A released instance goes as soon as it stops, and the caller must not use inst after that.
    // The slot comes from the element's address, so inst has to be an element of instances.
    if (inst.released && inst.state == PlaybackState::Stopped)
        Free(static_cast<uint32_t>(&inst - instances.data()));
}

// Must run once for each use of a slot: a second call would list it twice and hand it to two
// instances. The element stays in place, so Update may call this while looping by index.
void Core::Free(uint32_t slot) {
    InstanceData& inst = instances[slot];
    if (inst.sound >= 0 && backend) backend->Stop(inst.sound);
    inst.sound = -1;
    inst.alive = false;
    ++inst.generation;
    freeSlots.push_back(slot);
}

// Gives up the handle without cutting the sound: a stopped instance is freed now, a running one
// when it ends in Update or Stop.
void Core::Release(uint32_t slot) {
    InstanceData& inst = instances[slot];
    inst.released = true;
    if (inst.state == PlaybackState::Stopped) Free(slot);
}

// Stores the clamped value, which the next Update feeds to the curves. It returns false for a
// snapshot or an unknown name. With a range of 0 to 1, 1.7 becomes 1, and NaN or infinity becomes
// the default.
bool Core::SetParameter(InstanceData& inst, std::string_view name, float value) {
    if (inst.event < 0) return false;
    const EventDescription& d = events[static_cast<size_t>(inst.event)].desc;
    int index = d.ParameterIndex(name);
    if (index < 0) {
        WarnOnce("param|" + d.path + "|" + std::string(name),
                 "Audio: the event '" + d.path + "' has no parameter '" + std::string(name) + "'");
        return false;
    }
    const ParameterDescription& p = d.parameters[static_cast<size_t>(index)];
    float v = std::isfinite(value) ? std::clamp(value, p.min, p.max) : p.defaultValue;
    inst.parameters[static_cast<size_t>(index)] = v;
    AudioParameterChange change{p.name, v, time};
    // A value set every frame on a long-lived instance (the music's "state") must not grow without end.
    auto keep = [&](std::vector<AudioParameterChange>& log) {
        log.push_back(change);
        if (log.size() > MAX_LOGGED_PARAMETER_CHANGES) log.erase(log.begin());
    };
    keep(inst.parameterLog);
    // While stopped, the last record belongs to a finished play and is left as it was; the
    // instance's own log carries the change into the next start.
    if (inst.state != PlaybackState::Stopped)
        if (AudioPlayRecord* r = Record(inst)) keep(r->parameters);
    return true;
}

void Core::Update(double dt) {
    // Written as a negation so that NaN also becomes 0, like a negative step. Time then stands
    // still, but starts and the mix are still handled.
    if (!(dt > 0)) dt = 0;
    time += dt;
    const float step = static_cast<float>(dt);

    // 1. What was sounding moves on by this step: timelines, fades, snapshot blends, ends.
    for (uint32_t slot = 0; slot < instances.size(); ++slot) {
        InstanceData& inst = instances[slot];
        if (!inst.alive) continue;
        if (inst.state == PlaybackState::Playing || inst.state == PlaybackState::Stopping) {
            if (inst.snapshot >= 0) {
                const auto& d = snapshots[static_cast<size_t>(inst.snapshot)].desc;
                if (inst.state == PlaybackState::Playing)
                    inst.intensity = d.fadeIn > 0 ? std::min(1.f, inst.intensity + step / d.fadeIn) : 1.f;
                else
                    inst.intensity = d.fadeOut > 0 ? std::max(0.f, inst.intensity - step / d.fadeOut) : 0.f;
                if (inst.state == PlaybackState::Stopping && inst.intensity <= 0.f) EndSound(inst, true);
            } else {
                const EventData& e = events[static_cast<size_t>(inst.event)];
                // Uses the pitch worked out by the previous Update, the one that held during this
                // step: 0.5 s at pitch 2 advances 1 s of sound.
                inst.timeline += dt * inst.pitch;
                bool ended = false;
                if (e.length > 0 && inst.timeline >= e.length) {
                    if (e.desc.loop)
                        inst.timeline = std::fmod(inst.timeline, e.length);
                    else
                        ended = true;
                }
                if (inst.state == PlaybackState::Stopping) {
                    // Falls in a straight line over fadeOut seconds. The small threshold below
                    // catches the remainder that repeated float subtraction can leave above zero.
                    inst.fade = e.desc.fadeOut > 0 ? inst.fade - step / e.desc.fadeOut : 0.f;
                    if (inst.fade <= 1e-6f) {
                        inst.fade = 0.f;
                        ended = true;
                    }
                }
                // The state is read before EndSound changes it, so a sound that runs out by itself
                // is not marked as faded.
                if (ended) EndSound(inst, inst.state == PlaybackState::Stopping);
            }
        }
        if (inst.released && inst.state == PlaybackState::Stopped) Free(slot);
    }

    // 2. Instances started since the last Update begin now.
    for (auto& inst : instances)
        if (inst.alive && inst.pendingStart) {
            // Comes after the first step so that a new sound begins at 0 instead of already being
            // dt in. A snapshot started from nothing stays at intensity 0 in this pass and first
            // affects the mix in the next Update.
            inst.pendingStart = false;
            inst.state = PlaybackState::Playing;
            inst.timeline = 0;
            inst.justStarted = true;
        }

    // 3. The mix: snapshots and VCAs on buses, parents before children.
    for (auto& bus : buses) bus.snapshotVolume = bus.snapshotPitch = bus.vcaVolume = 1.f;
    for (const auto& inst : instances)
        if (inst.alive && inst.snapshot >= 0 && inst.intensity > 0.f)
            for (const auto& [bus, change] : snapshots[static_cast<size_t>(inst.snapshot)].changes) {
                // Blends from 1 towards the snapshot's factor: 0.25 at intensity 0.5 gives 0.625.
                // Several snapshots on one bus multiply, so their order does not matter.
                buses[static_cast<size_t>(bus)].snapshotVolume *=
                    1.f + (change.volume - 1.f) * inst.intensity;
                buses[static_cast<size_t>(bus)].snapshotPitch *= 1.f + (change.pitch - 1.f) * inst.intensity;
            }
    for (const auto& vca : vcas)
        for (int bus : vca.buses) buses[static_cast<size_t>(bus)].vcaVolume *= vca.volume;
    std::vector<char> done(buses.size(), 0);
    // Solves a bus after its parent, whatever their order in the list, and once only thanks to
    // done. A bus at 0.8 under a parent at 0.5 ends at 0.4. A lambda cannot name itself, so it is
    // passed in as self.
    auto solve = [&](auto& self, size_t i) -> void {
        if (done[i]) return;
        BusData& b = buses[i];
        float v = b.volume * b.snapshotVolume * b.vcaVolume, p = b.snapshotPitch;
        if (b.parent >= 0) {
            self(self, static_cast<size_t>(b.parent));
            v *= buses[static_cast<size_t>(b.parent)].effectiveVolume;
            p *= buses[static_cast<size_t>(b.parent)].effectivePitch;
        }
        b.effectiveVolume = v;
        b.effectivePitch = p;
        done[i] = 1;
    };
    for (size_t i = 0; i < buses.size(); ++i) solve(solve, i);

    // 4. Each sounding event's gains, pitch and place, handed to the device.
    if (backend) backend->BeginFrame();
    for (auto& inst : instances) {
        // Snapshots have no sound of their own; they have already acted through the buses.
        if (!inst.alive || inst.event < 0) continue;
        if (inst.state != PlaybackState::Playing && inst.state != PlaybackState::Stopping) continue;
        const EventData& e = events[static_cast<size_t>(inst.event)];
        const BusData& bus = buses[static_cast<size_t>(e.bus)];
        float volume = inst.volumeDraw, pitch = inst.pitchDraw;
        for (size_t i = 0; i < e.desc.parameters.size(); ++i) {
            volume *= e.desc.parameters[i].volume.Evaluate(inst.parameters[i]);
            pitch *= e.desc.parameters[i].pitch.Evaluate(inst.parameters[i]);
        }
        // Leaves out distance and layer gains, which are kept in their own fields and multiplied
        // in only for the backend.
        inst.gain = volume * inst.fade * bus.effectiveVolume;
        inst.pitch = pitch * bus.effectivePitch;
        Vec3 relative{inst.position.x - listener.x, inst.position.y - listener.y,
                      inst.position.z - listener.z};
        inst.attenuation = 1.f;
        if (e.desc.spatial) {
            float d = std::sqrt(relative.x * relative.x + relative.y * relative.y + relative.z * relative.z);
            float span = e.desc.maxDistance - e.desc.minDistance;
            // Falls linearly from 1 at minDistance to 0 at maxDistance: with 5 and 60, a distance
            // of 32.5 gives 0.5. The bank reader guarantees a span above zero.
            inst.attenuation =
                d <= e.desc.minDistance ? 1.f : std::max(0.f, 1.f - (d - e.desc.minDistance) / span);
        }
        inst.layerGains.resize(e.desc.layers.size());
        for (size_t i = 0; i < e.desc.layers.size(); ++i)
            inst.layerGains[i] = Product(e.desc.layers[i].gain, inst.parameters);
        // Everything above is also computed without a backend, so gains can be read either way.
        if (!backend) continue;
        // A one-shot that found no voice stays silent; a loop keeps asking until one is free.
        if (inst.sound < 0 && (inst.justStarted || e.desc.loop)) {
            std::vector<const ClipData*> layers;
            for (int c : inst.clips) layers.push_back(&clips[static_cast<size_t>(c)]);
            // Passes the timeline so that a loop that gets its voice late joins where it would
            // have been by now.
            inst.sound = backend->Start(layers, e.desc.loop, inst.timeline);
        }
        // Cleared even if no voice was found, which limits a one-shot to a single attempt. Its
        // timeline still runs to the end.
        inst.justStarted = false;
        if (inst.sound >= 0) {
            std::vector<float> gains = inst.layerGains;
            for (float& g : gains) g *= inst.gain * inst.attenuation;
            // Panning only: a sound at its minimum distance to the side sits at 45 degrees.
            Vec3 pan{relative.x, relative.y, -std::max(e.desc.minDistance, 1.f)};
            backend->Set(inst.sound, gains, inst.pitch, e.desc.spatial, pan);
        }
    }

    // Comes last, so the backend renders with the gains and pitches set in this pass.
    if (backend) backend->Render(dt);
}

}  // namespace pepper::audio_detail
