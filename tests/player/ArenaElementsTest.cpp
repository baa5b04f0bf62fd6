// Bumpers, debris, tilt gravity and the endless arena's spikes in small worlds.

#include "player/ArenaElements.h"

#include <gtest/gtest.h>

#include <cmath>

#include "enemies/SimpleBananas.h"
#include "platform/anim/Animator.h"
#include "platform/core/Gyroscope.h"
#include "platform/core/Input.h"
#include "platform/core/SceneManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/Preferences.h"
#include "player/Shoot.h"
#include "progress/Save.h"
#include "support/EnemyArena.h"

namespace pepper {
namespace {

using test::EnemyArena;

// Builds the object inactive and switches it on last, so the bumper starts with its collider, mode
// and rope setting in place. No layer is set here: the tests expect the bumper to pick
// "TriggerBumper" for a trigger and "Map" for a solid box. At 90 degrees it faces up, and its 4 ×
// 1 box stands 1 wide and 4 high.
Bumper* MakeBumper(EnemyArena& a, Vec2 at, float degrees, bool trigger, int mode, bool breakRope = false) {
    SceneObject* o = a.env.world.CreateObject("Bumper");
    o->SetActive(false);
    o->transform()->SetPosition({at.x, at.y, 0});
    o->transform()->SetRotation(Quat::EulerZ(degrees));
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize({4, 1});
    box->SetIsTrigger(trigger);
    Bumper* b = o->AddComponent<Bumper>();
    b->mode = mode;
    b->breakRope = breakRope;
    o->SetActive(true);
    return b;
}

TEST(ArenaElementsTest, ATriggerBumperReflectsTheBodyOnItsAxisAndFormsTheVelocityByItsMode) {
    const Vec2 v{4, 10};  // (4, −10) reflected on an upward axis
    const Vec2 f{0, 3};   // the bumper's direction × intensity
    struct Case {
        // With v = (4, 10) and f = (0, 3), in the order listed: (0, 3); (4, 13) scaled to length
        // 3, about (0.88, 2.87); straight up at 10.77 + 3 = 13.77; and the plain sum (4, 13).
        int mode;
        Vec2 expected;
    } cases[] = {{Bumper::FIXED_ANGLE_AND_FIXED_VELOCITY, f},
                 {Bumper::DYNAMIC_ANGLE_AND_FIXED_VELOCITY, (v + f).Normalized() * 3.f},
                 {Bumper::FIXED_ANGLE_AND_DYNAMIC_VELOCITY, {0, v.Length() + 3}},
                 {Bumper::DYNAMIC_ANGLE_AND_DYNAMIC_VELOCITY, v + f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A fresh arena for each mode keeps the bump count at zero and the earlier ball out of the
        // way.
        EnemyArena a;
        a.PlacePlayer({0, -50});
        Bumper* b = MakeBumper(a, {0, 0}, 90, true, c.mode);
        EXPECT_EQ(b->gameObject()->layer, Layers::NameToLayer("TriggerBumper"));
        // The upright box reaches up to y = 2, so the ball already overlaps it and the bump comes
        // within the first frames.
        Rigidbody2D* ball = a.env.Ball({-0.4f, 1.6f}, 0.3f, 1, "Mob");
        ball->SetVelocity({4, -10});
        ASSERT_TRUE(a.StepUntil([&] { return b->bumps > 0; }, 20));
        EXPECT_NEAR(ball->velocity().x, c.expected.x, 0.01f);
        EXPECT_NEAR(ball->velocity().y, c.expected.y, 0.01f);
    }
}

TEST(ArenaElementsTest, AFallingBodyLeavesAnUpwardBumperAtItsSpeedPlusTheIntensity) {
    EnemyArena a;
    a.PlacePlayer({0, -50});
    Bumper* b = MakeBumper(a, {0, 0}, 90, true, Bumper::FIXED_ANGLE_AND_DYNAMIC_VELOCITY);
    Rigidbody2D* ball = a.env.Ball({0, 1.6f}, 0.3f, 1, "Mob");
    ball->SetVelocity({0, -10});
    ASSERT_TRUE(a.StepUntil([&] { return b->bumps > 0; }, 20));
    // The fall's 10 plus the intensity of 3.
    EXPECT_NEAR(ball->velocity().y, 13, 0.01f);

    // A body whose own collider is a trigger is not bumped.
    Rigidbody2D* ghost = a.env.Ball({6, 1.6f}, 0.3f, 1, "Mob");
    // Made at x = 6, outside the box, and turned into a trigger before it is moved over the
    // bumper. Created in place, it could be bumped while still solid.
    ghost->GetComponent<Collider2D>()->SetIsTrigger(true);
    ghost->transform()->SetPosition({0, 1.6f, 0});
    ghost->SetVelocity({0, -10});
    a.env.Step(10);
    EXPECT_EQ(b->bumps, 1);
}

TEST(ArenaElementsTest, ASolidBumperThatBreaksTheRopeReleasesOnlyTheCharactersTongue) {
    EnemyArena a;
    Shoot* tongue = a.env.world.CreateObject("Shoot")->AddComponent<Shoot>();
    tongue->Init(a.player->gameObject());
    // The bumper test needs the character and the tongue to know each other, so the link is set on
    // both sides.
    a.player->shoot = tongue;
    Bumper* b = MakeBumper(a, {0, 0}, 90, false, Bumper::DYNAMIC_ANGLE_AND_DYNAMIC_VELOCITY, true);
    EXPECT_EQ(b->gameObject()->layer, Layers::NameToLayer("Map")) << "a solid bumper stops the tongue too";
    a.PlacePlayer({0, -30});
    // The tongue is thrown downwards, away from the bumper, so that only the bumper's effect can
    // release it. The check below makes sure it is out before anything touches the bumper.
    tongue->Grap({0, -60});
    ASSERT_TRUE(tongue->gameObject()->activeSelf());

    Rigidbody2D* mob = a.env.Ball({0, 3}, 0.5f, 1, "Mob");
    mob->SetVelocity({0, -10});
    ASSERT_TRUE(a.StepUntil([&] { return b->bumps == 1; }, 30));
    EXPECT_GT(mob->velocity().y, 0) << "bumped back up";
    EXPECT_TRUE(tongue->gameObject()->activeSelf()) << "a mob does not break the rope";

    // Thrown up from below at 15, the character makes the second bump; the mob made the first.
    a.PlacePlayer({0, -3}, {0, 15});
    ASSERT_TRUE(a.StepUntil([&] { return b->bumps == 2; }, 30));
    EXPECT_FALSE(tongue->gameObject()->activeSelf()) << "the character's touch does";
    EXPECT_LT(a.playerBody->velocity().y, 0);
}

// Debris of two pieces and an explosion flash.
Pieces* MakeDebris(EnemyArena& a, bool blink) {
    SceneObject* o = a.env.world.CreateObject("Debris");
    o->SetActive(false);
    // The pieces copy this layer from their parent, so it has to be set before the loop.
    o->layer = Layers::NameToLayer("Pieces");
    for (int i = 0; i < 2; ++i) {
        SceneObject* piece = a.env.world.CreateObject("Piece", o->transform());
        piece->layer = o->layer;
        // Without gravity, a piece's speed comes from the blow alone.
        piece->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        piece->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
        piece->AddComponent<SpriteRenderer>();
    }
    // Added after the two pieces, so in the list of child renderers the pieces are 0 and 1 and the
    // flash is 2. The fading test relies on these indices.
    SceneObject* flash = a.env.world.CreateObject("Explosion", o->transform());
    flash->AddComponent<SpriteRenderer>();
    Pieces* p = o->AddComponent<Pieces>();
    p->explosion = flash->transform();
    p->blink = blink;
    o->SetActive(true);
    return p;
}

TEST(ArenaElementsTest, DebrisFliesOffStaysASecondThenBlinksOutFadingAndIsGone) {
    EnemyArena a;
    a.PlacePlayer({0, -50});
    // A Ref turns false once its object is destroyed, which is how the test notices that the
    // debris is gone. A raw pointer would dangle.
    Ref<Pieces> debris = MakeDebris(a, true);
    debris->Init({150, 0});
    a.env.Step();
    // These are raw pointers that are valid only while the debris lives, so the loop below checks
    // the Ref before each read.
    auto renderers = debris->gameObject()->GetComponentsInChildren<SpriteRenderer>();
    for (Rigidbody2D* body : debris->gameObject()->GetComponentsInChildren<Rigidbody2D>())
        EXPECT_GT(body->velocity().x, 50) << "thrown along the blow";
    a.env.Step(int(0.9f / test::STEP));
    EXPECT_FLOAT_EQ(renderers[0]->color.a, 1) << "fully visible for a second";
    // About 0.9 s had passed with the pieces opaque; this takes the total just over one second, to
    // where the blinking begins.
    a.env.Step(int(0.12f / test::STEP));
    // The alpha changes from frame to frame, so the flags gather what was seen over the whole loop
    // and do not depend on the exact frame of a blink. The 80-frame limit is 1.6 s.
    bool sawFaded = false, sawHidden = false;
    for (int i = 0; i < 80 && debris; ++i) {  // each 0.03 s wait takes two 0.02 s frames
        const float alpha = renderers[0]->color.a;
        sawHidden |= alpha == 0;
        sawFaded |= alpha > 0 && alpha < 1;
        EXPECT_FLOAT_EQ(renderers[2]->color.a, 1) << "the flash never fades";
        a.env.Step();
    }
    EXPECT_TRUE(sawHidden);
    EXPECT_TRUE(sawFaded) << "the visible phases fade";
    EXPECT_FALSE(debris) << "gone after the last blink";

    Ref<Pieces> lasting = MakeDebris(a, false);
    lasting->Init({150, 0});
    // 3 s, longer than the blinking debris above was given to disappear.
    a.env.Step(150);
    ASSERT_TRUE(lasting) << "debris that does not blink stays";
    lasting->Reset();
    a.env.Step();
    EXPECT_FALSE(lasting) << "until the level restarts";
}

TEST(ArenaElementsTest, SpikesKillTheCharacterOnlyOnceActivatedAndNotWhileInvincible) {
    EnemyArena a(true);
    a.player->gameObject()->transform()->SetPosition({0, -20, 0});
    SceneObject* o = a.env.world.CreateObject("Spikes");
    o->transform()->SetPosition({0, 0, 0});
    auto* zone = o->AddComponent<BoxCollider2D>();
    zone->SetSize({6, 2});
    zone->SetIsTrigger(true);
    auto* spike = o->AddComponent<InfiniteSpike>();
    // Each call puts the character back below the zone for a new entry. At speed 20, 20 frames
    // cover about 8 units, enough to go from y = −4 through the zone between −1 and 1.
    auto runThrough = [&] {
        a.PlacePlayer({0, -4}, {0, 20});
        a.env.Step(20);
    };
    runThrough();
    EXPECT_FALSE(a.player->dead) << "harmless until activated";
    spike->Activate();
    a.player->invincible = true;
    runThrough();
    EXPECT_FALSE(a.player->dead) << "an invincible character is spared";
    // The deadly run comes last because the two before it need a living character.
    a.player->invincible = false;
    runThrough();
    EXPECT_TRUE(a.player->dead);
    spike->Reset();
    EXPECT_FALSE(spike->activated);
}

// Arrow keys held for a number of frames.
class HeldKey : public InputSource {
public:
    Key key = Key::Unknown;
    int frames = 0;
    // Each poll uses up one frame of the count, so the key lets go by itself after that many
    // frames.
    void Poll(long long, const InputFrame&, InputFrame& frame) override {
        if (frames-- > 0) frame.keysHeld.push_back(key);
    }
};

TEST(ArenaElementsTest, TiltGravityFollowsTheDeviceAndGivesTheOldGravityBack) {
    // The sensor's state is static, so it is cleared at both ends to keep a fake reading from
    // crossing between tests.
    Gyroscope::ResetForTests();
    EnemyArena a;
    // Taken before the tilt component exists, to compare with the gravity found after its removal.
    const Vec2 before = Physics2D::gravity();
    SceneObject* o = a.env.world.CreateObject("Tilt");
    a.env.Step();
    o->AddComponent<GyroscopeGravity>();
    a.env.Step();
    EXPECT_NEAR(Physics2D::gravity().y, -75, 0.01f);

    // The sensor gives only a direction; the strength stays 75. (−3, 4) has length 5 and ends as
    // (0.6, −0.8) × 75 = (45, −60). In portrait the reading is ignored and gravity points straight
    // down.
    struct Case {
        Vec2 sensor;
        DeviceOrientation orientation;
        Vec2 expected;
    } cases[] = {
        {{1, -1}, DeviceOrientation::LandscapeLeft, Vec2{1, -1}.Normalized() * 75.f},
        {{-3, 4}, DeviceOrientation::LandscapeRight, Vec2{0.6f, -0.8f} * 75.f},  // never upward
        {{1, -1}, DeviceOrientation::Portrait, {0, -75}},
    };
    for (const Case& c : cases) {
        Gyroscope::SetFake(c.sensor, c.orientation);
        a.env.Step();
        EXPECT_NEAR(Physics2D::gravity().x, c.expected.x, 0.01f);
        EXPECT_NEAR(Physics2D::gravity().y, c.expected.y, 0.01f);
    }

    // On a computer the arrow keys tilt it: right held for half a second leans gravity right.
    Gyroscope::SetFake(std::nullopt);
    HeldKey right;
    right.key = Key::Right;
    right.frames = 25;
    a.env.world.SetInputSource(&right);
    // The key is held for 25 of these 30 frames, and the lean remains after it is let go. The 60
    // degrees reached give 75 × sin 60° ≈ 65 sideways.
    a.env.Step(30);
    // The world holds a pointer to a local object, so it is taken back before that object goes out
    // of scope.
    a.env.world.SetInputSource(nullptr);
    EXPECT_NEAR(Physics2D::gravity().x, 75 * std::sin(60 * DEG2RAD), 0.5f);
    Rigidbody2D* ball = a.env.Ball({0, 0}, 0.5f, 1, "Mob");
    ball->SetGravityScale(1);
    a.env.Step(10);
    EXPECT_GT(ball->velocity().x, 1) << "bodies fall the way the device leans";

    a.env.world.Destroy(o);
    // The old gravity is checked after one more frame, which gives the destruction time to take
    // effect.
    a.env.Step();
    EXPECT_FLOAT_EQ(Physics2D::gravity().y, before.y);
    EXPECT_FALSE(Gyroscope::enabled());
    Gyroscope::ResetForTests();
}

}  // namespace
}  // namespace pepper

namespace pepper {
namespace {

TEST(ArenaElementsTest, TheEndlessArenasSpikesWarnThenComeOnByThemselves) {
    GameState::retry = false;
    // Progress goes to a store in memory, so the run neither reads nor changes a player's saved
    // data.
    Preferences::Set(std::make_unique<MemoryPreferenceStore>());
    Save::ResetForTests();
    {
        // The inner block ends the world before the save is reset at the bottom, so nothing in the
        // level is still running at that point.
        test::GameTestWorld env;
        env.world.scenes().LoadNow("level0");
        env.Step();
        std::vector<InfiniteSpike*> spikes = env.world.FindObjectsOfType<InfiniteSpike>();
        ASSERT_EQ(spikes.size(), 2u);
        // The character stands idle for about 28 s and has to survive that long for the run to
        // reach the activation.
        Player::instance->invincible = true;
        int frames = 0;
        // The limit is 40 s, so spikes that never come on fail the checks below instead of hanging
        // the test.
        while (!spikes[0]->activated && frames < 2000) {
            env.Step();
            ++frames;
        }
        EXPECT_TRUE(spikes[0]->activated);
        EXPECT_TRUE(spikes[1]->activated);
        EXPECT_NEAR(frames * test::STEP, 28, 0.5f) << "25 s harmless, 3 s of warning";
        EXPECT_EQ(spikes[0]->GetComponent<Animator>()->GetCurrentStateName(), "Active");
        GameState::instance()->Restart(false, false);
        // The restart has to switch off both the flag and the animation, so the two are checked
        // separately.
        env.Step(5);
        EXPECT_FALSE(spikes[0]->activated) << "a new run starts with them off";
        EXPECT_EQ(spikes[0]->GetComponent<Animator>()->GetCurrentStateName(), "Off");
    }
    Save::ResetForTests();
}

}  // namespace
}  // namespace pepper
