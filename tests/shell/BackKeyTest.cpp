// The back key's rules: the topmost panel takes it, a modal panel keeps it from what is under it,
// a modal's "CloseButton" stands in for a BackKey, and a screen's own rule comes last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UIBuilder.h"
#include "platform/Ads.h"
#include "shell/AdsController.h"
#include "shell/BackKey.h"
#include "shell/PopupDialog.h"
#include "tests/support/Harness.h"

namespace pcw {
namespace {

using engine::Button;
using engine::GameObject;
using testing_support::Harness;

// Each control that hears the key adds its name to one list, so a test can press several times and
// compare the whole order at the end.
struct BackKeyTest : ::testing::Test {
    BackKeyTest() {
        canvas = engine::CreateCanvas("Canvas")->gameObject();
        h.Frames(1);
    }
    // A panel under the parent whose back button records its name.
    GameObject* Panel(GameObject* parent, const std::string& name, bool modal) {
        // The button is tied to the panel through BackKey::Add, and its listener is what records
        // the press. The name is captured by copy, because the listener outlives this call.
        GameObject* panel = engine::CreateUIObject(name, parent);
        engine::RectTransform::Of(panel)->Stretch();
        if (modal) panel->AddComponent<engine::Modal>();
        Button* back = engine::CreateButton(panel, "BackButton", "Back");
        back->onClick.AddListener(panel, [this, name] { heard.push_back(name); });
        BackKey::Add(panel, back);
        return panel;
    }
    // The key counts as taken even where a modal swallows it without effect, so what a press did
    // is read from the heard list. A failed ASSERT leaves only this helper, not the test calling
    // it.
    void Press() { ASSERT_TRUE(h.Key("escape")); }

    Harness h;
    GameObject* canvas = nullptr;
    std::vector<std::string> heard;
};

TEST_F(BackKeyTest, OnlyTheTopmostPanelHearsTheKeyAndTheScreenOnlyWhenNoPanelIsOpen) {
    GameObject* screen = GameObject::Create("Screen");
    // Registered first and with a function in place of a button. It is still heard last, after
    // every panel has gone.
    BackKey::Add(screen, [this] { heard.push_back("screen"); });
    GameObject* below = Panel(canvas, "Below", false);
    GameObject* above = Panel(canvas, "Above", true);
    // Another canvas drawn over this one wins whatever the order of the objects.
    engine::Canvas* top = engine::CreateCanvas("TopCanvas");
    // The higher sorting order puts this canvas in front, although LaterCanvas is created after
    // it. Between LaterCanvas and the first canvas, which have equal orders, the later one wins.
    top->sortingOrder = 10;
    GameObject* onTop = Panel(top->gameObject(), "OnTop", true);
    engine::GameObject* later = engine::CreateCanvas("LaterCanvas")->gameObject();
    Panel(later, "SameOrderLater", false);
    h.Frames(1);

    Press();
    onTop->SetActive(false);
    Press();
    // Destroy takes effect only with the next frame, hence the frame before the press. Switching a
    // panel off counts at once, so those presses follow directly.
    engine::Destroy(later);
    h.Frames(1);
    Press();
    above->SetActive(false);
    Press();
    below->SetActive(false);
    Press();
    EXPECT_EQ(heard, (std::vector<std::string>{"OnTop", "SameOrderLater", "Above", "Below", "screen"}));
    h.Frames(3);
    EXPECT_EQ(heard.size(), 5u) << "once per press";
}

TEST_F(BackKeyTest, AModalWithoutAControlStopsTheKeyAndItsCloseButtonStandsInForOne) {
    Panel(canvas, "Below", false);
    GameObject* modal = engine::CreateUIObject("Loading", canvas);
    engine::RectTransform::Of(modal)->Stretch();
    // No BackKey::Add for this one: being modal is enough to stop the key.
    modal->AddComponent<engine::Modal>();
    h.Frames(1);
    Press();
    EXPECT_TRUE(heard.empty()) << "a modal without a back control keeps the key from the panel under it";

    // The close button lies one level down, inside a window, so the search for it has to go deeper
    // than the modal's direct children.
    GameObject* window = engine::CreateUIObject("Window", modal);
    Button* close = engine::CreateButton(window, BackKey::kCloseButtonName, "x");
    close->onClick.AddListener(modal, [this] { heard.push_back("closed"); });
    // A disabled button still holds the key. If it were passed over, the press would reach the
    // panel below and close something the player can't get at.
    close->interactable = false;
    h.Frames(1);
    Press();
    EXPECT_TRUE(heard.empty()) << "a control that is off does nothing, and the key goes no further";
    close->interactable = true;
    Press();
    EXPECT_EQ(heard, (std::vector<std::string>{"closed"}));
}

TEST_F(BackKeyTest, APopupClosesAndTheAdPlatformsBreakClosesUnpaid) {
    Panel(canvas, "Below", false);
    PopupDialog::Show(PopupType::Error, "Something went wrong");
    h.Advance(0.3);
    Press();
    h.Advance(0.5);
    EXPECT_FALSE(h.Find("Canvas/PopupDialog")) << "the popup closed with its hide clip";
    EXPECT_TRUE(heard.empty()) << "only the popup heard it";

    // With no scripted service installed, the embedded break is shown, and the back key works on
    // its card as the close button does: Canceled alone, no reward.
    GameObject::Create("Ads")->AddComponent<AdsController>();
    h.Frames(2);
    std::vector<AdsResultType> got;
    AdsController::Show([&got](AdsResultType r) { got.push_back(r); });
    h.Frames(1);
    ASSERT_TRUE(h.IsShown(std::string(platform::EmbeddedAdsService::kPanelName) + "/Card"));
    Press();
    EXPECT_EQ(got, (std::vector<AdsResultType>{AdsResultType::Canceled}));
    // The result comes with the press itself, while the panel is removed a frame later.
    h.Frames(1);
    EXPECT_FALSE(h.Find(platform::EmbeddedAdsService::kPanelName));
    EXPECT_TRUE(heard.empty());
}

} // namespace
} // namespace pcw
