// The workshop as a player reaches it: a saved game with three PCs, the second carried onto the
// desk, its Upgrade button, steps back and forth, Escape, and the room again; the saved record is
// the same text as before the visit.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/ProgramRun.h"

namespace {

struct WorkshopProgram : pcw::program_run::ProgramRun {
    explicit WorkshopProgram(const char* record = "tests/room/data/three-pcs.user.json") : record_(record) {}
    void SetUp() override { StartFrom(record_); }

private:
    const char* record_;
};

TEST_F(WorkshopProgram, FromTheRoomIntoTheWorkshopAndBackWithEscapeChangesNothing) {
    ASSERT_EQ(Run("wait 3\n"), 0) << err; // the record as the room saves it
    const std::string before = Stored("User");
    ASSERT_FALSE(before.empty());

    ASSERT_EQ(Run("wait 3\n"
                  "drag 1 PCTable\n"
                  "wait 2.5\n"
                  "tap Canvas/PCContextMenu/Info/Actions/UpgradeButton\n"
                  "wait 1\n"
                  "tap Canvas/PrevButton\n" // the cooler out
                  "tap Canvas/PrevButton\n" // the power supply out
                  "tap Canvas/NextButton\n" // the SSD is enough
                  "tap Canvas/NextButton\n" // no power supply: a message
                  "wait 0.5\n"
                  "tap Canvas/BuildingExceptionPanel/Window/CloseButton\n"
                  "wait 0.5\n"
                  "tap Canvas/PrevButton\n"
                  "key escape\n"
                  "wait 1.5\n"
                  "drag 1 PCTable\n" // the room is back: its cases answer again
                  "wait 2.5\n"
                  "tap Canvas/PCContextMenu/Info/Actions/UpgradeButton\n"
                  "wait 1\n"),
              0)
        << err;
    EXPECT_NE(err.find("[BUILDING] EDITORING PC INDEX: 1"), std::string::npos) << err;
    EXPECT_EQ(Stored("User"), before);
}

TEST_F(WorkshopProgram, TheMainMenuOpensANewBuildOnTheCaseStep) {
    ASSERT_EQ(Run("wait 3\n"
                  "tap Canvas/MainMenu/BuildPCButton\n"
                  "wait 1\n"
                  "tap Canvas/NextButton\n"
                  "wait 0.5\n"
                  "tap Canvas/BuildingExceptionPanel/Window/CloseButton\n"
                  "wait 0.5\n"
                  "tap Canvas/CloseButton\n"
                  "wait 1.5\n"
                  "tap Canvas/MainMenu/BuildPCButton\n"),
              0)
        << err;
}

// Two PCs stand in the room and the parts of a third lie in the inventory.
struct WorkshopBuildProgram : WorkshopProgram {
    WorkshopBuildProgram() : WorkshopProgram("tests/app/data/workshop-parts.user.json") {}
};

using pcw::program_run::PickRow;

TEST_F(WorkshopBuildProgram, APCIsBuiltWithTapsAndStandsInTheRoom) {
    const std::string next = "tap Canvas/NextButton\nwait 0.3\n";
    ASSERT_EQ(Run("wait 3\n"
                  "tap Canvas/MainMenu/BuildPCButton\n"
                  "wait 1\n" +
                  PickRow("PC CASE [0]") + PickRow("MOTHERBOARD [0]") + next + PickRow("CPU [0]") +
                  "tap Canvas/TGSpreadPanel/TGApplyButton\n"
                  "wait 0.5\n" +
                  next + PickRow("RAM [0]") + PickRow("RAM [1]") + next + next + next + PickRow("SSD [0]") +
                  next + PickRow("POWER SUPPLY [0]") + next + PickRow("COOLER [0]") + next +
                  "wait 1\n"
                  "tap Canvas/BuildingColorPickerPanel/ColorPalletePanel/Color3\n"
                  "tap Canvas/BuildingColorPickerPanel/ConfirmColorButton\n"
                  "wait 1\n"
                  "tap Canvas/BuildingRewardPanel/BuildingFinishButton\n"
                  "wait 2\n"
                  "quit\n"),
              0)
        << err;
    EXPECT_NE(err.find("[BUILDING] PC built at index 2"), std::string::npos) << err;
    const std::string user = Stored("User");
    // The used parts left the inventory; the one SSD not picked stays.
    for (const char* list :
         {"\"pcCase\":[]", "\"mb\":[]", "\"cpu\":[]", "\"ram\":[]", "\"ps\":[]", "\"cool\":[]"})
        EXPECT_NE(user.find(list), std::string::npos) << list;
    EXPECT_NE(user.find("\"ssd\":[{"), std::string::npos);
    EXPECT_NE(user.find("\"hwHash\":\"5NJ6d\""), std::string::npos) << "the case is in the new PC";
    EXPECT_NE(user.find("\"color\":3"), std::string::npos) << "the colour picked";
}

} // namespace
