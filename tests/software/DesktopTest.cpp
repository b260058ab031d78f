// The desktop of a running PC on the fixed clock: tiles, installs with their traces, the duplicate
// refusal, removal, the utilities, the benchmark and a game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/JSON.h"
#include "core/OS.h"
#include "engine/Video.h"
#include "shell/LanguageTranslator.h"
#include "software/DesktopController.h"
#include "software/DesktopRules.h"
#include "tests/software/MonitorTestSupport.h"

namespace pcw {
namespace {

using software_test::MonitorFixture;
using S = SoftwareState;

// The hash is set after construction because installs pick an inventory item by it, which lets two
// items of the same program be told apart.
OSProgram Owned(const std::string& name, const std::string& hash) {
    OSProgram p(30.0f, 0, Rarity::Normal, name, "2024", LicenseDuration::M1);
    p.hwHash = hash;
    return p;
}

// The PC gets its system and programs in the record before OpenRoom, so the room starts from them.
// The system has to stay LINUX, because D() builds its paths from that system's screen.
struct DesktopTest : MonitorFixture {
    explicit DesktopTest(std::vector<OSProgram> programs = {}) {
        PC pc = CoolPC("A");
        pc.softWare.os = OS::LINUX;
        pc.softWare.programs = std::move(programs);
        user().inventory->pc = {pc};
        OpenRoom();
    }
    // Powered on and on the desktop, shown.
    void ToDesktop() {
        // A failed ASSERT leaves only this helper, not the test that called it. The loop below
        // gives the boot at most 30 s, and the extra half second and two frames let the desktop
        // appear, which happens after the state has already changed.
        ASSERT_TRUE(Open());
        ASSERT_TRUE(h.Tap(std::string(kPanel) + "/Controls/PowerButton"));
        const double start = Now();
        while (state() != S::OSWorkSpace && Now() - start < 30)
            h.Frames(1);
        ASSERT_EQ(state(), S::OSWorkSpace);
        h.Advance(0.5 + 2 * kFrame);
        ASSERT_TRUE(h.IsShown(D("")));
    }
    // At the top step each install step takes a single frame, so the tests can count steps with
    // h.Frames().
    void MaxSkill() {
        user().skills->SetSkillStep(SkillType::SoftwareInstalling,
                                    Skills::MaxStep(SkillType::SoftwareInstalling));
    }
    // An empty child gives the path of the desktop itself, without a trailing slash.
    std::string D(const std::string& child) {
        return Screen("[LINUX] OSWorkSpace") + (child.empty() ? "" : "/" + child);
    }
    std::string W(const std::string& child) { return D("WorkSpace/" + child); }
    DesktopController* d() { return c()->GetComponent<DesktopController>(); }
    const SoftWare& sw() { return RecordPC().softWare; }
    // Parses the saved text anew on each call, so it shows what was written and not what the live
    // record holds. If the text can't be parsed or has no PC, a default SoftWare comes back.
    SoftWare savedSoftware() {
        auto u = JSON::From<User>(saved());
        return u && u->inventory && !u->inventory->pc.empty() ? u->inventory->pc[0].softWare : SoftWare();
    }
    bool PopupShown() {
        h.Advance(0.3); // its show clip
        return h.IsShown("Canvas/PopupDialog");
    }
    std::string PopupText() { return h.TextOf("Canvas/PopupDialog/Window/Text"); }
    // Does nothing when no popup exists, so it can be called either way.
    void ClosePopup() {
        if (h.Find("Canvas/PopupDialog")) {
            EXPECT_TRUE(h.Tap("Canvas/PopupDialog/Window/OkButton"));
            h.Advance(0.5);
        }
    }
    // Goes through the top bar and the program's entry in the uninstaller, as a player would,
    // after closing whatever program windows are still open.
    void Uninstall(const std::string& name) {
        d()->CloseAllPrograms();
        ASSERT_TRUE(h.Tap(D("TopBar/UninstallProgramsButton")));
        ASSERT_TRUE(h.Tap(W("ProgramsUninstallerPanel/Scroll View/Viewport/Content/" + name)));
        h.Advance(0.4);
    }
    // Runs frames until the condition holds; the seconds it took.
    template <class F> double Until(F done, double limit = 30) {
        // Time is checked once per frame, so the result can exceed the true duration by about a
        // frame; callers allow for that in their upper bounds.
        const double start = Now();
        while (!done() && Now() - start < limit)
            h.Frames(1);
        // The condition is evaluated once more here, so it must not change anything. EXPECT is
        // used because gtest's ASSERT needs a function that returns void.
        EXPECT_TRUE(done());
        return Now() - start;
    }
};

TEST_F(DesktopTest, AnOwnedProgramMovesOntoThePCLeavesTracesAndGetsItsTileAndADuplicateIsRefused) {
    // Two items of one program with different hashes serve the duplicate check, and the third
    // shows that unrelated items and icons stay out of it.
    user().inventory->osP = {Owned("GTAV", "P1"), Owned("GTAV", "P2"), Owned("ESET", "P3")};
    int installed = 0;
    SoftwareController::OnProgramInstalled([&] { ++installed; });
    ToDesktop();
    MaxSkill();
    EXPECT_FALSE(h.Find(W("ProgramTilesContent/GTAV"))) << "a PC without programs has an empty desktop";

    ASSERT_TRUE(h.Tap(D("TopBar/InstallProgramsButton")));
    EXPECT_TRUE(h.IsShown(W("ProgramsInstallerPanel/InternetPrograms")))
        << "the installer opens on the Internet";
    ASSERT_TRUE(h.Tap(W("ProgramsInstallerPanel/InventoryButton")));
    // All three owned items are listed, the two copies of GTAV separately.
    EXPECT_EQ(
        h.Find(W("ProgramsInstallerPanel/InventoryPrograms/Scroll View/Viewport/Content"))->childCount(), 3);

    // The move from the inventory to the PC happens within this call; the checks below run before
    // a single frame has passed.
    d()->InstallOwnedProgram("P1");
    ASSERT_EQ(sw().programs.size(), 1u);
    EXPECT_EQ(sw().programs[0].hwHash, "P1");
    ASSERT_EQ(user().inventory->osP.size(), 2u) << "only the item of that hash leaves";
    EXPECT_EQ(user().inventory->osP[0].hwHash, "P2");
    EXPECT_TRUE(h.IsShown(W("ProgramsInstallerPanel/InstallingProgramPanel/ProgramIcons/GTAV")));
    EXPECT_FALSE(h.IsShown(W("ProgramsInstallerPanel/InstallingProgramPanel/ProgramIcons/ESET")));

    // With the skill at its top every step lasts one frame: the traces come after the 130th.
    h.Frames(128);
    EXPECT_EQ(sw().viruses + sw().trashSize, 0) << "no traces before step 130";
    // This makes 131 frames, just past step 130. The program is already on the PC, but its tile
    // must still be missing, as the tile comes at the end of the install.
    h.Frames(3);
    // A copy, because sw() refers to the live record. It is compared again after the removal to
    // show that uninstalling leaves the traces alone. The draw isn't fixed, so only the ranges are
    // checked: 0 or 1 virus and 0 to 249 MB.
    const SoftWare traced = sw();
    EXPECT_GE(traced.viruses, 0);
    EXPECT_LE(traced.viruses, 1);
    EXPECT_GE(traced.trashSize, 0);
    EXPECT_LE(traced.trashSize, 249);
    EXPECT_EQ(savedSoftware().trashSize, traced.trashSize) << "the traces are saved";
    EXPECT_EQ(savedSoftware().viruses, traced.viruses);
    EXPECT_FALSE(h.Find(W("ProgramTilesContent/GTAV")));
    // With these 72 frames the install has had 203 in all, enough for its last step, the tile and
    // the return to the inventory list.
    h.Frames(72);
    EXPECT_TRUE(h.IsShown(W("ProgramTilesContent/GTAV")));
    EXPECT_FALSE(h.IsShown(W("ProgramsInstallerPanel/InstallingProgramPanel")));
    EXPECT_TRUE(h.IsShown(W("ProgramsInstallerPanel/InventoryPrograms")))
        << "the installer ends on the inventory";
    EXPECT_EQ(installed, 1);

    // The second item of the same program is refused and stays.
    d()->InstallOwnedProgram("P2");
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(PopupText(), LanguageTranslator::TranslateByKey("popupErrorInstalledProgram"));
    EXPECT_EQ(user().inventory->osP.size(), 2u);
    EXPECT_EQ(sw().programs.size(), 1u);
    ClosePopup();

    // The uninstaller removes it for good; its tile goes.
    Uninstall("GTAV");
    EXPECT_TRUE(sw().programs.empty());
    EXPECT_TRUE(savedSoftware().programs.empty());
    EXPECT_FALSE(h.IsShown(W("ProgramTilesContent/GTAV")));
    EXPECT_EQ(sw().trashSize, traced.trashSize) << "the traces stay";
    // The handler refers to the local counter, so it is replaced by an empty one before that
    // counter goes out of scope.
    SoftwareController::OnProgramInstalled({});
}

// Unlike an owned item, a built-in program joins the PC after its download, and the duplicate
// check comes before the download, so a refused one shows no progress.
TEST_F(DesktopTest, ABuiltInProgramDownloadsAndASecondDownloadIsRefusedBeforeItStarts) {
    ToDesktop();
    MaxSkill();
    const std::string entry =
        W("ProgramsInstallerPanel/InternetPrograms/Scroll View/Viewport/Content/DRIVERPACK/");
    ASSERT_TRUE(h.Tap(D("TopBar/InstallProgramsButton")));
    ASSERT_TRUE(h.Tap(entry + "MainPanel/DownloadButton"));
    EXPECT_TRUE(h.IsShown(entry + "MainPanel/DownloadButton/DownloadProgress"));
    EXPECT_TRUE(sw().programs.empty()) << "the program joins the PC after its download";
    // The download takes its own run of one-frame steps at the top skill; only after it is the
    // program in the record, and the install proper follows with the 202 frames below.
    h.Frames(101);
    ASSERT_EQ(sw().programs.size(), 1u);
    EXPECT_EQ(sw().programs[0].programName, "DRIVERPACK");
    // A built-in program comes from no inventory item, so it carries no hash.
    EXPECT_TRUE(sw().programs[0].hwHash.empty());
    h.Frames(202);
    EXPECT_TRUE(h.IsShown(W("ProgramTilesContent/DRIVERPACK")));
    // The finished install left the installer on the inventory list, so the Internet list has to
    // be opened again before its button can be tapped.
    ASSERT_TRUE(h.Tap(W("ProgramsInstallerPanel/InternetButton")));
    ASSERT_TRUE(h.Tap(entry + "MainPanel/DownloadButton"));
    EXPECT_TRUE(PopupShown());
    EXPECT_FALSE(h.IsShown(entry + "MainPanel/DownloadButton/DownloadProgress")) << "no download starts";
    EXPECT_EQ(sw().programs.size(), 1u);
}

TEST_F(DesktopTest, TheBrowserComesAfterACompletedAdOnlyAndTheButtonComesBackEitherWay) {
    ToDesktop();
    MaxSkill();
    const std::string button = W("ProgramsInstallerPanel/InternetPrograms/Scroll "
                                 "View/Viewport/Content/CHROME/MainPanel/DownloadButton");
    // The outcome is set before the tap, because the ad is shown as a result of it.
    ads.showOutcome = platform::ScriptedAds::ShowOutcome::Canceled;
    ASSERT_TRUE(h.Tap(D("TopBar/InstallProgramsButton")));
    ASSERT_TRUE(h.Tap(button));
    h.Advance(1);
    EXPECT_TRUE(sw().programs.empty());
    // A cancelled ad must leave the button usable, otherwise the second try below could not start.
    EXPECT_TRUE(h.Find(button)->GetComponent<engine::Button>()->interactable);
    ads.showOutcome = platform::ScriptedAds::ShowOutcome::Completed;
    ASSERT_TRUE(h.Tap(button));
    // One second for the ad, then 101 frames for the download; the install follows in the next
    // 201.
    h.Advance(1 + 101 * kFrame);
    ASSERT_EQ(sw().programs.size(), 1u);
    EXPECT_EQ(sw().programs[0].programName, "CHROME");

    // Its tile opens the browser over the desktop; its close button hides it.
    h.Advance(201 * kFrame);
    ASSERT_TRUE(h.Tap(W("ProgramsInstallerPanel/TitleBar/CloseButton")));
    ASSERT_TRUE(h.Tap(W("ProgramTilesContent/CHROME")));
    EXPECT_TRUE(h.IsShown(Screen("Browser/Page")));
    ASSERT_TRUE(h.Tap(Screen("Browser/AddressBar/BrowserCloseButton")));
    h.Advance(0.4 + 2 * kFrame);
    EXPECT_FALSE(h.IsShown(Screen("Browser")));
}

// The two halves of an install differ: the program is recorded when it begins, while traces and
// tile come from later steps that a turn-off cancels. The 100 frames stop short of step 130, where
// the traces would be written.
TEST_F(DesktopTest, ATurnOffEndsAnInstallWithoutItsTracesOrTile) {
    user().inventory->osP = {Owned("GTAV", "P1")};
    ToDesktop();
    MaxSkill();
    d()->InstallOwnedProgram("P1");
    h.Frames(100);
    ASSERT_TRUE(h.Tap(std::string(kPanel) + "/Controls/PowerButton"));
    EXPECT_EQ(state(), S::Off);
    // Time goes on after the turn-off so that a step that was still running would have the chance
    // to act and be noticed.
    h.Advance(5);
    EXPECT_EQ(sw().programs.size(), 1u) << "the program joined the PC when its install began";
    EXPECT_EQ(sw().viruses + sw().trashSize, 0) << "no traces from a cut install";
    EXPECT_FALSE(h.Find(W("ProgramTilesContent/GTAV")));
}

// The programs are in the record before the boot, so their tiles are built with the desktop and no
// test has to install anything first.
struct UtilitiesTest : DesktopTest {
    UtilitiesTest()
        : DesktopTest({OSProgram::DRIVERPACK, OSProgram::CCLEANER, OSProgram::GEEKBENCH, OSProgram::WALL,
                       Owned("AVAST", "AV"), Owned("GTAV", "G")}) {}
    void OpenTile(const std::string& name) { ASSERT_TRUE(h.Tap(W("ProgramTilesContent/" + name))); }
};

TEST_F(UtilitiesTest, TheDriverSearchTakesEightSecondsAndEndsFresh) {
    int processed = 0;
    SoftwareController::OnDriverPackProcessed([&] { ++processed; });
    ToDesktop();
    OpenTile("DRIVERPACK");
    EXPECT_TRUE(h.IsShown(W("DRIVERPACK/Statuses/0")));
    ASSERT_TRUE(h.Tap(W("DRIVERPACK/MainPanel/SearchButton")));
    // The wait ends on the record, not on the picture, so it measures when the result is written.
    // The lower bound forgives a rounding error and the upper one five frames.
    const double took = Until([&] { return sw().driversRelevance == OSDriversRelevance::Fresh; });
    EXPECT_GE(took, 8 - 1e-4);
    EXPECT_LE(took, 8 + 5 * kFrame);
    EXPECT_EQ(savedSoftware().driversRelevance, OSDriversRelevance::Fresh);
    EXPECT_TRUE(h.IsShown(W("DRIVERPACK/Statuses/2")));
    EXPECT_FALSE(h.IsShown(W("DRIVERPACK/Statuses/0")));
    EXPECT_EQ(processed, 1);
    SoftwareController::OnDriverPackProcessed({});
}

TEST_F(UtilitiesTest, TheCleanerShowsTheCurrentSizeAndEmptiesItAndTheAntivirusRemovesViruses) {
    // The record is set directly, before the boot, so the scans have known amounts to find.
    user().inventory->pc[0].softWare.trashSize = 37;
    user().inventory->pc[0].softWare.viruses = 2;
    ToDesktop();
    OpenTile("CCLEANER");
    // Serves both the scan and the clearing, since each hides the search button and runs for about
    // 4 s. The extra 0.05 s and three frames cover the steps around that wait.
    auto scan = [&](const std::string& window, const std::string& button) {
        ASSERT_TRUE(h.Tap(W(window + "/" + button)));
        EXPECT_FALSE(h.IsShown(W(window + "/SearchButton")));
        h.Advance(4 + 0.05 + 3 * kFrame);
    };
    scan("CCLEANER", "SearchButton");
    EXPECT_TRUE(h.IsShown(W("CCLEANER/Statuses/1")));
    EXPECT_NE(h.TextOf(W("CCLEANER/Statuses/1/MainText")).find("37MB"), std::string::npos);
    EXPECT_TRUE(h.IsShown(W("CCLEANER/ClearButton")));
    // New trash while the panel stays open: the next scan shows the new size.
    user().inventory->pc[0].softWare.trashSize = 5;
    // Started through the controller, without closing the window, so that the text of the first
    // scan is still there when the second one writes.
    d()->StartTrashScanning();
    h.Advance(4 + 0.05 + 3 * kFrame);
    const std::string text = h.TextOf(W("CCLEANER/Statuses/1/MainText"));
    EXPECT_NE(text.find("5MB"), std::string::npos) << text;
    // The text has to be built from the template each time. TrashSizeText leaves a text without
    // its mark unchanged, so working on the already shown text would keep 37MB.
    EXPECT_EQ(text.find("37MB"), std::string::npos) << text;
    scan("CCLEANER", "ClearButton");
    EXPECT_EQ(sw().trashSize, 0);
    EXPECT_EQ(savedSoftware().trashSize, 0);
    EXPECT_TRUE(h.IsShown(W("CCLEANER/Statuses/2")));

    ASSERT_TRUE(h.Tap(W("CCLEANER/TitleBar/CloseButton")));
    OpenTile("AVAST");
    scan("AVAST", "SearchButton");
    EXPECT_TRUE(h.IsShown(W("AVAST/Statuses/1")));
    // The PC has two viruses, so a digit 2 in the text would mean that the count had slipped in.
    EXPECT_EQ(h.TextOf(W("AVAST/Statuses/1/MainText")).find('2'), std::string::npos) << "no count is shown";
    scan("AVAST", "ClearButton");
    EXPECT_EQ(sw().viruses, 0);
    EXPECT_EQ(savedSoftware().viruses, 0);
    EXPECT_TRUE(h.IsShown(W("AVAST/Statuses/2")));
}

// There are n + 1 wallpapers, the system's own at id 0 and the custom ones from 1 to n. Going back
// from 0 therefore lands on n, which is the last element of CustomWallpapers, and one step forward
// returns to the default.
TEST_F(UtilitiesTest, WallpapersWrapAroundAndAreSaved) {
    ToDesktop();
    OpenTile("WALL");
    const int n = static_cast<int>(d()->CustomWallpapers.size());
    ASSERT_GT(n, 0);
    ASSERT_TRUE(h.Tap(W("WALL/PrevButton")));
    EXPECT_EQ(sw().wallpaperId, n);
    EXPECT_EQ(savedSoftware().wallpaperId, n);
    EXPECT_EQ(d()->WallPaperImages[0]->color, d()->CustomWallpapers.back().top);
    h.Frames(1);
    ASSERT_TRUE(h.Tap(W("WALL/NextButton")));
    EXPECT_EQ(sw().wallpaperId, 0);
    EXPECT_EQ(h.Find(W("WALL/WallPaper"))->GetComponent<engine::Image>()->color,
              d()->LinuxDefaultWallpaper.top);
}

TEST_F(UtilitiesTest, TheBenchmarkTakesTwentySecondsAndShowsTruncatedScoresAndTheirTruncatedSum) {
    ToDesktop();
    OpenTile("GEEKBENCH");
    ASSERT_TRUE(h.Tap(W("GEEKBENCH/StartButton")));
    EXPECT_EQ(state(), S::OSGaming);
    // The results panel is the end mark. The demo runs in the gaming state and has to give the
    // desktop state back by the time the panel shows.
    const double took = Until([&] { return h.IsShown(W("GEEKBENCH/BenchmarkResults")); });
    EXPECT_GE(took, 20 - 1e-4) << "1600 ticks of 0.0125 s";
    EXPECT_LE(took, 20 + 2 * kFrame);
    EXPECT_EQ(state(), S::OSWorkSpace) << "the demo has ended";
    const PCEvaluation e = RecordPC().GetBenchmarkEvaluation();
    // The order has to match kBenchmarkParts, because the loop pairs the two by index.
    const float parts[] = {e.mb, e.cpu, e.ram, e.vc, e.drives, e.ps, e.cool, e.os};
    for (size_t i = 0; i < kBenchmarkParts.size(); ++i)
        EXPECT_EQ(
            h.TextOf(W(std::string("GEEKBENCH/BenchmarkResults/Parts/") + kBenchmarkParts[i] + "/Value")),
            std::to_string(static_cast<long long>(std::trunc(parts[i]))))
            << kBenchmarkParts[i];
    // The sum is truncated once from the float total, so it may be larger than the sum of the
    // numbers shown above it.
    EXPECT_EQ(h.TextOf(W("GEEKBENCH/BenchmarkResults/Summ/Value")),
              std::to_string(static_cast<long long>(std::trunc(e.GetSumm()))));
}

TEST_F(UtilitiesTest, AGamePlaysAtItsFrameRateOnceAndClosesBackToTheDesktop) {
    ToDesktop();
    OpenTile("GTAV");
    EXPECT_TRUE(h.IsShown(D("GameLayer/GameMenu")));
    ASSERT_TRUE(h.Tap(D("GameLayer/PlayButton")));
    EXPECT_EQ(state(), S::OSGaming);
    // A second start while the game plays must leave the running video and counter as they are.
    d()->PlayGame(); // ignored while one plays
    h.Advance(0.5);
    const float fps = d()->FPSFor(d()->Requirement("GTAV"));
    auto* player = h.Find(D("GameLayer/Video"))->GetComponent<engine::VideoPlayer>();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FLOAT_EQ(player->playbackSpeed, VideoSpeed(fps));
    const int shown = std::stoi(h.TextOf(D("GameLayer/Video/FPSPanel/FPSValue")));
    const int limit = user().property->monitor.frequencyLimit;
    EXPECT_LE(shown, limit);
    // The counter wavers by as much as 3 below the capped rate. A rate of 37.5 on a limit of 60
    // gives 37 - 3 = 34 as the lowest accepted value.
    EXPECT_GE(shown, static_cast<int>(std::min<float>(fps, static_cast<float>(limit))) - 3);
    ASSERT_TRUE(h.Tap(D("GameLayer/CloseGameButton")));
    EXPECT_EQ(state(), S::OSWorkSpace);
    EXPECT_FALSE(h.IsShown(D("GameLayer")));
}

} // namespace
} // namespace pcw

namespace pcw {
namespace {

TEST_F(UtilitiesTest, AGameWithoutAnEntryRunsAtFiveWithoutAClipAndWithoutPolling) {
    ToDesktop();
    // Cleared before the tile is opened, so the game finds no entry. Its multiplier is then 0, and
    // the rate falls to the lower bound of 5.
    d()->gameRequirements.clear();
    OpenTile("GTAV");
    EXPECT_FLOAT_EQ(d()->FPSFor(d()->Requirement("GTAV")), 5);
    ASSERT_TRUE(h.Tap(D("GameLayer/PlayButton")));
    // Five seconds leave room for repeated attempts; the log must still hold a single message
    // about the missing clip.
    h.Advance(5);
    auto* player = h.Find(D("GameLayer/Video"))->GetComponent<engine::VideoPlayer>();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(h.log().Matching("No clip to play").size(), 1u)
        << "the missing clip is skipped once, not asked for again";
    // Without a clip the game still counts as running until the player closes it.
    EXPECT_EQ(state(), S::OSGaming);
    ASSERT_TRUE(h.Tap(D("GameLayer/CloseGameButton")));
    EXPECT_EQ(state(), S::OSWorkSpace);
}

} // namespace
} // namespace pcw
