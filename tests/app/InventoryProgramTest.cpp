// The inventory as a player uses it, in the program run by script: from the room into the screen,
// through its tabs to an item's card, a sale, and back; then the record the run saved.
#include <gtest/gtest.h>

#include <string>

#include "core/JSON.h"
#include "engine/KeyValueStore.h"
#include "player/User.h"
#include "tests/app/ProgramRun.h"
#include "tests/core/PCSamples.h"

namespace {

struct InventoryProgram : pcw::program_run::ProgramRun {
    std::string preparedPC; // the PC as the prepared record holds it

    static pcw::PC PreparedPC() {
        pcw::PC pc = pcw::pc_samples::FullPC();
        pc.hwHash = "PC001";
        return pc;
    }

    // A registered player with a board and a half-worn CPU (sells for $67.50), $500 and one PC.
    void PreparePlayer() {
        Register("Seller", 2);
        if (HasFatalFailure()) return;
        std::optional<pcw::User> user = Record();
        ASSERT_TRUE(user && user->inventory && user->currency);
        pcw::MotherBoard board;
        board.hwHash = "KEEP1";
        board.manufacturer = "ASROOK";
        board.model = "B75M Anvil Pro";
        board.factoryPrice = 80;
        board.wear = 100;
        pcw::CPU cpu;
        cpu.hwHash = "SELL1";
        cpu.manufacturer = "INTOL";
        cpu.model = "Vantix 3-430";
        cpu.factoryPrice = 100;
        cpu.wear = 50;
        user->inventory->mb = {board};
        user->inventory->cpu = {cpu};
        user->currency->USD(500);
        user->inventory->pc = {PreparedPC()};
        preparedPC = pcw::JSON::To(user->inventory->pc[0]);
        Save(*user);
    }
};

const std::string kIntoTheCPUs = "wait 3\n"
                                 "tap Canvas/MainMenu/InventoryButton\n"
                                 "wait 1\n"
                                 "tap Canvas/Tabs/CPUTab\n"
                                 "wait 0.3\n"
                                 "tap Canvas/Items/Viewport/Content/HWButton\n"
                                 "wait 0.8\n";

const std::string kIntoTheOverview = "wait 3\n"
                                     "drag 0 PCTable\n"
                                     "wait 2.5\n"
                                     "tap Canvas/PCContextMenu/Info/Actions/OverviewButton\n"
                                     "wait 0.8\n";

// Into the screen, through a tab and its filters, and back: the room's button answers again and the
// record is as it was.
TEST_F(InventoryProgram, TheScreenOpensFromTheRoomAndLeadsBack) {
    PreparePlayer();
    ASSERT_EQ(Run("wait 3\n"
                  "tap Canvas/MainMenu/InventoryButton\n"
                  "wait 1\n"
                  "tap Canvas/Tabs/CPUTab\n"
                  "wait 0.3\n"
                  "tap Canvas/TopBar/FiltersButton\n"
                  "wait 0.6\n"
                  "tap Canvas/FiltersPanel/Window/FilterPanel/hwPropertiesManufacturer/Dropdown\n"
                  "wait 0.2\n"
                  "tap Canvas/Dropdown List/Viewport/Content/Item 1\n"
                  "wait 0.2\n"
                  "tap Canvas/FiltersPanel/Window/ApplyButton\n"
                  "wait 0.6\n"
                  "tap Canvas/Tabs/MotherboardsTab\n"
                  "wait 0.3\n"
                  "tap Canvas/TopBar/CloseButton\n"
                  "wait 2\n"
                  "tap Canvas/MainMenu/InventoryButton\n"
                  "wait 1\n"),
              0)
        << err;
    std::optional<pcw::User> user = Record();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->inventory->cpu.size(), 1u);
    EXPECT_DOUBLE_EQ(user->currency->USD(), 500.0);
}

// The PC on the desk, its overview from the PC menu, and back to the room; then the overview again.
TEST_F(InventoryProgram, TheOverviewListsThePCOnTheDeskAndLeadsBack) {
    PreparePlayer();
    ASSERT_EQ(Run(kIntoTheOverview + "tap Canvas/OverviewPanel/Window/CloseButton\n"
                                     "wait 0.6\n"
                                     "tap Canvas/PCContextMenu/Info/Actions/BackButton\n"
                                     "wait 2.5\n"
                                     "drag 0 PCTable\n"
                                     "wait 2.5\n"
                                     "tap Canvas/PCContextMenu/Info/Actions/OverviewButton\n"
                                     "wait 0.8\n"),
              0)
        << err;
    std::optional<pcw::User> user = Record();
    ASSERT_TRUE(user);
    ASSERT_EQ(user->inventory->pc.size(), 1u);
    EXPECT_EQ(pcw::JSON::To(user->inventory->pc[0]), preparedPC);
}

// A part's card from the overview only shows the part: its OK button dismisses it, the record keeps
// the PC as it was.
TEST_F(InventoryProgram, APartsCardFromTheOverviewOnlyShowsThePart) {
    PreparePlayer();
    const int rc = Run(kIntoTheOverview + "tap Canvas/OverviewPanel/Window/List/Viewport/Content/HWButton\n"
                                          "wait 0.6\n"
                                          "tap Canvas/HWContextMenu/HWContextMenuPanel/OKButton\n"
                                          "wait 0.6\n"
                                          "tap Canvas/OverviewPanel/Window/CloseButton\n"
                                          "wait 0.6\n"
                                          "tap Canvas/PCContextMenu/Info/Actions/BackButton\n"
                                          "wait 1\n");
    ASSERT_EQ(rc, 0) << err;
    std::optional<pcw::User> user = Record();
    ASSERT_TRUE(user);
    ASSERT_EQ(user->inventory->pc.size(), 1u);
    EXPECT_EQ(pcw::JSON::To(user->inventory->pc[0]), preparedPC);
}

// The sale through the item card: the record lost the CPU and gained its price.
TEST_F(InventoryProgram, AnItemSoldThroughItsCardLeavesTheRecordForItsPrice) {
    PreparePlayer();
    const int rc = Run(kIntoTheCPUs + "tap Canvas/HWContextMenu/HWContextMenuPanel/SellButton\n"
                                      "wait 0.6\n"
                                      "tap Canvas/HWSellPanel/Window/SellButton\n"
                                      "wait 0.6\n"
                                      "tap Canvas/TopBar/CloseButton\n"
                                      "wait 2\n"
                                      "tap Canvas/MainMenu/InventoryButton\n");
    ASSERT_EQ(rc, 0) << err;
    std::optional<pcw::User> user = Record();
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->inventory->cpu.empty());
    EXPECT_EQ(user->inventory->mb.size(), 1u);
    EXPECT_DOUBLE_EQ(user->currency->USD(), 567.5);
}

} // namespace
