/*
 * Plays the inventory scene the way a player would: a test fills the inventory lists, opens the
 * scene, taps tabs, item buttons and the sell panel, then reads the shown texts back. Game time is
 * advanced after a panel opens before its texts and buttons are used. A sale is checked on the
 * screen, in the lists and in the balance, and in one test in the saved record too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/HardWareDB.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "items_ui/HWFilterValues.h"
#include "items_ui/HWFiltersController.h"
#include "items_ui/HWSellController.h"
#include "items_ui/InventoryController.h"
#include "tests/room/RoomTestSupport.h"

namespace pcw {
namespace {

using pc_samples::Disk;
using pc_samples::Flash;
using pc_samples::Stick;

const std::string kContent = "Canvas/Items/Viewport/Content";
const std::string kEmpty = "Canvas/Items/EmptyInventoryPanel";
const std::string kSell = "Canvas/HWSellPanel/Window/";

// Version is fixed at 1, so a program named RACER shows as "RACER 1". The default price of 20
// gives the sale price 0.9 x 20 = $18.00 that the price test expects.
OSProgram Program(const std::string& hash, const std::string& name, float price = 20.0f) {
    OSProgram p;
    p.hwHash = hash;
    p.programName = name;
    p.version = "1";
    p.factoryPrice = price;
    return p;
}

struct InventoryTest : room_test::RoomFixture {
    Inventory& inventory() { return *user().inventory; }
    void OpenInventory() { OpenScene(InventoryController::kBuildIndex); }
    // Looks the screen up again at each call, because a kept pointer could go stale once the scene
    // is opened again. Null means that the object or its controller is not there.
    InventoryController* screen() {
        engine::GameObject* o = h.Find(InventoryController::kObjectName);
        return o ? o->GetComponent<InventoryController>() : nullptr;
    }
    // The short names on the shown buttons, in order.
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        // A missing content object also gives an empty list, so a test for an empty tab should
        // look at another sign too, such as the empty note.
        if (engine::GameObject* content = h.Find(kContent))
            for (int i = 0; i < content->childCount(); ++i)
                names.push_back(content->Child(i)->Find("ShortName")->GetComponent<engine::Text>()->text);
        return names;
    }
    ::testing::AssertionResult TapTab(const std::string& tab) {
        // The tap's own result is kept across the frame: it tells the caller whether the tab took
        // the tap, and the frame lets the list follow before Shown() is read.
        auto r = h.Tap("Canvas/Tabs/" + tab);
        h.Frames(1);
        return r;
    }
    double usd() { return user().currency->USD(); }
};

// Each tab shows its lists in order (drives: disks first; software: systems first), or the empty note.
TEST_F(InventoryTest, EachTabListsItsKindsInOrderOrTheEmptyNote) {
    // Both disks show the same short name, so the tab's texts cannot tell H1 from H2; the hash
    // check further down covers their order in the record.
    inventory().hdd = {Disk("H1", 500), Disk("H2", 2000)};
    inventory().ssd = {Flash("S1"), Flash("S2", true)};
    inventory().osP = {Program("P1", "ANTIVIR"), Program("P2", "RACER")};
    inventory().ram = {Stick("R1", "Memtex", 8)};
    OpenInventory();
    ASSERT_TRUE(screen());
    EXPECT_EQ(screen()->activeCategory, HWCategory::MB);
    EXPECT_TRUE(h.IsShown(kEmpty)) << "no boards: the empty note";
    EXPECT_TRUE(Shown().empty());

    struct Case {
        const char* tab;
        std::vector<std::string> shown;
    };
    // CasesTab has to stay last: the checks after the loop expect it to be the current tab. The
    // passes share one open scene, so a button left over from the previous tab would fail the
    // comparison.
    const Case cases[] = {
        {"DrivesTab", {"Spinmax S1", "Spinmax S1", "Flashly F2", "Flashly N2"}},
        {"SoftwareTab", {"ANTIVIR 1", "RACER 1"}},
        {"RAMTab", {inventory().ram[0].shortName()}},
        {"CasesTab", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(TapTab(c.tab)) << c.tab;
        EXPECT_EQ(Shown(), c.shown) << c.tab;
        EXPECT_EQ(h.IsShown(kEmpty), c.shown.empty()) << c.tab;
    }
    EXPECT_EQ(inventory().hdd[0].hwHash, "H1") << "the list shows the record, it does not sort it";

    // The current tab is marked and cannot be tapped again; every other is idle.
    auto* menu = h.Find("Canvas/Tabs")->GetComponent<InventoryMenuController>();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->menuButtons.size(), 10u);
    for (const auto& ref : menu->menuButtons) {
        engine::Button* tab = ref.get();
        const bool current = tab->gameObject()->name == "CasesTab";
        EXPECT_EQ(tab->interactable, !current) << tab->gameObject()->name;
        EXPECT_EQ(tab->gameObject()->Child(0)->GetComponent<engine::Image>()->color,
                  current ? menu->ActiveColor : menu->IdleColor);
    }
    // The current tab is not interactable, so the tap is refused and TapTab returns a failure.
    EXPECT_FALSE(TapTab("CasesTab"));
    menu->SetActive("NoSuchTab");
    for (const auto& ref : menu->menuButtons)
        EXPECT_TRUE(ref.get()->interactable) << "a name of no tab leaves every tab idle";

    // A name without a row (the separate disk category) shows nothing and leaves the note as it was.
    ASSERT_TRUE(TapTab("DrivesTab"));
    // The drives tab comes first because it has items and so hides the note. After the change the
    // list is empty, yet the note is still hidden, which shows that it was not touched.
    screen()->SetCategory("HDD");
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(h.IsShown(kEmpty));
}

// The sell price on the panel: 90 % of the factory price when new, falling to 45 % at wear 0;
// software sells for 90 %.
TEST_F(InventoryTest, TheSellPanelShowsTheItemsPrice) {
    struct Case {
        float wear;
        const char* shown;
    };
    // The expected prices are linear in wear: 100 x (0.45 + 0.45 x wear / 100), so wear 50 gives
    // 45 + 22.50 = 67.50.
    for (const Case& c : {Case{100, "$90.00"}, Case{50, "$67.50"}, Case{0, "$45.00"}}) {
        CPU cpu = pc_samples::Processor();
        cpu.factoryPrice = 100;
        cpu.wear = c.wear;
        inventory().cpu = {cpu};
        OpenInventory();
        HWSellController* panel = screen()->OpenSellPanel<CPU>(cpu.hwHash);
        ASSERT_TRUE(panel);
        h.Advance(0.5);
        EXPECT_EQ(h.TextOf(kSell + "SellButton/Text"), c.shown) << c.wear;
        EXPECT_FLOAT_EQ(panel->price, cpu.GetPrice());
        EXPECT_EQ(h.TextOf(kSell + "HWPanel/HWButton/ShortName"), cpu.shortName());
    }
    inventory().osP = {Program("P1", "ANTIVIR")};
    OpenInventory();
    ASSERT_TRUE(screen()->OpenSellPanel<OSProgram>("P1"));
    h.Advance(0.5);
    EXPECT_EQ(h.TextOf(kSell + "SellButton/Text"), "$18.00");
}

// The worn stick is the middle one of three, so its removal must leave R1 and R3 in their order.
// It sells for 100 x 0.675 = 67.50, and 10 + 67.50 gives the 77.5 expected in the balance and in
// the record.
TEST_F(InventoryTest, ASaleRemovesTheItemPaysOnceAndSaves) {
    user().currency->USD(10.0);
    RAM worn = Stick("R2", "Memtex", 16);
    worn.factoryPrice = 100;
    worn.wear = 50;
    inventory().ram = {Stick("R1"), worn, Stick("R3")};
    OpenInventory();
    ASSERT_TRUE(TapTab("RAMTab"));
    ASSERT_EQ(Shown().size(), 3u);
    ASSERT_TRUE(screen()->OpenSellPanel<RAM>("R2"));
    h.Advance(0.5);
    ASSERT_TRUE(h.Tap(kSell + "SellButton"));
    EXPECT_FALSE(h.Tap(kSell + "SellButton")) << "a second tap during the hide clip sells nothing";
    h.Advance(0.5);
    EXPECT_FALSE(h.Find("Canvas/HWSellPanel"));
    EXPECT_DOUBLE_EQ(usd(), 77.5);
    ASSERT_EQ(inventory().ram.size(), 2u);
    EXPECT_EQ(inventory().ram[0].hwHash, "R1");
    EXPECT_EQ(inventory().ram[1].hwHash, "R3");
    EXPECT_EQ(Shown().size(), 2u) << "the same tab, shown again";
    EXPECT_EQ(screen()->activeCategory, HWCategory::RAM);
    const std::string record = saved();
    EXPECT_EQ(record.find("\"R2\""), std::string::npos);
    EXPECT_NE(record.find("\"usd\":77.5"), std::string::npos) << record.substr(0, 300);

    // Cancel changes nothing.
    ASSERT_TRUE(screen()->OpenSellPanel<RAM>("R1"));
    h.Advance(0.5);
    ASSERT_TRUE(h.Tap(kSell + "CancelButton"));
    h.Advance(0.5);
    EXPECT_EQ(inventory().ram.size(), 2u);
    EXPECT_DOUBLE_EQ(usd(), 77.5);
}

// The card stays open after a sale, so its sell button can open a second panel for the sold item:
// that panel, and one opened before the sale, find nothing to sell. Entries sharing a hash all go
// for one price.
// The player's way to a sale: the item's button, its card in mode Inventory, the card's sell button,
// the sell panel over it.
TEST_F(InventoryTest, AnItemsCardOffersItsSale) {
    CPU cpu = pc_samples::Processor();
    cpu.factoryPrice = 100;
    cpu.wear = 50;
    inventory().cpu = {cpu};
    OpenInventory();
    ASSERT_TRUE(TapTab("CPUTab"));
    ASSERT_TRUE(h.Tap(kContent + "/HWButton"));
    h.Advance(0.5);
    const std::string card = "Canvas/HWContextMenu/HWContextMenuPanel/";
    EXPECT_TRUE(h.IsShown(card + "SellButton"));
    EXPECT_FALSE(h.IsShown(card + "OKButton"));
    ASSERT_TRUE(h.Tap(card + "SellButton"));
    h.Advance(0.5);
    EXPECT_EQ(h.TextOf(kSell + "SellButton/Text"), "$67.50");
    ASSERT_TRUE(h.Tap(kSell + "SellButton"));
    h.Advance(0.5);
    EXPECT_TRUE(inventory().cpu.empty());
    EXPECT_TRUE(Shown().empty());
}

// Both entries have the same hash and one sale takes both, but pays once: 100 x 0.9 = 90, not 180.
// The panel that comes second finds no entry, pays nothing and logs that.
TEST_F(InventoryTest, TwoSellPanelsForOneItemPayOnce) {
    user().currency->USD(0.0);
    PowerSupply ps = pc_samples::Supply();
    ps.factoryPrice = 100;
    inventory().ps = {ps, ps};
    OpenInventory();
    HWSellController* first = screen()->OpenSellPanel<PowerSupply>(ps.hwHash);
    HWSellController* second = screen()->OpenSellPanel<PowerSupply>(ps.hwHash);
    ASSERT_TRUE(first && second);
    h.Advance(0.5);
    // Sell() is called on the pointers to choose the panel exactly: the later one sells, and the
    // earlier one, opened while the items were still there, must notice that they are gone.
    second->Sell();
    h.Frames(2);
    first->Sell();
    h.Advance(0.5);
    EXPECT_DOUBLE_EQ(usd(), 90.0);
    EXPECT_TRUE(inventory().ps.empty());
    EXPECT_EQ(h.log().Count("[INVENTORY] Nothing to sell"), 1u);
    EXPECT_FALSE(screen()->OpenSellPanel<PowerSupply>(ps.hwHash))
        << "after the sale the card's button finds nothing";
    EXPECT_DOUBLE_EQ(usd(), 90.0);
}

TEST_F(InventoryTest, FiltersNarrowTheShownTabUntilAnotherTabIsChosen) {
    CPU other = pc_samples::Processor();
    other.hwHash = "CPU02";
    other.manufacturer = "Ryzo";
    other.model = "R5";
    HardWareDB::cpus() = {pc_samples::Processor(), other};
    // Runs after the catalogue is set, because the filter choices are generated from it.
    HWFilterValues::GenerateHWFilters();
    inventory().cpu = {pc_samples::Processor(), other};
    inventory().tg = {ThermalGrease()};
    OpenInventory();
    EXPECT_FALSE(h.IsShown("Canvas/TopBar/FiltersButton")) << "no boards in the catalogue: no filters";
    ASSERT_TRUE(TapTab("CPUTab"));
    ASSERT_TRUE(h.Tap("Canvas/TopBar/FiltersButton"));
    h.Advance(0.5);
    ASSERT_TRUE(
        h.PickDropdown("Canvas/FiltersPanel/Window/FilterPanel/hwPropertiesManufacturer/Dropdown", 2));
    ASSERT_TRUE(h.Tap("Canvas/FiltersPanel/Window/ApplyButton"));
    h.Advance(0.5);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Ryzo R5"}));
    ASSERT_TRUE(TapTab("ThermalGreaseTab"));
    EXPECT_FALSE(h.IsShown("Canvas/TopBar/FiltersButton"));
    // Coming back to the tab shows both processors, so the filter was dropped on leaving it rather
    // than kept for each tab.
    ASSERT_TRUE(TapTab("CPUTab"));
    EXPECT_EQ(Shown().size(), 2u);
}

// Frames run after each tap so that the scene change is done before the active scene is compared
// by its build index.
TEST_F(InventoryTest, TheRoomsButtonOpensTheScreenAndItsBackButtonReturns) {
    OpenRoom();
    ASSERT_TRUE(h.Tap("Canvas/MainMenu/InventoryButton"));
    h.Frames(3);
    EXPECT_EQ(h.engine().activeScene().buildIndex(), InventoryController::kBuildIndex);
    ASSERT_TRUE(h.Tap("Canvas/TopBar/CloseButton"));
    h.Frames(3);
    EXPECT_EQ(h.engine().activeScene().buildIndex(), MainController::kBuildIndex);
}

} // namespace
} // namespace pcw
