// sfxsynth: renders a family of sound effects from their definitions (a .synth.json file) to
// 16-bit mono 44.1 kHz WAV files, one per entry of "sounds".
//
//   sfxsynth <family.synth.json> <output folder>
//
// A sound is a few voices mixed together, then an optional master filter, drive and echo, then
// levelled (peak and loudness caps). A voice is an oscillator (sine, square with duty, triangle,
// saw, noise) with an ADSR envelope, a pitch sweep, vibrato, arpeggio, tremolo, its own low/high
// pass filters and drive, and can be retriggered. Entries may start from a template or another
// entry ("like") and transpose or stretch it, which is how a family shares one timbre. Noise is
// seeded from the entry's name, so a build always produces the same files. The format is described
// in assets/audio/README.md.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Wav.h"

namespace pepper::audiotools {
namespace {

using nlohmann::json;
constexpr double PI = 3.14159265358979323846;
// The rate as a double, so that divisions by it keep their fraction.
constexpr double FS = SAMPLE_RATE;

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Small deterministic generator (xorshift) for noise.
struct Rng {
    uint64_t s;
    // The state must not be 0: shifts and xors of 0 give 0 again, and the noise would be constant.
    explicit Rng(uint64_t seed) : s(seed ? seed : 0x9e3779b97f4a7c15ull) {}
    double Next() {  // uniform in [-1, 1)
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        // The shift leaves 53 bits. Dividing by 2^52 gives a value in [0, 2), and subtracting 1
        // centres it.
        return static_cast<double>(s >> 11) / static_cast<double>(1ull << 52) - 1.0;
    }
};

// Mixes in one byte at a time, so the order of letters counts. Unsigned overflow wraps by
// definition, giving the same seed on each machine. Renaming a sound changes its noise unless it
// has a "seed".
uint64_t HashName(const std::string& n) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : n) h = (h ^ c) * 1099511628211ull;
    return h;
}

/// Topology-preserving state-variable filter; gives low and high pass from one state.
struct Svf {
    // The filter's memory from one sample to the next. Each signal needs its own Svf, run once per
    // sample.
    double ic1 = 0, ic2 = 0;
    void Run(double x, double cutoff, double q, double& low, double& high) {
        // tan grows without limit towards half the sample rate, so the cutoff stops at 19845 Hz.
        cutoff = std::clamp(cutoff, 10.0, FS * 0.45);
        const double g = std::tan(PI * cutoff / FS);
        const double k = 1.0 / std::max(q, 0.1);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + g * a1 * v3;
        const double v2 = ic2 + g * v1;
        // The states move on only after v1 and v2 have been worked out from the old ones.
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        low = v2;
        high = x - k * v1 - v2;
    }
};

// Smooths the jump of a saw or square over the sample on either side of it, which reduces
// aliasing. t is the phase in [0, 1) and dt its step per sample. The value rises to 1 just before
// the wrap and starts at -1 after it, so a saw at phase 0 gives -1 + 1 = 0, the middle of the
// jump.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Num(const json& j, const char* key, double fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw Error(std::string("\"") + key + "\" must be a number");
    return j[key].get<double>();
}

// Times are in seconds and frequencies in Hz. An "End" value of -1 means no movement, as Curve
// then returns the start value.
struct Voice {
    std::string wave = "sine";
    double freq = 440, freqEnd = -1, sweepTime = -1, sweepDelay = 0;
    bool linearSweep = false;
    double duty = 0.5, dutyEnd = -1;
    double vibRate = 0, vibDepth = 0, vibDelay = 0;  // depth in semitones
    std::vector<double> arp;                         // semitone steps
    double arpStep = 0.06;
    double amRate = 0, amDepth = 0;
    double a = 0.002, d = 0.0, s = 0.0, h = 0.0, r = 0.05, delay = 0, gain = 1;
    double lp = 0, lpEnd = -1, hp = 0, hpEnd = -1, q = 0.707, drive = 0;
    int repeat = 1;
    double every = 0.1, repeatGain = 1, repeatPitch = 0;

