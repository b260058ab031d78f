// The overclocking scene: the slider ranges around the catalogue clocks, Apply, Reset, the PC found
// by hash, and the benchmark score that follows the written clocks.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/HardWareDB.h"
#include "player/CommandRunner.h"
#include "player/User.h"
#include "software/OverclockingController.h"
#include "software/OverclockingRules.h"
#include "tests/software/MonitorTestSupport.h"

namespace pcw {
namespace {

using software_test::MonitorFixture;

// Checks overclocking at two levels. The rule tests call the slider maths directly and run the
// apply command on a stored PC; the scene tests take the same path through the interface, where
// the room's menu entry loads the scene, a slider sets a clock and Apply writes it into the
// inventory by PC hash. The user's inventory and the hardware catalogue are shared state, so both
// are filled before the scene opens. Applying takes time in the scene, so the stored clocks are
// read after it has ended.
TEST(OverclockingRulesTest, RangesGrowWithTheSkillAroundTheCatalogueClock) {
    struct Case {
        int step;
        int catalogue, pc;
        float min, max, value;
    };
    // The share is 0.12 at step 1 and 0.5 at step 20, so 3000 gives 2640 to 3360 and 1500 to 4500.
    // A stored clock outside the range starts at the nearer end: 4000 becomes 3360 and 1000
    // becomes 2640.
    const Case cases[] = {
        {1, 3000, 3000, 2640, 3360, 3000}, {20, 3000, 3000, 1500, 4500, 3000},
        {1, 3000, 4000, 2640, 3360, 3360}, {1, 3000, 1000, 2640, 3360, 2640},
        {1, 100, 100, 88, 112, 100},
    };
    for (const Case& c : cases) {
        const float s = static_cast<float>(c.step) / 20.0f;
        ClockSlider slider = MakeClockSlider(c.catalogue, c.pc, OverclockingShare(s), "CPU");
        EXPECT_NEAR(slider.range.minValue, c.min, 1e-3) << c.step << " " << c.pc;
        EXPECT_NEAR(slider.range.maxValue, c.max, 1e-3) << c.step << " " << c.pc;
        EXPECT_NEAR(slider.range.Value(), c.value, 1e-3) << c.step << " " << c.pc;
        // The float ends may be off by 0.001, but the written clock must match exactly: an end
        // computed a hair below 3360 may not be cut to 3359.
        EXPECT_EQ(ClockOf(slider.range), static_cast<int>(c.value)) << "the end is written whole";
        EXPECT_TRUE(slider.enabled);
    }
    // No catalogue clock (0, or the entry gone): the PC's own clock, the slider off, no division.
    for (std::optional<int> none : {std::optional<int>(0), std::optional<int>()}) {
        // The share is not zero here, so it is the missing catalogue clock that turns the slider
        // off.
        ClockSlider slider = MakeClockSlider(none, 3100, 0.12f, "CPU");
        EXPECT_FALSE(slider.enabled);
        EXPECT_EQ(ClockOf(slider.range), 3100);
        EXPECT_EQ(slider.range.GetMultiplierValue(), 0.0f);
    }
}

// A default BIOS follows the new clocks, so the score rises with the clock; a BIOS tuned by hand keeps
// its values.
TEST(OverclockingRulesTest, TheBenchmarkFollowsTheWrittenClock) {
    struct Case {
        const char* name;
        float factor;
        int sign; // of the change of the CPU score and of the frame-rate sum
    };
    const Case cases[] = {{"10 % up", 1.1f, 1}, {"10 % down", 0.9f, -1}};
    for (const Case& c : cases) {
        testing_support::Harness h;
        User u("ann", 0);
        PC pc = MonitorFixture::CoolPC("A");
        pc.cpu->frequency = 3000;
        // Runs after the clock is set, so the BIOS starts in step with 3000 and counts as default,
        // not as tuned.
        pc.InitializeBIOS();
        u.inventory->pc = {pc};
        DataBaseController::SetLocalUser(std::move(u));
        User& user = *DataBaseController::localUser();
        // Held as a value, because the command changes the PC it was computed from.
        const PCEvaluation before = user.inventory->pc[0].GetBenchmarkEvaluation();
        const int clock = static_cast<int>(3000 * c.factor);
        const int core = static_cast<int>(1500 * c.factor), memory = static_cast<int>(7000 * c.factor);
        ASSERT_TRUE(
            CommandRunner::Current().Run(ApplyOverclockingCommand("PC-A", 0, clock, core, memory)).done());
        const PC& after = user.inventory->pc[0];
        EXPECT_EQ(after.cpu->frequency, clock) << c.name;
        // The BIOS keeps the CPU clock in steps of 100 MHz: 3300 becomes 33 and 2700 becomes 27.
        EXPECT_EQ(after.bios->cpuClockMultiplier, clock / 100) << c.name;
        EXPECT_EQ(after.bios->gpuFrequency, core) << c.name;
        const PCEvaluation e = after.GetBenchmarkEvaluation();
        // Multiplying by the sign lets one greater-than check serve both directions, as a drop
        // times -1 is positive.
        EXPECT_GT((e.cpu - before.cpu) * static_cast<float>(c.sign), 0) << c.name;
        EXPECT_GT((e.cpu + e.vc + e.ram - before.cpu - before.vc - before.ram) * static_cast<float>(c.sign),
                  0)
            << c.name << ": the game frame rate follows this sum";
    }
    // Tuned by hand: the BIOS keeps its clocks.
    testing_support::Harness h;
    User u("ann", 0);
    PC pc = MonitorFixture::CoolPC("A");
    pc.InitializeBIOS();
    pc.bios->cpuClockMultiplier = 31;
    pc.bios->gpuFrequency = 1600;
    u.inventory->pc = {pc};
    DataBaseController::SetLocalUser(std::move(u));
    // A BIOS that followed would end at multiplier 37 and core clock 1650. The choice is made
    // value by value, so two tuned entries do not hold back the memory clock.
    ASSERT_TRUE(CommandRunner::Current().Run(ApplyOverclockingCommand("PC-A", 0, 3700, 1650, 7100)).done());
    const PC& tuned = DataBaseController::localUser()->inventory->pc[0];
    EXPECT_EQ(tuned.bios->cpuClockMultiplier, 31);
    EXPECT_EQ(tuned.bios->gpuFrequency, 1600);
    EXPECT_EQ(tuned.bios->gpuMemoryFrequency, 7100) << "the memory clock sat at its default";
}

// Puts the PC under test at index 1 behind another one, so a write that simply took the first PC
// would show up. The catalogue and inventory must be ready before the room opens.
struct OverclockingSceneTest : MonitorFixture {
    static constexpr const char* kCard = "Canvas/OverclockingPanel/";
    OverclockingSceneTest() {
        PC pc = CoolPC("A");
        pc.InitializeBIOS();
        user().inventory->pc = {CoolPC("Z"), pc};
        Catalogue(pc, 3000, 1500, 7000);
        OpenRoom();
    }
    // The catalogue entries of the PC's CPU and first card, with these clocks.
    static void Catalogue(const PC& pc, int cpu, int core, int memory) {
        // Copying the PC's own part keeps its identity, so the lookup finds the entry while its
        // clock can differ from the installed one. The assignment replaces the whole CPU list.
        CPU c = *pc.cpu;
        c.frequency = cpu;
        HardWareDB::cpus() = {c};
        // Needs at least one card in the PC; a test that removes the cards does so after this has
        // run.
        VideoCard v = pc.videoCards.front();
        v.coreFrequency = core;
        v.memoryFrequency = memory;
        HardWareDB::videoCards() = {v};
    }
    // Hides the base fixture's Open, which starts the monitor panel instead. The index is set
    // first because the menu entry acts on the active PC, and the frames let the new scene load.
    // Null means no canvas or controller was found.
    OverclockingController* Open(int i = 1) {
        MainController::activePCIndex() = i;
        MainController::Find()->OpenPCMenuEntry("OverclockButton");
        h.Frames(4);
        engine::GameObject* canvas = h.Find("Canvas");
        return canvas ? canvas->GetComponent<OverclockingController>() : nullptr;
    }
    std::string Value(const std::string& panel) {
        return h.Find(std::string(kCard) + panel + "/Value")->GetComponent<engine::Text>()->text;
    }
    void Apply() {
        ASSERT_TRUE(h.Tap(std::string(kCard) + "ApplyButton"));
        // The write ends kApplySeconds after the tap, so reading the stored PC earlier could still
        // give the old clocks.
        h.Advance(OverclockingController::kApplySeconds + 0.1);
    }
    const PC& Stored() { return RecordPC(1); }
};

TEST_F(OverclockingSceneTest, OpensFromTheRoomAndWritesTheSliderClocksIntoTheStoredPC) {
    user().inventory->pc[1].cpu->frequency = 4000; // above the range at the first step
    OverclockingController* c = Open();
    ASSERT_TRUE(c);
    EXPECT_EQ(h.engine().activeScene().buildIndex(), OverclockingController::kBuildIndex);
    EXPECT_EQ(Value("CPUFrequencyPanel"), "3360 MHz");
    EXPECT_FLOAT_EQ(c->cpuFrequencySlider.get()->value(), 1.0f);
    EXPECT_TRUE(h.IsShown(std::string(kCard) + "GPUMemoryFrequencyPanel"));

    // Reset shows the catalogue clocks and writes nothing; Apply then writes them.
    const std::string before = saved();
    // At this point the slider stands at 3360 and the PC still holds 4000, so 3000 can come only
    // from the catalogue.
    ASSERT_TRUE(h.Tap(std::string(kCard) + "ResetButton"));
    EXPECT_EQ(Value("CPUFrequencyPanel"), "3000 MHz");
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(Stored().cpu->frequency, 4000);

    // Moved after Reset, which would have put it back. The top end is 1500 * 1.12 = 1680.
    ASSERT_TRUE(h.SetSlider(std::string(kCard) + "GPUCoreFrequencyPanel/Slider", 1.0f));
    int runs = 0;
    CommandRunner::Current().Listen(engine::Ref<engine::Object>(c), [&](const Command& cmd) {
        // A match at position 0 means the key starts with the prefix, so other commands add
        // nothing to the count.
        runs += cmd.Key().rfind("Overclock:", 0) == 0;
    });
    // A double tap saves once: the second lands while it writes.
    ASSERT_TRUE(h.Tap(std::string(kCard) + "ApplyButton"));
    // Called directly, so the controller itself must refuse a second run, whatever state the
    // button is in.
    c->ApplyOverclocking();
    h.Advance(OverclockingController::kApplySeconds + 0.1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Stored().cpu->frequency, 3000);
    EXPECT_EQ(Stored().videoCards[0].coreFrequency, 1680);
    EXPECT_EQ(Stored().hwHash, "PC-A") << "the PC of the hash, not the first";
    EXPECT_EQ(RecordPC(0).cpu->frequency, CoolPC("Z").cpu->frequency);
    EXPECT_FALSE(c->ApplyButton.get()->interactable) << "until a slider moves";

    ASSERT_TRUE(h.Tap("Canvas/CloseButton"));
    h.Frames(3);
    EXPECT_EQ(h.engine().activeScene().buildIndex(), MainController::kBuildIndex);
}

TEST_F(OverclockingSceneTest, TheSliderGivesWholeMegahertzAndTwoCardsGetTheFirstCardsClocks) {
    PC& pc = user().inventory->pc[1];
    pc.videoCards.push_back(pc.videoCards[0]);
    pc.videoCards[1].manufacturer = "Framewise";
    pc.videoCards[1].coreFrequency = 1100;
    pc.cpu->frequency = 100;
    // The constructor catalogued this CPU at 3000, so the entry is rebuilt to centre the range on
    // 100. The second card's 1100 plays no part, as the catalogue takes the first card.
    Catalogue(pc, 100, 1500, 7000);
    OverclockingController* c = Open();
    ASSERT_TRUE(c);
    ASSERT_TRUE(h.SetSlider(std::string(kCard) + "CPUFrequencyPanel/Slider", 0.37f));
    // The range is 88 to 112, so 0.37 gives 88 + 0.37 * 24 = 96.88, which is cut to 96 and not
    // rounded to 97.
    EXPECT_EQ(Value("CPUFrequencyPanel"), "96 MHz");
    Apply();
    EXPECT_EQ(Stored().cpu->frequency, 96);
    for (const VideoCard& card : Stored().videoCards) {
        EXPECT_EQ(card.coreFrequency, 1500);
        EXPECT_EQ(card.memoryFrequency, 7000);
    }
}

TEST_F(OverclockingSceneTest, APCWithoutACardShowsOnlyTheCPUSliderAndAMissingEntryDisablesIt) {
    user().inventory->pc[1].videoCards.clear();
    HardWareDB::cpus().clear();
    OverclockingController* c = Open();
    ASSERT_TRUE(c);
    EXPECT_TRUE(h.IsShown(std::string(kCard) + "CPUFrequencyPanel"));
    EXPECT_FALSE(h.IsShown(std::string(kCard) + "GPUCoreFrequencyPanel"));
    EXPECT_FALSE(h.IsShown(std::string(kCard) + "GPUMemoryFrequencyPanel"));
    EXPECT_FALSE(c->cpuFrequencySlider.get()->interactable);
    EXPECT_GE(h.log().Count("[OVERCLOCKING] No catalogue clock for the CPU"), 1u);
    // Copied before Apply, so the later check compares against the old clock and not against the
    // same field.
    const int own = Stored().cpu->frequency;
    EXPECT_EQ(Value("CPUFrequencyPanel"), std::to_string(own) + " MHz");
    const std::string before = saved();
    // Apply still works with the slider off, and it writes back the PC's own clock.
    Apply();
    EXPECT_NE(saved(), before) << "Apply saves";
    EXPECT_EQ(Stored().cpu->frequency, own);
    // The back key leaves like Close.
    ASSERT_TRUE(h.Key("escape"));
    h.Frames(3);
    EXPECT_EQ(h.engine().activeScene().buildIndex(), MainController::kBuildIndex);
}

} // namespace
} // namespace pcw
