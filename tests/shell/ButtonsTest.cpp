/*
 * Builds small button objects on one canvas and checks three things: the loading switch, the
 * choice between a tap and a long press, and the colour switches. Presses and taps mostly go
 * through the harness by object path, such as "Canvas/Buy", while the colour tests and the
 * switched-off test call the components directly. The press tests share a derived fixture whose
 * two callbacks raise counters, so a test can tell which action ran and how often.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/ui/UIBuilder.h"
#include "shell/AdvancedButton.h"
#include "shell/ButtonLoading.h"
#include "shell/ButtonStatesHandler.h"
#include "shell/TutorialController.h"
#include "tests/support/Harness.h"

using namespace engine;
using pcw::AdvancedButton;
using pcw::ButtonLoading;
using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

HarnessOptions NoGame() {
    HarnessOptions o;
    o.registerGame = false;
    return o;
}

class ButtonsTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the harness already exists when the canvas
    // is created.
    ButtonsTest() { canvas = CreateCanvas("Canvas")->gameObject(); }

    // The name becomes the last part of the tap path, so two buttons in one test need different
    // names.
    Button* MakeButton(const std::string& name) {
        Button* b = CreateButton(canvas, name, name);
        RectTransform::Of(b->gameObject())->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 90});
        return b;
    }

    Harness h{NoGame()};
    GameObject* canvas = nullptr;
};

// ---------------------------------------------------------------- loading state

TEST_F(ButtonsTest, LoadingHidesTheContentShowsTheSpinnerAndStopShowsEveryChild) {
    Button* b = MakeButton("Buy");
    GameObject* o = b->gameObject();
    // LoadingCircle is the child that ButtonLoading looks for when LoadingObjectName is not set,
    // as in this test.
    GameObject* spinner = CreateUIObject("LoadingCircle", o);
    GameObject* badge = CreateUIObject("Badge", o);
    spinner->SetActive(false);
    badge->SetActive(false); // hidden before the loading
    auto* loading = o->AddComponent<ButtonLoading>();

    loading->StartLoading();
    loading->StartLoading(); // twice in a row still loading
    EXPECT_FALSE(b->interactable);
    EXPECT_TRUE(spinner->activeSelf());
    EXPECT_FALSE(o->Find("Text")->activeSelf());
    EXPECT_FALSE(h.Tap("Canvas/Buy")) << "a loading button takes no tap";

    // Stopping does not restore the earlier state: Badge was off before the loading and still ends
    // up on. The spinner is the one child that is switched off.
    loading->StopLoading();
    EXPECT_TRUE(b->interactable);
    EXPECT_FALSE(spinner->activeSelf());
    EXPECT_TRUE(o->Find("Text")->activeSelf());
    EXPECT_TRUE(badge->activeSelf()) << "every child is shown again";
}

TEST_F(ButtonsTest, LoadingOnAnObjectWithoutAButtonStillSwitchesTheChildren) {
    GameObject* panel = CreateUIObject("Panel", canvas);
    GameObject* content = CreateUIObject("Content", panel);
    GameObject* spinner = CreateUIObject("Spinner", panel);
    auto* loading = panel->AddComponent<ButtonLoading>();
    // Must be set before StartLoading, which picks by this name the one child to show.
    loading->LoadingObjectName = "Spinner";
    loading->StartLoading();
    EXPECT_FALSE(content->activeSelf());
    EXPECT_TRUE(spinner->activeSelf());
    loading->StopLoading();
    EXPECT_TRUE(content->activeSelf());
    EXPECT_FALSE(spinner->activeSelf());
}

// ---------------------------------------------------------------- tap or long press

class AdvancedButtonTest : public ButtonsTest {
protected:
    AdvancedButtonTest() {
        button = MakeButton("Item");
        advanced = button->gameObject()->AddComponent<AdvancedButton>();
        advanced->OnClick([this] { ++taps; });
        advanced->OnLongClick([this] { ++longPresses; });
        h.Frames(1);
    }
    Button* button = nullptr;
    AdvancedButton* advanced = nullptr;
    int taps = 0;
    int longPresses = 0;
};

TEST_F(AdvancedButtonTest, AShortTapIsATapAndAPressBeyondTheDelayIsALongPress) {
    // The delay is in milliseconds but the harness takes seconds. 0.2 s is 200, below 400, and
    // gives a tap; 0.5 s is 500 and gives a long press.
    EXPECT_FLOAT_EQ(advanced->longClickDelay, 400.f);
    struct Case {
        double seconds;
        int taps, longPresses;
    };
    for (Case c : {Case{0.0, 1, 0}, Case{0.02, 1, 0}, Case{0.2, 1, 0}, Case{0.5, 0, 1}, Case{2.0, 0, 1}}) {
        SCOPED_TRACE(c.seconds);
        // All cases press the same button, so the counts start again for each.
        taps = longPresses = 0;
        ASSERT_TRUE(c.seconds == 0 ? h.Tap("Canvas/Item") : h.LongPress("Canvas/Item", c.seconds));
        EXPECT_EQ(taps, c.taps);
        EXPECT_EQ(longPresses, c.longPresses);
    }
}

TEST_F(AdvancedButtonTest, ALongPressActsOnceWhileTheFingerIsStillDown) {
    ASSERT_EQ(h.driver().Press("Canvas/Item"), "");
    h.Advance(0.35);
    EXPECT_EQ(longPresses, 0);
    // 350 ms have passed; these 100 more bring the press to 450 ms, over the 400 ms delay, with
    // the finger still down.
    h.Advance(0.1);
    EXPECT_EQ(longPresses, 1) << "before the release";
    // A further second of holding must not repeat the action, and the release must not add a tap.
    h.Advance(1);
    ASSERT_EQ(h.driver().Release(), "");
    h.Frames(1);
    EXPECT_EQ(longPresses, 1);
    EXPECT_EQ(taps, 0);
}

TEST_F(AdvancedButtonTest, DuringTheTutorialALongPressRunsTheTapAction) {
    pcw::TutorialController::isPlaying() = true;
    // 0.6 s is past the delay, yet the press counts as a tap while the tutorial plays.
    ASSERT_TRUE(h.LongPress("Canvas/Item", 0.6));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(longPresses, 0);
}

TEST_F(AdvancedButtonTest, ASwitchedOffButtonRunsNeitherAction) {
    button->interactable = false;
    // These calls bypass the input path, so the methods themselves have to check interactable.
    advanced->Click();
    advanced->LongClick();
    EXPECT_EQ(taps + longPresses, 0);
}

// ---------------------------------------------------------------- colour switches

TEST_F(ButtonsTest, TheImageSwapperLeavesASwitchedOffButtonAlone) {
    Button* b = MakeButton("Tab");
    Image* image = AddImage(CreateUIObject("Image", b->gameObject()), Color::RGBA8(10, 10, 10));
    auto* swapper = b->gameObject()->AddComponent<pcw::ButtonImageColorSwaper>();
    swapper->activeColor = Color::RGBA8(200, 0, 0);
    swapper->idleColor = Color::RGBA8(0, 0, 200);

    // While the button is off, the image must keep its own colour and take neither the active nor
    // the idle one.
    b->interactable = false;
    swapper->SetActiveState();
    EXPECT_EQ(image->color, Color::RGBA8(10, 10, 10));
    b->interactable = true;
    swapper->SetActiveState();
    EXPECT_EQ(image->color, Color::RGBA8(200, 0, 0));
    swapper->SetIdleState();
    EXPECT_EQ(image->color, Color::RGBA8(0, 0, 200));
}

TEST_F(ButtonsTest, AStatesElementWithOnlyATextColoursOnlyTheText) {
    Button* b = MakeButton("Customer");
    auto* image = b->gameObject()->GetComponent<Image>();
    const Color imageBefore = image->color;
    Text* label = b->gameObject()->Find("Text")->GetComponent<Text>();
    auto* states = b->gameObject()->AddComponent<pcw::ButtonStatesHandler>();
    // The empty first member is the image reference, followed by the text, the active colour and
    // the idle colour. An empty reference has to be skipped, and the button's own image must not
    // stand in for it.
    states->elements.push_back({{}, Ref<Text>(label), Color::RGBA8(0, 150, 0), Color::RGBA8(90, 90, 90)});
    states->SetActiveState();
    EXPECT_EQ(label->color, Color::RGBA8(0, 150, 0));
    EXPECT_EQ(image->color, imageBefore);
    states->SetIdleState();
    EXPECT_EQ(label->color, Color::RGBA8(90, 90, 90));
}

} // namespace
