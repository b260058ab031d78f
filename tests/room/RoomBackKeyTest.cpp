// The back key in the room and on the world map: every panel with a close or back control closes
// on it, the topmost first, and the PC menu leaves the desk view.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "room/DisassembleController.h"
#include "room/GameSettingsController.h"
#include "room/InformationPanelController.h"
#include "room/MainCameraController.h"
#include "room/PCMenu.h"
#include "room/WorldMapController.h"
#include "shell/PopupDialog.h"
#include "shell/PrefabsController.h"
#include "tests/room/RoomTestSupport.h"

namespace pcw {
namespace {

// Holds three PCs so that a test can put index 0 or 1 on the desk. Index -1 stands for no PC
// there.
struct RoomBackKey : room_test::RoomFixture {
    RoomBackKey() {
        user().inventory->pc = {SamplePC("A"), SamplePC("B"), SamplePC("C")};
        OpenRoom();
    }
    // What a case dropped on the desk does.
    void PutOnDesk(int pc) {
        // The index is set first, so the view is entered with a PC already chosen.
        MainController::activePCIndex() = pc;
        EnterPCView();
        h.Advance(1);
    }
    // Asks for three signs at once: a chosen PC, the active info block and the camera's state. A
    // back key that undid just one of them would make this false. The info object must exist even
    // when hidden, as it is read without a null check.
    bool InPCView() {
        engine::GameObject* info = h.Find("Canvas")->Find("PCContextMenu/Info");
        return MainController::ActivePCIndex() >= 0 && info->activeSelf() &&
               MainCameraController::Find()->PCContextMenuState;
    }
    void Back() {
        // A failed ASSERT leaves this helper but not the test that called it, so the caller's
        // checks still run.
        ASSERT_TRUE(h.Key("escape"));
        h.Advance(0.6); // hide clips end
    }
};

// The open function is stored and run later because the table is built before a room exists. It
// therefore looks up the canvas and controllers when the test calls it.
struct PanelCase {
    const char* name;
    bool onDesk;                // opened with a PC on the desk
    std::function<void()> open; // as the room's control opens it
    std::string shown;          // shown while open; gone (or hidden) after the back key
};

// Lets a failure print the case's name. It must stay in the namespace of PanelCase for the test
// library to find it.
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

// The room fixture is already a test class, so only the parameter interface is added to it.
struct EachPanel : RoomBackKey, ::testing::WithParamInterface<PanelCase> {};

TEST_P(EachPanel, ClosesOnTheBackKeyAndLeavesTheViewUnderIt) {
    const PanelCase& c = GetParam();
    if (c.onDesk) PutOnDesk(0);
    c.open();
    h.Advance(0.6);
    // Proves that the panel did open; without this a panel that never appeared would pass the
    // check after the back key.
    ASSERT_TRUE(h.IsShown(c.shown));
    Back();
    EXPECT_FALSE(h.IsShown(c.shown));
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
    // Compared with onDesk, this covers both starts: a desk view must survive the key, and a plain
    // room must not turn into one.
    EXPECT_EQ(InPCView(), c.onDesk) << "only the panel closed";
}

// The lambda at the end makes each case's name part of its test name, so names must be unique and
// use letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Room, EachPanel,
    ::testing::Values(
        PanelCase{"Information", false,
                  [] {
                      engine::GameObject* canvas = engine::Engine::Current().Find("Canvas");
                      canvas->Find("InformationPanel")->GetComponent<InformationPanelController>()->Open();
                  },
                  "Canvas/InformationPanel"},
        PanelCase{"ComingSoon", false, [] { MainController::Find()->OpenInDevelopmentPanel(); },
                  "Canvas/InDevelopmentPanelPrefab"},
        PanelCase{"MonitorUpgrade", false,
                  [] {
                      PrefabsController::InstantiatePrefab(PrefabsController::upgradeMonitorPanel(),
                                                           engine::Engine::Current().Find("Canvas"), false);
                  },
                  "Canvas/UpgradeMonitorPanel"},
        PanelCase{"Disassembly", true, [] { MainController::Find()->DisassembleActivePC(); },
                  std::string("Canvas/") + DisassembleController::kTemplate},
        PanelCase{"Popup", true, [] { PopupDialog::Show(PopupType::Warning, "Careful"); },
                  "Canvas/PopupDialog"},
        PanelCase{"SettingsOverTheDesk", true,
                  [] {
                      engine::Engine::Current()
                          .Find("Canvas/GameSettings")
                          ->GetComponent<GameSettingsController>()
                          ->OpenSettings();
                  },
                  "Canvas/SettingsPanel"}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

// The information panel and the settings open by their buttons (a tap, as a player opens them).
TEST_F(RoomBackKey, TheButtonsPanelsCloseOnTheBackKey) {
    for (const char* button : {"Canvas/Stats/InfoButton", "Canvas/SettingsButton"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(h.Tap(button));
        h.Advance(0.6);
        // The loop variable is a character pointer, so one side is made a string to compare the
        // text and not the addresses.
        const std::string panel = button == std::string("Canvas/SettingsButton") ? "Canvas/SettingsPanel"
                                                                                 : "Canvas/InformationPanel";
        ASSERT_TRUE(h.IsShown(panel));
        Back();
        EXPECT_FALSE(h.IsShown(panel));
        // The camera must still be in its room state, as these panels were opened without a PC on
        // the desk.
        EXPECT_TRUE(MainCameraController::Find()->MainState);
    }
}

// Stacks three layers, the PC menu, the settings and a popup, and takes one off with each press.
// The fourth press finds nothing left and must change nothing.
TEST_F(RoomBackKey, TheTopmostGoesFirstThenThePanelUnderItThenThePCMenu) {
    PutOnDesk(1);
    ASSERT_TRUE(h.Tap("Canvas/SettingsButton"));
    h.Advance(0.6);
    PopupDialog::Show(PopupType::Error, "Over the settings");
    h.Advance(0.3);

    Back();
    // The popup is looked up as an object, so it has to be destroyed. The settings below are only
    // asked whether they are shown, so hiding them is enough.
    EXPECT_FALSE(h.Find("Canvas/PopupDialog"));
    EXPECT_TRUE(h.IsShown("Canvas/SettingsPanel")) << "the settings under the popup stay";
    Back();
    EXPECT_FALSE(h.IsShown("Canvas/SettingsPanel"));
    EXPECT_TRUE(InPCView()) << "back to the desk the settings were opened from";
    Back();
    // Leaving the desk view also clears the chosen PC back to -1.
    EXPECT_EQ(MainController::ActivePCIndex(), -1) << "the PC menu's back: to the room";
    EXPECT_TRUE(MainCameraController::Find()->MainState);
    EXPECT_TRUE(h.IsShown("Canvas/MainMenu"));
    Back();
    EXPECT_TRUE(h.IsShown("Canvas/MainMenu")) << "nothing more to go back from";
}

TEST_F(RoomBackKey, OnTheWorldMapAPanelGoesBeforeTheMap) {
    OpenScene(WorldMapController::kBuildIndex);
    PopupDialog::Show(PopupType::Error, "Over the map");
    h.Advance(0.3);
    Back();
    EXPECT_FALSE(h.Find("Canvas/PopupDialog"));
    // The first press must be used up by the popup. If it also reached the map, the room would be
    // loaded here already.
    EXPECT_EQ(h.engine().activeScene().buildIndex(), WorldMapController::kBuildIndex);
    Back();
    // With no panel left, the same key loads the room scene.
    EXPECT_EQ(h.engine().activeScene().buildIndex(), MainController::kBuildIndex);
}

} // namespace
} // namespace pcw
