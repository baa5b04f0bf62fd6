// musictool: turns our note data (assets/audio/music/*.json) into MIDI files, one per stem, and
// turns FluidSynth's renders of them into seamless loops.
//
//   musictool midi <piece.json> <stem> <out.mid>     one stem of the piece as a standard MIDI file,
//                                                     followed by a silent tail for the release
//   musictool loop <piece.json> <in.wav> <out.wav>   folds the tail over the start so that the
//                                                     stem loops at exactly the piece's length
//                                                     (jingles: cuts every stem one tail after
//                                                     the last bar)
//
// Note strings: tokens separated by spaces. A token is a note ("c4", "f#3", "bb2"; c4 = MIDI 60),
// a chord ("c4+e4+g4"), a drum name ("k", "s", "h"... or "n38"), or a rest "r", optionally
// followed by ":<steps>" (length in steps of the channel's "step" beats, default 1) and
// "@<velocity>". "(...)x<n>" repeats a group; "|" checks that a bar line falls on a bar boundary.
// The format is described in assets/audio/README.md.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "Wav.h"

namespace pepper::audiotools {
namespace {

using nlohmann::json;
// Ticks per beat, also written to the MIDI header. A bar of 4 beats is 1920 ticks.
constexpr int PPQ = 480;

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One note with its start counted from the beginning of the piece. WriteMidi turns it into a
// note-on and a note-off.
struct Note {
    long start;  // ticks
    long length;
    int key;
    int velocity;
};

const std::map<std::string, int> DRUMS = {
    {"k", 36},  {"k2", 35}, {"ss", 37}, {"s", 38},   {"cl", 39},  {"s2", 40},  {"t3", 41}, {"h", 42},
    {"t2", 45}, {"ph", 44}, {"o", 46},  {"t1", 48},  {"cr", 49},  {"rd", 51},  {"tb", 54}, {"cb", 56},
    {"bo", 60}, {"bl", 61}, {"cg", 62}, {"cgh", 63}, {"cgl", 64}, {"ag", 67},  {"al", 68}, {"ca", 69},
    {"sh", 70}, {"wh", 71}, {"gu", 73}, {"cv", 75},  {"wb", 76},  {"wbl", 77}, {"mt", 80}, {"tr", 81}};

// Finds the MIDI key for one name. "f#3" is 5 for f, 1 for the sharp and 12 * (3 + 1) = 48, so 54.
// Octaves begin at c, which is why a and b have the largest offsets: a4 is 9 + 60 = 69.
int ParseKey(const std::string& name, bool drums) {
    if (drums) {
        auto it = DRUMS.find(name);
        if (it != DRUMS.end()) return it->second;
        // A key without a short name can be given by number. If no number follows the n, std::stoi
        // throws and ParseChannel reports it with the channel's name.
        if (name.size() > 1 && name[0] == 'n') return std::stoi(name.substr(1));
        throw Error("unknown drum \"" + name + "\"");
    }
    static const int OFFSETS[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (name.empty() || name[0] < 'a' || name[0] > 'g') throw Error("bad note \"" + name + "\"");
    int key = OFFSETS[name[0] - 'a'];
    // The letter is already used, so in "bb2" only the second b is a flat: 11 - 1 + 36 = 46.
    // Several signs add up.
    size_t i = 1;
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) key += name[i++] == '#' ? 1 : -1;
    if (i >= name.size()) throw Error("note \"" + name + "\" has no octave");
    int octave;
    try {
        octave = std::stoi(name.substr(i));
    } catch (const std::logic_error&) {
        throw Error("bad octave in \"" + name + "\"");
    }
    key += 12 * (octave + 1);
    if (key < 0 || key > 127) throw Error("note \"" + name + "\" out of range");
    return key;
}

/// Expands "(...)xN" groups into a flat token list.
std::vector<std::string> Expand(const std::vector<std::string>& tokens, size_t& at, bool nested) {
    // The recursive calls share `at`: each reads on from where its caller stopped and leaves `at`
    // on the closing token, which carries the repeat count.
    std::vector<std::string> out;
    while (at < tokens.size()) {
        std::string t = tokens[at++];
        if (t == "(") {
            std::vector<std::string> inner = Expand(tokens, at, true);
            if (at >= tokens.size() || tokens[at][0] != ')') throw Error("unclosed \"(\"");
            const std::string close = tokens[at++];
            // A plain ")" plays the group once, and ")x0" drops it.
            int times = 1;
            if (close.size() > 2 && close[1] == 'x') times = std::stoi(close.substr(2));
            // Inner groups are already flat here, so counts multiply: "((c4)x2 r)x3" holds c4 six
            // times.
            for (int i = 0; i < times; ++i) out.insert(out.end(), inner.begin(), inner.end());
        } else if (t[0] == ')') {
            if (!nested) throw Error("unmatched \")\"");
            // Steps back so that the caller finds the closing token and can read its count.
            --at;
            return out;
        } else {
            out.push_back(t);
        }
    }
    if (nested) throw Error("unclosed \"(\"");
    return out;
}

// Splits at spaces, and also around "(" and "|" when they touch a note. "(c4 d4)x2|" becomes "(",
// "c4", "d4", ")x2" and "|".
std::vector<std::string> Tokenise(const std::string& text) {
    std::vector<std::string> tokens;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) tokens.push_back(cur);
        cur.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            flush();
        } else if (c == '(' || c == '|') {
            flush();
            tokens.push_back(std::string(1, c));
        } else if (c == ')') {
            flush();
            // The count stays attached to its bracket, because Expand reads both from one token.
            cur = ")";
            while (i + 1 < text.size() && !std::isspace(static_cast<unsigned char>(text[i + 1])) &&
                   text[i + 1] != '|')
                cur += text[++i];
            flush();
        } else {
            cur += c;
        }
    }
    flush();
    return tokens;
}