    double NoteLength() const { return a + d + h + r; }
    // Runs to the end of the last repetition. With the default envelope of 0.052 s, three repeats
    // every 0.1 s last 0.252 s.
    double Length() const { return delay + (repeat - 1) * every + NoteLength(); }
};

// Keys outside these lists are errors, so a misspelt one cannot silently leave a default in place.
const std::set<std::string> VOICE_KEYS = {
    "wave",    "freq",     "freqEnd",  "sweepTime", "sweepDelay", "sweep",  "duty",       "dutyEnd",
    "vibRate", "vibDepth", "vibDelay", "arp",       "arpStep",    "amRate", "amDepth",    "a",
    "d",       "s",        "h",        "r",         "delay",      "gain",   "lp",         "lpEnd",
    "hp",      "hpEnd",    "q",        "drive",     "repeat",     "every",  "repeatGain", "repeatPitch"};
const std::set<std::string> SOUND_KEYS = {"like",  "transpose", "stretch",  "voices", "addVoices", "voiceSet",
                                          "level", "rms",       "duration", "loop",   "loopFade",  "lp",
                                          "hp",    "drive",     "echo",     "seed",   "note"};
const std::set<std::string> WAVES = {"sine", "square", "triangle", "saw", "noise"};

// Reads one voice, scaling its times by stretch and its pitches by transpose. Filter cutoffs and
// the vibrato and tremolo rates are kept as written.
Voice ParseVoice(const json& j, double transpose, double stretch) {
    if (!j.is_object()) throw Error("a voice must be an object");
    for (auto& [k, v] : j.items())
        if (!VOICE_KEYS.count(k)) throw Error("unknown voice key \"" + k + "\"");
    Voice v;
    v.wave = j.value("wave", v.wave);
    if (!WAVES.count(v.wave)) throw Error("unknown wave \"" + v.wave + "\"");
    // Twelve semitones double the frequency; 7 multiply it by about 1.498.
    const double tr = std::pow(2.0, transpose / 12.0);
    // Noise is transposed too: an octave down, each random value is held for two samples.
    v.freq = Num(j, "freq", v.wave == "noise" ? FS : v.freq) * tr;
    // The -1 for "no sweep" is not multiplied, so it stays recognisable.
    v.freqEnd = j.contains("freqEnd") ? Num(j, "freqEnd", 0) * tr : -1;
    v.sweepTime = j.contains("sweepTime") ? Num(j, "sweepTime", 0) * stretch : -1;
    v.sweepDelay = Num(j, "sweepDelay", 0) * stretch;
    v.linearSweep = j.value("sweep", std::string("exp")) == "lin";
    v.duty = Num(j, "duty", v.duty);
    v.dutyEnd = Num(j, "dutyEnd", -1);
    v.vibRate = Num(j, "vibRate", 0);
    v.vibDepth = Num(j, "vibDepth", 0);
    v.vibDelay = Num(j, "vibDelay", 0) * stretch;
    if (j.contains("arp")) v.arp = j["arp"].get<std::vector<double>>();
    v.arpStep = Num(j, "arpStep", v.arpStep) * stretch;
    v.amRate = Num(j, "amRate", 0);
    v.amDepth = Num(j, "amDepth", 0);
    v.a = Num(j, "a", v.a) * stretch;
    v.d = Num(j, "d", v.d) * stretch;
    v.s = Num(j, "s", v.s);
    v.h = Num(j, "h", v.h) * stretch;
    v.r = Num(j, "r", v.r) * stretch;
    v.delay = Num(j, "delay", 0) * stretch;
    v.gain = Num(j, "gain", 1);
    v.lp = Num(j, "lp", 0);
    v.lpEnd = Num(j, "lpEnd", -1);
    v.hp = Num(j, "hp", 0);
    v.hpEnd = Num(j, "hpEnd", -1);
    v.q = Num(j, "q", v.q);
    v.drive = Num(j, "drive", 0);
    v.repeat = static_cast<int>(Num(j, "repeat", 1));
    v.every = Num(j, "every", v.every) * stretch;
    v.repeatGain = Num(j, "repeatGain", 1);
    v.repeatPitch = Num(j, "repeatPitch", 0);
    if (v.repeat < 1 || v.repeat > 1000) throw Error("\"repeat\" must be 1..1000");
    if (v.a < 0 || v.d < 0 || v.h < 0 || v.r < 0 || v.delay < 0) throw Error("envelope times must be >= 0");
    if (v.freq <= 0) throw Error("\"freq\" must be > 0");
    return v;
}

