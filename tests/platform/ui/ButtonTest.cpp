/*
 * Builds a small canvas from JSON, feeds it scripted pointer steps and checks how buttons, a
 * scroll view, a mask and the event system react. A test queues steps on the pointer script, then
 * runs world frames that consume them, and reads click counts, selection or tint afterwards.
 * Screen size is global state, so the fixture sets it before building the canvas and puts it back
 * at the end.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClickCounter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace pepper {
namespace {

using nlohmann::json;
using test::BuildUi;
using test::PixelCanvas;
using test::PointerScript;

constexpr double DT = 1.0 / 60.0;
// On a 1000 × 500 screen: the button is 200 × 80 at the centre (screen 400..600 × 210..290),
// a scroll view of 300 × 100 at the bottom with a button of its own, and empty space elsewhere.
constexpr Vec2 ON_BUTTON{500, 250}, OFF_EVERYTHING{100, 100}, IN_SCROLL{500, 440};

// Counts clicks in two ways: listeners added in code raise the plain counters, while the JSON
// onClick entry calls Increment on the label's ClickCounter.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the canvas is built, because the JSON names its components by type.
        RegisterUiComponents();
        Screen::Set(1000, 500);
        // Strip spans screen x 350..650 and y 400..500. Inner is 900 wide from the strip's left
        // edge, so Item covers x 400..600 and Hidden 750..950, beyond the view. Label stretches
        // over the whole of Play, so a press at the button's centre meets the text as well as the
        // image.
        SceneObject* canvas = BuildUi(
            world,
            json::array({PixelCanvas(json::array(
                {{{"name", "Play"},
                  {"rectTransform", {{"sizeDelta", {200, 80}}}},
                  {"components",
                   {{{"type", "Image"}, {"color", "#ff8800"}},
                    {{"type", "Button"},
                     {"onClick", {{{"target", {{"ref", "Canvas/Play/Label"}}}, {"method", "Increment"}}}}}}},
                  {"children",
                   json::array(
                       {{{"name", "Label"},
                         {"rectTransform",
                          {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
                         {"components",
                          {{{"type", "Text"}, {"text", "Clicks: 0"}},
                           {{"type", "ClickCounter"}, {"label", {{"ref", "Canvas/Play/Label"}}}}}}}})}},
                 {{"name", "Strip"},
                  {"rectTransform",
                   {{"anchorMin", {0.5, 0}},
                    {"anchorMax", {0.5, 0}},
                    {"pivot", {0.5, 0}},
                    {"sizeDelta", {300, 100}}}},
                  {"components",
                   {{{"type", "Image"}},
                    {{"type", "Mask"}},
                    {{"type", "ScrollRect"},
                     {"content", {{"ref", "Canvas/Strip/Inner"}}},
                     {"vertical", false}}}},
                  {"children",
                   json::array({{{"name", "Inner"},
                                 {"rectTransform",
                                  {{"anchorMin", {0, 0}},
                                   {"anchorMax", {0, 1}},
                                   {"pivot", {0, 0.5}},
                                   {"sizeDelta", {900, 0}}}},
                                 {"children",
                                  json::array({{{"name", "Item"},
                                                {"rectTransform",
                                                 {{"anchorMin", {0, 0}},
                                                  {"anchorMax", {0, 1}},
                                                  {"pivot", {0, 0.5}},
                                                  {"anchoredPosition", {50, 0}},
                                                  {"sizeDelta", {200, 0}}}},
                                                {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}},
                                               {{"name", "Hidden"},
                                                {"rectTransform",
                                                 {{"anchorMin", {0, 0}},
                                                  {"anchorMax", {0, 1}},
                                                  {"pivot", {0, 0.5}},
                                                  {"anchoredPosition", {400, 0}},
                                                  {"sizeDelta", {200, 0}}}},
                                                {"components",
                                                 {{{"type", "Image"}}, {{"type", "Button"}}}}}})}}})}}}))}));
        world.SetInputSource(&pointer);
        // These paths start below the canvas, whereas the refs in the JSON begin with its name.
        play = canvas->Find("Play")->GetComponent<Button>();
        counter = canvas->Find("Play/Label")->GetComponent<ClickCounter>();
        item = canvas->Find("Strip/Inner/Item")->GetComponent<Button>();
        play->onClick.AddListener([this] { ++clicks; });
        item->onClick.AddListener([this] { ++itemClicks; });
        canvas->Find("Strip/Inner/Hidden")->GetComponent<Button>()->onClick.AddListener([this] {
            ++hiddenClicks;
        });
        // One frame passes before a test queues its first step, so the scripts meet a canvas that
        // has already been through an update.
        world.Frame(DT);
    }
    void TearDown() override { Screen::Set(1280, 720); }
    // Runs frames until the script is used up; with an empty script it returns without running
    // one.
    void Play() {
        while (pointer.remaining() > 0) world.Frame(DT);
    }

    World world;
    PointerScript pointer;
    // The scene owns the components; these pointers only borrow them and are valid as long as
    // their objects exist.
    Button* play = nullptr;
    Button* item = nullptr;
    ClickCounter* counter = nullptr;
    int clicks = 0, itemClicks = 0, hiddenClicks = 0;
};

TEST_F(ButtonTest, TapClicksOnceAndCallsTheContentsOperation) {
    // Press and release go through separate frames so that the state between them can be checked.
    pointer.Press(ON_BUTTON);
    world.Frame(DT);
    EXPECT_EQ(clicks, 0) << "a press alone is not a click";
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), play->gameObject()) << "pressing selects";
    pointer.Release(ON_BUTTON);
    world.Frame(DT);
    EXPECT_EQ(clicks, 1);
    // Reached through the onClick entry in the JSON, so this covers the content's call apart from
    // the listener above.
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(counter->label->text, "Clicks: 1");

    // Two more taps on top of the first click give 3, so taps in quick succession each count.
    pointer.Tap(ON_BUTTON).Tap(ON_BUTTON);
    Play();
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(counter->label->text, "Clicks: 3");
}

TEST_F(ButtonTest, PressesThatDoNotEndOnTheButtonDoNotClick) {
    pointer.Press(ON_BUTTON).Drag({450, 250}).Release(OFF_EVERYTHING);  // slid off
    pointer.Press(OFF_EVERYTHING).Release(ON_BUTTON);                   // slid on
    Play();
    EXPECT_EQ(clicks, 0);

    play->SetInteractable(false);
    pointer.Tap(ON_BUTTON);
    Play();
    EXPECT_EQ(clicks, 0) << "not interactable";
    // Made interactable again first, so that being inactive is the only thing left to stop the
    // next tap.
    play->SetInteractable(true);
    play->gameObject()->SetActive(false);
    pointer.Tap(ON_BUTTON);
    Play();
    EXPECT_EQ(clicks, 0) << "inactive";
}

TEST_F(ButtonTest, DraggingAScrollViewCancelsTheClickOfAButtonInIt) {
    // Shows first that Item does receive clicks; without this, an unchanged count after the swipe
    // would prove nothing.
    pointer.Tap(IN_SCROLL);
    Play();
    EXPECT_EQ(itemClicks, 1) << "a tap on the button inside the scroll view clicks it";

    // Ends at x = 440, still within the 400..600 that Item covered at the start, so it is the drag
    // that cancels the click and not a release beside the button.
    pointer.Swipe(IN_SCROLL, IN_SCROLL + Vec2{-60, 0}, 4);
    Play();
    EXPECT_EQ(itemClicks, 1) << "a swipe scrolls instead";
    // Item's pivot is its left edge, which rests at 500 - 150 + 50 = 400: the screen centre, less
    // half the strip, plus its own offset. It must end up left of 399, more than a pixel away.
    EXPECT_LT(item->transform()->position().x, 500 - 150 + 50 - 1) << "the strip moved";
}

TEST_F(ButtonTest, AMaskHidesWhatIsOutsideItFromThePointer) {
    // The strip's second button lies right of the 300-wide view (screen x 750..950).
    const Vec2 hidden{800, 440};
    // The height of 440 is inside the strip's 400..500, so only the mask's right edge at 650 keeps
    // this tap from the button.
    pointer.Tap(hidden);
    Play();
    EXPECT_EQ(hiddenClicks, 0);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(ButtonTest, KnowsWhetherThePointerIsOverAWidgetAndWhatIsSelected) {
    struct Case {
        Vec2 at;
        bool over;
    };
    for (const Case c : {Case{ON_BUTTON, true}, Case{OFF_EVERYTHING, false}, Case{{500, 270}, true},
                         Case{IN_SCROLL, true}}) {
        // Hovering moves the pointer without pressing, so the answer must not depend on a click.
        pointer.Hover(c.at);
        world.Frame(DT);
        EXPECT_EQ(EventSystem::current()->IsPointerOverGameObject(), c.over) << c.at.x << "," << c.at.y;
    }
    // A text that takes no pointer lets it through to what is under it.
    counter->label->raycastTarget = false;
    // The label covers the button, so both graphics have to let the pointer through before nothing
    // is hit.
    play->GetComponent<Graphic>()->raycastTarget = false;
    pointer.Hover(ON_BUTTON);
    world.Frame(DT);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
    // Put back because the tap below needs the image as its target; the label still lets the
    // pointer through.
    play->GetComponent<Graphic>()->raycastTarget = true;

    pointer.Tap(ON_BUTTON);
    Play();
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), play->gameObject())
        << "still selected after the click";
    pointer.Tap(OFF_EVERYTHING);
    Play();
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr)
        << "a tap on empty space clears it";
}

TEST_F(ButtonTest, TintShowsTheState) {
    auto* image = play->GetComponent<Graphic>();
    // Without a fade the tint takes its final colour at once; otherwise the checks could read a
    // colour on the way there.
    play->colors.fadeDuration = 0;
    // The drag stays on the same point and only keeps the pointer down for another step, so the
    // pressed state is what the check sees.
    pointer.Press(ON_BUTTON).Drag(ON_BUTTON);
    Play();
    EXPECT_EQ(image->tint(), play->colors.pressedColor);
    // The pointer stays over the button after the release, so the highlighted colour is expected
    // even though the press also selected it.
    pointer.Release(ON_BUTTON).Hover(ON_BUTTON);
    Play();
    EXPECT_EQ(image->tint(), play->colors.highlightedColor);
    play->SetInteractable(false);
    world.Frame(DT);
    EXPECT_EQ(image->tint(), play->colors.disabledColor);
    // #ff8800 has channels 255, 136 and 0, which gives 1, 136/255 and 0. The tint is kept apart
    // from this colour.
    EXPECT_EQ(image->color, (Color{1, 136 / 255.f, 0, 1})) << "the tint leaves the image's own colour alone";
}

}  // namespace
}  // namespace pepper
