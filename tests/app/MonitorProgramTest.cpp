// The simulated PC as a player reaches it: a saved game with PCs, one carried onto the desk and run,
// the free system installed by script, the desktop reached, the PC turned off and the panel closed.
#include <gtest/gtest.h>

#include <string>

#include "engine/KeyValueStore.h"
#include "tests/app/ProgramRun.h"

namespace {

struct MonitorProgram : pcw::program_run::ProgramRun {
    // A registered player whose record becomes the saved game with three PCs.
    void PlayerWithPCs() {
        Register("Scripted");
        if (HasFatalFailure()) return;
        StartFrom("tests/room/data/three-pcs.user.json");
    }
};

TEST_F(MonitorProgram, ThePCOnTheDeskRunsInstallsTheFreeSystemAndKeepsIt) {
    PlayerWithPCs();
    const std::string panel = "Canvas/OSPanel/";
    const std::string screen = panel + "Monitor/Screen/";
    ASSERT_EQ(Run("wait 3\n"
                  "drag 1 PCTable\n"
                  "wait 2.5\n"
                  "tap Canvas/PCContextMenu/Info/Actions/RunButton\n"
                  "wait 0.5\n"
                  "tap " +
                  panel +
                  "Controls/PowerButton\n"
                  "wait 6\n"
                  "tap " +
                  screen +
                  "SelectionOSInstallingStatePanel/InstallLinuxButton\n"
                  "wait 9\n"
                  "tap " +
                  screen +
                  "[LINUX] OSInstallingStep1/MainPanel/InstallButton\n"
                  "wait 60\n"
                  "tap " +
                  panel +
                  "Controls/PowerButton\n"
                  "wait 0.5\n"
                  "tap " +
                  panel +
                  "Controls/CloseButton\n"
                  "wait 1\n"),
              0)
        << err.substr(err.size() > 3000 ? err.size() - 3000 : 0);
    const std::string user = Stored("User");
    EXPECT_NE(user.find("\"osName\":\"LINUX\",\"version\":\"UBUNTU\""), std::string::npos)
        << user.substr(0, 300);
    EXPECT_NE(err.find("[SOFTWARE] [LINUX] OSWorkSpace"), std::string::npos) << "the desktop was reached";
    EXPECT_NE(err.find("[SOFTWARE] Ray casts enabled: True"), std::string::npos);
    EXPECT_EQ(err.find("Missing sprite"), std::string::npos) << "every picture of the panel is drawn";
}

} // namespace
