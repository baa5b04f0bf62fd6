/*
 * Plays clips as groups of OpenAL sources and, on a loopback device, writes the mix to a WAV file.
 * OpenDevice or OpenLoopback yields a backend whose context is current, which the other calls rely
 * on. Prepare loads a buffered clip before Start can play it; Start returns an index into the
 * sound list, Set adjusts that sound, and Stop puts its sources and stream buffers on free lists
 * for reuse. Changes made between BeginFrame and Render are applied together when the device can
 * defer them, and Render also refills the streams.
 */
#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace pepper::audio_detail {

// One clip of a sound on its own source. Source 0 means none was obtained, and a null stream means
// the clip plays from its prepared buffer.
struct OpenAlBackend::Layer {
    ALuint source = 0;
    const ClipData* clip = nullptr;
    std::unique_ptr<SoundFileStream> stream;
    // Set when the file has no more to give or could not be opened; buffers already queued may
    // still be playing.
    bool streamEnded = false;
};

// A reusable entry whose index is the handle given to callers. While it is not in use, Set and
// Stop ignore that handle.
struct OpenAlBackend::Sound {
    bool used = false;
    bool loop = false;
    std::vector<Layer> layers;
};

namespace {
// Anything but 2 channels counts as mono, which holds because the sound file code accepts only 1
// or 2.
ALenum FormatOf(int channels) {
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// Writes the lowest byte first, as WAV requires, whatever the machine's byte order: 44100 (0xAC44)
// in 4 bytes becomes 44 AC 00 00.
void PutLe(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

namespace {
/// Without a sound card, the system's audio libraries write a screenful of their own errors while
/// OpenAL probes; our one warning says it better. Standard error is quiet only for the probe, at
/// start-up, and not at all when ALSOFT_LOGLEVEL asks for OpenAL's own diagnostics.
class QuietStderr {
public:
    QuietStderr() {
        if (std::getenv("ALSOFT_LOGLEVEL")) return;
        saved = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        // If any step fails, standard error is left as it was, and the saved copy is dropped so
        // the destructor has nothing to restore.
        if (saved < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) {
            if (saved >= 0) close(saved);
            saved = -1;
        }
        // Descriptor 2 now refers to /dev/null by itself, so this extra one is no longer needed.
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved < 0) return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    // A copy would restore and close the same saved descriptor twice.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved = -1;
};
}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice(std::string& error) {
    std::unique_ptr<OpenAlBackend> b(new OpenAlBackend());
    {
        // The inner scope ends right after the probe, so standard error is back before anything
        // else can fail.
        QuietStderr quiet;
        b->device = alcOpenDevice(nullptr);
    }
    if (!b->device) {
        error = "no audio output device could be opened";
        return nullptr;
    }
    // On failure the destructor closes the device, since the backend already owns it.
    if (!b->MakeContext(nullptr, error)) return nullptr;
    return b;
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(const std::filesystem::path& wavFile,
                                                           int sampleRate, std::string& error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) {
        error = "OpenAL's loopback functions are missing";
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> b(new OpenAlBackend());
    b->loopback = true;
    b->renderSamples = reinterpret_cast<void*>(render);
    b->sampleRate = sampleRate;
    b->device = open(nullptr);
    if (!b->device) {
        error = "the loopback device could not be opened";
        return nullptr;
    }
    // Key and value pairs ended by 0. The stereo 16-bit format must match the two samples per
    // frame that Render allots and the header that FinishWav writes.
    const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                              ALC_STEREO_SOFT,
                              ALC_FORMAT_TYPE_SOFT,
                              ALC_SHORT_SOFT,
                              ALC_FREQUENCY,
                              sampleRate,
                              0};
    if (!b->MakeContext(attributes, error)) return nullptr;
    b->wav.open(wavFile, std::ios::binary | std::ios::trunc);
    if (!b->wav) {
        error = "cannot write " + wavFile.string();
        return nullptr;
    }
    // Writes a header for zero frames, which leaves the write position at byte 44, where the first
    // samples go.
    b->FinishWav();
    return b;
}

bool OpenAlBackend::MakeContext(const int* attributes, std::string& error) {
    context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        error = "no audio context could be made on the device";
        return false;
    }
    // Our own gains carry the distance; OpenAL pans, nothing more.
    alDistanceModel(AL_NONE);
    // Turns Doppler off, so a source's pitch is exactly what Set gives it.
    alDopplerFactor(0.f);
    if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
        deferUpdates = alGetProcAddress("alDeferUpdatesSOFT");
        processUpdates = alGetProcAddress("alProcessUpdatesSOFT");
        // Both functions or neither: BeginFrame tests only the first, and Render then calls the
        // second unchecked.
        if (!deferUpdates || !processUpdates) deferUpdates = processUpdates = nullptr;
    }
    return true;
}

OpenAlBackend::~OpenAlBackend() {
    if (context) {
        // Stopping comes first because it moves sources and stream buffers to the free lists
        // deleted next. All of this needs the context, which is therefore destroyed afterwards,
        // and the device is closed last.
        for (size_t i = 0; i < sounds.size(); ++i)
            if (sounds[i]->used) Stop(static_cast<int>(i));
        for (ALuint s : freeSources) alDeleteSources(1, &s);
        for (ALuint b : freeStreamBuffers) alDeleteBuffers(1, &b);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
    if (loopback && wav.is_open()) FinishWav();
}

bool OpenAlBackend::Prepare(ClipData& clip, std::string& error) {
    // Streamed clips are decoded while playing, and a clip that already has a buffer is not loaded
    // twice.
    if (clip.stream || clip.buffer) return true;
    std::vector<int16_t> samples = DecodeSoundFile(clip.file, clip.info, error);
    if (samples.empty()) return false;
    ALuint buffer = 0;
    // Clears any older error, so the check below reports only on these calls.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, FormatOf(clip.info.channels), samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip.info.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        if (buffer) alDeleteBuffers(1, &buffer);
        error = "the device could not take the decoded sound";
        return false;
    }
    clip.buffer = buffer;
    clip.bytes = samples.size() * sizeof(int16_t);
    return true;
}

// Sounds using the clip must be stopped first, because OpenAL refuses to delete a buffer that a
// source still holds.
void OpenAlBackend::Unprepare(ClipData& clip) {
    if (!clip.buffer) return;
    ALuint b = clip.buffer;
    alDeleteBuffers(1, &b);
    clip.buffer = 0;
    clip.bytes = 0;
}

// Prefers a returned source and creates one only below the limit. Returns 0, which is never a
// valid source, when the limit is reached or the device refuses.
unsigned OpenAlBackend::TakeSource() {
    if (!freeSources.empty()) {
        ALuint s = freeSources.back();
        freeSources.pop_back();
        return s;
    }
    if (sourceCount >= MAX_SOURCES) return 0;
    ALuint s = 0;
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    ++sourceCount;
    return s;
}

int OpenAlBackend::Start(const std::vector<const ClipData*>& clips, bool loop, double offset) {
    // Checks that all layers can get a source before taking one. With 126 made and 1 of them free,
    // 1 + 2 = 3 are available, so 3 layers pass and 4 return -1.
    if (clips.empty() ||
        static_cast<int>(freeSources.size()) + (MAX_SOURCES - sourceCount) < static_cast<int>(clips.size()))
        return -1;
    int handle;
    if (!freeSounds.empty()) {
        handle = freeSounds.back();
        freeSounds.pop_back();
    } else {
        handle = static_cast<int>(sounds.size());
        sounds.push_back(std::make_unique<Sound>());
    }
    Sound& sound = *sounds[handle];
    sound.used = true;
    sound.loop = loop;
    sound.layers.clear();
    std::vector<ALuint> sources;
    for (const ClipData* clip : clips) {
        Layer layer;
        layer.clip = clip;
        layer.source = TakeSource();
        if (!layer.source) {
            // The layer without a source is skipped by Stop, which gives back the sources taken by
            // the earlier layers.
            sound.layers.push_back(std::move(layer));
            Stop(handle);
            return -1;
        }
        ALuint s = layer.source;
        // A reused source keeps its old settings, so they are reset here. Gain 0 keeps the sound
        // silent until the first Set.
        alSourcef(s, AL_GAIN, 0.f);
        alSourcef(s, AL_PITCH, 1.f);
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0.f, 0.f, 0.f);
        if (clip->stream) {
            // Looping on the source would repeat the queued buffers, not the file; the stream's
            // Read does the looping instead.
            alSourcei(s, AL_LOOPING, AL_FALSE);
            std::string error;
            layer.stream = std::make_unique<SoundFileStream>();
            if (layer.stream->Open(clip->file, error)) {
                const int channels = layer.stream->Info().channels;
                chunk.resize(static_cast<size_t>(STREAM_FRAMES) * channels);
                // Fills the queue before playback: 4 × 8192 = 32768 frames, about 0.74 s at 44100
                // Hz, which is how long the stream can go without a refill. A short file that does
                // not loop uses fewer buffers.
                for (int i = 0; i < STREAM_BUFFERS; ++i) {
                    int64_t got = layer.stream->Read(chunk.data(), STREAM_FRAMES, loop);
                    if (got <= 0) break;
                    ALuint b = 0;
                    if (!freeStreamBuffers.empty()) {
                        b = freeStreamBuffers.back();
                        freeStreamBuffers.pop_back();
                    } else {
                        alGenBuffers(1, &b);
                    }
                    alBufferData(b, FormatOf(channels), chunk.data(),
                                 static_cast<ALsizei>(got * channels * sizeof(int16_t)),
                                 layer.stream->Info().sampleRate);
                    alSourceQueueBuffers(s, 1, &b);
                }
            } else {
                // A file that fails to open leaves this layer silent while the others still play.
                layer.streamEnded = true;
            }
        } else {
            alSourcei(s, AL_BUFFER, static_cast<ALint>(clip->buffer));
            alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
            // Wraps the offset into the clip, as OpenAL rejects one past the end: 7.5 s into a 3 s
            // clip starts at 1.5 s.
            if (offset > 0)
                alSourcef(s, AL_SEC_OFFSET, static_cast<float>(std::fmod(offset, clip->info.Seconds())));
        }
        sources.push_back(s);
        sound.layers.push_back(std::move(layer));
    }
    // One call starts all sources at the same moment, which keeps the layers in step.
    alSourcePlayv(static_cast<ALsizei>(sources.size()), sources.data());
    return handle;
}

