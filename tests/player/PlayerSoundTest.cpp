// What the character makes heard and seen: wall hits by their strength, the tongue, the voices of
// each character's death and last punch, the last punch's mix and its screen effects.

#include <gtest/gtest.h>

#include "fx/AudioTestWorld.h"
#include "fx/BlackLines.h"
#include "fx/OneShotEventEmitter.h"
#include "fx/ScreenFlash.h"
#include "fx/SoundManager.h"
#include "fx/Speedlines.h"
#include "platform/core/Resources.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/Camera.h"
#include "play/GameState.h"
#include "player/Camera2D.h"
#include "player/Player.h"

namespace pepper {
namespace {

// Puts one character in the audio test world and reads back what was started. The test world's
// history is the record the tests check, so they clear it whenever earlier sounds must not count.
class PlayerSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.GameCamera();
        Instantiate(Resources::Load("Prefabs/HUD"));
        SoundManager::instance();

        player = env.Character({4, 2});
        body = player->gameObject()->GetComponent<Rigidbody2D>();
        // The first frame runs before the history is cleared, so sounds made on start are not
        // counted by the tests.
        env.Step();
        Audio().ClearHistory();
    }
    void TearDown() override {
        // Asking exists() first keeps the teardown from calling instance() when the test left no
        // game state.
        if (GameState::exists()) GameState::instance()->Destroy();
    }
    /// The one start of `sound` so far.
    static AudioPlayRecord OnlyStart(Sounds sound) {
        auto starts = test::AudioTestWorld::Starts(sound);
        EXPECT_EQ(starts.size(), 1u) << SoundExtensions::GetName(sound);
        // With no start there is no first element to read: the expectation above has already
        // failed the test, and an empty record lets the caller go on.
        return starts.empty() ? AudioPlayRecord{} : starts[0];
    }

    test::AudioTestWorld env;
    Rigidbody2D* body = nullptr;
    Player* player = nullptr;
};

// The velocity change runs from before to after; velocity is the value expected in the sound's
// parameter.
struct WallHitCase {
    const char* name;
    Vec2 before, after;
    float velocity;
};
// The cap is 100: the parameter is the velocity change over it, clamped to 0..1.
const WallHitCase kWallHitCases[] = {
    {"no change still sounds, at 0", {5, 0}, {5, 0}, 0},
    {"a soft bounce", {-20, 0}, {10, 0}, 0.3f},
    {"a full reversal at the cap is clamped", {-100, 0}, {100, 0}, 1},
};

TEST_F(PlayerSoundTest, WallHitsSoundByTheirVelocityChangeWhereTheyHappen) {
    SceneObject* wall = env.Block({50, 0}, {1, 10}, "Wall");
    for (const auto& c : kWallHitCases) {
        Audio().ClearHistory();
        // The handler compares this stored velocity with the body's present one. From -20 to 10
        // the change is 30, and 30 ÷ 100 = 0.3; from -100 to 100 it is 200, which gives 2 and is
        // clamped to 1.
        player->previousVelocity = c.before;
        body->SetVelocity(c.after);
        // The collision is made by hand and handed straight to the character, with no step after
        // the velocities are set, so physics cannot alter them first.
        Collision2D hit;
        hit.gameObject = wall;
        hit.transform = wall->transform();
        player->OnCollisionEnter2D(hit);
        const AudioPlayRecord r = OnlyStart(Sounds::psHitWall);
        ASSERT_EQ(r.parameters.size(), 1u) << c.name;
        EXPECT_EQ(r.parameters[0].name, "velocity");
        EXPECT_NEAR(r.parameters[0].value, c.velocity, 1e-5) << c.name;
        EXPECT_EQ(r.position, (Vec3{4, 2, 0})) << c.name;
    }
    EXPECT_EQ(player->GetComponent<OneShotEventEmitter>(), nullptr) << "wall hits are placed, not attached";
}

TEST_F(PlayerSoundTest, TheTongueAndTheRollFollowTheCharacter) {
    player->StartHook({10, 10});
    player->StartBall();
    player->StartBall();  // already rolled up: no second sound
    // One emitter for the tongue and one for the first roll; a second roll sound would make three.
    EXPECT_EQ(player->gameObject()->GetComponents<OneShotEventEmitter>().size(), 2u);
    env.Step();
    // Called for the check inside it; the record it returns is not needed.
    OnlyStart(Sounds::psTongue);
    OnlyStart(Sounds::psTransform);
    // The move comes after both sounds have started, so a voice found at the new place has been
    // carried along by the frame update.
    player->transform()->SetPosition({-3, 7, 0});
    env.Step();
    for (const AudioVoiceInfo& v : Audio().Voices()) EXPECT_EQ(v.position, (Vec3{-3, 7, 0})) << v.path;
}

