// Overclocking as a player reaches it: a saved game with PCs, one carried onto the desk, the PC menu's
// overclock button, the CPU slider moved, Apply, Close; the saved PC holds the new clock.
#include <gtest/gtest.h>

#include <string>

#include "core/JSON.h"
#include "engine/KeyValueStore.h"
#include "player/User.h"
#include "tests/app/ProgramRun.h"

namespace {

struct OverclockingProgram : pcw::program_run::ProgramRun {
    // A registered player whose record becomes the saved game with three PCs.
    void PlayerWithPCs() {
        Register("Scripted");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(pcw::JSON::From<pcw::User>(Fixture("tests/room/data/three-pcs.user.json")));
        StartFrom("tests/room/data/three-pcs.user.json");
    }
};

TEST_F(OverclockingProgram, TheDesksPCIsOverclockedFromTheRoomAndKeepsTheNewClock) {
    PlayerWithPCs();
    std::optional<pcw::User> before = Record();
    ASSERT_TRUE(before);
    const pcw::PC old = before->inventory->pc[1];
    const std::string card = "Canvas/OverclockingPanel/";
    ASSERT_EQ(Run("wait 3\n"
                  "drag 1 PCTable\n"
                  "wait 2.5\n"
                  "tap Canvas/PCContextMenu/Info/Actions/OverclockButton\n"
                  "wait 1.5\n"
                  "tap " +
                  card +
                  "CPUFrequencyPanel/Slider/Fill Area/Fill\n"
                  "wait 0.3\n"
                  "tap " +
                  card +
                  "ApplyButton\n"
                  "wait 1\n"
                  "tap Canvas/CloseButton\n"
                  "wait 2\n"),
              0)
        << err.substr(err.size() > 3000 ? err.size() - 3000 : 0);
    std::optional<pcw::User> after = Record();
    ASSERT_TRUE(after);
    const pcw::PC& pc = after->inventory->pc[1];
    EXPECT_EQ(pc.hwHash, old.hwHash);
    // At the first skill step the slider reaches 12 % below the catalogue clock; the tap went below it.
    const int clock = old.cpu->frequency;
    EXPECT_LT(pc.cpu->frequency, clock);
    EXPECT_GE(pc.cpu->frequency, static_cast<int>(clock * 0.88f));
    EXPECT_EQ(pc.bios->cpuClockMultiplier, pc.cpu->frequency / 100) << "the default BIOS follows the clock";
    EXPECT_EQ(after->inventory->pc[0].cpu->frequency, before->inventory->pc[0].cpu->frequency);
    EXPECT_NE(err.find("[CLOCK RANGE]"), std::string::npos) << "the slider moved";
    EXPECT_EQ(err.find("Missing sprite"), std::string::npos);
}

} // namespace