// Timing of a piece plus its whole JSON, from which the channels and the gain are read later.
struct Piece {
    json data;
    double tempo = 120;
    int beatsPerBar = 4;
    int bars = 8;
    bool loop = true;
    double tail = 2.5;
    long Ticks() const { return static_cast<long>(bars) * beatsPerBar * PPQ; }
    // 8 bars of 4 beats at tempo 120 last 32 * 60 / 120 = 16 s, which is 705600 frames.
    size_t LoopFrames() const {
        return static_cast<size_t>(std::llround(bars * beatsPerBar * 60.0 / tempo * SAMPLE_RATE));
    }
};

Piece LoadPiece(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw Error("cannot read the file");
    Piece p;
    p.data = json::parse(in);
    // tempo and bars are required, so at() throws if one is absent. The other settings have
    // defaults.
    p.tempo = p.data.at("tempo").get<double>();
    p.beatsPerBar = p.data.value("beatsPerBar", 4);
    p.bars = p.data.at("bars").get<int>();
    p.loop = p.data.value("loop", true);
    p.tail = p.data.value("tail", p.tail);
    // LoopFrames divides by the tempo and ParseChannel takes a remainder by the bar length, so
    // neither may be 0.
    if (p.tempo <= 0 || p.bars <= 0 || p.beatsPerBar <= 0)
        throw Error("tempo, bars and beatsPerBar must be > 0");
    return p;
}

