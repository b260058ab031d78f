/*
 * Runs the desktop of a PC's operating system: it lays out the program tiles, opens program
 * windows and carries out downloads, installs and removals. The PC, the system's name and the
 * power state are read through the SoftwareController each time they are needed, and changes to
 * the PC's record go through RunCommand. Long jobs are routines that get the power epoch when they
 * start and stop after a wait once Live says it has passed. An install runs from StartDownloading
 * or InstallOwnedProgram through StartInstall to InstallRoutine, which adds the tile at the end.
 */
#include "software/DesktopController.h"

#include <algorithm>

#include "core/JSON.h"
#include "core/PC.h"
#include "core/Random.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/anim/Animation.h"
#include "items_ui/HWContextMenu.h"
#include "items_ui/HWContextMenuController.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "shell/AdsController.h"
#include "shell/ButtonStatesHandler.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/LayoutRebuild.h"
#include "shell/ModalPanel.h"
#include "shell/PopupDialog.h"
#include "shell/PrefabsController.h"
#include "shell/RunCommand.h"
#include "software/DesktopRules.h"
#include "software/DesktopTemplate.h"
#include "software/ProgramCommands.h"
#include "software/SoftwareCommands.h"
#include "software/SoftwareController.h"

namespace pcw {

using namespace engine;
using namespace desktop_ui;

namespace {

void Log(const std::string& line) {
    engine::Log::Write("[SOFTWARE] " + line);
}

void CloseItemCards() {
    GameObject* canvas = Engine::Current().Find("Canvas");
    if (!canvas) return;
    // The cards are looked for under the Canvas, not under this desktop. Cards that are already
    // closing are skipped so that Close does not run on them twice.
    for (auto* card : canvas->GetComponentsInChildren<HWContextMenuController>())
        if (!card->closing()) card->Close();
}

void PopupInstalled() {
    PopupDialog::Show(PopupType::Error,
                      LanguageTranslator::TranslateByKey(InstallProgramCommand::kInstalledPopup));
}

} // namespace

// A missing file and a text that does not parse end the same way, with a log line and an empty
// list, so callers must cope with having no games.
std::vector<GameRequirement> LoadGameRequirements() {
    std::vector<GameRequirement> out;
    const std::optional<std::string> text = Resources::LoadJson("games.json");
    std::optional<GameRequirementsDocument> doc;
    if (text) doc = JSON::From<GameRequirementsDocument>(*text);
    if (!doc) {
        Log("The games' data does not read");
        return out;
    }
    for (const GameRequirementData& d : doc->games) {
        GameRequirement r;
        r.gameName = d.gameName;
        r.performanceMultiplier = d.performanceMultiplier;
        // The second argument is the colour to fall back on: fully transparent for the menu and a
        // dark one for the clip.
        r.menuBackground = ParseColor(d.menuColor, Color{0, 0, 0, 0});
        r.videoClip = GameClip(d.gameName, ParseColor(d.videoColor, Color::RGBA8(40, 40, 60)));
        out.push_back(std::move(r));
    }
    return out;
}

// ---- the panel's PC and power-on ------------------------------------------------------------------

void DesktopController::Start() {
    // A list that was filled before Start is kept, and the file is read when there is none.
    if (gameRequirements.empty()) gameRequirements = LoadGameRequirements();
    OnTap(BrowserCloseButton.get(), this, [](DesktopController& self) { self.CloseBrowser(); });
}

// Tells a routine or a late callback whether the session it began in still runs. A job started at
// epoch 3 gets false once the epoch is 4, even if the PC is on again by then, so it cannot touch
// the new session.
bool DesktopController::Live(long epoch) const {
    const SoftwareController* c = software.get();
    return c && !c->closing() && c->powerEpoch() == epoch;
}

long DesktopController::Epoch() const {
    const SoftwareController* c = software.get();
    // Without a controller the epoch is -1. Live refuses that case anyway, as it needs a
    // controller too.
    return c ? c->powerEpoch() : -1;
}

PC* DesktopController::pc() const {
    const SoftwareController* c = software.get();
    return c ? c->pc() : nullptr;
}

const std::string& DesktopController::osName() const {
    // The method returns a reference, so the empty name has to outlive the call. A local string
    // would leave the caller with a dangling reference.
    static const std::string kNone;
    const SoftwareController* c = software.get();
    return c ? c->os.osName : kNone;
}

GameObject* DesktopController::Desktop() const {
    const SoftwareController* c = software.get();
    return c ? c->OSScreen(SoftwareState::OSWorkSpace) : nullptr;
}

GameObject* DesktopController::WorkSpace() const {
    return At(Desktop(), "WorkSpace");
}

GameObject* DesktopController::Window(const std::string& name) const {
    // An empty name stands for no window, so it gives null instead of being used as a path.
    return name.empty() ? nullptr : At(WorkSpace(), name);
}

// Sends a change of the PC's software through a command that gets the PC's hash and reference id
// rather than a pointer. The change is a function that receives the SoftWare to alter, so callers
// should capture by value what it needs. The result is true when the command was carried out;
// without a controller, or when the command is refused, it is false.
bool DesktopController::Edit(const std::string& what, std::function<void(SoftWare&)> edit) {
    SoftwareController* c = software.get();
    if (!c) return false;
    const CommandResult r =
        RunCommand(SoftwareEditCommand(what, c->pcHash, c->pcReferenceID, std::move(edit)));
    if (!r.done()) Log("The PC of this panel is gone; nothing is written");
    return r.done();
}

// ---- desktop --------------------------------------------------------------------------------------

std::optional<Wallpaper> DesktopController::GetWallPaperSpriteById(int id) const {
    const int n = static_cast<int>(CustomWallpapers.size());
    // Custom wallpapers count from 1, so index 1 is the first element of the list. An index below
    // 1 means the system's own default, and a system with neither default here gives none, in
    // which case ApplyWallpaper leaves the images alone.
    const int index = WallpaperIndex(id, n);
    if (index >= 1) return CustomWallpapers[static_cast<size_t>(index - 1)];
    if (osName() == "WINDOWS") return WindowsDefaultWallpaper;
    if (osName() == "LINUX") return LinuxDefaultWallpaper;
    return std::nullopt;
}

void DesktopController::ApplyWallpaper(int id) {
    const std::optional<Wallpaper> w = GetWallPaperSpriteById(id);
    if (!w) return;
    for (const Ref<Image>& image : WallPaperImages)
        PaintWallpaper(image.get(), *w);
}

void DesktopController::StartWorkSpace(long epoch) {
    StartRoutine(WorkSpaceRoutine(epoch));
}

// MACOS keeps its tiles in the task bar, the other systems on the work space. The program is
// passed in, not looked up, so the caller has to make sure it really is on the PC.
void DesktopController::AddTile(const OSProgram& program) {
    GameObject* d = Desktop();
    const bool mac = osName() == "MACOS";
    GameObject* row = At(d, mac ? "TaskBar/ProgramTilesContent" : "WorkSpace/ProgramTilesContent");
    if (!row) return;
    Button* tile = mac ? BuildTaskBarTile(row, program) : BuildDesktopTile(row, program);
    Ref<DesktopController> ref(this);
    // The tile lives longer than the caller's reference, so the callback holds its own copy of the
    // program. The controller is held as a Ref and checked on each tap.
    const OSProgram copy = program;
    tile->onClick.AddListener(this, [ref, copy] {
        if (DesktopController* self = ref.get()) self->OpenProgram(copy);
    });
    if (mac)
        if (auto* rebuild = row->GetComponent<LayoutRebuild>()) rebuild->Rebuild();
}

Routine DesktopController::WorkSpaceRoutine(long e) {
    GameObject* d = Desktop();
    const PC* p = pc();
    if (!d || !p) co_return;
    const bool mac = osName() == "MACOS";
    if (!mac) ApplyWallpaper(p->softWare.wallpaperId);
    // The old tiles go first, otherwise a second start of the desktop would show each program
    // twice.
    if (GameObject* row = At(d, mac ? "TaskBar/ProgramTilesContent" : "WorkSpace/ProgramTilesContent"))
        for (const auto& child : row->children())
            engine::Destroy(child.get());
    // The loop walks a copy of the list, so it does not depend on the PC's record staying
    // unchanged while tiles are built.
    const std::vector<OSProgram> programs = p->softWare.programs;
    for (const OSProgram& program : programs)
        AddTile(program);
    CloseAllPrograms();
    co_await WaitSeconds(0.5);
    // The tiles and the wallpaper are in place before the wait, and the desktop is shown after it.
    // If the power state changed during that half second, it stays as it is and the hook is not
    // called.
    if (!Live(e)) co_return;
    SetShown(d, true);
    if (SoftwareController::Hook hook = SoftwareController::onOSWorkSpace()) hook();
}

// Clears the work space before another window opens and when the desktop starts. The open window
// is found by the program's name, so a window object under WorkSpace must carry exactly that name.
// openedProgram itself is not reset here.
void DesktopController::CloseAllPrograms() {
    CloseProgramsInstaller();
    CloseProgramsUninstaller();
    SetShownAt(Desktop(), "GameLayer", false);
    if (SoftwareController* c = software.get())
        if (!c->openedProgram.programName.empty()) SetShown(Window(c->openedProgram.programName), false);
}

void DesktopController::OpenProgram(const OSProgram& program) {
    SoftwareController* c = software.get();
    // Taps on tiles count while the desktop is the current state. In any other state nothing is
    // closed or opened.
    if (!c || c->softwareState != SoftwareState::OSWorkSpace) return;
    CloseAllPrograms();
    // The name decides the window. The others are closed before this point, so a name that maps to
    // None leaves an empty work space.
    switch (WindowFor(program.programName)) {
    case ProgramWindow::DriverPack:
        OpenDriverPack();
        return;
    case ProgramWindow::Cleaner:
        OpenCCleaner();
        return;
    case ProgramWindow::Antivirus:
        OpenAntivirus(program);
        return;
    case ProgramWindow::Benchmark:
        OpenBenchmark();
        return;
    case ProgramWindow::Wallpapers:
        OpenWALL();
        return;
    case ProgramWindow::Game:
        OpenGame(program);
        return;
    case ProgramWindow::Browser:
        OpenBrowser();
        return;
    case ProgramWindow::None:
        return;
    }
}

// ---- installer ------------------------------------------------------------------------------------

void DesktopController::OpenProgramsInstaller() {
    SetShownAt(WorkSpace(), "ProgramsInstallerPanel", true);
    // The installer opens on the Internet list each time, whatever list was shown last.
    ProgramsInstallerSelectInternetFilter();
}

void DesktopController::CloseProgramsInstaller() {
    SetShownAt(WorkSpace(), "ProgramsInstallerPanel", false);
}

void DesktopController::ProgramsInstallerSelectInternetFilter() {
    GameObject* installer = At(WorkSpace(), "ProgramsInstallerPanel");
    // Both lists and both buttons are set explicitly, so the result is the same from whichever
    // filter was active before.
    SetShownAt(installer, "InventoryPrograms", false);
    SetShownAt(installer, "InternetPrograms", true);
    SetFilterButton(At(installer, "InventoryButton"), false);
    SetFilterButton(At(installer, "InternetButton"), true);
}

// Besides switching the lists, this rebuilds the inventory list from the local user's programs on
// each call. InstallRoutine relies on that to show the current inventory once an install ends.
void DesktopController::ProgramsInstallerSelectInventoryFilter() {
    GameObject* installer = At(WorkSpace(), "ProgramsInstallerPanel");
    SetShownAt(installer, "InventoryPrograms", true);
    SetShownAt(installer, "InternetPrograms", false);
    SetFilterButton(At(installer, "InventoryButton"), true);
    SetFilterButton(At(installer, "InternetButton"), false);
    GameObject* content = At(installer, "InventoryPrograms/Scroll View/Viewport/Content");
    if (!content) return;
    for (const auto& child : content->children())
        engine::Destroy(child.get());
    const User* user = DataBaseController::localUser();
    // No user or no inventory counts as owning nothing, which leads to the NoItems note below
    // instead of an early return.
    const std::vector<OSProgram> owned =
        user && user->inventory ? user->inventory->osP : std::vector<OSProgram>();
    for (const OSProgram& item : owned) {
        GameObject* copy = PrefabsController::InstantiatePrefab(GameController::GenerateHWButtonPrefab(item),
                                                                content, false);
        auto* button = copy ? copy->GetComponent<Button>() : nullptr;
        if (!button) continue;
        Ref<DesktopController> ref(this);
        // The button remembers the hash, not the program. On a tap the program is looked up again,
        // so one that has left the inventory since the list was built opens no card.
        button->onClick.AddListener(this, [ref, hash = item.hwHash] {
            const User* u = DataBaseController::localUser();
            if (!ref.get() || !u || !u->inventory) return;
            for (const OSProgram& p : u->inventory->osP)
                if (p.hwHash == hash) {
                    HWContextMenu(p, HWContextMenuMode::BuildingSelect, [ref, hash] {
                        if (DesktopController* self = ref.get()) self->InstallOwnedProgram(hash);
                    });
                    return;
                }
        });
    }
    SetShownAt(installer, "InventoryPrograms/NoItems", owned.empty());
}

void DesktopController::StartDownloading(const std::string& programName) {
    SoftwareController* c = software.get();
    const PC* p = pc();
    if (!c || !p || c->softwareState != SoftwareState::OSWorkSpace) return;
    // A name in downloading_ means its download still runs, so further taps on the same program
    // are ignored while other programs can download beside it.
    if (std::find(downloading_.begin(), downloading_.end(), programName) != downloading_.end()) return;
    // Refused before the download starts, not after it.
    if (HasProgram(p->softWare, programName)) {
        PopupInstalled();
        return;
    }
    // Names outside the built-in list are turned away here, because DownloadRoutine looks the
    // program up in that same list when it finishes.
    const auto& builtIn = OSProgram::InternetPrograms;
    if (std::none_of(builtIn.begin(), builtIn.end(),
                     [&](const OSProgram& b) { return b.programName == programName; })) {
        Log("No built-in program " + programName);
        return;
    }
    // The name is entered before the routine starts, so there is no moment in which a second tap
    // could start the same download. DownloadRoutine takes it out again.
    downloading_.push_back(programName);
    StartRoutine(DownloadRoutine(Epoch(), programName));
}

void DesktopController::GetChrome() {
    const PC* p = pc();
    SoftwareController* c = software.get();
    if (!c || !p || c->softwareState != SoftwareState::OSWorkSpace) return;
    // Checked before the ad, so that nobody watches one for a program the PC already has.
    // StartDownloading checks again afterwards, as the PC may have changed in the meantime.
    if (HasProgram(p->softWare, OSProgram::CHROME.programName)) {
        PopupInstalled();
        return;
    }
    GameObject* entry =
        At(WorkSpace(), "ProgramsInstallerPanel/InternetPrograms/Scroll View/Viewport/Content/CHROME");
    Button* button = ButtonAt(entry, "MainPanel/DownloadButton");
    if (button && !button->interactable) return; // an ad already runs
    // The disabled button doubles as the mark that an ad is running, which the test above reads.
    if (button) button->interactable = false;
    Ref<DesktopController> ref(this);
    const long e = Epoch();
    // A result that never comes is Canceled after the ads' time-out; the button comes back either way.
    AdsController::Show(Ref<engine::Object>(this), [ref, e](AdsResultType result) {
        DesktopController* self = ref.get();
        if (!self) return;
        // The entry is looked up afresh, because the objects found before the ad may be gone by
        // the time it ends.
        GameObject* entry = At(self->WorkSpace(),
                               "ProgramsInstallerPanel/InternetPrograms/Scroll View/Viewport/Content/CHROME");
        if (Button* b = ButtonAt(entry, "MainPanel/DownloadButton")) b->interactable = true;
        // The download needs both a completed ad and the same power session. An ad that ends after
        // the PC was switched off brings the button back but starts nothing.
        if (result == AdsResultType::Completed && self->Live(e)) self->StartDownloading("CHROME");
    });
}

// The name is taken by value because the routine goes on after its caller has returned, and a
// reference would then point at a string that no longer exists.
Routine DesktopController::DownloadRoutine(long e, std::string programName) {
    GameObject* entry = At(
        WorkSpace(), "ProgramsInstallerPanel/InternetPrograms/Scroll View/Viewport/Content/" + programName);
    GameObject* button = At(entry, "MainPanel/DownloadButton");
    SetShownAt(button, "DownloadIcon", false);
    SetShownAt(button, "DownloadProgress", true);
    Image* fill = ImageAt(button, "DownloadProgress");
    if (fill) fill->SetFillAmount(0);
    float value = 0;
    bool live = true;
    // A hundred steps of 0.01 fill the bar. The end of the session is noted in a flag rather than
    // by leaving at once, so the clean-up after the loop runs in both cases.
    for (int i = 0; i < 100 && live; ++i) {
        value += 0.01f;
        if (fill) fill->SetFillAmount(value);
        SoftwareController* c = software.get();
        // The fixed 0.03 seconds without a controller serve for one step at most, since Live fails
        // right after it.
        co_await WaitSeconds(c ? c->SkillWait(0.02f, 0.01f) : 0.03f);
        live = Live(e);
    }
    // Has to come before the early exit. Otherwise a download cut short would leave its name in
    // the list, and StartDownloading would refuse that program from then on.
    downloading_.erase(std::remove(downloading_.begin(), downloading_.end(), programName),
                       downloading_.end());
    if (!live) co_return;
    SetShownAt(button, "DownloadIcon", true);
    SetShownAt(button, "DownloadProgress", false);
    for (const OSProgram& b : OSProgram::InternetPrograms)
        if (b.programName == programName) {
            StartInstall(b, false);
            break;
        }
}

void DesktopController::InstallOwnedProgram(const std::string& programHash) {
    SoftwareController* c = software.get();
    const User* user = DataBaseController::localUser();
    if (!c || !user || !user->inventory || c->softwareState != SoftwareState::OSWorkSpace) return;
    const auto& owned = user->inventory->osP;
    auto it =
        std::find_if(owned.begin(), owned.end(), [&](const OSProgram& p) { return p.hwHash == programHash; });
    if (it == owned.end()) return;
    // The program is copied out of the inventory before the install command runs, so the rest does
    // not depend on an element inside the user's list.
    const OSProgram program = *it;
    CloseItemCards();
    StartInstall(program, true);
}

void DesktopController::StartInstall(const OSProgram& program, bool fromInventory) {
    SoftwareController* c = software.get();
    if (!c) return;
    // A refusal (the program is on the PC already) shows its popup.
    if (!RunCommand(InstallProgramCommand(c->pcHash, c->pcReferenceID, program)).done()) return;
    (void)fromInventory;
    StartRoutine(InstallRoutine(Epoch(), program));
}

Routine DesktopController::InstallRoutine(long e, OSProgram program) {
    GameObject* installer = At(WorkSpace(), "ProgramsInstallerPanel");
    GameObject* panel = At(installer, "InstallingProgramPanel");
    if (GameObject* icons = At(panel, "ProgramIcons"))
        for (const auto& icon : icons->children())
            icon->SetActive(icon->name == program.programName);
    OSProgressBar* bar = BarAt(panel, "InstallProgressBar");
    if (bar) bar->SetValue(0);
    SetShown(panel, true);
    // Two hundred steps of 0.005 bring the bar to 1.
    for (int step = 1; step <= 200; ++step) {
        if (bar) bar->Add(0.005f);
        SoftwareController* c = software.get();
        co_await WaitSeconds(c ? c->SkillWait(0.04f, 0.01f) : 0.05f);
        if (!Live(e)) co_return;
        // The bar is found again after each wait, so no pointer from before the wait is used once
        // the panel may have changed.
        bar = BarAt(At(At(WorkSpace(), "ProgramsInstallerPanel"), "InstallingProgramPanel"),
                    "InstallProgressBar");
        // At step 130 the bar stands at 130 x 0.005 = 0.65. An install cut off before that leaves
        // no viruses or trash, and one cut off later keeps them.
        if (step == 130) {
            const InstallTraces traces = TracesFor(Random::Shared().Int(1, 4), Random::Shared().Int(0, 250));
            // The amounts are rolled outside the edit and captured by value, so the change itself
            // is fixed. They add to what the PC already has.
            Edit("InstallTraces:" + program.programName, [traces](SoftWare& s) {
                s.viruses += traces.viruses;
                s.trashSize += traces.trash;
            });
        }
    }
    SetShown(At(At(WorkSpace(), "ProgramsInstallerPanel"), "InstallingProgramPanel"), false);
    // The end of the installation.
    AddTile(program);
    // The inventory list is shown even after a download from the Internet list, and it is rebuilt
    // in the process.
    ProgramsInstallerSelectInventoryFilter();
    if (SoftwareController::Hook hook = SoftwareController::onProgramInstalled()) hook();
    if (osName() != "MACOS") Log("Installing ended");
}

// ---- uninstaller ----------------------------------------------------------------------------------

void DesktopController::OpenProgramsUninstaller() {
    GameObject* panel = At(WorkSpace(), "ProgramsUninstallerPanel");
    GameObject* content = At(panel, "Scroll View/Viewport/Content");
    const PC* p = pc();
    if (!panel || !content || !p) return;
    // The entries are built anew on each opening, so earlier ones have to go or programs would be
    // listed twice.
    for (const auto& child : content->children())
        engine::Destroy(child.get());
    for (const OSProgram& program : p->softWare.programs) {
        Button* entry = BuildUninstallEntry(content, program);
        Ref<DesktopController> ref(this);
        Ref<GameObject> entryRef(entry->gameObject());
        // The entry and the controller are held as Refs and the name by value, since a tap can
        // come after the program list this loop walks has changed.
        entry->onClick.AddListener(this, [ref, entryRef, name = program.programName] {
            DesktopController* self = ref.get();
            if (!self) return;
            if (GameObject* o = entryRef.get()) PlayClipOn(o, "ProgramTileDisappear");
            self->RemoveProgram(name);
        });
    }
    // Puts the button back to its normal content, in case the loading mark was left on.
    SetShownAt(panel, "RemoveButton/Content", true);
    SetShownAt(panel, "RemoveButton/LoadingCircle", false);
    SetShownAt(panel, "NoItems", p->softWare.programs.empty());
    SetShown(panel, true);
}

void DesktopController::CloseProgramsUninstaller() {
    SetShownAt(WorkSpace(), "ProgramsUninstallerPanel", false);
}

// Takes a program off both the desktop and the record. The tile is found by the program's name, so
// tile objects have to be named after it. On MACOS the tile is destroyed at once, while on the
// other systems it plays its vanishing clip.
void DesktopController::RemoveProgram(const std::string& programName) {
    GameObject* d = Desktop();
    if (osName() == "MACOS") {
        if (GameObject* tile = At(d, "TaskBar/ProgramTilesContent/" + programName)) engine::Destroy(tile);
    } else if (GameObject* tile = At(d, "WorkSpace/ProgramTilesContent/" + programName)) {
        PlayClipOn(tile, "ProgramTileDisappear");
    }
    Edit("RemoveProgram:" + programName, [programName](SoftWare& s) {
        // Erases each entry with this name, so duplicates go together, and a name that is not on
        // the list changes nothing.
        s.programs.erase(std::remove_if(s.programs.begin(), s.programs.end(),
                                        [&](const OSProgram& p) { return p.programName == programName; }),
                         s.programs.end());
    });
}

// ---- browser --------------------------------------------------------------------------------------

void DesktopController::OpenBrowser() {
    SetShown(Browser.get(), true);
    PlayClipOn(Browser.get(), "BrowserShow");
    if (Button* b = BrowserCloseButton.get()) SetShown(b->gameObject(), true);
}

void DesktopController::CloseBrowser() {
    GameObject* browser = Browser.get();
    // A browser that is already off is left alone, so a further tap does not play the closing clip
    // again.
    if (!browser || !browser->activeSelf()) return;
    PlayClipOn(browser, "BrowserHide");
}

} // namespace pcw
