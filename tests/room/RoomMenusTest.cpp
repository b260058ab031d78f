// The room's menus are filled by registration: a later screen's entry shows its button in its place
// and opens its panel; a button without an entry is not there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UIBuilder.h"
#include "room/MainController.h"
#include "room/RoomMenus.h"
#include "shell/PrefabsController.h"
#include "tests/room/RoomTestSupport.h"

namespace pcw {
namespace {

// A panel of a PC action: it records what the room hands it.
class RecordingPCPanel : public engine::Behaviour, public ActivePCPanel {
public:
    // Static because the panels are created inside the room's code and the tests hold no pointer
    // to them. It outlives a test, so the fixture clears it before each one.
    static inline std::vector<std::string> calls;
    void Initialize(int pcid) override { calls.push_back("Initialize " + std::to_string(pcid)); }
    void ShowItems() override { calls.push_back("ShowItems"); }
};

struct RoomMenusTest : room_test::RoomFixture {
    RoomMenusTest() { RecordingPCPanel::calls.clear(); }

    // The registry belongs to this test's engine. Entries are added before OpenRoom, so they are
    // there when the room opens.
    RoomMenus& menus() { return RoomMenus::Of(h.engine()); }
    void Panel(const std::string& name) {
        // The name is captured by value because the builder runs later, when a button is tapped
        // and Panel has long returned. The object gets the same name, which is what Copies counts.
        PrefabsController::Register(h.engine(), name, [name](engine::GameObject* parent) {
            engine::GameObject* o = engine::CreateUIObject(name, parent);
            o->AddComponent<RecordingPCPanel>();
            return o;
        });
    }
    // The buttons below a path of the canvas (hidden ones too), in order.
    std::vector<std::string> ButtonsOf(const std::string& path) {
        // A path that is not found gives an empty list, so a comparison fails with a readable
        // difference.
        std::vector<std::string> out;
        if (engine::GameObject* o = h.Find("Canvas")->Find(path))
            for (const auto& child : o->children())
                out.push_back(child->name);
        return out;
    }
    // Skips children waiting to be destroyed, which can still hang under the canvas until the
    // engine removes them.
    int Copies(const std::string& name) {
        int n = 0;
        for (const auto& child : h.Find("Canvas")->children())
            if (child->name == name && !child->pendingDestroy()) ++n;
        return n;
    }
};

TEST_F(RoomMenusTest, ARegisteredMainMenuEntryShowsItsButtonInItsPlaceAndOpensItsPanel) {
    Panel("OrdersPanel");
    Panel("SkillsPanel");
    // The number decides the place in the row. Here 20 comes before the room's
    // InDevelopmentButton, and 115 falls between that and WorldMapButton.
    menus().AddMainMenuEntry({"OrdersButton", "Orders", "", 20, RoomMenus::OpenPanel("OrdersPanel")});
    menus().AddMainMenuEntry({"SkillsButton", "Skills", "", 115, RoomMenus::OpenPanel("SkillsPanel")});
    OpenRoom();

    EXPECT_EQ(ButtonsOf("MainMenu"), (std::vector<std::string>{"OrdersButton", "InDevelopmentButton",
                                                               "SkillsButton", "WorldMapButton"}));
    EXPECT_EQ(h.TextOf("Canvas/MainMenu/OrdersButton/Text"), "Orders");
    // Buttons of screens that registered nothing are not there.
    for (const char* hidden : {"FriendsButton", "OnlineShopButton", "CreatePCButton"})
        EXPECT_FALSE(h.IsShown(std::string("Canvas/MainMenu/") + hidden)) << hidden;

    ASSERT_TRUE(h.Tap("Canvas/MainMenu/OrdersButton"));
    EXPECT_EQ(Copies("OrdersPanel"), 1);
    // Each button must open its own panel, so the other one is not there yet.
    EXPECT_EQ(Copies("SkillsPanel"), 0);
    ASSERT_TRUE(h.Tap("Canvas/MainMenu/SkillsButton"));
    EXPECT_EQ(Copies("SkillsPanel"), 1);
    // The panel could take a PC, since it has the same class as in the PC menu test. The way it
    // was opened decides that none is handed over.
    EXPECT_TRUE(RecordingPCPanel::calls.empty()) << "a main-menu panel gets no PC";
}

// The ten entries have different names, because a repeated name would replace the earlier entry,
// and their places run from 20 to 29. At the least allowed width and gap the row needs 12 * 120 +
// 11 * 4 = 1484 units.
TEST_F(RoomMenusTest, TwelveEntriesShareTheRowWithoutCuttingOrOverlapping) {
    // The room's own two and ten more, each with a long label.
    for (int i = 0; i < 10; ++i)
        menus().AddMainMenuEntry(
            {"Entry" + std::to_string(i), "Entry " + std::to_string(i), "", 20 + i, [] {}});
    OpenRoom();
    // One frame passes before the rectangles are read, so the layout has had a chance to place the
    // buttons.
    h.Frames(1);
    const std::vector<std::string> buttons = ButtonsOf("MainMenu");
    ASSERT_EQ(buttons.size(), 12u);
    const engine::CanvasRect row = engine::RectTransform::Of(h.Find("Canvas/MainMenu"))->WorldRect();
    // Starts one gap to the left of the row, so the first button is checked against the row's own
    // start: row.x - 4 + 4.
    float right = row.x - 4;
    for (const std::string& name : buttons) {
        SCOPED_TRACE(name);
        const engine::CanvasRect b =
            engine::RectTransform::Of(h.Find("Canvas/MainMenu/" + name))->WorldRect();
        EXPECT_GE(b.x, right + 4) << "a gap from the one before (or the row's start)";
        // The half unit allows for rounding in the float positions.
        EXPECT_LE(b.x + b.w, row.x + row.w + 0.5f) << "inside the row";
        EXPECT_GE(b.w, 120) << "wide enough for its label";
        // The next button is measured from this one's right edge, so an overlap shows as a gap
        // below 4.
        right = b.x + b.w;
        EXPECT_TRUE(h.IsShown("Canvas/MainMenu/" + name));
    }
}

// The button's name is the key. The second entry must bring its own action, and the row must hold
// three buttons and not four.
TEST_F(RoomMenusTest, AnEntryRegisteredAgainReplacesTheFirstInItsPlace) {
    Panel("OrdersPanel");
    Panel("ExchangingPanel");
    menus().AddMainMenuEntry({"OrdersButton", "Orders", "", 20, RoomMenus::OpenPanel("OrdersPanel")});
    menus().AddMainMenuEntry({"OrdersButton", "Orders", "", 20, RoomMenus::OpenPanel("ExchangingPanel")});
    OpenRoom();
    EXPECT_EQ(ButtonsOf("MainMenu"),
              (std::vector<std::string>{"OrdersButton", "InDevelopmentButton", "WorldMapButton"}));
    ASSERT_TRUE(h.Tap("Canvas/MainMenu/OrdersButton"));
    EXPECT_EQ(Copies("OrdersPanel"), 0);
    EXPECT_EQ(Copies("ExchangingPanel"), 1);
}

TEST_F(RoomMenusTest, APCMenuEntryOpensItsPanelForThePCOnTheDeskAndNeedsOne) {
    Panel("SellPCPanel");
    menus().AddPCMenuEntry({"SellButton", "Sell", "", 60, RoomMenus::OpenPCPanel("SellPCPanel", true)});
    user().inventory->pc = {SamplePC("a"), SamplePC("b")};
    OpenRoom();
    // Place 60 puts the entry between the room's own DisassembleButton and BackButton.
    EXPECT_EQ(ButtonsOf("PCContextMenu/Info/Actions"),
              (std::vector<std::string>{"DisassembleButton", "SellButton", "BackButton"}));

    MainController* room = MainController::Find();
    room->OpenPCMenuEntry("SellButton"); // no PC on the desk
    // The unregistered name is asked for twice, once with no PC and once with PC 1. Both must be
    // logged, which gives the count of 2 at the end.
    room->OpenPCMenuEntry("OverviewButton");
    // The index of the second PC, which must arrive in the panel as "Initialize 1".
    MainController::activePCIndex() = 1;
    room->OpenPCMenuEntry("OverviewButton"); // not registered
    EXPECT_EQ(Copies("SellPCPanel"), 0);
    room->OpenPCMenuEntry("SellButton");
    EXPECT_EQ(Copies("SellPCPanel"), 1);
    // The order is part of the check: the panel learns its PC before it is told to show items. The
    // single pair also proves that the earlier calls reached no panel.
    EXPECT_EQ(RecordingPCPanel::calls, (std::vector<std::string>{"Initialize 1", "ShowItems"}));
    EXPECT_EQ(h.log().Count("[MAIN ROOM] No PC action OverviewButton in this build"), 2u);
}

} // namespace
} // namespace pcw
