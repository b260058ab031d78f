// The monitor panel's power and boot, installation, restart, removal and closing, on the fixed clock.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/OS.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "shell/LanguageTranslator.h"
#include "shell/LanguagesController.h"
#include "shell/RayCastController.h"
#include "software/SoftwareCommands.h"
#include "tests/software/MonitorTestSupport.h"

namespace pcw {
namespace {

using software_test::MonitorFixture;
using S = SoftwareState;

// Each test starts with a single PC in the record and the room open. The tags in the user name are
// there for the log-in test, which must show them as they are.
struct MonitorPanelTest : MonitorFixture {
    MonitorPanelTest() {
        user().inventory->pc = {CoolPC("A")};
        user().userName = "<b>ann</b>";
        OpenRoom();
    }
    // This only taps the button, so on a running desktop the same call turns the PC off.
    void PowerOn() { ASSERT_TRUE(h.Tap(std::string(kPanel) + "/Controls/PowerButton")); }
    void TapScreen(const std::string& child) { ASSERT_TRUE(h.Tap(Screen(child))); }
};

TEST_F(MonitorPanelTest, APCWithoutASystemBootsIntoTheChoice) {
    int choices = 0, opens = 0;
    SoftwareController::OnOpen([&] { ++opens; });
    SoftwareController::OnSelectionOSInstalling([&] { ++choices; });
    ASSERT_TRUE(Open());
    EXPECT_EQ(opens, 1);
    EXPECT_FALSE(RayCastController::RayCastsEnabled());
    EXPECT_EQ(state(), S::Off);
    PowerOn();
    h.Advance(1.2);
    EXPECT_TRUE(h.IsShown(Screen("BIOSLoadingStatePanel/ManufacturerImage")));
    // The chain starts 1.2 s into the logo state, so that much is taken off its 3 s. Each entry
    // holds a state, its duration and a third number for the allowance on it.
    ExpectChain({{S::BIOSLoading, 3.0 - 1.2, 2}, {S::BootInitializing, 2.5, 1}});
    EXPECT_EQ(state(), S::SelectionOSInstalling);
    EXPECT_TRUE(h.IsShown(Screen("SelectionOSInstallingStatePanel/InstallLinuxButton/Header")));
    EXPECT_EQ(choices, 1);
    SoftwareController::OnOpen({});
    SoftwareController::OnSelectionOSInstalling({});
}

TEST_F(MonitorPanelTest, APCWithASystemLoadsItAndLogsInWithThePlayersNameAsPlainText) {
    user().inventory->pc[0].softWare.os = OS::LINUX;
    int desktops = 0;
    SoftwareController::OnOSWorkSpace([&] { ++desktops; });
    ASSERT_TRUE(Open());
    // The saved text is kept before the power-on and compared after the log-in and again after the
    // turn-off, so a write at any point up to then is noticed.
    const std::string before = saved();
    PowerOn();
    ExpectChain(Boot());
    ASSERT_EQ(state(), S::OSLoading);
    // The 4.5 s cover the loading state, and the 1.2 s reach into the log-in, far enough for the
    // user name to be shown.
    h.Advance(4.5 + 1.2);
    ASSERT_TRUE(h.IsShown(Screen("[LINUX] OSAuthorization/UserName")));
    engine::Text* name = h.Find(Screen("[LINUX] OSAuthorization/UserName"))->GetComponent<engine::Text>();
    EXPECT_EQ(name->text, "<b>ann</b>");
    // With rich text on, the tags would be read as formatting and vanish from the shown name.
    EXPECT_FALSE(name->richText);
    RunWhile(S::OSAuthorization);
    EXPECT_EQ(state(), S::OSWorkSpace);
    h.Advance(0.5 + kFrame); // the desktop shows after its tiles are built
    EXPECT_TRUE(h.IsShown(Screen("[LINUX] OSWorkSpace")));
    EXPECT_EQ(desktops, 1);
    EXPECT_EQ(saved(), before) << "booting writes nothing";

    // The power button turns the desktop off; nothing is written.
    PowerOn();
    EXPECT_EQ(state(), S::Off);
    EXPECT_FALSE(h.IsShown(kScreen));
    EXPECT_EQ(saved(), before);
    SoftwareController::OnOSWorkSpace({});
}

TEST_F(MonitorPanelTest, APCWithAWarningShowsTheErrorPanelAndStaysOff) {
    // Two sticks of different models give the warning RAMModelDifference, which is enough to keep
    // the PC from starting.
    user().inventory->pc[0].RAMs = {pc_samples::Stick("R1", "Memtex"), pc_samples::Stick("R2", "Otherram")};
    CreateLanguagesController();
    h.Frames(1);
    ASSERT_TRUE(Open());
    const std::string before = saved();
    PowerOn();
    // Longer than the 3 s of the logo, so a boot that had started in spite of the warning would
    // have moved on by now.
    h.Advance(5);
    EXPECT_EQ(state(), S::Off);
    EXPECT_TRUE(h.IsShown(std::string(kPanel) + "/Monitor/ErrorPanel"));
    EXPECT_FALSE(h.IsShown(kScreen));
    EXPECT_EQ(h.log().Count("RAMModelDifference"), 1u);
    // The workshop's message for the reason.
    EXPECT_EQ(h.TextOf(std::string(kPanel) + "/Monitor/ErrorPanel/Card/Reasons"),
              LanguageTranslator::TranslateByKey(LanguageKey("buildingExceptionRAMModelDifference")));
    // The comparison above would also hold if both sides gave the same untranslated key; the
    // English words show that a real message came out.
    EXPECT_NE(h.TextOf(std::string(kPanel) + "/Monitor/ErrorPanel/Card/Reasons").find("different models"),
              std::string::npos);
    EXPECT_EQ(saved(), before);
}

TEST_F(MonitorPanelTest, PowerActsOnlyOffAndOnTheDesktopAndRebootOnlyThere) {
    user().inventory->pc[0].softWare.os = OS::LINUX;
    ASSERT_TRUE(Open());
    PowerOn();
    // Through boot, loading and log-in, the power and reboot buttons change nothing.
    for (S s : {S::BIOSLoading, S::BootInitializing, S::OSLoading, S::OSAuthorization}) {
        // Every state is entered, checked 0.3 s later and then hit by both buttons. RunWhile lets
        // it finish by itself, so a button that had been accepted would also break the order of
        // the states that follow.
        ASSERT_EQ(state(), s);
        h.Advance(0.3);
        ASSERT_EQ(state(), s);
        PowerOn();
        c()->RebootButton();
        EXPECT_EQ(state(), s);
        RunWhile(s);
    }
    ASSERT_EQ(state(), S::OSWorkSpace);
    // Restart: off, then the boot logo again, and the same system loads for 4 s.
    c()->Reboot();
    // A restart goes through the full boot, and the loading of the known system follows without
    // another choice or installer.
    ExpectChain(Then(Then(Boot(), Load(4)), {}));
    EXPECT_EQ(state(), S::OSWorkSpace);
    // The reboot button goes to the BIOS setup, whose reboot boots again.
    c()->RebootButton();
    EXPECT_EQ(state(), S::BIOS);
    h.Advance(1.1 + 2.1); // the setup's own loading picture
    ASSERT_TRUE(h.Tap(Screen("BIOSStatePanel/BIOSPanel/Actions/RebootButton")));
    h.Advance(2.1);
    EXPECT_EQ(state(), S::BIOSLoading);
}

// Removal drops the whole software record, including viruses and programs, and the hash must be
// gone from the saved text too. The item is lost for the player, as it doesn't return to the
// inventory.
TEST_F(MonitorPanelTest, RemovingTheSystemEmptiesTheSoftwareRecordAndSaves) {
    PC& pc = user().inventory->pc[0];
    pc.softWare.os = OwnedOS("WINDOWS", "OS-W1");
    pc.softWare.viruses = 3;
    pc.softWare.programs.push_back(OSProgram::InternetPrograms[0]);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(h.Tap(std::string(kPanel) + "/Controls/RemoveOSButton"));
    EXPECT_TRUE(RecordPC().softWare.os.IsNull());
    EXPECT_TRUE(RecordPC().softWare.programs.empty());
    EXPECT_EQ(RecordPC().softWare.viruses, 0);
    EXPECT_EQ(saved().find("OS-W1"), std::string::npos);
    EXPECT_TRUE(user().inventory->os.empty()) << "the removed system is not given back";
    // The PC starts by itself after the removal, without a tap on the power button, and with no
    // system left it ends at the choice.
    ExpectChain(Boot());
    EXPECT_EQ(state(), S::SelectionOSInstalling);
}

// Both installable systems through both parts: the durations, and the one write at the start of part 2.
struct InstallCase {
    // Also picks the screens, since their names start with the system's name in brackets, and
    // names the test instance.
    std::string osName;
    std::string hash; // empty: the free system
};

// Combines the panel's fixture with the parameter, so the body runs once per system on a freshly
// set up PC.
struct InstallTest : MonitorPanelTest, ::testing::WithParamInterface<InstallCase> {};

TEST_P(InstallTest, RunsBothPartsWritesAtTheStartOfThe2ndAndReachesTheDesktop) {
    const InstallCase& k = GetParam();
    // Two items that must survive: another Windows item and one of the same system as the case.
    // They show that an item is used up by its hash and not by its system's name.
    user().inventory->os = {OwnedOS("WINDOWS", "OS-KEEP"), OwnedOS(k.osName, "OS-USED")};
    if (!k.hash.empty()) user().inventory->os.push_back(OwnedOS(k.osName, k.hash));
    int installers = 0;
    SoftwareController::OnStartingInstalling([&] { ++installers; });
    ASSERT_TRUE(Open());
    PowerOn();
    ExpectChain(Boot());
    // The two ways meet again at the installer: the free system is downloaded first, while an
    // owned one is picked from the list of items.
    if (k.hash.empty()) {
        TapScreen("SelectionOSInstallingStatePanel/InstallLinuxButton");
        EXPECT_FALSE(h.IsShown(Screen("SelectionOSInstallingStatePanel/InstallLinuxButton/Header")));
        ExpectChain({{S::LinuxDownloading, 3, 1}, {S::BootInitializing, 2.5, 1}});
    } else {
        TapScreen("SelectionOSInstallingStatePanel/InstallWindowsButton");
        h.Advance(0.2);
        EXPECT_EQ(state(), S::SelectionWindowsPackage);
        EXPECT_EQ(h.Find(Screen("SelectionWindowsPackagePanel/MainPanel/PackagesScrollView/Viewport/Content"))
                      ->childCount(),
                  3);
        // The item's card, and its select button.
        engine::GameObject* content =
            h.Find(Screen("SelectionWindowsPackagePanel/MainPanel/PackagesScrollView/Viewport/Content"));
        // The item of the case was added last, so it is the third card. The driver returns a text
        // that is empty on success and otherwise tells why the tap failed.
        const std::string tapped = h.driver().TapObject(content->Child(2));
        ASSERT_TRUE(tapped.empty()) << tapped;
        h.Advance(0.5);
        engine::GameObject* select = h.engine().FindLastWithTag("HWContextMenuSelect");
        ASSERT_TRUE(select && select->activeInHierarchy());
        const std::string selected = h.driver().TapObject(select);
        ASSERT_TRUE(selected.empty()) << selected;
        h.Frames(1);
        EXPECT_EQ(state(), S::BootInitializing);
        // The first choice has already moved the state on, so this one must be ignored; otherwise
        // the wrong item would be used up later.
        c()->ChoosePackage("OS-USED"); // a late second select does nothing
        EXPECT_EQ(c()->os.hwHash, k.hash);
        h.Advance(0.5);
        EXPECT_EQ(h.engine().FindLastWithTag("HWContextMenuSelect"), nullptr) << "the card closed";
        // Half a second and one frame of the boot state have already passed since the choice, so
        // they are taken off its 2.5 s.
        ExpectChain({{S::BootInitializing, 2.5 - 0.5 - kFrame, 1}});
    }
    const std::string os = k.osName;
    ASSERT_EQ(state(), S::StartingOSInstalling);
    h.Advance(W(2, 1) + 2 * kFrame);
    EXPECT_EQ(installers, 1);
    ASSERT_TRUE(h.Tap(Screen("[" + os + "] OSInstallingStep1/MainPanel/InstallButton")));
    const bool windows = os == "WINDOWS";
    // The installer's 101 rows have three waits each on Windows and four on Linux, where the last
    // W(0.02f, 0.02f) is the extra one.
    const double rows = windows
                            ? 101 * (W(0.03f, 0.02f) + W(0.11f, 0.04f) + W(0.01f, 0.02f))
                            : 101 * (W(0.03f, 0.02f) + W(0.011f, 0.04f) + W(0.01f, 0.02f) + W(0.02f, 0.02f));
    const double step1 = 0.1 + rows + (windows ? W(2, 1) + W(0.05f, 0.5f) + W(1.5f, 0.5f) : 1 + W(1, 1));
    const std::string before = saved();
    // The last number matches the count of waits: 3 x 101 + 4 = 307 for Windows and 4 x 101 + 3 =
    // 407 for Linux. A change to the number of waits in the installer has to be carried over here.
    ExpectChain({{S::OSInstallingStep1, step1, windows ? 307 : 407}});
    const OSProgressBar* bar1 = windows ? c()->WindowsInstallationsProgressBarStep1.get()
                                        : c()->LinuxInstallationsProgressBarStep1.get();
    // Both values fit a gain of 0.002 per row wait: 303 x 0.002 = 0.606 and 404 x 0.002 = 0.808.
    // The bar therefore doesn't reach its end in the first part.
    EXPECT_NEAR(bar1->value, windows ? 0.606f : 0.808f, 1e-3);
    EXPECT_EQ(saved(), before) << "the first part writes nothing";
    ExpectChain(Boot());

    // The second part: the record first.
    ASSERT_EQ(state(), S::OSInstallingStep2);
    // The record is checked right at the state's start, before more time passes, because the write
    // has to come first and not at the end of the second part.
    EXPECT_EQ(RecordPC().softWare.os.osName, os);
    std::vector<std::string> left;
    for (const OS& item : user().inventory->os)
        left.push_back(item.hwHash);
    // For Windows only the chosen hash has gone. For Linux nothing was taken, as the free system
    // uses no item, so both cases end with the same list.
    EXPECT_EQ(left, (std::vector<std::string>{"OS-KEEP", "OS-USED"}));
    EXPECT_NE(saved(), before);
    EXPECT_NE(saved().find("\"osName\":\"" + os + "\""), std::string::npos);
    // The allowance again follows the waits: one at the start, 101 rows and two at the end make
    // 104.
    ExpectChain({{S::OSInstallingStep2, W(1, 0.5f) + 101 * W(0.02f, 0.01f) + 2 * W(1, 0.5f), 104}});
    const OSProgressBar* bar2 = windows ? c()->WindowsInstallationsProgressBarStep2.get()
                                        : c()->LinuxInstallationsProgressBarStep2.get();
    EXPECT_GE(bar2->value, 1.0f);
    ExpectChain(Then(Boot(), Load(6)));
    EXPECT_EQ(state(), S::OSWorkSpace);
    h.Advance(0.5 + kFrame); // the desktop shows after its tiles are built
    EXPECT_TRUE(h.IsShown(Screen("[" + os + "] OSWorkSpace")));
    SoftwareController::OnStartingInstalling({});
}

// gtest needs names that are unique and made of plain letters and digits, which the system names
// are. A second case for the same system would need another naming rule.
INSTANTIATE_TEST_SUITE_P(Systems, InstallTest,
                         ::testing::Values(InstallCase{"LINUX", ""}, InstallCase{"WINDOWS", "OS-W"}),
                         [](const auto& info) { return info.param.osName; });

// The MACOS installer depends on the hardware, so these tests set the processor and the card's
// chip maker before the panel opens. The only item owned is that system, which makes its use easy
// to check.
struct MacOSTest : MonitorPanelTest {
    // An INTOL processor and a card whose chip maker is given.
    void MacHardware(const std::string& chip) {
        PC& pc = user().inventory->pc[0];
        pc.cpu->manufacturer = "INTOL";
        pc.videoCards[0].chipManufacturer = chip;
        user().inventory->os = {OwnedOS("MACOS", "OS-M")};
    }
    // Calls the controller directly instead of tapping through the cards, as InstallTest already
    // covers the taps. It ends at the very start of the installer state, from where both tests
    // measure their times.
    void ToInstaller() {
        ASSERT_TRUE(Open());
        PowerOn();
        ExpectChain(Boot());
        c()->InstallWindows();
        h.Advance(0.2);
        c()->ChoosePackage("OS-M");
        ExpectChain({{S::BootInitializing, 2.5, 1}});
        ASSERT_EQ(state(), S::StartingOSInstalling);
    }
};

TEST_F(MacOSTest, AnotherCardMakerGivesTheBlueScreenAndThePopupLater) {
    MacHardware("Verdant");
    ToInstaller();
    const std::string before = saved();
    const double start = Now();
    while (state() != S::Off && Now() - start < 10)
        h.Frames(1);
    // One second, 41 short waits and then 2 s come before the turn-off. Only a lower bound is
    // checked here, with 1e-4 for rounding.
    EXPECT_GE(Now() - start, 1 + 41 * W(0.03f, 0.02f) + 2 - 1e-4);
    EXPECT_TRUE(h.IsShown(std::string(kPanel) + "/Monitor/BSODPanel"));
    // The popup must be absent at 1.4 s after the turn-off and present at 1.55 s, so it comes
    // about 1.5 s after the blue screen.
    h.Advance(1.4);
    EXPECT_FALSE(h.IsShown("Canvas/PopupDialog"));
    h.Advance(0.15);
    EXPECT_TRUE(h.IsShown("Canvas/PopupDialog"));
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(user().inventory->os.size(), 1u) << "no item is used";
}

TEST_F(MacOSTest, TheContinueFlowWritesOnceThenLoadsWithTheCheck) {
    MacHardware("RMD");
    ToInstaller();
    // The start is the same as in the failing case, 1 s, 41 waits and 2 s, but with this chip
    // maker 31 more waits and a second follow and lead into the installation.
    ExpectChain({{S::StartingOSInstalling, 1 + 41 * W(0.03f, 0.02f) + 2 + 31 * W(0.01f, 0.005f) + 1, 76}});
    ASSERT_EQ(state(), S::OSInstallingStep1);
    h.Advance(0.2);
    // The button sits on the screen named OSInstallingStep2 although the state is still
    // OSInstallingStep1, so the path can't be derived from the state.
    const std::string cont = Screen("[MACOS] OSInstallingStep2/MainPanel/ContinueButton");
    ASSERT_TRUE(h.Tap(cont));
    h.Advance(2.1);
    EXPECT_FALSE(h.IsShown(cont));
    h.Advance(5);
    const OSProgressBar* bar =
        h.Find(Screen("[MACOS] OSInstallingStep2/MainPanel/ProgressBar"))->GetComponent<OSProgressBar>();
    // The bar starts 2 s after the tap and runs for 10 s. At this point 2.1 + 5 = 7.1 s have
    // passed, so it stands at (7.1 - 2) / 10 = 0.51.
    EXPECT_NEAR(bar->value, 0.51f, 0.02f);
    EXPECT_TRUE(user().inventory->os.size() == 1u && RecordPC().softWare.os.IsNull())
        << "nothing written yet";
    // The bar's 10 s end 12 s after the tap, the write and the reboot 2 s later.
    ExpectChain({{S::OSInstallingStep1, 14 - 7.1, 6}});
    EXPECT_EQ(RecordPC().softWare.os.osName, "MACOS");
    EXPECT_TRUE(user().inventory->os.empty());
    // This system sets both flags at once, so the next boot goes straight to loading and never
    // enters the state of the second part.
    EXPECT_TRUE(c()->InstallationStep1Complete && c()->InstallationStep2Complete);
    ExpectChain(Then(Boot(), Load(6, true)));
    EXPECT_EQ(state(), S::OSWorkSpace);
}

// A turn-off during any timed state, then a power-on: the new boot runs on its own clock, and no step of
// the old power-on acts (an old step finishing would move the state early or write the record).
struct InterruptCase {
    const char* name;
    std::string system; // the PC's own system
    // Brings the panel from the fresh power-on to the state under test; the wait of `into` seconds
    // is added afterwards.
    std::function<void(MonitorPanelTest&)> reach;
    double into; // seconds into the state
};

struct InterruptTest : MonitorPanelTest, ::testing::WithParamInterface<InterruptCase> {};

// For each moment in the table the PC is turned off and started again at once, so that any step
// left over from the first run would fall into the second. Such a step shows itself as a state
// that ends early, a write, a used item, a turn-off or a popup.
TEST_P(InterruptTest, NothingOfTheOldPowerOnActsAfterATurnOff) {
    const InterruptCase& k = GetParam();
    if (!k.system.empty()) user().inventory->pc[0].softWare.os = OwnedOS(k.system, "OS-PC");
    // This processor and chip maker let the MACOS cases pass the hardware check, so they reach the
    // later states instead of the blue screen.
    user().inventory->pc[0].cpu->manufacturer = "INTOL";
    user().inventory->pc[0].videoCards[0].chipManufacturer = "RMD";
    user().inventory->os = {OwnedOS("WINDOWS", "OS-W"), OwnedOS("MACOS", "OS-M")};
    ASSERT_TRUE(Open());
    PowerOn();
    k.reach(*this);
    h.Advance(k.into);
    // Taken after the state is reached, because the Part2 case has by then made its regular write.
    // From here on the text may not change.
    const std::string before = saved();
    const auto owned = user().inventory->os.size();
    c()->TurnOff();
    // Counted after the turn-off, so a message logged by the turn-off itself belongs to the
    // starting value and not to the new run.
    const size_t choiceEnds = h.log().Count("Selection OS Installing finished");
    PowerOn();
    ASSERT_EQ(state(), S::BIOSLoading);
    // The new power-on for 45 s: each state it passes through lasts at least its own time (an old
    // step finishing a state would cut it short), and it never turns off by itself.
    const std::vector<std::pair<S, double>> shortest = {
        {S::BIOSLoading, 3.0},
        {S::BootInitializing, 2.5},
        {S::OSLoading, 4.5},
        {S::OSAuthorization, 1 + W(2, 1) + 0.5},
        {S::OSInstallingStep2, W(1, 0.5f) + 101 * W(0.02f, 0.01f) + 2 * W(1, 0.5f)},
    };
    S current = state();
    double since = Now();
    const double start = Now();
    std::vector<std::string> passed;
    while (Now() - start < 45) {
        h.Frames(1);
        // Time is only compared when a state changes, and then for the state that has just ended.
        if (state() == current) continue;
        passed.push_back(SoftwareStateName(current));
        for (const auto& [s, seconds] : shortest) {
            // States without an entry in the list, such as the choice that waits for the player,
            // have no shortest time and are passed over.
            if (s == current) {
                EXPECT_GE(Now() - since, seconds - 1e-4) << SoftwareStateName(s) << " cut short";
            }
        }
        EXPECT_NE(state(), S::Off) << "turned off after " << SoftwareStateName(current);
        current = state();
        since = Now();
    }
    // At least the logo and the boot must have ended, otherwise the loop could pass without having
    // checked a single duration.
    EXPECT_GE(passed.size(), 2u);
    EXPECT_EQ(h.log().Count("Selection OS Installing finished"), choiceEnds)
        << "no old step ended the choice";
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(user().inventory->os.size(), owned);
    EXPECT_FALSE(h.IsShown("Canvas/PopupDialog"));
}

// A free function, so the captureless lambdas in the table below can use it. The limit of 60 s
// keeps a state that never comes from hanging the run; the ASSERT then fails but leaves only this
// function.
void Until(MonitorPanelTest& t, S s) {
    const double start = t.Now();
    while (t.state() != s && t.Now() - start < 60)
        t.h.Frames(1);
    ASSERT_EQ(t.state(), s);
}
// An empty hash means the free Linux, any other one goes through the list of items. A hash that no
// item carries leaves the list open, which the back key test relies on.
void Choose(MonitorPanelTest& t, const std::string& hash) {
    Until(t, S::SelectionOSInstalling);
    if (hash.empty()) {
        t.c()->InstallLinux();
        return;
    }
    t.c()->InstallWindows();
    t.h.Advance(0.2);
    t.c()->ChoosePackage(hash);
}
// The MACOS installer moves on by itself, so it is left alone here. The others wait for a start,
// and the 3.1 s let the installer's opening pass before it is given.
void StartInstall(MonitorPanelTest& t, const std::string& hash) {
    Choose(t, hash);
    Until(t, S::StartingOSInstalling);
    if (hash != "OS-M") {
        t.h.Advance(3.1);
        t.c()->StartOSInstalling();
    }
}

// Each row gives a name, the PC's system, the way to the state and the seconds spent in it. Long
// states are cut at a point where something is pending: LogoWait and Logo fall into the same 3 s
// state, before and after its picture, and MacContinue stops at 6 s, while the bar runs from 2 to
// 12 s.
INSTANTIATE_TEST_SUITE_P(
    States, InterruptTest,
    ::testing::Values(
        InterruptCase{"LogoWait", "", [](MonitorPanelTest&) {}, 0.5},
        InterruptCase{"Logo", "", [](MonitorPanelTest&) {}, 1.5},
        InterruptCase{"Boot", "", [](MonitorPanelTest& t) { Until(t, S::BootInitializing); }, 1.0},
        InterruptCase{"Download", "", [](MonitorPanelTest& t) { Choose(t, ""); }, 1.0},
        InterruptCase{"InstallerStart", "",
                      [](MonitorPanelTest& t) {
                          // Written out instead of using StartInstall, which would go on and start
                          // the installation.
                          Choose(t, "");
                          Until(t, S::StartingOSInstalling);
                      },
                      1.0},
        InterruptCase{"MacInstallerStart", "", [](MonitorPanelTest& t) { StartInstall(t, "OS-M"); }, 1.5},
        InterruptCase{"LinuxPart1", "", [](MonitorPanelTest& t) { StartInstall(t, ""); }, 2.0},
        InterruptCase{"WindowsPart1", "", [](MonitorPanelTest& t) { StartInstall(t, "OS-W"); }, 9.0},
        InterruptCase{"MacContinue", "",
                      [](MonitorPanelTest& t) {
                          StartInstall(t, "OS-M");
                          Until(t, S::OSInstallingStep1);
                          t.h.Advance(0.2);
                          // Takes the place of the tap on the continue button, from which the 6 s
                          // are counted.
                          t.c()->ContinueMacOSInstalling();
                      },
                      6.0},
        InterruptCase{"Part2", "",
                      [](MonitorPanelTest& t) {
                          // Waits for the second part to begin, so the system is already in the
                          // record when the turn-off comes.
                          StartInstall(t, "");
                          Until(t, S::OSInstallingStep2);
                      },
                      1.0},
        InterruptCase{"Loading", "WINDOWS", [](MonitorPanelTest& t) { Until(t, S::OSLoading); }, 2.0},
        InterruptCase{"MacLoading", "MACOS", [](MonitorPanelTest& t) { Until(t, S::OSLoading); }, 1.0},
        InterruptCase{"LogIn", "WINDOWS", [](MonitorPanelTest& t) { Until(t, S::OSAuthorization); }, 1.5},
        InterruptCase{"BIOS", "", [](MonitorPanelTest& t) { t.c()->StartBIOS(); }, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonitorPanelTest, ThePanelClosesWhenItsPCLeavesTheRecord) {
    ASSERT_TRUE(Open());
    PowerOn();
    h.Advance(0.5);
    // The panel isn't told about the removal; it has to notice by itself within half a second. It
    // logs this once and gives the room its ray casts back, as a normal close does.
    user().inventory->pc.clear();
    h.Advance(0.5);
    EXPECT_EQ(h.log().Count("has left the record"), 1u);
    EXPECT_EQ(h.Find(kPanel), nullptr);
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
}

// The choice of a system alone writes nothing, so closing at the installer leaves the PC without a
// system and the saved text as it was. The second after the tap covers the closing.
TEST_F(MonitorPanelTest, ClosingEndsAnInstallationWithoutWriting) {
    ASSERT_TRUE(Open());
    PowerOn();
    Choose(*this, "");
    Until(*this, S::StartingOSInstalling);
    const std::string before = saved();
    ASSERT_TRUE(h.Tap(std::string(kPanel) + "/Controls/CloseButton"));
    h.Advance(1);
    EXPECT_EQ(h.Find(kPanel), nullptr);
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
    EXPECT_EQ(saved(), before);
    EXPECT_TRUE(RecordPC().softWare.os.IsNull());
}

TEST_F(MonitorPanelTest, TheBackKeyLeavesTheListThenThePanel) {
    ASSERT_TRUE(Open());
    PowerOn();
    // No item has this hash, so the choice fails and the list of items stays open, which is the
    // starting point needed here.
    Choose(*this, "OS-NONE");
    ASSERT_EQ(state(), S::SelectionWindowsPackage);
    // The key goes back one level at a time: from the list to the choice with the panel still
    // open, and only from there out of the panel.
    ASSERT_TRUE(h.Key("escape"));
    EXPECT_EQ(state(), S::SelectionOSInstalling);
    EXPECT_TRUE(h.IsShown(kPanel));
    ASSERT_TRUE(h.Key("escape"));
    h.Advance(0.5);
    EXPECT_EQ(h.Find(kPanel), nullptr);
    EXPECT_TRUE(pcw::MainController::ActivePC()) << "the PC stays on the desk";
}

TEST_F(MonitorPanelTest, EverySystemOfTheCatalogueHasItsScreens) {
    ASSERT_TRUE(Open());
    const std::optional<std::string> catalogue = engine::Resources::LoadText("catalogue.json");
    ASSERT_TRUE(catalogue);
    // The raw string needs its own delimiter, because the pattern contains a closing bracket
    // followed by a quote, which would end a plain raw string early.
    const std::regex name(R"re("osName"\s*:\s*"([^"]*)")re");
    std::set<std::string> systems;
    // The iterators point into the catalogue's text, so it must outlive the loop, while the set
    // keeps copies. Entries with an empty name are left out.
    for (auto it = std::sregex_iterator(catalogue->begin(), catalogue->end(), name);
         it != std::sregex_iterator(); ++it)
        if (!(*it)[1].str().empty()) systems.insert((*it)[1].str());
    // The exact set is expected, so adding a system to the catalogue fails here until this list is
    // extended, and the next loop then asks for its screens.
    EXPECT_EQ(systems, (std::set<std::string>{"LINUX", "MACOS", "WINDOWS"}));
    for (const std::string& os : systems)
        EXPECT_TRUE(c()->HasScreens(os)) << os;
    // The opposite case, without which a HasScreens that agreed to everything would pass.
    EXPECT_FALSE(c()->HasScreens("BEOS"));
}

TEST_F(MonitorPanelTest, ASystemWithoutScreensIsNotOffered) {
    OS odd = OwnedOS("WINDOWS", "OS-ODD");
    // The item is a normal one apart from its name, so the missing screens are the only reason to
    // leave it out.
    odd.osName = "BEOS";
    user().inventory->os = {odd};
    ASSERT_TRUE(Open());
    PowerOn();
    // The hash does belong to an owned item, so this also checks that the controller refuses it
    // when asked directly, and not only that its card is missing from the list.
    Choose(*this, "OS-ODD");
    EXPECT_EQ(state(), S::SelectionWindowsPackage) << "the odd system cannot be chosen";
    EXPECT_EQ(h.log().Count("No screens for the system BEOS"), 1u);
    EXPECT_TRUE(h.IsShown(Screen("SelectionWindowsPackagePanel/MainPanel/NoItems")));
    // With nothing to pick, the list's close button has to lead back to the choice, where the free
    // system is still available.
    ASSERT_TRUE(h.Tap(Screen("SelectionWindowsPackagePanel/MainPanel/CloseButton")));
    EXPECT_EQ(state(), S::SelectionOSInstalling);
}

} // namespace
} // namespace pcw