// An empty voice means that silence is expected: character 4 must die without starting any sound.
struct VoiceCase {
    int id;
    std::optional<Sounds> death, lastPunch;
};
const VoiceCase kVoiceCases[] = {
    {0, Sounds::psDeath, Sounds::psLastPunch}, {1, Sounds::csDeath, Sounds::csLastPunch},
    {2, Sounds::gsDeath, Sounds::gsLastPunch}, {3, Sounds::rsDeath, Sounds::rsLastPunch},
    {4, std::nullopt, std::nullopt},
};

TEST_F(PlayerSoundTest, EachCharacterHasItsOwnDeathAndLastPunchVoice) {
    for (const auto& c : kVoiceCases) {
        // Undoes the last punch of the previous case. The frame and the clearing that follow keep
        // sounds of the reset out of the count.
        player->Reset();
        env.Step();
        Audio().ClearHistory();
        player->id = c.id;
        player->Kill();
        EXPECT_TRUE(ScreenFlash::instance->gameObject()->activeSelf()) << "death flashes the screen";
        const auto voices = Audio().History();
        if (c.death) {
            ASSERT_EQ(voices.size(), 1u) << c.id;
            EXPECT_EQ(voices[0].path, SoundExtensions::GetPath(*c.death));
            EXPECT_NE(player->GetComponent<OneShotEventEmitter>(), nullptr)
                << "the death voice follows the body";
        } else {
            EXPECT_TRUE(voices.empty()) << c.id;
        }

        player->Reset();
        env.Step();
        Audio().ClearHistory();
        // Makes the list one entry long without spawning a mob; the last punch is tested on that
        // count.
        GameState::instance()->currentMobs.resize(1);  // one mob left
        player->AllowLastPunch();
        player->Punch(0);
        env.Step();
        if (c.lastPunch) {
            EXPECT_EQ(OnlyStart(*c.lastPunch).position, (Vec3{0, 0, 0})) << "placed at the origin";
        }
        // Checked outside the condition above, because the mix must play even for the character
        // that has no last punch voice.
        EXPECT_TRUE(SoundManager::IsPlaying(SoundManager::instance()->lastPunchMix)) << c.id;
        // Switched off by hand, so that the next case's check can pass only if its own punch
        // starts the mix.
        SoundManager::instance()->SetLastPunchMix(false);
    }
}

TEST_F(PlayerSoundTest, TheLastPunchShowsSpeedLinesAndBarsUntilTheBlowEnds) {
    GameState::instance()->currentMobs.resize(1);  // one mob left
    // The bar's height scale tells its state: 1 when it is fully in, 0 when it is gone.
    Transform* topBar = BlackLines::instance->transform()->Find("Top");
    player->AllowLastPunch();
    player->Punch(0);
    env.StepFor(0.5);
    EXPECT_TRUE(Speedlines::instance->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(topBar->localScale().y, 1) << "the bars are in (they run in real time)";
    player->EndPunch();
    env.StepFor(0.5);
    EXPECT_FALSE(Speedlines::instance->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(topBar->localScale().y, 0);
    // The history was last cleared in SetUp, so this covers the bars' arrival as well as their
    // leaving.
    EXPECT_TRUE(test::AudioTestWorld::Starts(Sounds::uiPannelOpen).empty()) << "the bars leave without sound";

    // A restart in the middle of the blow takes them away too.
    player->Reset();
    env.Step();
    GameState::instance()->currentMobs.resize(1);  // one mob left
    player->AllowLastPunch();
    player->Punch(0);
    env.StepFor(0.5);
    ASSERT_FLOAT_EQ(topBar->localScale().y, 1);
    // EndPunch is not called this time, so the reset alone has to remove the lines and the bars.
    player->Reset();
    env.StepFor(0.5);
    EXPECT_FALSE(Speedlines::instance->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(topBar->localScale().y, 0);
}

}  // namespace
}  // namespace pepper
