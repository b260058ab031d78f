// The BIOS setup: reading the typed clocks, the skill's limits, what it shows of a PC, and the
// screen's Apply, Reset and theme on the monitor panel.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/EnumController.h"
#include "core/JSON.h"
#include "player/User.h"
#include "software/BIOSController.h"
#include "software/BIOSRules.h"
#include "tests/software/MonitorTestSupport.h"

namespace pcw {
namespace {

using software_test::MonitorFixture;
using S = SoftwareState;

// A PC of two like memory modules and one card, its CPU at 3600 MHz, the BIOS at its defaults.
PC BIOSPC(const std::string& tag) {
    // The second module is a copy of the first with a longer hash, so the two are alike in kind
    // but remain separate items. The BIOS is initialised last because its defaults come from the
    // parts: 3600 MHz becomes a base clock of 100 and a multiplier of 36.
    PC pc = MonitorFixture::CoolPC(tag);
    pc.RAMs.push_back(pc.RAMs[0]);
    pc.RAMs[1].hwHash += "2";
    pc.cpu->frequency = 3600;
    pc.InitializeBIOS();
    return pc;
}

// A sign is accepted only with digits after it, and a space or a letter makes the whole text
// unreadable. The bounds are those of a 32-bit integer: 2147483647 reads, and one more does not.
TEST(BIOSRulesTest, AFieldReadsOnlyAsAWholeNumber) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        {"100", 100},
        {"-1", -1},
        {"+36", 36},
        {"0", 0},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"12a", std::nullopt},
        {"abc", std::nullopt},
        {" 5", std::nullopt},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", INT32_MIN},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseWholeNumber(c.text), c.value) << "'" << c.text << "'";
    // The set reads whole or not at all; base clock and multiplier must be above 0.
    const BIOSInput good{"100", "36", "2400", "-1", "-1"};
    // The result is an optional, so it must be known to hold a value before the multiplier is read
    // from it.
    ASSERT_TRUE(ParseBIOSInput(good));
    EXPECT_EQ(ParseBIOSInput(good)->cpuClockMultiplier, 36);
    // In the first set both signs are negative and the product, -100 x -36 = 3600, would look like
    // a normal clock. It is refused because the two values are tested one by one and not by their
    // product.
    for (auto bad : {BIOSInput{"-100", "-36", "2400", "1", "1"}, BIOSInput{"100", "0", "2400", "1", "1"},
                     BIOSInput{"100", "36", "", "1", "1"}, BIOSInput{"100", "36", "2400", "-", "1"}})
        EXPECT_FALSE(ParseBIOSInput(bad)) << bad.cpuBaseClock << " " << bad.cpuClockMultiplier;
}