void OpenAlBackend::Set(int handle, const std::vector<float>& layerGains, float pitch, bool spatial,
                        Vec3 relative) {
    if (handle < 0 || handle >= static_cast<int>(sounds.size()) || !sounds[handle]->used) return;
    Sound& sound = *sounds[handle];
    for (size_t i = 0; i < sound.layers.size(); ++i) {
        ALuint s = sound.layers[i].source;
        if (!s) continue;
        // A layer with no gain in the list is silenced.
        alSourcef(s, AL_GAIN, i < layerGains.size() ? std::clamp(layerGains[i], 0.f, 1.f) : 0.f);
        alSourcef(s, AL_PITCH, std::clamp(pitch, 0.05f, 8.f));
        if (spatial)
            alSource3f(s, AL_POSITION, relative.x, relative.y, relative.z);
        else
            alSource3f(s, AL_POSITION, 0.f, 0.f, 0.f);
    }
}

// Ends the sound and frees its handle. A later Start may hand out the same number, so the caller
// must forget it after this call.
void OpenAlBackend::Stop(int handle) {
    if (handle < 0 || handle >= static_cast<int>(sounds.size()) || !sounds[handle]->used) return;
    Sound& sound = *sounds[handle];
    for (Layer& layer : sound.layers) {
        ALuint s = layer.source;
        if (!s) continue;
        alSourceStop(s);
        if (layer.stream) {
            // Stopping marks all queued buffers as processed, so each can be unqueued and kept for
            // another stream.
            ALint queued = 0;
            alGetSourcei(s, AL_BUFFERS_QUEUED, &queued);
            for (ALint i = 0; i < queued; ++i) {
                ALuint b = 0;
                alSourceUnqueueBuffers(s, 1, &b);
                if (b) freeStreamBuffers.push_back(b);
            }
        }
        // Detaching the buffer lets Unprepare delete it and lets the source serve either a
        // buffered or a streamed clip next.
        alSourcei(s, AL_BUFFER, 0);
        freeSources.push_back(s);
    }
    sound.layers.clear();
    sound.used = false;
    freeSounds.push_back(handle);
}