// Level at t seconds into the note. Each stage subtracts its own length, so t restarts at 0 for
// the next. With a = 0.1, d = 0.2 and s = 0.5, t = 0.2 is halfway down the decay and gives 0.75. A
// stage of length 0 is skipped by the strict comparison, before its division.
double Envelope(const Voice& v, double t) {
    // Without a decay the note holds at full level after its attack.
    const double sustain = v.d > 0 ? v.s : 1.0;
    if (t < 0) return 0;
    if (t < v.a) return t / v.a;
    t -= v.a;
    if (t < v.d) return 1.0 + (sustain - 1.0) * (t / v.d);
    t -= v.d;
    if (t < v.h) return sustain;
    t -= v.h;
    if (t < v.r) return sustain * (1.0 - t / v.r);
    return 0;
}

// Moves from one value to the other as x goes from 0 to 1. Halfway from 200 to 800 is 400 by
// ratio, which sounds even in pitch, and 500 when linear. The ratio needs both ends above 0, so
// otherwise the linear form is used.
double Curve(double from, double to, double x, bool linear) {
    x = std::clamp(x, 0.0, 1.0);
    if (to < 0) return from;
    if (linear || from <= 0 || to <= 0) return from + (to - from) * x;
    return from * std::pow(to / from, x);
}

// Adds the voice to `out`, extending it when needed, so voices mix by summing. Each repetition
// starts with a fresh phase and fresh filters, but the generator runs on, so repeated noise
// differs each time.
void RenderVoice(const Voice& v, Rng& rng, std::vector<double>& out) {
    const double noteLen = v.NoteLength();
    for (int rep = 0; rep < v.repeat; ++rep) {
        const double start = v.delay + rep * v.every;
        // With a repeatGain of 0.5 the repetitions play at 1, 0.5 and 0.25 of the gain.
        const double repGain = v.gain * std::pow(v.repeatGain, rep);
        const double repTune = std::pow(2.0, rep * v.repeatPitch / 12.0);
        const size_t first = static_cast<size_t>(std::llround(start * FS));
        const size_t count = static_cast<size_t>(std::ceil(noteLen * FS));
        if (out.size() < first + count) out.resize(first + count, 0.0);
        // heldPhase starts at 1 so that noise draws a value on its very first sample.
        double phase = 0, held = 0, heldPhase = 1;
        Svf lpf, hpf;
        // Without a sweep time the sweep takes the whole note, which also avoids dividing by 0.
        const double sweepTime = v.sweepTime > 0 ? v.sweepTime : noteLen;
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / FS;
            // Negative during the delay. Curve clamps that to 0, so the pitch waits at its start.
            const double x = (t - v.sweepDelay) / sweepTime;
            double f = Curve(v.freq, v.freqEnd, x, v.linearSweep) * repTune;
            if (!v.arp.empty()) {
                // Cycles through the steps: with three steps of 0.06 s, t = 0.13 plays the third
                // and t = 0.19 the first again.
                const size_t step = static_cast<size_t>(t / v.arpStep) % v.arp.size();
                f *= std::pow(2.0, v.arp[step] / 12.0);
            }
            // Time is counted from vibDelay, so the sine starts at 0 and the pitch does not jump.
            if (v.vibDepth > 0 && t >= v.vibDelay)
                f *= std::pow(2.0, v.vibDepth / 12.0 * std::sin(2 * PI * v.vibRate * (t - v.vibDelay)));
            // Half a cycle per sample is the highest frequency the rate can carry. Noise uses f
            // directly, as it may need a new value on each sample.
            const double dt = std::min(f / FS, 0.5);
            double y = 0;
            if (v.wave == "sine") {
                y = std::sin(2 * PI * phase);
            } else if (v.wave == "triangle") {
                y = 4.0 * std::fabs(phase - 0.5) - 1.0;
            } else if (v.wave == "saw") {
                y = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
            } else if (v.wave == "square") {
                // The limits keep a pulse in each cycle; at 0 or 1 the wave would be constant.
                const double duty = std::clamp(Curve(v.duty, v.dutyEnd, t / noteLen, true), 0.02, 0.98);
                // A square has two jumps: up at phase 0 and down at `duty`. The second correction
                // shifts the phase so that `duty` maps to 0.
                y = (phase < duty ? 1.0 : -1.0) + PolyBlep(phase, dt) -
                    PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
            } else {  // noise: sample-and-hold at the voice's frequency (white at 44.1 kHz)
                heldPhase += f / FS;
                if (heldPhase >= 1.0) {
                    heldPhase -= std::floor(heldPhase);
                    held = rng.Next();
                }
                y = held;
            }
            phase += dt;
            phase -= std::floor(phase);
            if (v.lp > 0 || v.hp > 0) {
                double low, high;
                if (v.lp > 0) {
                    // The cutoff moves over the whole note, whatever the pitch sweep's time.
                    lpf.Run(y, Curve(v.lp, v.lpEnd, t / noteLen, false), v.q, low, high);
                    y = low;
                }
                if (v.hp > 0) {
                    hpf.Run(y, Curve(v.hp, v.hpEnd, t / noteLen, false), 0.707, low, high);
                    y = high;
                }
            }
            // Dividing by tanh(1 + drive) keeps an input of 1 at 1, so drive bends the wave
            // without raising its top.
            if (v.drive > 0) y = std::tanh(y * (1 + v.drive)) / std::tanh(1 + v.drive);
            // The envelope comes after filters and drive, so the distortion stays the same as the
            // note fades.
            double g = Envelope(v, t) * repGain;
            // Tremolo only lowers the level: it starts at 1 and dips to 1 - amDepth.
            if (v.amDepth > 0) g *= 1.0 - v.amDepth * 0.5 * (1.0 - std::cos(2 * PI * v.amRate * t));
            out[first + i] += y * g;
        }
    }
}

