// A PC prepared for an order in play: the free system installed, two built-in programs downloaded,
// an owned game installed through its item card, the drivers updated and the trash cleaned; the
// order requirement checks on those hold for the saved PC.
#include <gtest/gtest.h>

#include <string>

#include "core/JSON.h"
#include "core/JsonValue.h"
#include "engine/KeyValueStore.h"
#include "player/User.h"
#include "tests/app/ProgramRun.h"

namespace {

struct DesktopProgram : pcw::program_run::ProgramRun {
    // A registered player whose record is the saved game with three PCs and one owned game.
    void PlayerWithPCsAndAGame() {
        Register("Scripted");
        // A failed ASSERT inside Register returns only from Register, so the failure has to be
        // looked for here before going on.
        if (HasFatalFailure()) return;
        std::string user = Fixture("tests/room/data/three-pcs.user.json");
        // The search is for the exact text of an empty list, 9 characters with its one space,
        // which is the length replaced below. A fixture spaced differently or already holding an
        // item stops at the ASSERT.
        const size_t osP = user.find("\"osP\": []");
        ASSERT_NE(osP, std::string::npos);
        user.replace(
            osP, 9,
            "\"osP\": [{\"hwHash\":\"GAME1\",\"iconIndex\":0,\"rarity\":1,\"rating\":4.0,"
            "\"factoryPrice\":20.0,\"programName\":\"MINECRAFT\",\"version\":\"1.20\",\"licDuration\":0}]");
        Store(user);
    }
};

TEST_F(DesktopProgram, APCPreparedInPlayMeetsTheSoftwareRequirements) {
    PlayerWithPCsAndAGame();
    const std::string panel = "Canvas/OSPanel/";
    const std::string screen = panel + "Monitor/Screen/";
    const std::string d = screen + "[LINUX] OSWorkSpace/";
    const std::string installer = d + "WorkSpace/ProgramsInstallerPanel/";
    const std::string internet = installer + "InternetPrograms/Scroll View/Viewport/Content/";
    const std::string tiles = d + "WorkSpace/ProgramTilesContent/";
    // Dragging 1 takes the second PC, as the index counts from 0. The waits give each stage time
    // to finish before the next tap needs its widgets; this first part alone waits 81 seconds, 60
    // of them for the system to install.
    std::string script = "wait 3\ndrag 1 PCTable\nwait 2.5\ntap Canvas/PCContextMenu/Info/Actions/RunButton\n"
                         "wait 0.5\ntap " +
                         panel + "Controls/PowerButton\nwait 6\ntap " + screen +
                         "SelectionOSInstallingStatePanel/InstallLinuxButton\nwait 9\ntap " + screen +
                         "[LINUX] OSInstallingStep1/MainPanel/InstallButton\nwait 60\n";
    script += "tap " + d + "TopBar/InstallProgramsButton\nwait 0.3\n";
    script += "tap " + internet + "DRIVERPACK/MainPanel/DownloadButton\nwait 14\n";
    // The installer has switched to the inventory after the first install, so the internet list
    // must be brought back before the second download.
    script += "tap " + installer + "InternetButton\ntap " + internet +
              "CCLEANER/MainPanel/DownloadButton\nwait 14\n";
    // The owned game, through its item card: the installer shows the inventory after an install.
    script += "tap " + installer +
              "InventoryPrograms/Scroll View/Viewport/Content/HWButton\nwait 1\n"
              "tap Canvas/HWContextMenu/HWContextMenuPanel/SelectButton\nwait 11\n";
    script += "tap " + installer + "TitleBar/CloseButton\n";
    script += "tap " + tiles + "DRIVERPACK\nwait 0.3\ntap " + d +
              "WorkSpace/DRIVERPACK/MainPanel/SearchButton\nwait 9\n";
    script += "tap " + d + "WorkSpace/DRIVERPACK/TitleBar/CloseButton\ntap " + tiles + "CCLEANER\nwait 0.3\n";
    // The search comes before the clearing, with 5 seconds for each to run.
    script += "tap " + d + "WorkSpace/CCLEANER/SearchButton\nwait 5\ntap " + d +
              "WorkSpace/CCLEANER/ClearButton\nwait 5\n";
    script +=
        "tap " + panel + "Controls/PowerButton\nwait 0.5\ntap " + panel + "Controls/CloseButton\nwait 1\n";
    // On failure only the last 3000 characters of the log are shown. The size test keeps the
    // unsigned subtraction from wrapping: a log of 3500 starts at 500, one of 1000 at 0.
    ASSERT_EQ(Run(script), 0) << err.substr(err.size() > 3000 ? err.size() - 3000 : 0);

    const std::optional<pcw::User> user = pcw::JSON::From<pcw::User>(Stored("User"));
    ASSERT_TRUE(user && user->inventory);
    const pcw::PC* prepared = nullptr;
    // The pointer refers into the inventory held by user, so it stays good only while user lives.
    // If several PCs had this system, the last would be taken.
    for (const pcw::PC& pc : user->inventory->pc)
        if (pc.softWare.os.osName == "LINUX") prepared = &pc;
    ASSERT_TRUE(prepared) << "the system was installed";
    using T = pcw::PCRequirementType;
    // Requirement values are JSON text, so a name carries its own quotes inside the string while
    // true stands bare.
    EXPECT_TRUE(prepared->CheckRequirement(T::InstallOS, pcw::JsonValue("\"LINUX\"")));
    EXPECT_TRUE(prepared->CheckRequirement(T::Drivers, pcw::JsonValue("true")));
    EXPECT_TRUE(prepared->CheckRequirement(T::TrashFiles, pcw::JsonValue("true")));
    EXPECT_TRUE(prepared->CheckRequirement(T::Games, pcw::JsonValue("\"MINECRAFT\"")));
    // An ASSERT, because the lines below index up to 2. The programs are expected in the order
    // they were installed, the game last and known by the hash given to it in the inventory.
    ASSERT_EQ(prepared->softWare.programs.size(), 3u);
    EXPECT_EQ(prepared->softWare.programs[0].programName, "DRIVERPACK");
    EXPECT_EQ(prepared->softWare.programs[1].programName, "CCLEANER");
    EXPECT_EQ(prepared->softWare.programs[2].hwHash, "GAME1");
    EXPECT_TRUE(user->inventory->osP.empty()) << "the game's item left the inventory";
    EXPECT_EQ(err.find("Missing sprite"), std::string::npos) << "every picture of the desktop is drawn";
}

} // namespace
