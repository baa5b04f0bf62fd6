// A player's way through the screens, by taps at the buttons' places on screen only: home, level
// select, a level, its victory panel, the next level, its pause panel and back home. Each screen
// is drawn and kept as a PNG (PEPPER_SCREENSHOTS names a folder to keep them in).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/RunReport.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Png.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "play/Bot.h"
#include "play/GameState.h"
#include "screens/Home.h"
#include "screens/LevelButton.h"
#include "screens/Levels.h"
#include "screens/LoadingScreen.h"
#include "screens/NewReward.h"
#include "screens/Pause.h"
#include "screens/ScreenTestSupport.h"
#include "screens/SettingsPanel.h"
#include "screens/Victory.h"

namespace pepper {
namespace {

// Width and height in pixels, used for the screen, the drawing device and the names of the
// pictures.
struct Size {
    int w, h;
};

// A 16:9 desktop window and a tall phone (19.5:9, where the side buttons move inwards).
class MenuFlowTest : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/peppersnap-flow-XXXXXX";
        // mkdtemp writes the unique name into its argument, which is why pattern is a writable
        // array and not a pointer to a literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Screen size and the IPhoneX state are static, so both are set before any scene loads and
        // put back in TearDown for the tests that follow.
        Screen::Set(W, H);
        IPhoneX::ResetForTests();
        w.env.world.SetInputSource(&hands);
    }
    void TearDown() override {
        // hands is declared after w and is therefore destroyed before it, so the world has to let
        // go of it here.
        w.env.world.SetInputSource(nullptr);
        w.env.world.Module<RenderSystem>().SetDevice(nullptr);
        std::filesystem::remove_all(dir_);
        Screen::Set(1280, 720);
        IPhoneX::ResetForTests();
    }
    bool PauseButtonShows() {
        return w.StepUntil(
            [] { return Pause::instance && Pause::instance->pauseButton->gameObject()->activeSelf(); }, 600);
    }
    std::string Scene() { return w.env.world.scenes().activeSceneName(); }
    nlohmann::json Report() {
        nlohmann::json r;
        RunReport::Fill(r);
        return r;
    }
    // Goes through the input source instead of calling the button, so a widget that is covered or
    // off screen would not react. The three frames let the tap be handled.
    void Tap(const Component* widget) {
        ASSERT_NE(widget, nullptr);
        hands.Tap(test::CentreOf(widget->gameObject()->GetComponent<RectTransform>()));
        w.env.Step(3);
    }
    // The new scene can be active while the curtain is still up, so both conditions are needed
    // before the next tap.
    bool ArriveIn(const std::string& scene) {
        return w.StepUntil([&] { return Scene() == scene && !LoadingScreen::loading(); }, 600);
    }
    void Shot(const std::string& name) {
        // Only the kept frames are drawn, as a headless run does.
        w.env.world.Module<RenderSystem>().SetDevice(device.get());
        w.env.Step();
        const std::vector<uint32_t> pixels = device->ReadPixels();
        w.env.world.Module<RenderSystem>().SetDevice(nullptr);
        // The width in the name keeps the pictures of the two sizes apart.
        const std::string file = (dir_ / (name + "-" + std::to_string(W) + ".png")).string();
        ASSERT_TRUE(SavePng(pixels, W, H, file));
        // TearDown deletes dir_, so pictures that are to be kept are copied out here.
        if (const char* keep = std::getenv("PEPPER_SCREENSHOTS"))
            std::filesystem::copy_file(file,
                                       std::filesystem::path(keep) / std::filesystem::path(file).filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // Has to stay above device, whose initialiser uses W and H; members are initialised in the
    // order of declaration.
    const int W = GetParam().w, H = GetParam().h;
    std::unique_ptr<SdlRenderDevice> device = SdlRenderDevice::CreateHeadless(W, H);
    test::ScreenTestWorld w;
    test::Hands hands;
    std::filesystem::path dir_;
};

TEST_P(MenuFlowTest, HomeLevelsLevelVictoryNextPauseLevelsHome) {
    Levels::startOnWorld = 0;
    // Completing level 1 also opens level 2, which is tapped later.
    Save::instance()->SaveResult(1, 0, 0, false, false);  // the first level's lessons are done
    w.env.world.scenes().LoadNow("Main");
    w.env.Step(5);
    Shot("1-main");
    Home* home = w.env.world.FindObjectOfType<Home>();
    Tap(home->settingsButton.get());
    ASSERT_TRUE(home->settings->isOpen());
    Shot("1-settings");
    // Tapped twice, off and on again, so the setting is left as it was found.
    Tap(home->settings->shakeButton.get());
    EXPECT_FALSE(SettingsPanel::ScreenShakeOn());
    Tap(home->settings->shakeButton.get());
    Tap(home->settings->closeButton.get());
    EXPECT_FALSE(home->settings->isOpen());
    Tap(home->levelButton.get());
    ASSERT_TRUE(ArriveIn("LevelSelect"));
    Shot("2-levelselect");

    Levels* levels = w.env.world.FindObjectOfType<Levels>();
    Tap(levels->button[0].get());  // world 1
    LevelButton* two = nullptr;
    for (LevelButton* b : w.env.world.FindObjectsOfType<LevelButton>())
        if (b->level == 2) two = b;
    Tap(two);
    ASSERT_TRUE(ArriveIn("level2"));
    Shot("3-level2");
    EXPECT_EQ(Report()["screen"], nullptr);

    NewReward* reward = NewReward::instance;
    // Starts the reveal directly, without earning a reward. The first tap in the middle of the
    // screen opens the gift, and the second, 40 frames later, dismisses the reward and lets the
    // routine end.
    RoutineHandle reveal = reward->StartRoutine(reward->Display("Illustrations/gn_lastKeke1", true));
    w.env.Step(5);
    Shot("3-gift");
    hands.Tap({W * 0.5f, H * 0.5f});
    w.env.Step(10);
    Shot("3-reward");
    EXPECT_EQ(Report()["screen"], "reward");
    w.env.Step(40);
    hands.Tap({W * 0.5f, H * 0.5f});
    ASSERT_TRUE(w.StepUntil([&] { return !reveal.IsRunning(); }, 120));

    // The game's own player wins the level through the input layer; the level-complete routine
    // saves the result and fills the panel.
    bool won = false;
    // A bot may fail, so up to three seeds get 18000 frames each. The scene is not reloaded in
    // between: the next bot carries on where the last one stopped.
    for (uint64_t seed = 1; seed <= 3 && !won; ++seed) {
        Bot bot(seed);
        w.env.world.SetInputSource(&bot);
        won = w.StepUntil(
            [] {
                // A bot's tap that lands on the pause button is a mistake a player would undo.
                if (Pause::instance && Pause::instance->isOpen()) Pause::instance->Toggle();
                return Victory::instance && Victory::instance->isShown();
            },
            18000);
        // The bot lives only inside this loop, so the input source is handed back before it is
        // destroyed.
        w.env.world.SetInputSource(&hands);
    }
    ASSERT_TRUE(won) << "no seed of three won level2";
    // The panel is shown before it is filled; displayDone marks the point where its texts can be
    // checked.
    ASSERT_TRUE(w.StepUntil([] { return Victory::instance->displayDone; }, 1200));
    Shot("4-victory");
    EXPECT_EQ(Report()["screen"], "victory");
    EXPECT_EQ(Victory::instance->medalText->text,
              std::to_string(Save::instance()->GetMedalCount()) + "/" +
                  std::to_string(Victory::instance->medalCountUntilNextReward));
    EXPECT_TRUE(Save::instance()->HasCompletedLevel(2));

    Tap(Victory::instance->nextButton.get());
    ASSERT_TRUE(ArriveIn("level3"));
    EXPECT_EQ(Report()["screen"], nullptr);
    ASSERT_TRUE(PauseButtonShows());
    Tap(Pause::instance->pauseButton.get());
    EXPECT_EQ(Report()["screen"], "pause");
    EXPECT_TRUE(Pause::instance->paused);
    Shot("5-pause");
    Tap(Pause::instance->levelsButton.get());
    ASSERT_TRUE(ArriveIn("LevelSelect"));
    EXPECT_EQ(Time::timeScale(), 1.f) << "leaving a paused level never leaves the game frozen";
    Tap(w.env.world.FindObjectOfType<Levels>()->homeButton.get());
    ASSERT_TRUE(ArriveIn("Main"));
    EXPECT_EQ(Report()["screen"], nullptr);
    // The loads are LevelSelect, level2, level3, LevelSelect and Main. The first Main was opened
    // with LoadNow, which bypasses the loading screen and is not counted.
    EXPECT_EQ(Report()["loading"]["loads"], 5);
}

TEST_P(MenuFlowTest, EscapeAndFocusLossPauseAndResume) {
    w.env.world.scenes().LoadNow("level2");
    ASSERT_TRUE(PauseButtonShows()) << "the pause button comes with the HUD, after the opening";
    Pause* pause = Pause::instance;
    hands.Press(Key::Escape);
    w.env.Step(2);
    EXPECT_TRUE(pause->paused);
    EXPECT_EQ(Time::timeScale(), 0.f);
    // The second press has to work while the time scale is 0, so the key handling must not depend
    // on game time passing.
    hands.Press(Key::Escape);
    w.env.Step(2);
    EXPECT_FALSE(pause->paused);
    EXPECT_EQ(Time::timeScale(), 1.f);

    hands.SetFocus(false);
    w.env.Step(2);
    EXPECT_TRUE(pause->isOpen()) << "losing the window pauses with the panel open";
    hands.SetFocus(true);
    w.env.Step(2);
    EXPECT_TRUE(pause->paused) << "coming back leaves the choice to resume to the player";
    // Focus loss leaves the panel open, so the resume goes through its own button this time and
    // not through Escape.
    Tap(pause->backButton.get());
    EXPECT_FALSE(pause->paused);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuFlowTest, ::testing::Values(Size{1280, 720}, Size{2340, 1080}),
                         [](const auto& info) {
                             // Names each run after its size, such as 1280x720, so a failure shows
                             // at once which screen shape it concerns.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace pepper
