// The tuning panel: it opens over a paused game, keeps its values in profiles in the preference
// store, and the "current" profile survives a restart of the process and comes back at the next
// level load.

#include "player/GameplayTweaker.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/PepperSnapMain.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/store/Preferences.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "play/GameState.h"
#include "player/Player.h"
#include "player/Shoot.h"
#include "progress/Save.h"
#include "support/GameTestWorld.h"
#include "support/TempDir.h"

namespace pepper {
namespace {

/// Keys pressed and fingers held on chosen frames.
class Keys : public InputSource {
public:
    bool backspace = false;
    int fingers = 0;
    void Poll(long long, const InputFrame&, InputFrame& frame) override {
        if (backspace) frame.keysDown.push_back(Key::Backspace);
        backspace = false;
        frame.touchCount = fingers;
    }
};

/// One run of the game on the preference file: a fresh world with level2 loaded.
struct Session {
    explicit Session(const std::filesystem::path& prefs) {
        Preferences::Set(std::make_unique<SqlitePreferenceStore>(prefs));
        Save::ResetForTests();
        GameState::retry = false;
        env.world.SetInputSource(&keys);
        env.world.scenes().LoadNow("level2");
        for (int i = 0; i < 400 && !(Player::instance && Player::instance->interactivity); ++i) env.Step();
        tweaker = env.world.FindObjectOfType<GameplayTweaker>();
    }
    ~Session() {
        env.world.SetInputSource(nullptr);
        Save::ResetForTests();
    }
    std::string Key(const char* profile, const char* key) const {
        return Player::instance->gameObject()->name + "." + profile + "." + key;
    }
    test::GameTestWorld env;
    Keys keys;
    GameplayTweaker* tweaker = nullptr;
};

TEST(GameplayTweakerTest, TheCurrentProfileIsSavedOnCloseAndAppliedAtTheNextLoadAfterARestart) {
    TempDir dir("tweaker");
    const auto prefs = dir.path / "prefs.db";
    float templateSpeed = 0, templateGravity = 0;
    {
        Session s(prefs);
        ASSERT_NE(s.tweaker, nullptr) << "the panel comes with the HUD";
        Player* p = Player::instance;
        templateSpeed = p->maxSpeed;
        templateGravity = Physics2D::gravity().y;
        PreferenceStore& store = Preferences::Get();
        EXPECT_TRUE(store.HasKey(s.Key("default", "scale")));
        EXPECT_FALSE(store.HasKey(s.Key("current", "scale"))) << "a fresh install has no current profile";
        EXPECT_FLOAT_EQ(store.GetFloat(s.Key("default", "Player.instance.maxSpeed")), templateSpeed);

        s.keys.backspace = true;
        s.env.Step();
        ASSERT_TRUE(s.tweaker->display);
        EXPECT_FLOAT_EQ(PepperSnapMain::timeScale(), 0) << "the game waits while the panel is open";
        EXPECT_FALSE(p->interactivity);

        p->maxSpeed = 123;
        p->invincible = true;
        Shoot::instance->elasticity = 42;
        Physics2D::SetGravity({0, -20});
        s.tweaker->Save("profile2");
        p->maxSpeed = 99;
        s.tweaker->Load("profile2");
        EXPECT_FLOAT_EQ(p->maxSpeed, 123) << "a named profile loads back";

        s.keys.backspace = true;
        s.env.Step();
        EXPECT_FALSE(s.tweaker->display);
        EXPECT_FLOAT_EQ(PepperSnapMain::timeScale(), PepperSnapMain::defaultTimeScale());
        EXPECT_TRUE(p->interactivity);
        EXPECT_TRUE(store.HasKey(s.Key("current", "scale"))) << "closing saves the current profile";
    }
    Physics2D::SetGravity({0, templateGravity});
    {
        Session s(prefs);  // a new process reads the same file
        Player* p = Player::instance;
        EXPECT_FLOAT_EQ(p->maxSpeed, 123);
        EXPECT_TRUE(p->invincible) << "the cheat is part of the profile";
        EXPECT_FLOAT_EQ(Shoot::instance->elasticity, 42);
        EXPECT_FLOAT_EQ(Physics2D::gravity().y, -20);
        EXPECT_FLOAT_EQ(Preferences::Get().GetFloat(s.Key("default", "Player.instance.maxSpeed")),
                        templateSpeed)
            << "default holds what the level started with";

        // Three fingers toggle once; held, they do not toggle again; lifted and put back, they do.
        s.keys.fingers = 3;
        s.env.Step(5);
        EXPECT_TRUE(s.tweaker->display);
        s.keys.fingers = 2;
        s.env.Step();
        s.keys.fingers = 3;
        s.env.Step();
        EXPECT_FALSE(s.tweaker->display);
        s.keys.fingers = 0;
        s.env.Step();
    }
    Physics2D::SetGravity({0, templateGravity});
}

}  // namespace
}  // namespace pepper
