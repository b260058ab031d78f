/*
 * Drives the demo scene through a harness that steps time by hand and finds widgets by path,
 * checking what each input returns and what the texts then say. Each test builds its own harness
 * in that scene and runs one frame before its first tap. One follows a modal through its show and
 * hide clips, the other works the panel's widgets and the scrolling list.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/GameRegistry.h"
#include "tests/support/Harness.h"

using testing_support::Harness;
using testing_support::HarnessOptions;

namespace {

HarnessOptions Demo() {
    HarnessOptions o;
    o.startScene = pcw::kDemoScene;
    return o;
}

const std::string kPanel = "Canvas/WidgetsPanel/";

TEST(DemoScene, ModalBlocksThePanelAndGoesAwayWithItsHideClip) {
    Harness h(Demo());
    h.Frames(1);
    ASSERT_TRUE(h.Tap(kPanel + "OpenModalButton"));
    EXPECT_FALSE(h.IsShown("Canvas/ModalPanel")) << "its show clip starts from alpha 0";
    h.Advance(0.25);
    EXPECT_TRUE(h.IsShown("Canvas/ModalPanel"));
    // A refused tap must not count either: once the modal is gone, one more tap makes the text
    // read 1, not 2.
    EXPECT_FALSE(h.Tap(kPanel + "CountButton"));
    ASSERT_TRUE(h.Tap("Canvas/ModalPanel/Window/CloseButton"));
    EXPECT_EQ(h.ClipsPlayed("Canvas/ModalPanel"),
              (std::vector<std::string>{"DemoModalShow", "DemoModalHide"}));
    // Thirty frames cover the 0.5 s clip, so one frame is 1/60 s; the panel must outlast 29 of
    // them.
    h.Frames(29);
    EXPECT_NE(h.Find("Canvas/ModalPanel"), nullptr);
    h.Frames(1);
    EXPECT_EQ(h.Find("Canvas/ModalPanel"), nullptr) << "gone at the end of its 0.5 s hide clip";
    ASSERT_TRUE(h.Tap(kPanel + "CountButton"));
    EXPECT_EQ(h.TextOf(kPanel + "CountButton/Text"), "Tapped 1 times");

    // The back key closes it too.
    ASSERT_TRUE(h.Tap(kPanel + "OpenModalButton"));
    ASSERT_TRUE(h.Key("escape"));
    h.Advance(0.6);
    EXPECT_EQ(h.Find("Canvas/ModalPanel"), nullptr);
}

TEST(DemoScene, EachWidgetAnswers) {
    Harness h(Demo());
    h.Frames(1);
    EXPECT_FALSE(h.Tap(kPanel + "DisabledButton"));

    ASSERT_TRUE(h.Type(kPanel + "NameField", "bob"));
    EXPECT_EQ(h.TextOf(kPanel + "NameField"), "BOB");
    EXPECT_EQ(h.TextOf("Canvas/Status"), "Hello, BOB");

    ASSERT_TRUE(h.PickDropdown(kPanel + "LanguageDropdown", 1));
    EXPECT_EQ(h.TextOf("Canvas/Status"), "Language: Deutsch");

    ASSERT_TRUE(h.SetSlider(kPanel + "VolumeSlider", 30));
    EXPECT_EQ(h.TextOf(kPanel + "VolumeLabel"), "Volume 30");

    ASSERT_TRUE(h.Tap(kPanel + "SoundToggle"));
    EXPECT_EQ(h.TextOf("Canvas/Status"), "Sound off");

    const std::string list = "Canvas/ListPanel/List";
    EXPECT_FALSE(h.Tap(list + "/Viewport/Content/Row 19"));
    bool tapped = false;
    // Scrolls one step at a time until the row takes the tap; the limit of 40 ends the loop if it
    // never does.
    for (int i = 0; i < 40 && !tapped; ++i) {
        ASSERT_TRUE(h.Scroll(list, -1));
        tapped = h.Tap(list + "/Viewport/Content/Row 19");
    }
    EXPECT_TRUE(tapped) << "the wheel brings the last row into view";
    EXPECT_EQ(h.TextOf("Canvas/Status"), "Picked row 19");
}

} // namespace