// A whole sound with its master settings. level and rms are in decibels relative to full scale; a
// duration of -1 means as long as the voices.
struct Sound {
    std::vector<Voice> voices;
    double level = -3, rms = -15, duration = -1, loopFade = 0.08;
    bool loop = false;
    double lp = 0, hp = 0, drive = 0;
    double echoTime = 0, echoFeedback = 0, echoMix = 0;
    uint64_t seed = 0;
};

/// Resolves "like" chains (templates first, then other sounds of the file) into one definition.
json Resolve(const json& family, const json& def, int depth) {
    // Also ends a circle, such as two sounds that are "like" each other.
    if (depth > 8) throw Error("\"like\" chain too deep");
    if (!def.is_object()) throw Error("a sound must be an object");
    for (auto& [k, v] : def.items())
        if (!SOUND_KEYS.count(k)) throw Error("unknown sound key \"" + k + "\"");
    if (!def.contains("like")) return def;
    const std::string base = def["like"].get<std::string>();
    json parent;
    if (family.contains("templates") && family["templates"].contains(base))
        parent = Resolve(family, family["templates"][base], depth + 1);
    else if (family["sounds"].contains(base))
        parent = Resolve(family, family["sounds"][base], depth + 1);
    else
        throw Error("\"like\" names no template or sound \"" + base + "\"");
    // The entry's own keys replace the parent's, except four: transposes add, stretches multiply,
    // addVoices are appended and voiceSets merge key by key. A transpose of 2 on a parent with 3
    // gives 5, and a stretch of 2 on 1.5 gives 3.
    json merged = parent;
    merged.erase("like");
    for (auto& [k, v] : def.items()) {
        if (k == "like") continue;
        if (k == "transpose")
            merged[k] = parent.value("transpose", 0.0) + v.get<double>();
        else if (k == "stretch")
            merged[k] = parent.value("stretch", 1.0) * v.get<double>();
        else if (k == "addVoices") {
            json all = merged.value("addVoices", json::array());
            for (auto& x : v) all.push_back(x);
            merged[k] = all;
        } else if (k == "voiceSet") {
            json set = merged.value("voiceSet", json::object());
            set.update(v);
            merged[k] = set;
        } else
            merged[k] = v;
    }
    return merged;
}

