// The game's whole loop in play, every step by taps: a registered player waits for a customer who
// wants a new PC, accepts the order, builds the PC in the workshop from parts in the inventory,
// installs its system and programs on the simulated PC, and delivers it; the saved record shows the
// pay-out, the order gone and the PC delivered. The seed draws a new-PC order for sixteen gigabytes
// of memory, which the two sticks in the inventory meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/app/ProgramRun.h"

namespace {

using pcw::program_run::PickRow;
using pcw::program_run::ProgramRun;

struct GameLoopProgram : ProgramRun {
    GameLoopProgram() { seed = 27; }
};

const std::string kOrders = "Canvas/OrdersPanel/Window/MainOrderPanel/";

TEST_F(GameLoopProgram, ANewPCIsOrderedBuiltSetUpAndDelivered) {
    StartFrom("tests/app/data/workshop-parts.user.json");

    // The first customer comes half a minute into the room.
    ASSERT_EQ(Run("wait 34\n"), 0) << Tail();
    ASSERT_NE(err.find("[ORDERS] a customer arrived"), std::string::npos) << Tail();
    auto user = Record();
    ASSERT_TRUE(user && user->orders && user->inventory);
    ASSERT_EQ(user->orders->orders.size(), 1u);
    const pcw::Order order = user->orders->orders.front();
    ASSERT_EQ(order.orderType, pcw::OrderType::Create) << "the seed draws a new PC";
    ASSERT_FALSE(order.pcObject);
    ASSERT_FALSE(order.requirements.empty());
    const size_t pcsBefore = user->inventory->pc.size();

    ASSERT_EQ(
        Run("wait 1.5\ntap Canvas/MainMenu/OrdersButton\nwait 1\ntap " + kOrders + "AcceptButton\nwait 1\n"),
        0)
        << Tail();
    user = Record();
    ASSERT_TRUE(user && user->orders->orders.size() == 1u && user->orders->orders.front().accepted);

    // The workshop: a new PC from the parts in the inventory.
    const std::string next = "tap Canvas/NextButton\nwait 0.3\n";
    ASSERT_EQ(Run("wait 3\ntap Canvas/MainMenu/BuildPCButton\nwait 1\n" + PickRow("PC CASE [0]") +
                  PickRow("MOTHERBOARD [0]") + next + PickRow("CPU [0]") +
                  "tap Canvas/TGSpreadPanel/TGApplyButton\nwait 0.5\n" + next + PickRow("RAM [0]") +
                  PickRow("RAM [1]") + next + next + next + PickRow("SSD [0]") + next +
                  PickRow("POWER SUPPLY [0]") + next + PickRow("COOLER [0]") + next +
                  "wait 1\n"
                  "tap Canvas/BuildingColorPickerPanel/ColorPalletePanel/Color3\n"
                  "tap Canvas/BuildingColorPickerPanel/ConfirmColorButton\n"
                  "wait 1\n"
                  "tap Canvas/BuildingRewardPanel/BuildingFinishButton\n"
                  "wait 2\n"
                  "quit\n"),
              0)
        << Tail();
    ASSERT_NE(err.find("[BUILDING] PC built at index " + std::to_string(pcsBefore)), std::string::npos)
        << Tail();
    user = Record();
    ASSERT_TRUE(user);
    ASSERT_EQ(user->inventory->pc.size(), pcsBefore + 1);
    const std::string built = user->inventory->pc.back().hwHash;

    // The simulated PC: the new PC carried onto the desk, the free system and two programs installed.
    const std::string panel = "Canvas/OSPanel/";
    const std::string screen = panel + "Monitor/Screen/";
    const std::string desktop = screen + "[LINUX] OSWorkSpace/";
    const std::string installer = desktop + "WorkSpace/ProgramsInstallerPanel/";
    const std::string internet = installer + "InternetPrograms/Scroll View/Viewport/Content/";
    ASSERT_EQ(Run("wait 3\ndrag " + std::to_string(pcsBefore) +
                  " PCTable\nwait 2.5\ntap Canvas/PCContextMenu/Info/Actions/RunButton\nwait 0.5\ntap " +
                  panel + "Controls/PowerButton\nwait 6\ntap " + screen +
                  "SelectionOSInstallingStatePanel/InstallLinuxButton\nwait 9\ntap " + screen +
                  "[LINUX] OSInstallingStep1/MainPanel/InstallButton\nwait 60\ntap " + desktop +
                  "TopBar/InstallProgramsButton\nwait 0.3\ntap " + internet +
                  "DRIVERPACK/MainPanel/DownloadButton\nwait 14\ntap " + installer + "InternetButton\ntap " +
                  internet + "CCLEANER/MainPanel/DownloadButton\nwait 14\ntap " + installer +
                  "TitleBar/CloseButton\ntap " + panel + "Controls/PowerButton\nwait 0.5\ntap " + panel +
                  "Controls/CloseButton\nwait 1\n"),
              0)
        << Tail();
    user = Record();
    ASSERT_TRUE(user);
    const pcw::PC& setUp = user->inventory->pc.back();
    ASSERT_EQ(setUp.hwHash, built);
    EXPECT_EQ(setUp.softWare.os.osName, "LINUX");
    ASSERT_EQ(setUp.softWare.programs.size(), 2u);
    EXPECT_EQ(setUp.softWare.programs[0].programName, "DRIVERPACK");
    EXPECT_EQ(setUp.softWare.programs[1].programName, "CCLEANER");
    for (const auto& [key, value] : order.requirements)
        EXPECT_TRUE(setUp.CheckRequirement(key, value)) << "the built PC meets every requirement";
    const pcw::User before = *user;

    // Verify: the new PC chosen for the order, and delivered.
    ASSERT_EQ(Run("wait 1.5\ntap Canvas/MainMenu/OrdersButton\nwait 1\ntap " + kOrders +
                  "PCPreview\nwait 0.3\ntap " + kOrders + "PCSelectScrollView/Viewport/Content/PCButton" +
                  std::to_string(pcsBefore) + "\ntap " + kOrders + "SelectButton\nwait 0.3\ntap " + kOrders +
                  "VerifyButton\nwait 2\n"),
              0)
        << Tail();
    user = Record();
    ASSERT_TRUE(user);
    EXPECT_TRUE(std::none_of(user->orders->orders.begin(), user->orders->orders.end(),
                             [&](const pcw::Order& o) { return o.orderHash == order.orderHash; }))
        << "the order is gone";
    EXPECT_TRUE(std::none_of(user->inventory->pc.begin(), user->inventory->pc.end(), [&](const pcw::PC& pc) {
        return pc.hwHash == built;
    })) << "the PC is delivered";
    EXPECT_EQ(user->inventory->pc.size(), pcsBefore);
    EXPECT_GE(user->currency->USD() + 0.01, before.currency->USD() + order.reward.USD);
    EXPECT_GE(user->stats->reputation,
              before.stats->reputation + static_cast<int>(std::trunc(order.reward.REP)));
}

} // namespace