void OpenAlBackend::RefillStreams() {
    for (auto& soundPtr : sounds) {
        Sound& sound = *soundPtr;
        if (!sound.used) continue;
        for (Layer& layer : sound.layers) {
            if (!layer.stream || !layer.source) continue;
            ALuint s = layer.source;
            ALint processed = 0;
            alGetSourcei(s, AL_BUFFERS_PROCESSED, &processed);
            const int channels = layer.stream->Info().channels;
            chunk.resize(static_cast<size_t>(STREAM_FRAMES) * channels);
            // Takes played buffers off the front of the queue, fills them with the next part of
            // the file and appends them again.
            for (ALint i = 0; i < processed; ++i) {
                ALuint b = 0;
                alSourceUnqueueBuffers(s, 1, &b);
                int64_t got =
                    layer.streamEnded ? 0 : layer.stream->Read(chunk.data(), STREAM_FRAMES, sound.loop);
                // With nothing left to read, the buffer is retired and the rest of the queue plays
                // out.
                if (got <= 0) {
                    layer.streamEnded = true;
                    freeStreamBuffers.push_back(b);
                    continue;
                }
                alBufferData(b, FormatOf(channels), chunk.data(),
                             static_cast<ALsizei>(got * channels * sizeof(int16_t)),
                             layer.stream->Info().sampleRate);
                alSourceQueueBuffers(s, 1, &b);
            }
            // A long frame can drain the queue; the source then stops and must be restarted.
            ALint state = 0, queued = 0;
            alGetSourcei(s, AL_SOURCE_STATE, &state);
            alGetSourcei(s, AL_BUFFERS_QUEUED, &queued);
            // An empty queue means the stream has finished, so the source stays stopped.
            if (state == AL_STOPPED && queued > 0) alSourcePlay(s);
        }
    }
}

