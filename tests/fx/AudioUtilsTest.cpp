/*
 * Plays one-shot sounds through AudioUtils::Play and checks how long they live, where they are
 * heard and what parameters they get. Each test puts objects into the fixture's audio world,
 * starts a sound, steps frames, and then looks at the live instance or at the play history. Frames
 * have to pass before the history is read, and the effect's whole length has to pass before an
 * instance may be expected to be gone.
 */
#include "fx/AudioUtils.h"

#include <gtest/gtest.h>

#include "fx/AudioTestWorld.h"
#include "fx/OneShotEventEmitter.h"
#include "fx/UISoundPlayer.h"
#include "platform/log/Log.h"

namespace pepper {
namespace {

class AudioUtilsTest : public ::testing::Test {
protected:
    // The point is placed at z 0, so a sound attached to or placed at this object is expected at z
    // 0 too.
    SceneObject* Object(Vec2 at) {
        SceneObject* o = env.world.CreateObject("Mob");
        o->transform()->SetPosition({at.x, at.y, 0});
        return o;
    }
    // Takes a copy of the records as they are now; call it after the frames that should have
    // produced them.
    void ReadHistory() { history_ = Audio().History(); }

    test::AudioTestWorld env;
    std::vector<AudioPlayRecord> history_;
};

TEST_F(AudioUtilsTest, AnAttachedSoundFollowsItsObjectUntilItEndsAndIsThenFreed) {
    SceneObject* mob = Object({3, 4});
    // With true the sound is bound to the transform by a OneShotEventEmitter added to the object
    // itself, which is there as soon as Play returns.
    EventInstance evt = AudioUtils::Play(Sounds::psTongue, true, mob->transform());
    ASSERT_TRUE(evt.IsValid());
    ASSERT_NE(mob->GetComponent<OneShotEventEmitter>(), nullptr);
    EXPECT_EQ(evt.Get3DPosition(), (Vec3{3, 4, 0})) << "starts where its object is";

    mob->transform()->SetPosition({10, -2, 0});
    env.Step();
    EXPECT_EQ(evt.Get3DPosition(), (Vec3{10, -2, 0})) << "moves with it";

    // The extra 0.1 s leaves frames for the end to be noticed and the emitter to be removed.
    env.StepFor(test::AudioTestWorld::EFFECT_LENGTH + 0.1);
    EXPECT_EQ(mob->GetComponent<OneShotEventEmitter>(), nullptr)
        << "the emitter goes once the sound has ended";
    EXPECT_FALSE(evt.IsValid()) << "and the instance is freed";
    EXPECT_EQ(Audio().InstanceCount(), 0u);
}

TEST_F(AudioUtilsTest, APlacedSoundStaysWhereItStartedAndFreesItself) {
    SceneObject* mob = Object({3, 4});
    EventInstance evt = AudioUtils::Play(Sounds::psHitWall, false, mob->transform());
    EXPECT_EQ(mob->GetComponent<OneShotEventEmitter>(), nullptr);
    mob->transform()->SetPosition({10, -2, 0});
    env.Step();
    ASSERT_TRUE(evt.IsValid()) << "released, but still playing";
    EXPECT_EQ(evt.Get3DPosition(), (Vec3{3, 4, 0}));
    env.StepFor(test::AudioTestWorld::EFFECT_LENGTH + 0.1);
    EXPECT_FALSE(evt.IsValid());

    // Asking to follow nothing places the sound at the world's origin, as a placed one.
    EventInstance origin = AudioUtils::Play(Sounds::psHitWall, true);
    env.Step();
    EXPECT_EQ(origin.Get3DPosition(), (Vec3{0, 0, 0}));
    env.StepFor(test::AudioTestWorld::EFFECT_LENGTH + 0.1);
    EXPECT_FALSE(origin.IsValid());
    EXPECT_EQ(Audio().InstanceCount(), 0u);
}

TEST_F(AudioUtilsTest, AnAttachedSoundFadesOutWhenItsObjectIsDestroyed) {
    SceneObject* mob = Object({0, 0});
    EventInstance evt = AudioUtils::Play(Sounds::psTongue, true, mob->transform());
    // A few frames first, so that the sound is already playing when its object goes.
    env.Step(3);
    Destroy(mob);
    env.Step();
    EXPECT_EQ(evt.GetPlaybackState(), PlaybackState::Stopping) << "fading, not cut";
    env.StepFor(test::AudioTestWorld::FADE_OUT + 0.05);
    EXPECT_FALSE(evt.IsValid());
    ReadHistory();
    ASSERT_EQ(history_.size(), 1u);
    EXPECT_TRUE(history_[0].fadedOut);
    // Less played time than the full effect proves that the destroyed object ended the sound, not
    // the end of the effect.
    EXPECT_LT(history_[0].endTime - history_[0].startTime, test::AudioTestWorld::EFFECT_LENGTH);
}

TEST_F(AudioUtilsTest, ParametersReachTheInstanceInTheOrderGivenBeforeItStarts) {
    // Parameters follow the flag as name and value pairs; an int is accepted as well as a float,
    // and the transform may be left out.
    AudioUtils::Play(Sounds::bananaImpact, false, "combo", 7, "velocity", 0.4f);
    // Here the transform comes after the pairs, and the value 3 is expected back as 1.
    AudioUtils::Play(Sounds::psHitWall, true, "velocity", 3.f, Object({1, 1})->transform());
    env.Step();
    ReadHistory();
    ASSERT_EQ(history_.size(), 2u);
    ASSERT_EQ(history_[0].parameters.size(), 2u);
    EXPECT_EQ(history_[0].parameters[0].name, "combo");
    EXPECT_FLOAT_EQ(history_[0].parameters[0].value, 7);
    EXPECT_EQ(history_[0].parameters[1].name, "velocity");
    EXPECT_FLOAT_EQ(history_[0].parameters[1].value, 0.4f);
    EXPECT_LE(history_[0].parameters[1].time, history_[0].startTime) << "set before the start";
    ASSERT_EQ(history_[1].parameters.size(), 1u);
    EXPECT_FLOAT_EQ(history_[1].parameters[0].value, 1) << "clamped to the event's range";
}

TEST_F(AudioUtilsTest, InterfaceElementsPlaySoundsByTheirExactIdName) {
    SceneObject* button = Object({0, 0});
    auto* player = button->AddComponent<UISoundPlayer>();
    // The capture has to exist before the calls, since the errors are logged while Play runs.
    LogCapture log;
    // The second call differs from this one only in case, and the third gives the event's path in
    // place of the id name, so two errors and one record are expected.
    player->Play("uiBtnHome");
    player->Play("uibtnhome");
    player->Play("event:/UI/Uis_BtnHome");
    env.Step();
    ReadHistory();
    ASSERT_EQ(history_.size(), 1u) << "only the exact member name plays";
    EXPECT_EQ(history_[0].path, "event:/UI/Uis_BtnHome");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'uibtnhome' is not a sound id"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'event:/UI/Uis_BtnHome' is not a sound id"));
}

}  // namespace
}  // namespace pepper
