/*
 * Connects a World to the process-wide audio system. Start-up builds a system from the run's
 * options, loads its banks and only then installs it; the frame hook passes it the camera position
 * and then the frame time. The session guard takes the report section and the system away again.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Assets.h"
#include "platform/core/RunReport.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace pepper {

AudioModule::Session::~Session() {
    if (!active) return;
    RunReport::RemoveSection("audio");
    InstallAudio(nullptr);
}

AudioModule::Session AudioModule::Start(World& world, bool headless, const std::filesystem::path& mixFile,
                                        uint64_t seed) {
    AudioSettings settings;
    // A mix file wins over headless: a headless run that is given one still renders to it.
    settings.device = !mixFile.empty() ? AudioDeviceKind::Loopback
                      : headless       ? AudioDeviceKind::Null
                                       : AudioDeviceKind::OpenAl;
    settings.outputFile = mixFile;
    settings.seed = seed;
    auto system = AudioSystem::Open(settings);
    std::error_code ec;
    // A missing folder leaves the system without banks. A throw from LoadBanks comes before
    // InstallAudio, so the previously installed system stays in place.
    if (std::filesystem::is_directory(Assets::root() / "audio", ec))
        system->LoadBanks(Assets::root() / "audio");
    InstallAudio(std::move(system));
    world.Module<AudioModule>();
    RunReport::AddSection("audio", [] {
        const AudioDeviceKind kind = Audio().ActualDevice();
        return nlohmann::json{{"device", kind == AudioDeviceKind::OpenAl     ? "openal"
                                         : kind == AudioDeviceKind::Loopback ? "loopback"
                                                                             : "null"},
                              {"events", Audio().EventPaths().size()},
                              {"starts", Audio().StartCounts()}};
    });
    Session session;
    session.active = true;
    return session;
}

void AudioModule::EndOfFrame() {
    // Without a main camera the listener stays where it was last put.
    if (Camera* camera = Camera::main()) {
        Vec3 p = camera->transform()->position();
        Audio().SetListener({p.x, p.y, 0.f});
    }
    Audio().Update(Time::unscaledDeltaTime());
}

}  // namespace pepper
