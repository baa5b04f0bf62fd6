#pragma once
// The OpenAL Soft output: a sound card, or the loopback device rendering into a WAV file.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace pepper::audio_detail {

/// Voices are OpenAL sources (at most MAX_SOURCES, made on demand and reused). A non-streamed clip
/// is one buffer decoded at load; a streamed one is decoded into STREAM_BUFFERS queued buffers of
/// STREAM_FRAMES frames, refilled at each Render(), reading past the end of a looping file straight
/// into its start so the loop has no gap. The layers of one sound start with one alSourcePlayv.
/// Distance attenuation is the AudioSystem's (it passes final gains); OpenAL only pans.
class OpenAlBackend : public AudioBackend {
public:
    static constexpr int MAX_SOURCES = 128;
    static constexpr int STREAM_BUFFERS = 4;
    static constexpr int STREAM_FRAMES = 8192;

    /// The default output device; null with `error` set when there is none.
    static std::unique_ptr<OpenAlBackend> OpenDevice(std::string& error);
    /// A loopback device writing 16-bit stereo at `sampleRate` to `wavFile`; null with `error` set
    /// when the extension is missing or the file cannot be created.
    static std::unique_ptr<OpenAlBackend> OpenLoopback(const std::filesystem::path& wavFile, int sampleRate,
                                                       std::string& error);
    ~OpenAlBackend() override;

    bool Prepare(ClipData& clip, std::string& error) override;
    void Unprepare(ClipData& clip) override;
    int Start(const std::vector<const ClipData*>& layers, bool loop, double offset) override;
    void Set(int sound, const std::vector<float>& layerGains, float pitch, bool spatial,
             Vec3 relative) override;
    void Stop(int sound) override;
    void BeginFrame() override;
    void Render(double seconds) override;

private:
    struct Layer;
    struct Sound;
    OpenAlBackend() = default;
    bool MakeContext(const int* attributes, std::string& error);
    unsigned TakeSource();
    void RefillStreams();
    void FinishWav();

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<std::unique_ptr<Sound>> sounds;
    std::vector<int> freeSounds;
    std::vector<unsigned> freeSources;
    int sourceCount = 0;
    std::vector<unsigned> freeStreamBuffers;
    std::vector<int16_t> chunk;
    void* deferUpdates = nullptr;    // alDeferUpdatesSOFT, when the device has it
    void* processUpdates = nullptr;  // alProcessUpdatesSOFT
    bool deferring = false;

    // Loopback only.
    bool loopback = false;
    void* renderSamples = nullptr;  // alcRenderSamplesSOFT
    int sampleRate = 0;
    double pendingFrames = 0;
    std::ofstream wav;
    uint64_t wavFrames = 0;
    std::vector<int16_t> mix;
};

}  // namespace pepper::audio_detail
