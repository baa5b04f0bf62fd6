/*
 * Reads mono and stereo sound files through libsndfile as interleaved 16-bit samples, either whole
 * or in pieces. Both ways open the file through one helper that rejects unsupported files, so
 * later code can rely on 1 or 2 channels and a positive rate. A stream keeps its file open between
 * reads and closes it when reopened or destroyed.
 */
#include "platform/audio/SoundFile.h"

#include <sndfile.h>

namespace pepper::audio_detail {

namespace {
// On success the caller owns the handle and must close it; on failure `info` is left unchanged.
SNDFILE* OpenFile(const std::filesystem::path& file, SoundFileInfo& info, std::string& error) {
    SF_INFO sf{};
    SNDFILE* handle = sf_open(file.c_str(), SFM_READ, &sf);
    if (!handle) {
        error = sf_strerror(nullptr);
        return nullptr;
    }
    if (sf.frames <= 0 || sf.channels < 1 || sf.channels > 2 || sf.samplerate <= 0) {
        error = sf.frames <= 0 ? "the file holds no sound" : "only mono and stereo files are supported";
        sf_close(handle);
        return nullptr;
    }
    info.frames = sf.frames;
    info.sampleRate = sf.samplerate;
    info.channels = sf.channels;
    return handle;
}
}  // namespace

bool ReadSoundFileInfo(const std::filesystem::path& file, SoundFileInfo& info, std::string& error) {
    SNDFILE* handle = OpenFile(file, info, error);
    if (!handle) return false;
    sf_close(handle);
    return true;
}

std::vector<int16_t> DecodeSoundFile(const std::filesystem::path& file, SoundFileInfo& info,
                                     std::string& error) {
    SNDFILE* handle = OpenFile(file, info, error);
    if (!handle) return {};
    std::vector<int16_t> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t read = sf_readf_short(handle, samples.data(), info.frames);
    sf_close(handle);
    if (read <= 0) {
        error = "the file could not be decoded";
        return {};
    }
    // The file may decode to fewer frames than it announces, so both the samples and the frame
    // count are cut to what was read.
    samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
    info.frames = read;
    return samples;
}

SoundFileStream::~SoundFileStream() {
    if (file) sf_close(static_cast<SNDFILE*>(file));
}

bool SoundFileStream::Open(const std::filesystem::path& path, std::string& error) {
    if (file) sf_close(static_cast<SNDFILE*>(file));
    // A failed open stores null here, after which Read returns 0.
    file = OpenFile(path, info, error);
    return file != nullptr;
}

// Returns the frames delivered, fewer than asked only at the end or on failure. Looping over a
// 5000-frame file, a request for 8192 reads 5000, rewinds and reads 3192 more, so the join has no
// gap.
int64_t SoundFileStream::Read(int16_t* out, int64_t frames, bool loop) {
    if (!file) return 0;
    auto* handle = static_cast<SNDFILE*>(file);
    int64_t done = 0;
    bool rewound = false;
    while (done < frames) {
        sf_count_t got = sf_readf_short(handle, out + done * info.channels, frames - done);
        if (got > 0) {
            done += got;
            rewound = false;
            continue;
        }
        // At the end: start over when looping (once per empty read, so a broken file cannot spin).
        if (!loop || rewound || sf_seek(handle, 0, SEEK_SET) < 0) break;
        rewound = true;
    }
    return done;
}

}  // namespace pepper::audio_detail