TEST(BIOSRulesTest, ChecksFollowTheSkillAndThePartsThatMayBeOverclocked) {
    PC same = BIOSPC("A");
    // The second PC differs in the maker of one module and has a second card from another maker.
    // Unlike parts cannot be overclocked together, so their clocks are left out of the check.
    PC mixed = same;
    mixed.RAMs[1].manufacturer = "Ramforge";
    mixed.videoCards.push_back(same.videoCards[0]);
    mixed.videoCards[1].manufacturer = "Framewise";
    // The pairs are the factors at no skill and at full skill. Half way between them gives 1 + 0.5
    // x 0.5 = 1.25, so the limits are 3600 x 1.25 = 4500 for the CPU, 2400 x 1.25 = 3000 for the
    // RAM and 7000 x 1.25 = 8750 for the GPU memory.
    const BIOSLimits half{{1, 1.5f}, {1, 1.5f}, {1, 1.5f}, {1, 1.5f}};
    const float step10 = 10.0f / 20.0f; // F = 1.25
    struct Case {
        const char* name;
        const PC* pc;
        BIOSClocks clocks;
        BIOSCheck expected;
    };
    // The first two clocks count by their product: 9 x 100 = 900 is too low and 1 x 4501 is one
    // over the limit. The limit itself is still allowed, and each failing row breaks a single rule
    // so that the expected result is clear.
    const Case cases[] = {
        {"9 x 100 is under 1000 MHz", &same, {9, 100, 2400, 1500, 7000}, BIOSCheck::CPUClockTooLow},
        {"4500 is the limit itself", &same, {100, 45, 2400, 1500, 7000}, BIOSCheck::Ok},
        {"4501 is over it", &same, {1, 4501, 2400, 1500, 7000}, BIOSCheck::CPUOverLimit},
        {"RAM 599", &same, {100, 36, 599, 1500, 7000}, BIOSCheck::RAMTooLow},
        {"RAM over its limit", &same, {100, 36, 3001, 1500, 7000}, BIOSCheck::RAMOverLimit},
        {"GPU core 99", &same, {100, 36, 2400, 99, 7000}, BIOSCheck::GPUTooLow},
        {"GPU memory 99", &same, {100, 36, 2400, 1500, 99}, BIOSCheck::GPUTooLow},
        {"GPU memory over its limit", &same, {100, 36, 2400, 1500, 8751}, BIOSCheck::GPUOverLimit},
        {"mixed parts: RAM and GPU unchecked", &mixed, {100, 36, 599, 99, 1}, BIOSCheck::Ok},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckBIOSClocks(*c.pc, c.clocks, step10, half), c.expected) << c.name;
    // The game's own pairs: the last skill step takes more than the first.
    const BIOSLimits game;
    // 100 x 40 = 4000 MHz is about 1.11 times the stock 3600. The factor at the first step, 0.05,
    // lies below that, and the factor at full skill reaches it.
    const BIOSClocks high{100, 40, 2400, 1500, 7000};
    EXPECT_EQ(CheckBIOSClocks(same, high, 0.05f, game), BIOSCheck::CPUOverLimit);
    EXPECT_EQ(CheckBIOSClocks(same, high, 1.0f, game), BIOSCheck::Ok);
}

// Six digits get FF as their alpha, and eight digits keep the alpha they bring. Reading needs the
// leading # and writing leaves it out, so whoever stores a written colour must add the sign again.
TEST(BIOSRulesTest, ThemeColoursReadAndWriteAsHtmlText) {
    ASSERT_TRUE(ParseHtmlColor("#0F15B5"));
    EXPECT_EQ(HtmlRGBA(*ParseHtmlColor("#0F15B5")), "0F15B5FF");
    EXPECT_EQ(HtmlRGBA(*ParseHtmlColor("#C62828")), "C62828FF");
    EXPECT_EQ(HtmlRGBA(*ParseHtmlColor("#11223344")), "11223344");
    // The refused texts cover an empty one, a missing #, five and seven digits, letters that are
    // not hexadecimal, and a colour name.
    for (const char* bad : {"", "0F15B5", "#0F15B", "#GG15B5", "blue", "#0F15B5F"})
        EXPECT_FALSE(ParseHtmlColor(bad)) << bad;
}

TEST(BIOSRulesTest, TheScreenShowsThePCAndItsClocks) {
    PC pc = BIOSPC("A");
    // The BIOS record is passed beside the PC, so it must have been initialised for the parts the
    // PC has now.
    BIOSView v = DescribeBIOS(pc, *pc.bios);
    EXPECT_EQ(v.cpuBaseClock, "100MHz");
    EXPECT_EQ(v.cpuClockMultiplier, "36");
    EXPECT_EQ(v.cpu, pc.cpu->shortName() + " ( 3.6GHz )");
    // Like modules are grouped as a count and one name. Mixed ones, further down, have no common
    // name to show.
    EXPECT_EQ(v.ram, "2 x [ " + pc.RAMs[0].shortName() + " ]");
    EXPECT_EQ(v.gpu, "1 x [ " + pc.videoCards[0].shortName() + " ]");
    EXPECT_EQ(v.fields.ramFrequency, "2400");

    // Without a card: the integrated graphics, a quarter of the CPU clock, the memory's clock.
    PC igpu = pc;
    // The parts are changed first and InitializeBIOS is called again afterwards, because the
    // stored clocks still belong to the earlier parts.
    igpu.videoCards.clear();
    igpu.cpu->integratedGPU = IntegratedGPU::HD630;
    igpu.RAMs[1].manufacturer = "Ramforge"; // mixed modules: the type and the whole size
    igpu.InitializeBIOS();
    v = DescribeBIOS(igpu, *igpu.bios);
    EXPECT_EQ(v.gpu, EnumController::EnumToString(IntegratedGPU::HD630));
    // A quarter of the CPU clock: 3600 / 4 = 900.
    EXPECT_EQ(v.gpuFrequency, "900MHz");
    EXPECT_EQ(v.gpuMemoryFrequency, "2400MHz");
    EXPECT_FALSE(v.hasCards);
    EXPECT_EQ(v.ram, "DDR4 16GB");
    // -1 marks a clock that cannot be set: the RAM because its modules differ, the GPU because
    // there is no card.
    EXPECT_EQ(v.fields.ramFrequency, "-1");
    EXPECT_EQ(v.fields.gpuFrequency, "-1");
}

