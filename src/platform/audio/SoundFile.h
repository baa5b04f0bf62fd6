#pragma once
// Reading audio files (WAV, Ogg Vorbis) with libsndfile: their shape, whole decodes and streaming.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pepper::audio_detail {

struct SoundFileInfo {
    int64_t frames = 0;
    int sampleRate = 0;
    int channels = 0;
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

/// Reads the file's header. False with `error` set when libsndfile cannot open it, or when it has
/// no frames or more than two channels.
bool ReadSoundFileInfo(const std::filesystem::path& file, SoundFileInfo& info, std::string& error);

/// Decodes the whole file to interleaved 16-bit samples. Empty with `error` set on failure.
std::vector<int16_t> DecodeSoundFile(const std::filesystem::path& file, SoundFileInfo& info,
                                     std::string& error);

/// Decodes a file a chunk at a time; with looping on it starts over at the end without a gap, so a
/// chunk can span the loop point.
class SoundFileStream {
public:
    SoundFileStream() = default;
    ~SoundFileStream();
    SoundFileStream(const SoundFileStream&) = delete;
    SoundFileStream& operator=(const SoundFileStream&) = delete;

    bool Open(const std::filesystem::path& file, std::string& error);
    const SoundFileInfo& Info() const { return info; }
    /// Fills `out` with up to `frames` frames (interleaved); fewer only at the end of a non-looping
    /// file. Returns the number of frames written.
    int64_t Read(int16_t* out, int64_t frames, bool loop);

private:
    void* file = nullptr;  // SNDFILE*
    SoundFileInfo info;
};

}  // namespace pepper::audio_detail
