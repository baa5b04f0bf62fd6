// The world's frame drives the process-wide audio system and keeps the listener on the main camera.

#include <gtest/gtest.h>

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace pepper {
namespace {

using namespace audio_test;

TEST(AudioModuleTest, EachFrameAdvancesTheAudioClockWithTheListenerOnTheMainCamera) {
    ScratchDir dir;
    WriteSine(dir.path / "sfx/blip.wav", 0.1);
    WriteText(dir.path / "bank.json",
              R"({"buses": {"bus:/SFX": {}}, "events": {"event:/Blip": {"sources": ["sfx/blip.wav"]}}})");
    AudioSettings settings;
    settings.fileRoots = {dir.path};
    auto system = AudioSystem::OpenNull(settings);
    system->LoadBank(dir.path / "bank.json");
    // Hands the system over: from here on the test reaches it through Audio(), and the local
    // pointer is empty.
    InstallAudio(std::move(system));

    {
        // The inner scope ends the world and the blip handle before the audio system is taken away
        // below.
        World world;
        world.Module<AudioModule>();
        SceneObject* cam = world.CreateObject("Main Camera");
        cam->AddComponent<Camera>();
        // The camera stands at z = -10, but the listener is expected at z = 0: it follows the
        // camera in x and y and stays in the plane of the scene.
        cam->transform()->SetPosition({12, -3, -10});

        EventInstance blip = Audio().CreateInstance("event:/Blip");
        blip.Start();
        blip.Release();
        // Three frames are 0.05 s, half of the 0.1 s blip, so the released instance is still
        // alive. Six more make 0.15 s, past its end.
        for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60.0);
        EXPECT_NEAR(Audio().Time(), 3.0 / 60.0, 1e-6);
        EXPECT_EQ(Audio().ListenerPosition().x, 12.f);
        EXPECT_EQ(Audio().ListenerPosition().y, -3.f);
        EXPECT_EQ(Audio().ListenerPosition().z, 0.f);
        EXPECT_TRUE(blip.IsValid());
        for (int i = 0; i < 6; ++i) world.Frame(1.0 / 60.0);
        EXPECT_FALSE(blip.IsValid());  // played out and freed itself
    }
    InstallAudio(nullptr);
}

}  // namespace
}  // namespace pepper