struct BIOSScreenTest : MonitorFixture {
    static constexpr const char* kBIOS = "Canvas/OSPanel/Monitor/Screen/BIOSStatePanel/BIOSPanel/";
    BIOSScreenTest() {
        // The inventory is replaced by a single PC, so index 0 is the one on the monitor and in
        // the saved record. Skill step 10 of 20 is the half way point used in the rules tests.
        user().inventory->pc = {BIOSPC("A")};
        user().skills->SetSkillStep(SkillType::Overclocking, 10);
        OpenRoom();
    }
    // The panel opened and the setup entered, past its loading picture.
    BIOSController* Enter() {
        // The monitor is opened only when it is not open yet, so a test can call this again after
        // the PC was switched off.
        if (!c()) Open();
        c()->StartBIOS();
        // The two waits are added up: 3.2 s in all, after which the setup has replaced its loading
        // picture.
        h.Advance(1.1 + 2.1);
        engine::GameObject* panel = h.Find(Screen("BIOSStatePanel"));
        BIOSController* b = panel ? panel->GetComponent<BIOSController>() : nullptr;
        // Round factors replace the game's own ones, which puts the CPU limit at 3600 x 1.25 =
        // 4500. This has to happen before Apply, which checks against them.
        if (b) b->limits = BIOSLimits{{1, 1.5f}, {1, 1.5f}, {1, 1.5f}, {1, 1.5f}};
        return b;
    }
    // Fills the five inputs together, because they are read as one set and a single unreadable
    // field fails the whole.
    void Type(BIOSController* b, const BIOSInput& in) {
        b->CPUOverclockingCPUBaseClock.get()->SetText(in.cpuBaseClock);
        b->CPUOverclockingCPUMultiplier.get()->SetText(in.cpuClockMultiplier);
        b->RAMOverclockingRAMFrequency.get()->SetText(in.ramFrequency);
        b->GPUOverclockingGPUFrequency.get()->SetText(in.gpuFrequency);
        b->GPUOverclockingMemoryFrequency.get()->SetText(in.gpuMemoryFrequency);
    }
    void Apply() {
        ASSERT_TRUE(h.Tap(std::string(kBIOS) + "Actions/ApplyButton"));
        // The result comes after the apply time, so the extra tenth of a second lets it arrive
        // before a test looks.
        h.Advance(BIOSController::kApplySeconds + 0.1);
    }
    std::optional<BIOS> SavedBIOS() {
        // Reads the stored text back and not the live user, so it shows what a new run would find.
        // The result is empty when the text cannot be parsed or holds no inventory or PC.
        std::optional<User> u = JSON::From<User>(saved());
        return u && u->inventory && !u->inventory->pc.empty() ? u->inventory->pc[0].bios : std::nullopt;
    }
    std::string Field(BIOSController* b) { return b->CPUOverclockingCPUMultiplier.get()->text(); }
};

