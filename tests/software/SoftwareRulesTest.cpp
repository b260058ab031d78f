// The simulated PC's rules as functions: the skill wait, the boot decision, the MACOS hardware check and
// the temperature model's numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/PC.h"
#include "software/SoftwareRules.h"
#include "tests/core/PCSamples.h"

namespace pcw {
namespace {

// Pins down the simulated PC's rules by calling them directly, with no scene or user. Most tests
// walk a table of inputs and expected results: the skill wait, the boot decision, the MACOS check
// and the load of each state. The temperature tests link up: a state's load sets a target between
// the room and a maximum, the maximum comes from the CPU, cooler and card, and each step moves the
// temperature toward that target.
TEST(SoftwareRulesTest, TheSkillWaitShrinksToItsFixedPart) {
    EXPECT_FLOAT_EQ(SkillWait(2, 1, 0.05f), 2.9f);
    EXPECT_FLOAT_EQ(SkillWait(2, 1, 1), 1.0f);
    EXPECT_FLOAT_EQ(SkillWait(0.11f, 0.04f, 1), 0.04f);
}

TEST(SoftwareRulesTest, TheBootDecisionGoesByTheFlagsOnlyWhileASystemIsChosen) {
    const OS none;
    const OS linux = OS::LINUX;
    struct Case {
        bool step1, step2;
        OS pc, chosen;
        BootStep step;
        bool step1After, step2After;
    };
    // With no chosen system the answer is ChooseOS, whatever the flags say, and they are cleared.
    // With one chosen, the flags and the PC's own system separate a fresh installer, its second
    // step, the first load after installing and a normal load.
    const std::vector<Case> cases = {
        {false, false, none, none, BootStep::ChooseOS, false, false},
        {false, false, none, linux, BootStep::StartInstaller, false, false},
        {true, false, none, linux, BootStep::InstallStep2, true, false},
        {true, true, linux, linux, BootStep::LoadAfterInstall, true, true},
        {false, false, linux, linux, BootStep::LoadInstalled, false, false},
        // A turn-off during an installation put the PC's own (empty) system back: the flags go.
        {true, false, none, none, BootStep::ChooseOS, false, false},
        {true, true, none, none, BootStep::ChooseOS, false, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A copy, because BootDecision may clear the flags it is given and the checks below read
        // them back.
        Case c = cases[i];
        EXPECT_EQ(BootDecision(c.step1, c.step2, c.pc, c.chosen), c.step) << "case " << i;
        EXPECT_EQ(c.step1, c.step1After) << "case " << i;
        EXPECT_EQ(c.step2, c.step2After) << "case " << i;
    }
}

TEST(SoftwareRulesTest, TheMacOSCheckWantsAnIntolCPUAndRmdCardsOrNone) {
    struct Case {
        std::string cpu;
        std::vector<std::string> cards;
        bool ok;
    };
    // One card with another chip is enough to fail, even beside a matching one, while an empty
    // list passes. An RMD CPU fails even with an RMD card.
    const std::vector<Case> cases = {
        {"INTOL", {}, true},
        {"INTOL", {"RMD"}, true},
        {"INTOL", {"RMD", "RMD"}, true},
        {"INTOL", {"RMD", "Verdant"}, false},
        {"INTOL", {"Verdant"}, false},
        {"Corelon", {}, false},
        {"RMD", {"RMD"}, false},
    };
    for (const Case& c : cases) {
        PC pc = pc_samples::FullPC();
        pc.cpu->manufacturer = c.cpu;
        pc.videoCards.clear();
        for (const std::string& chip : c.cards) {
            pc.videoCards.push_back(pc_samples::Card());
            // The check goes by the maker of the chip, so this field is set and the card's own
            // manufacturer is left alone.
            pc.videoCards.back().chipManufacturer = chip;
        }
        EXPECT_EQ(MacOSHardwareCompatible(pc), c.ok) << c.cpu << " with " << c.cards.size() << " cards";
    }
}

TEST(SoftwareRulesTest, TheLoadOfEachState) {
    const std::vector<std::pair<SoftwareState, float>> table = {
        {SoftwareState::Off, 0},
        {SoftwareState::BIOSLoading, 0.2f},
        {SoftwareState::BootInitializing, 0.24f},
        {SoftwareState::SelectionOSInstalling, 0.3f},
        {SoftwareState::LinuxDownloading, 0.3f},
        {SoftwareState::SelectionWindowsPackage, 0.3f},
        {SoftwareState::StartingOSInstalling, 0.3f},
        {SoftwareState::OSInstallingStep1, 0.4f},
        {SoftwareState::OSInstallingStep2, 0.45f},
        {SoftwareState::OSLoading, 0.55f},
        {SoftwareState::OSAuthorization, 0.6f},
        {SoftwareState::OSWorkSpace, 0.7f},
        {SoftwareState::OSGaming, 1},
        {SoftwareState::BIOS, 0},
        {static_cast<SoftwareState>(99), 0},
    };
    // The last row is a value outside the enum, which must give load 0 like Off.
    for (const auto& [state, load] : table) {
        EXPECT_FLOAT_EQ(LoadFor(state), load) << SoftwareStateName(state);
        // The target sits at that share between the room and the maximum.
        TemperatureHandler h = TemperatureHandler::Make(25, 105, 0);
        h.SetPerfomance(LoadFor(state));
        // The span is 105 - 25 = 80, so OSLoading at 0.55 aims for 25 + 44 = 69. Setting the load
        // moves the target; the temperature itself follows in Step.
        EXPECT_FLOAT_EQ(h.metaTemperature, 25 + load * 80) << SoftwareStateName(state);
    }
}

TEST(SoftwareRulesTest, TheMaximaFollowGreaseCoolerAndWear) {
    struct Case {
        float max, area;
        int tdp, cool;
        float expected;
    };
    // Without grease 5 degrees are added and half the TDP difference counts, in whole numbers: 90
    // against 95 gives 100 + 5 - 2 = 103. With full grease the whole difference counts. The last
    // row reaches 1400 + 5 + 445 = 1850 before the cut.
    const std::vector<Case> cases = {
        {100, 0, 95, 95, 105},   // the worked case
        {100, 1, 95, 115, 80},   // full grease, a cooler 20 W above: 20 below the limit
        {100, 0, 90, 95, 103},   // -5 / 2 is -2, not -3
        {100, 0, 95, 90, 107},   // 5 / 2 is 2
        {10, 1, 50, 400, 25},    // below the room: the room
        {1400, 0, 900, 10, 1500} // above 1500: cut
    };
    for (const Case& c : cases) {
        CPU cpu;
        cpu.maxTemperature = c.max;
        cpu.thermalGreaseArea = c.area;
        cpu.TDP = c.tdp;
        Cooler cooler;
        cooler.maxCoolTDP = c.cool;
        EXPECT_FLOAT_EQ(CPUMaximumTemperature(cpu, cooler, 25), c.expected) << c.max << " " << c.area;
    }
    CPU broken;
    // Comparisons with NaN are false, so a plain range limit could let it through; the result must
    // fall back to the room's 25.
    broken.thermalGreaseArea = std::nanf("");
    EXPECT_FLOAT_EQ(CPUMaximumTemperature(broken, Cooler(), 25), 25) << "never a NaN";

    PC pc = pc_samples::FullPC();
    // A worn card has the lower maximum here: 70 at wear 100 against 90 at wear 0. With no card
    // the value passed in comes back unchanged.
    pc.videoCards[0].wear = 100;
    EXPECT_FLOAT_EQ(VideoCardMaximumTemperature(pc, 105), 70);
    pc.videoCards[0].wear = 0;
    EXPECT_FLOAT_EQ(VideoCardMaximumTemperature(pc, 105), 90);
    pc.videoCards.clear();
    EXPECT_FLOAT_EQ(VideoCardMaximumTemperature(pc, 105), 105);
}

TEST(SoftwareRulesTest, TheWorkedCaseOverheatsOnTheFourthTick) {
    TemperatureHandler h = TemperatureHandler::Make(25, 105, 0);
    h.SetPerfomance(1);
    // Each tick covers 0.6 of the remaining gap: 25 + 0.6 * 80 = 73, then 73 + 0.6 * 32 = 92.2.
    // The third tick stops at 99.88, just short of the limit of 100.
    const std::vector<float> expected = {73, 92.2f, 99.88f, 102.952f};
    for (size_t i = 0; i < expected.size(); ++i) {
        h.Step(0, 0);
        EXPECT_NEAR(h.temperature, expected[i], 1e-3) << "tick " << i + 1;
        EXPECT_EQ(h.temperature > 100, i == 3) << "tick " << i + 1;
    }
    // Back to load 0, it falls toward the room; on its target it does not move.
    h.SetPerfomance(0);
    // Each tick leaves 0.4 of the gap, so 60 ticks shrink the 78 degrees to far less than the
    // tolerance.
    for (int i = 0; i < 60; ++i)
        h.Step(0, 0);
    EXPECT_NEAR(h.temperature, 25, 1e-3);
    TemperatureHandler still = TemperatureHandler::Make(25, 105, 0);
    still.Step(2, 2);
    EXPECT_FLOAT_EQ(still.temperature, 25);
}

TEST(SoftwareRulesTest, TemperaturesShowTheirWholeDegrees) {
    // The literal is split because C is also a hex digit and would otherwise be read as part of
    // the escape before it.
    EXPECT_EQ(TemperatureText(47.9f), "47\xC2\xB0"
                                      "C");
    // Cutting toward zero gives 0, and the text must not keep a minus sign.
    EXPECT_EQ(TemperatureText(-0.5f), "0\xC2\xB0"
                                      "C");
    EXPECT_EQ(TemperatureText(105), "105\xC2\xB0"
                                    "C");
}

} // namespace
} // namespace pcw