// Walks the tokens with a running position in beats. Notes take their start from it, rests only
// move it on, and the names of a chord share one start. The total must equal the piece's length,
// which keeps all stems in step.
std::vector<Note> ParseChannel(const Piece& piece, const json& ch, const std::string& where) {
    const bool drums = ch.value("drums", false);
    const double step = ch.value("step", 0.5);
    const int velocity = ch.value("velocity", 90);
    const int transpose = ch.value("transpose", 0);
    const double gate = ch.value("gate", 0.9);
    std::string text;
    // Lines of an array are joined with a space, so tokens at the line ends stay apart and a group
    // may span lines.
    if (ch.at("notes").is_array())
        for (auto& line : ch["notes"]) text += line.get<std::string>() + " ";
    else
        text = ch["notes"].get<std::string>();
    size_t at = 0;
    const std::vector<std::string> tokens = Expand(Tokenise(text), at, false);
    std::vector<Note> notes;
    double beat = 0;
    const long barTicks = static_cast<long>(piece.beatsPerBar) * PPQ;
    for (const std::string& tok : tokens) {
        // The position stays in beats and is rounded only here, so errors do not pile up. Seven
        // notes of 1/7 beat end at tick 480; adding the rounded 69 ticks seven times would give
        // 483.
        const long now = std::lround(beat * PPQ);
        if (tok == "|") {
            if (now % barTicks != 0)
                throw Error(where + ": bar line at beat " + std::to_string(beat) + " is not on a bar");
            continue;
        }
        std::string body = tok;
        double steps = 1;
        int vel = velocity;
        try {
            // The velocity stands last in a token, so it is cut off first: "c4:2@100" gives 100,
            // then "c4:2" gives 2 steps.
            if (auto atSign = body.find('@'); atSign != std::string::npos) {
                vel = std::stoi(body.substr(atSign + 1));
                body = body.substr(0, atSign);
            }
            if (auto colon = body.find(':'); colon != std::string::npos) {
                steps = std::stod(body.substr(colon + 1));
                body = body.substr(0, colon);
            }
        } catch (const std::logic_error&) {
            throw Error(where + ": bad length or velocity in \"" + tok + "\"");
        }
        if (steps <= 0) throw Error(where + ": \"" + tok + "\" has no length");
        // With a step of 0.5, "c4:3" lasts 1.5 beats.
        const double len = steps * step;
        if (body != "r") {
            size_t from = 0;
            // The <= lets the empty name after a trailing "+" reach ParseKey, which rejects it.
            while (from <= body.size()) {
                const size_t plus = body.find('+', from);
                const std::string name =
                    body.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                int key;
                try {
                    // Transposing a drum would pick another instrument, so drums keep their key.
                    key = ParseKey(name, drums) + (drums ? 0 : transpose);
                } catch (const std::exception& e) {
                    throw Error(where + ": " + e.what());
                }
                // A drum hit is 60 ticks long whatever its step. Other notes sound for the gate's
                // share: 1 beat at 0.9 is 432 ticks. The minimum of 1 keeps the note-off after the
                // note-on.
                const long noteLen = drums ? PPQ / 8 : std::max(1L, std::lround(len * gate * PPQ));
                // Velocity 0 in a note-on means note-off in MIDI, hence the lower limit of 1.
                notes.push_back({now, noteLen, key, std::clamp(vel, 1, 127)});
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        beat += len;
    }
    // Compared in ticks, so a tiny error in the sum of beats does not reject a correct channel.
    const long end = std::lround(beat * PPQ);
    if (end != piece.Ticks())
        throw Error(where + ": the notes last " + std::to_string(beat) + " beats, the piece " +
                    std::to_string(piece.bars * piece.beatsPerBar));
    return notes;
}

// Writes a MIDI variable-length number: 7 bits per byte, highest group first, with the top bit set
// on all but the last byte. 480 is 3 * 128 + 96, so it becomes 83 60. The groups are found lowest
// first and then written in reverse; five hold 32 bits.
void PutVar(std::string& s, uint32_t v) {
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = v & 0x7f;
    while (v >>= 7) bytes[n++] = static_cast<uint8_t>((v & 0x7f) | 0x80);
    while (n) s.push_back(static_cast<char>(bytes[--n]));
}

// Highest byte first, as MIDI files need: 480 in 2 bytes is 01 E0.
void PutBE(std::string& s, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A message at an absolute tick. Delta times can only be worked out once all channels are merged
// and sorted.
struct Event {
    long tick;
    int order;  // note-offs before note-ons at the same tick
    std::string bytes;
};

// Collects the setup and notes of the stem's channels, sorts them by time and writes them as a
// single track with delta times.
int WriteMidi(const std::string& piecePath, const std::string& stem, const std::string& out) {
    const Piece piece = LoadPiece(piecePath);
    std::vector<Event> events;
    int used = 0;
    int nextChannel = 0;
    for (auto& ch : piece.data.at("channels")) {
        const bool drums = ch.value("drums", false);
        // Channel 9, counted from 0, is the percussion channel. Melodic channels skip it: the
        // ninth gets 8 and the tenth gets 10.
        const int channel = drums ? 9 : nextChannel++;
        if (nextChannel == 9) nextChannel = 10;
        if (channel > 15) throw Error(piecePath + ": more than 15 melodic channels");
        // Tested after the numbering, so a channel has the same number whichever stem is written.
        if (ch.value("stem", std::string("base")) != stem) continue;
        ++used;
        const std::string where = piecePath + ": channel \"" + ch.value("name", std::string("?")) + "\"";
        auto add = [&](long tick, int order, std::initializer_list<int> b) {
            std::string s;
            for (int x : b) s.push_back(static_cast<char>(x));
            events.push_back({tick, order, s});
        };
        add(0, 0, {0xC0 | channel, ch.value("program", 0)});
        add(0, 0, {0xB0 | channel, 7, ch.value("volume", 100)});
        add(0, 0, {0xB0 | channel, 10, ch.value("pan", 64)});
        add(0, 0, {0xB0 | channel, 91, ch.value("reverb", 30)});
        add(0, 0, {0xB0 | channel, 93, ch.value("chorus", 0)});
        for (const Note& n : ParseChannel(piece, ch, where)) {
            add(n.start, 2, {0x90 | channel, n.key, n.velocity});
            // With a gate of 1, the note-off of a repeated key falls on the tick of the next
            // note-on. Order 1 puts it first; after the note-on it would silence the new note.
            add(n.start + n.length, 1, {0x80 | channel, n.key, 0});
        }
    }
    if (!used) throw Error(piecePath + ": no channel in stem \"" + stem + "\"");
    // The sort is stable, so messages with equal tick and order stay as they were added.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string track;
    PutVar(track, 0);
    track += "\xFF\x51\x03";
    // MIDI stores the tempo as microseconds per beat: 120 becomes 500000, or 07 A1 20.
    PutBE(track, static_cast<uint32_t>(std::lround(60000000.0 / piece.tempo)), 3);
    long last = 0;
    for (const Event& e : events) {
        PutVar(track, static_cast<uint32_t>(e.tick - last));
        track += e.bytes;
        last = e.tick;
    }
    // The file ends after a silent tail, so the render keeps the notes' release and the reverb.
    const long end = piece.Ticks() + std::lround(piece.tail * piece.tempo / 60.0 * PPQ);
    // A gate above 1 can hold a note past the tail. The delta is unsigned, so it must not go below
    // 0.
    PutVar(track, static_cast<uint32_t>(std::max(0L, end - last)));
    // The explicit length keeps the final zero byte, where a plain C string would end.
    track += std::string("\xFF\x2F\x00", 3);
    std::string file = "MThd";
    PutBE(file, 6, 4);
    // Format 0 with one track. The track's size comes after these fields, which is why the track
    // is built first.
    PutBE(file, 0, 2);
    PutBE(file, 1, 2);
    PutBE(file, PPQ, 2);
    file += "MTrk";
    PutBE(file, static_cast<uint32_t>(track.size()), 4);
    file += track;
    std::ofstream f(out, std::ios::binary);
    f.write(file.data(), static_cast<std::streamsize>(file.size()));
    if (!f) throw Error("cannot write " + out);
    return 0;
}

// Fits a render to the piece's exact length, applies its gain, removes DC and checks the peak
// before writing.
int MakeLoop(const std::string& piecePath, const std::string& in, const std::string& out) {
    const Piece piece = LoadPiece(piecePath);
    Wave w = ReadWav(in);
    if (w.rate != SAMPLE_RATE) throw Error(in + ": expected 44100 Hz");
    const double gain = piece.data.value("gain", 1.0);
    const size_t ch = static_cast<size_t>(w.channels);
    Wave o;
    o.channels = w.channels;
    if (piece.loop) {
        // Everything past the loop end (held notes, release, reverb) is added back at the start,
        // as it would sound when the loop plays again.
        const size_t frames = piece.LoopFrames();
        // The wrap length is a whole number of frames, so channels stay apart. In stereo with 100
        // frames, sample 201 is a right one and lands on 1, also right. A render that is too short
        // leaves silence.
        o.samples.assign(frames * ch, 0.f);
        for (size_t i = 0; i < w.samples.size(); ++i)
            o.samples[i % (frames * ch)] += w.samples[i] * static_cast<float>(gain);
    } else {
        // Every stem of a jingle ends at the same moment, one tail after the last bar, so that
        // layers played together stay in step to their end.
        const size_t end = piece.LoopFrames() + static_cast<size_t>(std::llround(piece.tail * SAMPLE_RATE));
        o.samples.assign(end * ch, 0.f);
        for (size_t i = 0; i < std::min(o.samples.size(), w.samples.size()); ++i)
            o.samples[i] = w.samples[i] * static_cast<float>(gain);
        // The last 0.1 s, 4410 frames, fades out. i counts back from the end, so the final frame
        // is multiplied by 0.
        const size_t fade = std::min<size_t>(end, SAMPLE_RATE / 10);
        for (size_t i = 0; i < fade; ++i)
            for (size_t c = 0; c < ch; ++c) o.samples[(end - 1 - i) * ch + c] *= static_cast<float>(i) / fade;
    }
    // Remove any DC the sound font leaves (a 10 Hz high-pass). A loop is filtered twice round
    // and the second turn kept, so the filter has settled where the loop joins.
    const size_t frames = o.Frames();
    // How much of the previous output is kept, about 0.9986. On a constant input x - x1 is 0, so
    // the output decays to nothing.
    const double r = 1.0 - 2 * 3.14159265358979 * 10.0 / SAMPLE_RATE;
    for (size_t c = 0; c < ch; ++c) {
        double x1 = 0, y1 = 0;
        for (int turn = 0; turn < (piece.loop ? 2 : 1); ++turn)
            for (size_t i = 0; i < frames; ++i) {
                const double x = o.samples[i * ch + c];
                const double y = x - x1 + r * y1;
                x1 = x;
                y1 = y;
                // The first turn of a loop leaves the samples alone; storing its output would
                // filter the second turn's input twice.
                if (turn == (piece.loop ? 1 : 0)) o.samples[i * ch + c] = static_cast<float>(y);
            }
    }
    float peak = 0;
    for (float s : o.samples) peak = std::max(peak, std::fabs(s));
    // Measured after the filter, which can change the peak. Stopping here avoids the distortion
    // that ToPcm's clamping would cause.
    if (peak >= 1.f) throw Error(out + ": clips (peak " + std::to_string(peak) + "); lower the piece's gain");
    WriteWav(out, o);
    return 0;
}

}  // namespace
}  // namespace pepper::audiotools

int main(int argc, char** argv) {
    using namespace pepper::audiotools;
    try {
        const std::string cmd = argc > 1 ? argv[1] : "";
        if (cmd == "midi" && argc == 5) return WriteMidi(argv[2], argv[3], argv[4]);
        if (cmd == "loop" && argc == 5) return MakeLoop(argv[2], argv[3], argv[4]);
        // A wrong command or argument count ends up here with exit code 2; a failed job exits with
        // 1.
        std::cerr << "usage: musictool midi <piece.json> <stem> <out.mid>\n"
                     "       musictool loop <piece.json> <in.wav> <out.wav>\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "musictool: " << e.what() << "\n";
        return 1;
    }
}
