// Minimal 16-bit PCM WAV reading and writing for the build-time audio tools.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pepper::audiotools {

// Default rate of a Wave. musictool rejects renders at another rate, and sfxsynth computes its
// samples at this one.
constexpr int SAMPLE_RATE = 44100;

/// Interleaved samples in [-1, 1].
struct Wave {
    int channels = 1;
    int rate = SAMPLE_RATE;
    std::vector<float> samples;
    // A frame is one sample for each channel: 6 stereo samples are 3 frames. channels must not be
    // 0.
    size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
};

// Appends the low bytes of v, lowest first: 44100 in 4 bytes is 44 AC 00 00.
inline void PutLE(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

inline int16_t ToPcm(float x) {
    // Clamping first keeps the result within 16 bits: 1.5 becomes 32767 and -1.5 becomes -32767.
    const float c = std::fmax(-1.f, std::fmin(1.f, x));
    return static_cast<int16_t>(std::lrint(c * 32767.f));
}

inline void WriteWav(const std::string& path, const Wave& w) {
    const uint32_t dataBytes = static_cast<uint32_t>(w.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out the 8 bytes up to its own end, so it is the 44-byte header less 8,
    // plus the samples.
    PutLE(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, static_cast<uint32_t>(w.channels), 2);
    PutLE(out, static_cast<uint32_t>(w.rate), 4);
    // Bytes per second, then bytes per frame: 176400 and 4 for stereo at 44100 Hz.
    PutLE(out, static_cast<uint32_t>(w.rate * w.channels * 2), 4);
    PutLE(out, static_cast<uint32_t>(w.channels * 2), 2);
    PutLE(out, 16, 2);
    out += "data";
    PutLE(out, dataBytes, 4);
    for (float s : w.samples) PutLE(out, static_cast<uint16_t>(ToPcm(s)), 2);
    std::ofstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot write " + path);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

// The bytes pass through unsigned char because plain char may be signed, and 0xFF would then fill
// the upper bits of v.
inline uint32_t GetLE(const std::string& s, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}

/// Reads a PCM 16-bit or float 32-bit WAV (the two kinds FluidSynth writes).
inline Wave ReadWav(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error(path + ": not a WAV file");
    Wave w;
    int format = 0, bits = 0;
    bool haveFmt = false;
    for (size_t at = 12; at + 8 <= s.size();) {
        const std::string id = s.substr(at, 4);
        const size_t size = GetLE(s, at + 4, 4);
        const size_t body = at + 8;
        // A chunk that runs past the end of the file stops the search. Only "data" may do so, and
        // it is cut to the bytes present.
        if (body + size > s.size() && id != "data") break;
        if (id == "fmt ") {
            format = static_cast<int>(GetLE(s, body, 2));
            w.channels = static_cast<int>(GetLE(s, body + 2, 2));
            w.rate = static_cast<int>(GetLE(s, body + 4, 4));
            bits = static_cast<int>(GetLE(s, body + 14, 2));
            // Here the format code to test against 1 and 3 is stored further on, 24 bytes into the
            // chunk.
            if (format == 0xfffe && size >= 26) format = static_cast<int>(GetLE(s, body + 24, 2));
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) throw std::runtime_error(path + ": data before fmt");
            const size_t n = std::min(size, s.size() - body);
            // Reading divides by 32768 while ToPcm multiplies by 32767, so a round trip is not
            // exact: 32767 comes back as 32766.
            if (format == 1 && bits == 16) {
                for (size_t i = 0; i + 1 < n; i += 2)
                    w.samples.push_back(static_cast<int16_t>(GetLE(s, body + i, 2)) / 32768.f);
            } else if (format == 3 && bits == 32) {
                for (size_t i = 0; i + 3 < n; i += 4) {
                    const uint32_t u = GetLE(s, body + i, 4);
                    float x;
                    // Copies the bit pattern; a cast would convert the number instead.
                    std::memcpy(&x, &u, 4);
                    w.samples.push_back(x);
                }
            } else {
                throw std::runtime_error(path + ": unsupported sample format");
            }
            return w;
        }
        // Chunks are padded to an even length: one of 5 bytes advances by 8 + 5 + 1 = 14.
        at = body + size + (size & 1);
    }
    throw std::runtime_error(path + ": no data chunk");
}

}  // namespace pepper::audiotools