// Resolves the definition, gathers its voices and reads the master settings. Everything is checked
// here, before any sample is computed.
Sound ParseSound(const json& family, const std::string& name) {
    const json def = Resolve(family, family["sounds"][name], 0);
    const double transpose = def.value("transpose", 0.0);
    const double stretch = def.value("stretch", 1.0);
    if (stretch <= 0) throw Error("\"stretch\" must be > 0");
    Sound s;
    json voices = def.value("voices", json::array());
    for (auto& v : def.value("addVoices", json::array())) voices.push_back(v);
    if (voices.empty()) throw Error("a sound needs at least one voice");
    // Works on a copy of each voice, as voiceSet overwrites keys in it, inherited voices included.
    for (auto v : voices) {
        if (def.contains("voiceSet")) {
            json set = def["voiceSet"];
            // A new wave is meant for the pitched voices; a noise voice stays noise and takes the
            // other keys.
            if (v.value("wave", std::string("sine")) == "noise") set.erase("wave");
            v.update(set);
        }
        s.voices.push_back(ParseVoice(v, transpose, stretch));
    }
    s.level = Num(def, "level", s.level);
    s.rms = Num(def, "rms", s.rms);
    s.duration = def.contains("duration") ? Num(def, "duration", 0) * stretch : -1;
    s.loop = def.value("loop", false);
    s.loopFade = Num(def, "loopFade", s.loopFade);
    s.lp = Num(def, "lp", 0);
    s.hp = Num(def, "hp", 0);
    s.drive = Num(def, "drive", 0);
    if (def.contains("echo")) {
        const json& e = def["echo"];
        s.echoTime = Num(e, "time", 0.12) * stretch;
        // Feedback below 1 makes the echo die away, and Render's tail formula relies on that.
        s.echoFeedback = std::clamp(Num(e, "feedback", 0.35), 0.0, 0.9);
        s.echoMix = Num(e, "mix", 0.35);
    }
    s.seed = def.contains("seed") ? static_cast<uint64_t>(Num(def, "seed", 0)) : HashName(name);
    if (s.loop && s.duration <= 0) throw Error("a loop needs a \"duration\"");
    return s;
}