TEST_F(BIOSScreenTest, ShowsThePCAndAppliesTypedClocksWithinTheLimit) {
    BIOSController* b = Enter();
    ASSERT_TRUE(b);
    EXPECT_TRUE(h.IsShown(std::string(kBIOS) + "Tabs/InformationTab"));
    ASSERT_TRUE(h.Tap(std::string(kBIOS) + "TabButtons/CPUTabButton"));
    EXPECT_TRUE(h.IsShown(std::string(kBIOS) + "Tabs/CPUTab/CPUOverclocking/MultiplierInput"));
    EXPECT_FALSE(h.IsShown(std::string(kBIOS) + "Tabs/InformationTab"));
    EXPECT_EQ(b->CPUInformationCPUBaseClock.get()->text, "100MHz");
    EXPECT_EQ(b->CPUInformationCPUClockMultiplier.get()->text, "36");
    EXPECT_FALSE(b->CPUTabButton.get()->interactable) << "the open tab's button is marked";
    // The marker of the open tab takes the theme colour and that of another tab stays white, so
    // comparing the two shows which tab is open.
    auto marker = [&](engine::Button* tab) {
        return tab->gameObject()->Find("Marker")->GetComponent<engine::Image>()->color;
    };
    EXPECT_EQ(marker(b->CPUTabButton.get()), b->ThemeColor);
    EXPECT_EQ(marker(b->InformationTabButton.get()), engine::Color::RGBA8(255, 255, 255));

    // A chosen theme is kept by the next Apply; 4500 MHz is the limit at F = 1.25.
    ASSERT_TRUE(h.Tap(std::string(kBIOS) + "TabButtons/SettingsTabButton"));
    // Choosing a theme is followed by Apply before the record is checked, so the colour and the
    // clocks are looked for in the same save.
    ASSERT_TRUE(h.Tap(std::string(kBIOS) + "Tabs/SettingsTab/ThemeColors/Color3"));
    Type(b, {"100", "45", "2400", "1500", "7000"});
    Apply();
    ASSERT_TRUE(SavedBIOS());
    EXPECT_EQ(SavedBIOS()->cpuClockMultiplier, 45);
    // The stored colour is the chosen one in its written form, with the alpha digits and a # in
    // front, not the text from the list of choices.
    EXPECT_EQ(SavedBIOS()->ThemeColor, "#" + HtmlRGBA(*ParseHtmlColor(BIOSController::ThemeChoices()[3])));
    EXPECT_EQ(b->CPUInformationCPUClockMultiplier.get()->text, "45");
    EXPECT_EQ(state(), S::BIOS);
    // An unreadable colour keeps the theme.
    const engine::Color theme = b->ThemeColor;
    // Two digits are no colour, so the call must leave the current one as it is.
    b->SetThemeColor("#12");
    EXPECT_EQ(b->ThemeColor, theme);
}

TEST_F(BIOSScreenTest, AFailedApplyShowsTheBlueScreenAndLeavesTheDefaults) {
    BIOSController* b = Enter();
    ASSERT_TRUE(b);
    ASSERT_TRUE(h.Tap(std::string(kBIOS) + "TabButtons/SettingsTabButton"));
    ASSERT_TRUE(h.Tap(std::string(kBIOS) + "Tabs/SettingsTab/ThemeColors/Color2"));
    // A valid setup with another theme is applied first. Without it the record would hold the
    // defaults already, and a failure that did not restore them would go unnoticed.
    Type(b, {"100", "45", "2400", "1500", "7000"});
    Apply();
    // 1 x 4501 is one MHz above the limit of 4500.
    Type(b, {"1", "4501", "2400", "1500", "7000"});
    Apply();
    EXPECT_EQ(state(), S::Off);
    EXPECT_TRUE(h.IsShown("Canvas/OSPanel/Monitor/BSODPanel"));
    const BIOS& stored = *RecordPC().bios;
    EXPECT_EQ(stored.cpuClockMultiplier, 36);
    // The theme chosen above is lost as well: a failed apply puts back the whole BIOS record and
    // not just the clocks.
    EXPECT_EQ(stored.ThemeColor, "#0F15B5");
    // Entering again shows the defaults.
    Enter();
    // The controller from the first entry is still used here, so its fields must have been filled
    // again on entering.
    EXPECT_EQ(Field(b), "36");
    EXPECT_EQ(HtmlRGBA(b->ThemeColor), "0F15B5FF");
}

