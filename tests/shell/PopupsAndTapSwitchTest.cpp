/*
 * Drives popups, toasts and the switch that holds taps on 3D objects off, with the harness
 * advancing frames and tapping objects by path. The shell fixture loads a scene whose canvas
 * carries a button, so a tap on that button shows whether something lies over it. The switch
 * fixture sets a collider before a camera and counts the presses that reach it. Tests advance time
 * past a clip before they check what the clip leaves behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/ui/UIBuilder.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Camera.h"
#include "engine/world/MeshBox.h"
#include "engine/world/World3D.h"
#include "player/SaveNotice.h"
#include "shell/LanguagesController.h"
#include "shell/Notifications.h"
#include "shell/PopupDialog.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"
#include "tests/support/Harness.h"
#include "tests/support/World3DDriver.h"

using namespace engine;
using pcw::PopupDialog;
using pcw::PopupType;
using pcw::RayCastController;
using testing_support::Harness;

namespace {

constexpr int kScene = 42;

// A room screen: the canvas with a button, the registry and the languages.
class ShellSceneTest : public ::testing::Test {
protected:
    ShellSceneTest() {
        // Set before the scene loads, because the languages controller is built with the scene and
        // the tests expect English texts such as "OK".
        h.engine().device().SetLanguage(SystemLanguage::English);
        h.engine().scenes().Register(kScene, "Shell", [this](Scene&) {
            Canvas* canvas = CreateCanvas("Canvas");
            pcw::CreateLanguagesController();
            pcw::CreatePrefabsController();
            Button* b = CreateButton(canvas->gameObject(), "RoomButton", "Room");
            RectTransform::Of(b->gameObject())->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 90});
            b->onClick.AddListener([this] { ++roomTaps; });
        });
        // EXPECT rather than ASSERT: the fatal macros return from a void function, so they can't
        // be used in a constructor.
        EXPECT_TRUE(h.engine().LoadSceneNow(kScene));
        h.Frames(1);
    }
    // Collects the live popups in child order, oldest first, so the last one is on top. A popup
    // already marked for destruction can still be among the children and is left out.
    std::vector<GameObject*> Popups() {
        std::vector<GameObject*> out;
        for (const auto& c : h.engine().Find("Canvas")->children())
            if (c->name == PopupDialog::kPanelName && !c->pendingDestroy()) out.push_back(c.get());
        return out;
    }

    Harness h;
    int roomTaps = 0;
};

// ---------------------------------------------------------------- popups

TEST_F(ShellSceneTest, APopupShowsItsTitleAndTextAndDoesNotStopItsCaller) {
    struct Case {
        PopupType type;
        const char* title;
    };
    for (Case c : {Case{PopupType::Error, "ERROR"}, Case{PopupType::Warning, "WARNING"}}) {
        SCOPED_TRACE(c.title);
        bool afterShow = false;
        auto caller = [&] {
            PopupDialog::Show(c.type, "Something went wrong");
            afterShow = true; // runs before anyone taps OK
        };
        caller();
        EXPECT_TRUE(afterShow);
        ASSERT_EQ(Popups().size(), 1u);
        h.Advance(0.3);
        EXPECT_TRUE(h.IsShown("Canvas/PopupDialog/Window"));
        EXPECT_EQ(h.TextOf("Canvas/PopupDialog/Window/Title"), c.title);
        EXPECT_EQ(h.TextOf("Canvas/PopupDialog/Window/Text"), "Something went wrong");
        EXPECT_EQ(h.TextOf("Canvas/PopupDialog/Window/OkButton/Text"), "OK");

        EXPECT_FALSE(h.Tap("Canvas/RoomButton")) << "the popup is modal";
        ASSERT_TRUE(h.Tap("Canvas/PopupDialog/Window/OkButton"));
        h.Advance(0.3);
        EXPECT_TRUE(Popups().empty()) << "the hide clip removes the popup";
        EXPECT_TRUE(h.Tap("Canvas/RoomButton"));
    }
    // Each of the two rounds taps the button once under the popup and once after it has gone. Only
    // the second tap counts, so the total is 2 and not 4.
    EXPECT_EQ(roomTaps, 2);
}

TEST_F(ShellSceneTest, TwoPopupsInARowBothAppearNewestOnTop) {
    PopupDialog::Show(PopupType::Error, "first");
    PopupDialog::Show(PopupType::Error, "second");
    h.Advance(0.3);
    auto popups = Popups();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(h.log().Count("[POPUP] ERROR: first"), 1u);
    EXPECT_EQ(h.log().Count("[POPUP] ERROR: second"), 1u);
    // TapObject returns an empty string when the tap lands and a reason when it does not, so the
    // covered button must give a text that is not empty.
    EXPECT_FALSE(h.driver().TapObject(popups[0]->Find("Window/OkButton")).empty()) << "under the second";
    ASSERT_EQ(h.driver().TapObject(popups[1]->Find("Window/OkButton")), "");
    h.Advance(0.3);
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(UIDriver::TextOf(Popups()[0]->Find("Window/Text")), "first");
}

TEST_F(ShellSceneTest, ThePopupButtonSpeaksTheActiveLanguage) {
    // The choice is stored first and the scene loaded again, so that a new languages controller is
    // built with index 2 in the store. The fixture's own load ran without it.
    h.engine().store().SetInt("ActiveLanguage", 2);
    ASSERT_TRUE(h.engine().LoadSceneNow(kScene));
    h.Frames(1);
    PopupDialog::Show(PopupType::Error, "x");
    EXPECT_EQ(h.TextOf("Canvas/PopupDialog/Window/OkButton/Text"), "Aceptar");
}

TEST_F(ShellSceneTest, FailingSavesShowOnePopupUntilASaveWorksAgain) {
    pcw::SaveNotice::Failed("the disk is full");
    // The second failure adds no popup, even with another reason. The reason does not reach the
    // player either: the popup's text is a fixed one.
    pcw::SaveNotice::Failed("the disk is still full");
    h.Advance(0.3);
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(h.TextOf("Canvas/PopupDialog/Window/Title"), "ERROR");
    EXPECT_EQ(h.TextOf("Canvas/PopupDialog/Window/Text"),
              "Your progress could not be saved. Your last saved game is kept, and the game tries again "
              "with every change.");
    ASSERT_TRUE(h.Tap("Canvas/PopupDialog/Window/OkButton"));
    h.Advance(0.3);
    // The first success after a failure reports the recovery and the second finds nothing left to
    // report. The error popup was closed before, so the one popup counted below is the new one.
    pcw::SaveNotice::Worked();
    pcw::SaveNotice::Worked();
    h.Advance(0.3);
    ASSERT_EQ(Popups().size(), 1u) << "told once that saving works again";
    EXPECT_EQ(h.TextOf("Canvas/PopupDialog/Window/Title"), "Saved");
    EXPECT_EQ(h.TextOf("Canvas/PopupDialog/Window/Text"),
              "Saving works again: your progress is safe on this device.");
    // A failure after a recovery is reported afresh. The "Saved" popup was not closed, so the
    // count rises to 2.
    pcw::SaveNotice::Failed("full again");
    EXPECT_EQ(Popups().size(), 2u);
}

// ---------------------------------------------------------------- toasts

TEST_F(ShellSceneTest, EachToastAppearsAndRemovesItselfAtTheEndOfItsClip) {
    struct Case {
        void (*show)();
        const char* path;
        const char* text;
    };
    const Case cases[] = {
        {pcw::Notifications::SuccessPurchase, "Canvas/SuccessPurchaseNotification", "Purchase complete!"},
        {pcw::Notifications::NoMoney, "Canvas/NoMoneyNotification", "Not enough money!"},
        {pcw::Notifications::ShopRestored, "Canvas/ShopRestoredNotification", "The shop is restocked!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        c.show();
        h.Advance(0.5);
        EXPECT_TRUE(h.IsShown(c.path));
        EXPECT_EQ(h.TextOf(std::string(c.path) + "/Text"), c.text);
        EXPECT_TRUE(h.Tap("Canvas/RoomButton")) << "a toast takes no taps";
        // Together with the 0.5 s above this comes to exactly kToastSeconds, so a toast that
        // outlasts its clip fails here.
        h.Advance(pcw::Notifications::kToastSeconds - 0.5);
        EXPECT_EQ(h.driver().FindAny(c.path), nullptr) << "gone at the end of its clip";
    }
}

TEST_F(ShellSceneTest, TwoToastsAreTwoCopies) {
    pcw::Notifications::NoMoney();
    h.Advance(1.0);
    pcw::Notifications::NoMoney();
    int live = 0;
    for (const auto& c : h.engine().Find("Canvas")->children())
        live += c->name == "NoMoneyNotification";
    EXPECT_EQ(live, 2);
    // The first toast is now kToastSeconds + 0.1 old and the second kToastSeconds - 0.9, so only
    // the first has reached its end.
    h.Advance(pcw::Notifications::kToastSeconds - 0.9);
    live = 0;
    for (const auto& c : h.engine().Find("Canvas")->children())
        live += c->name == "NoMoneyNotification" && !c->pendingDestroy();
    EXPECT_EQ(live, 1) << "each goes at the end of its own clip";
}

// ---------------------------------------------------------------- the tap switch

struct PressCounter : Behaviour, PointerHandler3D {
    int presses = 0;
    // Counts presses that were delivered, which is how the tests tell a blocked press from one
    // that got through.
    void OnPointerDown(const PointerEvent3D&) override { ++presses; }
};

class TapSwitchTest : public ::testing::Test {
protected:
    TapSwitchTest() {
        auto* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform.localPosition = {0, 0, -10};
        cam->AddComponent<Camera>();
        auto* box = GameObject::Create("Case");
        box->AddComponent<MeshBox>();
        box->AddComponent<BoxCollider>();
        counter = box->AddComponent<PressCounter>();
        // The panels carry no components: they serve only as the owners named when taps are held
        // off.
        panelA = GameObject::Create("PanelA");
        panelB = GameObject::Create("PanelB");
        h.Frames(1);
    }
    // A press on the case; true when it reached the case.
    bool PressCase() {
        int before = counter->presses;
        // The press itself has to succeed even while taps are held off. Whether the case received
        // it is told by the counter alone, compared before and after.
        EXPECT_TRUE(testing_support::Press3D(h, "Case"));
        testing_support::Release3D(h);
        return counter->presses > before;
    }

    Harness h;
    PressCounter* counter = nullptr;
    GameObject* panelA = nullptr;
    GameObject* panelB = nullptr;
};

TEST_F(TapSwitchTest, ClosingOneModalPanelKeepsTapsOffUnderAnotherStillOpen) {
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
    EXPECT_TRUE(PressCase());

    // Each panel holds taps off in its own name. Two holds become one when panelB closes, and a
    // repeated close of panelB must not use up the hold of panelA.
    RayCastController::DisableRayCasts(panelA);
    RayCastController::DisableRayCasts(panelB); // the item card over the overview
    EXPECT_FALSE(PressCase());
    RayCastController::EnableRayCasts(panelB);
    EXPECT_FALSE(RayCastController::RayCastsEnabled());
    EXPECT_FALSE(PressCase()) << "no dragging a case under the panel still open";
    RayCastController::EnableRayCasts(panelB); // a second close of the same panel changes nothing
    EXPECT_FALSE(RayCastController::RayCastsEnabled());
    RayCastController::EnableRayCasts(panelA);
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
    EXPECT_TRUE(PressCase());
}

TEST_F(TapSwitchTest, APanelHoldsTapsOffOnceAndItsRemovalReleasesThem) {
    RayCastController::DisableRayCasts(panelA);
    RayCastController::DisableRayCasts(panelA);
    EXPECT_EQ(RayCastController::OpenHolds(), 1);
    // The owner's removal has to end its hold, or a panel destroyed without closing would leave
    // taps off for good. The frames that follow let the removal take effect.
    Destroy(panelA); // gone without switching taps on
    h.Frames(2);
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
    EXPECT_TRUE(PressCase());
}

TEST_F(TapSwitchTest, AnonymousHoldsPairUpAndNeverGoBelowNone) {
    // If this call counted down to -1, the next hold would only bring the count back to 0 and taps
    // would wrongly stay on.
    RayCastController::EnableRayCasts(); // nothing held: stays on, and owes nothing
    RayCastController::DisableRayCasts();
    EXPECT_FALSE(RayCastController::RayCastsEnabled());
    RayCastController::DisableRayCasts(panelA);
    // A release without an owner ends only a hold without an owner, so the hold of panelA is
    // untouched.
    RayCastController::EnableRayCasts();
    EXPECT_FALSE(RayCastController::RayCastsEnabled()) << "the panel still holds";
    RayCastController::EnableRayCasts(panelA);
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
}

TEST_F(TapSwitchTest, TheSwitchOutlivesASceneLoadButThePanelsOfTheOldSceneDoNot) {
    h.engine().scenes().Register(kScene, "Next", [](Scene&) {});
    RayCastController::DisableRayCasts(); // a scene action
    RayCastController::DisableRayCasts(panelA);
    // The load is carried out during the next frame. It destroys the old scene's objects, so
    // panelA must not be used after it.
    h.engine().LoadScene(kScene);
    h.Frames(1);
    EXPECT_EQ(RayCastController::OpenHolds(), 1) << "only the scene action's hold is left";
    EXPECT_FALSE(RayCastController::RayCastsEnabled());
    RayCastController::EnableRayCasts();
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
}

TEST_F(ShellSceneTest, ACopyMadeWithTapsOffHoldsThemUntilItGoes) {
    pcw::Prefab* toast = pcw::PrefabsController::noMoneyNotification();
    ASSERT_NE(toast, nullptr);
    // With true as the last argument the copy itself becomes the owner of the hold. That is why
    // the release below has to name the copy.
    GameObject* copy = pcw::PrefabsController::InstantiatePrefab(toast, h.engine().Find("Canvas"), true);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(RayCastController::RayCastsEnabled());
    RayCastController::EnableRayCasts(copy); // the panel closes
    EXPECT_TRUE(RayCastController::RayCastsEnabled());

    // With false the copy is made without a hold, so nothing has to be released for it.
    pcw::PrefabsController::InstantiatePrefab(toast, h.engine().Find("Canvas"), false);
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
}

} // namespace
