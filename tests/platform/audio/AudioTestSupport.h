#pragma once
// Scratch folders, tiny WAV files and bank files for the audio tests.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace pepper::audio_test {

/// A fresh folder of its own, removed with everything in it.
struct ScratchDir : TempDir {
    ScratchDir() : TempDir("audio") {}
};

inline void PutLe(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

/// A mono 16-bit sine of `seconds` at `hz` (a whole number of cycles when seconds × hz is whole,
/// so a looping file meets itself without a click).
inline void WriteSine(const std::filesystem::path& file, double seconds, double hz = 440, int rate = 22050,
                      float amplitude = 0.5f) {
    std::filesystem::create_directories(file.parent_path());
    const auto frames = static_cast<uint32_t>(std::lround(seconds * rate));
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    PutLe(out, 36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, 1, 2);
    PutLe(out, static_cast<uint32_t>(rate), 4);
    PutLe(out, static_cast<uint32_t>(rate) * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        double s = amplitude * std::sin(2.0 * 3.14159265358979 * hz * i / rate);
        PutLe(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(s * 32767))), 2);
    }
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

/// The 16-bit stereo samples of a WAV file the loopback device wrote (header skipped).
inline std::vector<int16_t> ReadStereoWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        samples.push_back(
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    return samples;
}

/// Root-mean-square level (0..1) of stereo frames [from, to).
inline double Rms(const std::vector<int16_t>& stereo, size_t from, size_t to) {
    double sum = 0;
    size_t n = 0;
    for (size_t f = from; f < to && 2 * f + 1 < stereo.size(); ++f, ++n)
        for (int c = 0; c < 2; ++c) {
            double v = stereo[2 * f + c] / 32768.0;
            sum += v * v;
        }
    return n ? std::sqrt(sum / (2.0 * n)) : 0.0;
}

}  // namespace pepper::audio_test