TEST_F(BIOSScreenTest, InputThatDoesNotReadWholeChangesNothing) {
    struct Case {
        const char* name;
        BIOSInput input;
    };
    // These sets spoil different fields. The two negatives would multiply to 4000, a clock within
    // the limit, so they show that the signs are looked at before the product.
    const Case cases[] = {
        {"empty base clock", {"", "40", "2400", "1500", "7000"}},
        {"lone sign", {"100", "-", "2400", "1500", "7000"}},
        {"two negatives", {"-100", "-40", "2400", "1500", "7000"}},
        {"letters", {"abc", "40", "2400", "1500", "7000"}},
        {"empty RAM", {"100", "40", "", "1500", "7000"}},
    };
    BIOSController* b = Enter();
    ASSERT_TRUE(b);
    const std::string before = saved();
    // A copy by value, so a change to the record during the loop cannot change what it is compared
    // with.
    const BIOS stored = *RecordPC().bios;
    for (const Case& c : cases) {
        // An unreadable set ends in the blue screen with the PC off, so the setup must be entered
        // again before the next one can be typed.
        if (state() != S::BIOS) Enter();
        Type(b, c.input);
        Apply();
        EXPECT_TRUE(h.IsShown("Canvas/OSPanel/Monitor/BSODPanel")) << c.name;
        EXPECT_EQ(RecordPC().bios->cpuClockMultiplier, stored.cpuClockMultiplier) << c.name;
        EXPECT_EQ(RecordPC().bios->ramFrequency, stored.ramFrequency) << c.name;
        // The saved text is compared as a whole, which would also reveal a change outside the
        // clocks that are checked above.
        EXPECT_EQ(saved(), before) << c.name;
    }
}

TEST_F(BIOSScreenTest, MixedModulesTakeAnyRAMFrequencyAndResetSurvivesARestart) {
    // Changes the PC after the room was opened, so the BIOS is initialised again before the setup
    // is entered and takes the modules as unlike.
    user().inventory->pc[0].RAMs[1].manufacturer = "Ramforge";
    user().inventory->pc[0].InitializeBIOS();
    BIOSController* b = Enter();
    ASSERT_TRUE(b);
    EXPECT_FALSE(h.IsShown(std::string(kBIOS) + "Tabs/RAMTab/RAMOverclocking"));
    // 599 would be too low for like modules, but with mixed ones the RAM clock is not checked. The
    // CPU clock, 100 x 40 = 4000, still has to stay within its limit.
    Type(b, {"100", "40", "599", "1500", "7000"});
    Apply();
    ASSERT_EQ(state(), S::BIOS);
    // The typed value is stored as it is, although the field for it is hidden.
    EXPECT_EQ(SavedBIOS()->ramFrequency, 599);
    EXPECT_EQ(SavedBIOS()->cpuClockMultiplier, 40);

    ASSERT_TRUE(h.Tap(std::string(kBIOS) + "Actions/ResetButton"));
    // Reset has its own waiting time, and the fields are read just after it has passed.
    h.Advance(BIOSController::kResetSeconds + 0.1);
    EXPECT_EQ(Field(b), "36") << "the defaults show at once";
    // A new run reads the saved record: the defaults stay.
    ASSERT_TRUE(SavedBIOS());
    EXPECT_EQ(SavedBIOS()->cpuClockMultiplier, 36);
    // The default for mixed modules is -1, not 2400, so this also shows that the reset worked from
    // the present parts.
    EXPECT_EQ(SavedBIOS()->ramFrequency, -1);
    EXPECT_EQ(SavedBIOS()->ThemeColor, "#0F15B5");
}

TEST_F(BIOSScreenTest, APCWithoutACardShowsItsIntegratedGraphicsAndNoNote) {
    PC& pc = user().inventory->pc[0];
    pc.videoCards.clear();
    pc.cpu->integratedGPU = IntegratedGPU::HD630;
    // Called after the card is gone and the integrated graphics are set, so that the defaults
    // describe the PC as it will be shown.
    pc.InitializeBIOS();
    BIOSController* b = Enter();
    ASSERT_TRUE(b);
    ASSERT_TRUE(h.Tap(std::string(kBIOS) + "TabButtons/GPUTabButton"));
    EXPECT_EQ(b->GPUInformationGPU.get()->text, EnumController::EnumToString(IntegratedGPU::HD630));
    EXPECT_EQ(b->GPUInformationGPUFrequency.get()->text, "900MHz");
    // Both the overclocking panel and its NS counterpart are hidden: without a card neither the
    // inputs nor the note has anything to refer to.
    EXPECT_FALSE(h.IsShown(std::string(kBIOS) + "Tabs/GPUTab/GPUOverclocking"));
    EXPECT_FALSE(h.IsShown(std::string(kBIOS) + "Tabs/GPUTab/GPUOverclockingNS"));
}

} // namespace
} // namespace pcw