void OpenAlBackend::BeginFrame() {
    if (!deferUpdates) return;
    reinterpret_cast<void (*)()>(deferUpdates)();
    deferring = true;
}

void OpenAlBackend::Render(double seconds) {
    if (deferring) {
        reinterpret_cast<void (*)()>(processUpdates)();
        deferring = false;
    }
    if (!loopback) {
        RefillStreams();
        return;
    }
    // Render in small slices so streams are refilled between them, however long the step.
    constexpr int SLICE = 1024;
    // The fraction of a frame is carried over, so rounding does not add up: 484.8 frames render
    // 484 and leave 0.8 for the next call. A step of 2400 frames runs as 1024, 1024 and 352.
    pendingFrames += seconds * sampleRate;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples);
    while (pendingFrames >= 1.0) {
        int frames = static_cast<int>(std::min<double>(SLICE, pendingFrames));
        RefillStreams();
        mix.resize(static_cast<size_t>(frames) * 2);
        render(device, mix.data(), frames);
        wav.write(reinterpret_cast<const char*>(mix.data()),
                  static_cast<std::streamsize>(mix.size() * sizeof(int16_t)));
        wavFrames += static_cast<uint64_t>(frames);
        pendingFrames -= frames;
    }
    FinishWav();
}

void OpenAlBackend::FinishWav() {
    // Rewrites the header so the file is complete after every render.
    const uint32_t dataBytes = static_cast<uint32_t>(wavFrames * 4);
    auto end = wav.tellp();
    wav.seekp(0);
    wav.write("RIFF", 4);
    PutLe(wav, 36 + dataBytes, 4);
    wav.write("WAVEfmt ", 8);
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2);  // PCM
    PutLe(wav, 2, 2);  // stereo
    PutLe(wav, static_cast<uint32_t>(sampleRate), 4);
    PutLe(wav, static_cast<uint32_t>(sampleRate) * 4, 4);
    PutLe(wav, 4, 2);
    PutLe(wav, 16, 2);
    wav.write("data", 4);
    PutLe(wav, dataBytes, 4);
    // Returns to the end of the samples so the next render appends. When only the header exists,
    // writing it has already left the position at 44.
    if (end > 44) wav.seekp(end);
    wav.flush();
}

}  // namespace pepper::audio_detail