// Mixes the voices, runs the master chain over the mix, cuts it to length or closes the loop, then
// sets the volume.
std::vector<float> Render(const Sound& s) {
    // One generator serves all voices in turn, so reordering them changes the noise.
    Rng rng(s.seed);
    std::vector<double> mix;
    double length = 0;
    for (const Voice& v : s.voices) {
        RenderVoice(v, rng, mix);
        length = std::max(length, v.Length());
    }
    double echoTail = 0;
    // Counts the echoes until they fall to a thousandth. A feedback of 0.35 needs 7, which at 0.12
    // s adds 0.84 s.
    if (s.echoTime > 0 && s.echoFeedback > 0)
        echoTail = s.echoTime * std::ceil(std::log(0.001) / std::log(s.echoFeedback));
    size_t total;
    size_t loopLen = 0, fade = 0;
    if (s.loop) {
        loopLen = static_cast<size_t>(std::llround(s.duration * FS));
        // A loop is rendered one fade longer than it lasts; the extra part is blended over its
        // start below.
        fade = std::min(static_cast<size_t>(s.loopFade * FS), loopLen / 2);
        total = loopLen + fade;
    } else {
        total = static_cast<size_t>(std::ceil(((s.duration > 0 ? s.duration : length) + echoTail) * FS));
    }
    // Only ever lengthens the mix, so the copies below stay within it. Surplus samples are left
    // out there.
    mix.resize(std::max(mix.size(), total), 0.0);
    // Master chain: filters, drive, echo, DC blocker.
    Svf lpf, hpf;
    // A ring buffer as long as the echo time, left empty when there is no echo.
    std::vector<double> echo(s.echoTime > 0 ? static_cast<size_t>(s.echoTime * FS) : 0, 0.0);
    size_t echoAt = 0;
    double dcX = 0, dcY = 0;
    const double dcR = 1.0 - 2 * PI * 15.0 / FS;
    for (double& y : mix) {
        double low, high;
        if (s.lp > 0) {
            lpf.Run(y, s.lp, 0.707, low, high);
            y = low;
        }
        if (s.hp > 0) {
            hpf.Run(y, s.hp, 0.707, low, high);
            y = high;
        }
        if (s.drive > 0) y = std::tanh(y * (1 + s.drive)) / std::tanh(1 + s.drive);
        if (!echo.empty()) {
            // Read before it is overwritten: the slot still holds the sample from one echo time
            // ago.
            const double delayed = echo[echoAt];
            echo[echoAt] = y + delayed * s.echoFeedback;
            echoAt = (echoAt + 1) % echo.size();
            y += delayed * s.echoMix;
        }
        // A constant input gives y - dcX = 0, so any offset decays away. It runs last because the
        // drive can create one.
        const double out = y - dcX + dcR * dcY;
        dcX = y;
        dcY = out;
        y = out;
    }
    std::vector<double> outD;
    if (s.loop) {
        // Cross-fade the rendered tail over the loop start: the last loop sample then runs on into
        // the first one exactly as the continuous render did.
        outD.assign(mix.begin(), mix.begin() + static_cast<long>(loopLen));
        for (size_t i = 0; i < fade; ++i) {
            const double w = static_cast<double>(i) / static_cast<double>(fade);
            // The squares of both weights add up to 1, which keeps the loudness even. At i = 0 the
            // result is mix[loopLen], the sample that follows the loop's last one.
            const double in = std::sin(0.5 * PI * w), outW = std::cos(0.5 * PI * w);
            outD[i] = mix[i] * in + mix[loopLen + i] * outW;
        }
    } else {
        outD.assign(mix.begin(), mix.begin() + static_cast<long>(total));
        // The last 176 samples, 4 ms, fade to 0 so that a cut-off sound does not click.
        const size_t tail = std::min<size_t>(outD.size(), static_cast<size_t>(0.004 * FS));
        for (size_t i = 0; i < tail; ++i) outD[outD.size() - 1 - i] *= static_cast<double>(i) / tail;
    }
    double peak = 0, sum = 0;
    for (double y : outD) {
        peak = std::max(peak, std::fabs(y));
        sum += y * y;
    }
    const double rms = std::sqrt(sum / std::max<size_t>(outD.size(), 1));
    // Must come before the gain, which divides by the peak and the rms.
    if (peak <= 1e-9) throw Error("the sound is silent");
    // The smaller gain wins, so neither cap is exceeded. At -3 and -15 dB, a peak of 0.5 allows
    // 1.416 and an rms of 0.2 allows 0.889, so 0.889 is used.
    const double gain = std::min(std::pow(10.0, s.level / 20.0) / peak, std::pow(10.0, s.rms / 20.0) / rms);
    std::vector<float> out(outD.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(outD[i] * gain);
    return out;
}

// Renders each sound on its own: a bad one is reported and counted while the rest are still
// written, and the exit code is then 1.
int Main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sfxsynth <family.synth.json> <output folder>\n";
        return 2;
    }
    const std::string file = argv[1];
    const std::filesystem::path outDir = argv[2];
    json family;
    try {
        std::ifstream in(file);
        if (!in) throw Error("cannot read the file");
        family = json::parse(in);
        if (!family.contains("sounds") || !family["sounds"].is_object()) throw Error("no \"sounds\" object");
    } catch (const std::exception& e) {
        std::cerr << file << ": " << e.what() << "\n";
        return 1;
    }
    std::filesystem::create_directories(outDir);
    int failures = 0;
    for (auto& [name, def] : family["sounds"].items()) {
        try {
            // The defaults of Wave, one channel at 44100 Hz, already fit what Render returns.
            Wave w;
            w.samples = Render(ParseSound(family, name));
            WriteWav((outDir / (name + ".wav")).string(), w);
        } catch (const std::exception& e) {
            std::cerr << file << ": /sounds/" << name << ": " << e.what() << "\n";
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

}  // namespace
}  // namespace pepper::audiotools

int main(int argc, char** argv) {
    return pepper::audiotools::Main(argc, argv);
}
