// Restarting a run in place: what the run created goes, what the scene holds comes back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/Banana.h"
#include "enemies/FireKinds.h"
#include "enemies/Resetable.h"
#include "enemies/SimpleBananas.h"
#include "platform/core/SceneManager.h"
#include "play/GameState.h"
#include "play/Level.h"
#include "player/Player.h"
#include "player/Shoot.h"
#include "support/GameTestWorld.h"

namespace pepper {
namespace {

/// An authored object with state of its own: it counts the sweep's calls into a shared log.
class Marker : public Component, public Resetable {
public:
    static constexpr const char* TYPE_NAME = "Marker";
    // Not owned: the log belongs to the test and is shared by the markers, so the order of its
    // entries is the order of the sweep. Null means that resets are not recorded.
    std::vector<std::string>* log = nullptr;
    int state = 0;
    void Reset() override {
        state = 0;
        if (log) log->push_back(gameObject()->name);
    }
};

class RestartTest : public ::testing::Test {
protected:
    // Waits until the level's player exists and accepts input, for at most 300 frames. The
    // assertion then stops the test if the level never got that far.
    void SetUp() override {
        GameState::retry = false;
        env.world.scenes().LoadNow("level2");
        for (int i = 0; i < 300 && !(Player::instance && Player::instance->interactivity); ++i) env.Step();
        ASSERT_TRUE(Player::instance && Player::instance->interactivity);
    }
    template <class T>
    T* Create(const char* name, Vec2 at, bool trigger) {
        SceneObject* o = env.world.CreateObject(name);
        // The object stays inactive while it is put together, so the behaviour only wakes once its
        // layer, place, body and collider are there. Activating it must remain the last step.
        o->SetActive(false);
        o->layer = Layers::NameToLayer(trigger ? "Projectile" : "Mob");
        o->transform()->SetPosition({at.x, at.y, 0});
        o->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        o->AddComponent<CircleCollider2D>()->SetIsTrigger(trigger);
        T* t = o->AddComponent<T>();
        o->SetActive(true);
        return t;
    }

    test::GameTestWorld env;
};

TEST_F(RestartTest, RunObjectsGoAuthoredOnesResetInHierarchyOrderInactiveIncluded) {
    Transform* root = Level::instance->transform();
    std::vector<std::string> log;
    // Two authored markers: the first inactive and deeper, the second after it.
    SceneObject* hidden =
        env.world.CreateObject("Hidden", root->gameObject()->children().front()->transform());
    // An inactive object is easily missed when searching a hierarchy, so this marker checks that
    // the sweep reaches it as well.
    hidden->SetActive(false);
    Marker* first = hidden->AddComponent<Marker>();
    Marker* second = env.world.CreateObject("Shown", root)->AddComponent<Marker>();
    first->log = second->log = &log;
    // Any value other than zero would do: Reset sets the state back to 0, which the end of the
    // test looks for.
    first->state = second->state = 7;

    GameState* gs = GameState::instance();
    const Vec2 p = Player::instance->transform()->position2D();
    Ref<Mob> mob = Create<Raroruvudev>("Mob", p + Vec2{20, 4}, false);
    // Mobs made by hand have to be added to the current mobs here. The shot below is not added,
    // yet it is expected in the current fires after one step.
    gs->currentMobs.push_back(mob.get());
    Ref<Fire> shot = Create<HomingFire>("Shot", p + Vec2{-20, 10}, true);
    Ref<Banana> token = Create<Banana>("Token", p + Vec2{0, 30}, false);
    SceneObject* total = env.world.CreateObject("Total");
    // The total is 270 units above the token, so the token cannot arrive and be collected in the
    // step before the restart. Its disappearance is then due to the restart alone.
    total->transform()->SetPosition({p.x, p.y + 300, 0});
    token->target = total->transform();
    token->transform()->SetParent(root);  // the score panel's place in a level
    env.Step();
    ASSERT_TRUE(mob);
    ASSERT_TRUE(shot);
    ASSERT_TRUE(token);
    EXPECT_EQ(mob->transform()->parent(), root) << "run objects live below the level root";
    EXPECT_EQ(shot->transform()->parent(), root);
    ASSERT_EQ(gs->currentFires.size(), 1u);
    // The tongue is made to hold a mob that is about to be destroyed, to check that the restart
    // also drops this reference.
    Player::instance->shoot->connectedTransform = mob->transform();  // the tongue holds the mob

    gs->Restart(false, false);
    // The run's objects are only checked after a further frame, which gives their destruction time
    // to finish.
    env.Step();

    EXPECT_FALSE(mob) << "the mob is destroyed";
    EXPECT_FALSE(shot) << "the projectile is destroyed";
    EXPECT_FALSE(token) << "the token is destroyed";
    EXPECT_TRUE(gs->currentMobs.empty());
    EXPECT_TRUE(gs->currentFires.empty());
    EXPECT_FALSE(Player::instance->shoot->connectedTransform) << "the tongue forgot the mob";
    // Comparing the whole log checks both order and count: the deeper marker under the root's
    // first child comes before the one added later, and each is reset exactly once.
    EXPECT_EQ(log, (std::vector<std::string>{"Hidden", "Shown"}));
    EXPECT_EQ(first->state, 0);
    EXPECT_EQ(second->state, 0);
}

}  // namespace
}  // namespace pepper
