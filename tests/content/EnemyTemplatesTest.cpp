// The enemy templates in assets/resources: every kind and projectile loads, wakes the way the code
// expects (still and harmless until its apparition ends) and answers its clip events.

#include <gtest/gtest.h>

#include <string>

#include "enemies/Fire.h"
#include "enemies/Mob.h"
#include "platform/core/Resources.h"
#include "platform/physics/Collider2D.h"
#include "support/GameTestWorld.h"

namespace pepper {
namespace {

// Spawns the gameplay prefabs of mobs and projectiles in a test world and checks the components
// and children they are wired with. A mob starts kinematic with its collider off, and stepping the
// world until its apparition completes must reverse both. Clip events are imitated by sending
// their message to the "Visual" child, where the returned count shows that one receiver answered.
struct KindCase {
    const char* name;
    int type;
    bool fires;
};
// The number is what GetBananaType must return, and the flag tells whether the prefab has a
// "FirePlaceHolder" child. Banazai is false here although its visual has a "fire" state.
constexpr KindCase kKinds[] = {
    {"Raroruvudev", 1, true},   {"Bananacopter", 2, true}, {"Banazai", 3, false},
    {"Bananagrenade", 4, true}, {"Superbanana", 5, false}, {"Bananabunker", 6, false},
    {"Bananapichon", 7, true},  {"Bananaballon", 8, true}, {"BananaDino", 9, true},
};

TEST(EnemyTemplatesTest, EveryKindLoadsAppearsStillThenWakesAndHearsItsClipEvents) {
    for (const auto& k : kKinds) {
        test::GameTestWorld env;
        SceneObject* o =
            Instantiate(Resources::Load(std::string("Prefabs/Mobs/") + k.name), Vec3{0, 0, 0}, Quat{});
        auto* mob = o->GetComponent<Mob>();
        ASSERT_TRUE(mob) << k.name;
        EXPECT_EQ(mob->GetBananaType(), k.type) << k.name;
        EXPECT_TRUE(mob->r2D && mob->r2D->isKinematic()) << k.name << ": still until the apparition ends";
        EXPECT_FALSE(o->GetComponent<Collider2D>()->enabled()) << k.name;
        SceneObject* visual = o->Find("Visual");
        ASSERT_TRUE(visual) << k.name;
        EXPECT_EQ(visual->SendMessage("FireComplete"), 1) << k.name << ": the visual forwards clip events";
        // The cap of 300 steps turns an apparition that never ends into a failed check instead of
        // an endless loop.
        for (int i = 0; i < 300 && !mob->apparitionCompleted(); ++i) env.Step();
        EXPECT_TRUE(mob->apparitionCompleted()) << k.name << ": its apparition ends";
        EXPECT_FALSE(mob->r2D->isKinematic()) << k.name;
        EXPECT_TRUE(o->GetComponent<Collider2D>()->enabled()) << k.name;
        EXPECT_EQ(o->Find("FirePlaceHolder") != nullptr, k.fires) << k.name;
        // The preview is optional, but field and child must agree: a "Preview" child left unlinked
        // fails, and so does a link without the child.
        EXPECT_EQ(static_cast<bool>(mob->firePreview), o->Find("Preview") != nullptr) << k.name;
    }
}

TEST(EnemyTemplatesTest, AMobStillAppearingIgnoresAHardHit) {
    test::GameTestWorld env;
    SceneObject* o = Instantiate(Resources::Load("Prefabs/Mobs/Raroruvudev"), Vec3{0, 0, 0}, Quat{});
    Ref<Mob> mob = o->GetComponent<Mob>();
    // The ball starts three units to the left and flies straight at the mob, fast enough to count
    // as a hard hit on one that is awake.
    env.Ball({-3, 0}, 0.5f, 1, "Mob", "Thrown")->SetVelocity({90, 0});
    env.Step(4);
    ASSERT_TRUE(mob);
    // Checked first, because the two expectations below mean nothing once the apparition is over.
    ASSERT_FALSE(mob->apparitionCompleted()) << "the clip is still playing";
    EXPECT_FALSE(mob->isExploded);
    EXPECT_FLOAT_EQ(mob->transform()->position().x, 0) << "nothing touched it";
}

TEST(EnemyTemplatesTest, EveryProjectileLoadsWithItsKindAndItsBlastCollider) {
    struct FireCase {
        const char* name;
        int owner;
        bool trigger;
    };
    // The owner is the type number of the mob that uses the projectile: Sun has 7, which is
    // Bananapichon. Grenade and Mine have solid colliders; the other three are triggers.
    constexpr FireCase kFires[] = {{"ParableFire", 1, true},
                                   {"HomingFire", 2, true},
                                   {"Grenade", 4, false},
                                   {"Mine", 8, false},
                                   {"Sun", 7, true}};
    for (const auto& f : kFires) {
        test::GameTestWorld env;
        SceneObject* o =
            Instantiate(Resources::Load(std::string("Prefabs/Fires/") + f.name), Vec3{0, 0, 0}, Quat{});
        auto* fire = o->GetComponent<Fire>();
        ASSERT_TRUE(fire) << f.name;
        EXPECT_EQ(fire->owner(), f.owner) << f.name;
        EXPECT_EQ(fire->col2D->isTrigger(), f.trigger) << f.name;
        EXPECT_EQ(o->Find("Visual")->SendMessage("Kill"), 1) << f.name;
    }
}

}  // namespace
}  // namespace pepper
