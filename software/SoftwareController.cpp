/*
 * Runs a simulated PC's monitor from power-on through boot, installation and login to the desktop,
 * as a state machine. SetState stores the state and starts its coroutine; the coroutine, or the
 * end event of a screen's clip, leads to FinishState, which picks the next state. TurnOff and
 * Close raise epoch_, and a coroutine that goes on after a wait first asks Live whether its own
 * epoch still counts. The record is looked up afresh through pc() and changed by commands, while
 * os holds the system in use or being installed.
 */
#include "software/SoftwareController.h"

#include <algorithm>
#include <cmath>

#include "core/EnumMeta.h"
#include "core/GameSession.h"
#include "core/PC.h"
#include "core/TimeUtility.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "items_ui/HWContextMenu.h"
#include "items_ui/HWContextMenuController.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "shell/ButtonLoading.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/PopupDialog.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"
#include "shell/RunCommand.h"
#include "software/BIOSController.h"
#include "software/DesktopController.h"
#include "software/DesktopTemplate.h"
#include "software/SoftwareCommands.h"
#include "software/SoftwareRules.h"

namespace pcw {
namespace {

using namespace engine;

void Log(const std::string& line) {
    engine::Log::Write("[SOFTWARE] " + line);
}

// "RAMModelDifference" as "RAM model difference", for the error panel's list.
std::string ReadableReason(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char ch = name[i];
        const bool upper = ch >= 'A' && ch <= 'Z';
        const bool afterLower = i > 0 && name[i - 1] >= 'a' && name[i - 1] <= 'z';
        const bool beforeLower = i + 1 < name.size() && name[i + 1] >= 'a' && name[i + 1] <= 'z';
        // A word starts at a capital after a small letter, or at the last capital of a run when a
        // small letter follows. In "RAMModel" the second M starts "model", while the A and the
        // first M stay in "RAM". The first letter of the name is never a word start and keeps its
        // case.
        const bool wordStart =
            upper && i > 0 && (afterLower || (beforeLower && name[i - 1] >= 'A' && name[i - 1] <= 'Z'));
        if (wordStart) out += ' ';
        // A word of capitals (RAM, PCIE) stays; a capitalised word is written in small letters.
        const bool acronym = upper && !beforeLower;
        out += wordStart && !acronym ? static_cast<char>(ch - 'A' + 'a') : ch;
    }
    return out;
}

using desktop_ui::At;
using desktop_ui::BarAt;
using desktop_ui::SetShown;
using desktop_ui::SetShownAt;
using desktop_ui::TextAt;

// The bar helpers accept null, so a screen without a bar still runs through its waits and states.
void SetBar(OSProgressBar* bar, float value) {
    if (bar) bar->SetValue(value);
}
void AddBar(OSProgressBar* bar, float step) {
    if (bar) bar->Add(step);
}

void PlayClip(GameObject* o, const std::string& clip) {
    if (auto* a = o ? o->GetComponent<engine::Animation>() : nullptr) a->Play(clip);
}

void Fire(const SoftwareController::Hook& hook) {
    if (hook) {
        SoftwareController::Hook copy = hook; // the hook may clear itself
        copy();
    }
}

// The hooks are kept in the current game session and not in the panel, so they can be set before a
// panel opens and stay when it closes. The accessors return references, through which a hook is
// both set and cleared.
struct SoftwareRun {
    SoftwareController::Hook onOpen, onSelectionOSInstalling, onStartingInstalling, onOSWorkSpace,
        onProgramInstalled, onDriverPackProcessed;
};
SoftwareRun& Run() {
    return GameSession::Current().Part<SoftwareRun>();
}

// The installation rows of a screen: "0", "1", ... each with "LoadingCircle", "Done" and "Text".
struct Row {
    GameObject* row = nullptr;
    Text* text = nullptr;
    std::string name;
};
// With allButLast the last child is left out: five children give four rows. Null steps give no
// rows, and so does a parent without children, since the count is then 0 or -1.
std::vector<Row> Rows(GameObject* steps, bool allButLast) {
    std::vector<Row> rows;
    if (!steps) return rows;
    const int n = steps->childCount() - (allButLast ? 1 : 0);
    for (int i = 0; i < n; ++i) {
        GameObject* r = steps->Child(i);
        rows.push_back({r, TextAt(r, "Text"), {}});
    }
    return rows;
}
void RowText(Row& r, const std::string& text) {
    if (r.text) r.text->text = text;
}
void RowColour(Row& r, Color c) {
    if (r.text) r.text->color = c;
}
constexpr Color kRowBlack = Color::RGBA8(30, 32, 38);
constexpr Color kRowGrey = Color::RGBA8(150, 156, 166);
// The bar step of a row tick: the single-precision value just under 0.002.
constexpr float kBarStep = 0.0019999999f;

// The two arguments that SkillWait takes for one tick of a row. Both tables below have three
// entries, which is why the loops that index them stop at k < 3.
struct RowWait {
    float u, t;
};
// The tick waits of the first part's rows 0 to 2, WINDOWS then LINUX.
constexpr RowWait kWindowsRowWaits[] = {{0.03f, 0.02f}, {0.11f, 0.04f}, {0.01f, 0.02f}};
constexpr RowWait kLinuxRowWaits[] = {{0.03f, 0.02f}, {0.011f, 0.04f}, {0.01f, 0.02f}};

// Closes every open item card (the owned system's card, whose select chose it).
void CloseItemCard() {
    GameObject* canvas = Engine::Current().Find("Canvas");
    if (!canvas) return;
    // A card that is already closing is left to finish.
    for (auto* card : canvas->GetComponentsInChildren<HWContextMenuController>())
        if (!card->closing()) card->Close();
}

} // namespace

SoftwareController::Hook& SoftwareController::onOpen() {
    return Run().onOpen;
}
SoftwareController::Hook& SoftwareController::onSelectionOSInstalling() {
    return Run().onSelectionOSInstalling;
}
SoftwareController::Hook& SoftwareController::onStartingInstalling() {
    return Run().onStartingInstalling;
}
SoftwareController::Hook& SoftwareController::onOSWorkSpace() {
    return Run().onOSWorkSpace;
}
SoftwareController::Hook& SoftwareController::onProgramInstalled() {
    return Run().onProgramInstalled;
}
SoftwareController::Hook& SoftwareController::onDriverPackProcessed() {
    return Run().onDriverPackProcessed;
}

// ---- opening ---------------------------------------------------------------------------------------

void SoftwareController::Initialize(int pcid) {
    // Remembers the PC by index and hash. An index outside the record becomes -1, for which
    // FindPCIndex finds nothing, so pc() is null and Update closes the panel.
    pcReferenceID = pcid;
    pcHash.clear();
    const std::vector<PC>* pcs = MainController::PlayerPCs();
    if (pcs && pcid >= 0 && pcid < static_cast<int>(pcs->size()))
        pcHash = (*pcs)[static_cast<size_t>(pcid)].hwHash;
    else
        pcReferenceID = -1;
}

PC* SoftwareController::pc() const {
    // Looked up on each call, since the inventory can change between frames. Do not keep the
    // pointer across a co_await; the coroutines ask again after their waits.
    User* user = DataBaseController::localUser();
    return user ? FindPC(*user, pcHash, pcReferenceID) : nullptr;
}

void SoftwareController::Start() {
    // Update does nothing before this is set, so the panel cannot close itself before it has been
    // set up.
    started_ = true;
    RayCastController::DisableRayCasts(this);
    softwareState = SoftwareState::Off;
    InstallationStep1Complete = InstallationStep2Complete = false;
    if (GameObject* backgrounds = MonitorBackgrounds.get()) {
        for (const auto& child : backgrounds->children())
            child->SetActive(false);
        const User* user = DataBaseController::localUser();
        const int id = user && user->property ? user->property->monitor.prefabId : 0;
        // The monitor's id is forced into the range of backgrounds: id 7 with five of them shows
        // number 4. The inner max is needed because std::clamp requires an upper bound that is not
        // below the lower one, and without children it would be -1.
        GameObject* shown = backgrounds->Child(std::clamp(id, 0, std::max(0, backgrounds->childCount() - 1)));
        if (shown) shown->SetActive(true);
    }
    if (const PC* p = pc()) os = p->softWare.os;
    Fire(onOpen());
}

void SoftwareController::Update() {
    if (closing_ || !started_) return;
    // Checked every frame, because the PC can leave the record while its panel is open.
    if (!pc()) {
        Log("The PC of this panel has left the record; the panel closes");
        Close();
    }
}

// Feeds the player's installing skill into the free function of the same name; without a user or
// skills it counts as 0. The pcw:: is needed because this member hides that function.
float SoftwareController::SkillWait(float u, float t) const {
    const User* user = DataBaseController::localUser();
    const float s = user && user->skills ? user->skills->GetSkillAmount(SkillType::SoftwareInstalling) : 0.0f;
    return pcw::SkillWait(u, t, s);
}

// A system counts as usable when all five of its screens exist. This is tested before a system is
// offered or chosen, since a missing screen would otherwise stop the installation halfway.
bool SoftwareController::HasScreens(const std::string& osName) const {
    GameObject* screen = Screen.get();
    if (!screen || osName.empty()) return false;
    for (SoftwareState s :
         {SoftwareState::OSInstallingStep1, SoftwareState::OSInstallingStep2, SoftwareState::OSLoading,
          SoftwareState::OSAuthorization, SoftwareState::OSWorkSpace})
        if (!screen->Find(OSScreenName(osName, s))) return false;
    return true;
}

GameObject* SoftwareController::OSScreen(SoftwareState state) const {
    // The name is built from os, so os must be set before a system's screen is asked for. Callers
    // must expect null.
    return At(Screen.get(), OSScreenName(os.osName, state));
}

// ---- controls --------------------------------------------------------------------------------------

void SoftwareController::PowerButton() {
    if (closing_) return;
    const PC* p = pc();
    if (!p) return;
    os = p->softWare.os;
    // The button turns a running desktop or game off and starts a PC that is off. In the states
    // between, such as booting or installing, the press is ignored.
    switch (softwareState) {
    case SoftwareState::OSWorkSpace:
    case SoftwareState::OSGaming:
        TurnOff();
        return;
    case SoftwareState::Off:
        break;
    default:
        return;
    }
    // An incomplete or mismatched build does not start: its reasons are listed on the error panel
    // and the state stays Off.
    const std::vector<BuildingTask> reasons = p->GetBuildingExceptions();
    if (reasons.empty()) {
        HideErrorPanel();
        HideBSODPanel();
        SetState(SoftwareState::BIOSLoading);
        return;
    }
    std::string names;
    for (const BuildingTask& task : reasons) {
        const std::string name(EnumMemberName(task.exception).value_or("Unknown"));
        Log("The PC cannot start: " + name);
        // The workshop's message for the reason; its name in words where the language has none.
        const std::string key = "buildingException" + name;
        std::string text = LanguageTranslator::TranslateByKey(key);
        // Getting the key itself back, or the marker text, means there is no translation to show.
        if (text == key || text == "LANGUAGE NOT LOADED") text = ReadableReason(name);
        names += (names.empty() ? "" : "\n") + text;
    }
    if (Text* t = ErrorReasons.get()) t->text = names;
    ShowErrorPanel();
}

void SoftwareController::RebootButton() {
    // Accepted when the PC is off or at its desktop or game, so an installation cannot be broken
    // off this way. Unlike Reboot, it leads into the BIOS screen.
    if (softwareState != SoftwareState::Off && softwareState != SoftwareState::OSWorkSpace &&
        softwareState != SoftwareState::OSGaming)
        return;
    TurnOff();
    SetState(SoftwareState::BIOS);
}

void SoftwareController::StartBIOS() {
    TurnOff();
    SetState(SoftwareState::BIOS);
}

void SoftwareController::Reboot() {
    // Starts at BIOSLoading, so the boot passes through BootDecision again with the flags and the
    // record as they are now.
    TurnOff();
    SetState(SoftwareState::BIOSLoading);
}

void SoftwareController::TurnOff() {
    // Raising the epoch makes the coroutines and clip events of this run stale; they end at their
    // next check. The two installation flags are deliberately not touched, because they carry an
    // installation across its restarts.
    ++epoch_;
    // A continue routine that was cut short does not clear this itself, and the button would stay
    // dead without it.
    macContinueRunning_ = false;
    if (GameObject* screen = Screen.get()) {
        screen->SetActive(false);
        // The children are hidden one by one as well, so the next power-on starts from an empty
        // screen and not from the last one shown.
        for (const auto& child : screen->children())
            child->SetActive(false);
    }
    SetState(SoftwareState::Off);
}

void SoftwareController::ShowErrorPanel() {
    SetShown(Screen.get(), false);
    SetShown(ErrorPanel.get(), true);
}

void SoftwareController::HideErrorPanel() {
    SetShown(ErrorPanel.get(), false);
}

void SoftwareController::ShowBSODError() {
    // Turning off first ends the running routines, so none of them can show a screen over the
    // error. It also leaves the state at Off, from which the power button can start again and hide
    // this panel.
    TurnOff();
    SetShown(Screen.get(), false);
    SetShown(BSODPanel.get(), true);
}

void SoftwareController::HideBSODPanel() {
    SetShown(BSODPanel.get(), false);
}

void SoftwareController::ShowScreen() {
    SetShown(ErrorPanel.get(), false);
    SetShown(BSODPanel.get(), false);
    SetShown(Screen.get(), true);
}

void SoftwareController::SetState(SoftwareState state) {
    if (closing_) return;
    // The state is stored before its routine starts, because the routines and FinishState read it.
    softwareState = state;
    // The epoch is passed on but not raised: steps of one run share it. A change of state alone
    // therefore does not stop a routine that is still waiting.
    const long e = epoch_;
    switch (state) {
    case SoftwareState::BIOSLoading:
        StartRoutine(BIOSLoadingRoutine(e));
        break;
    case SoftwareState::BootInitializing:
        StartRoutine(BootInitializingRoutine(e));
        break;
    case SoftwareState::SelectionOSInstalling:
        StartRoutine(SelectionOSInstallingRoutine(e));
        break;
    case SoftwareState::LinuxDownloading:
        StartRoutine(LinuxDownloadingRoutine(e));
        break;
    case SoftwareState::SelectionWindowsPackage:
        StartRoutine(SelectionWindowsPackageRoutine(e));
        break;
    case SoftwareState::StartingOSInstalling:
        StartRoutine(StartingOSInstallingRoutine(e));
        break;
    case SoftwareState::OSInstallingStep1:
        StartRoutine(InstallingStep1Routine(e));
        break;
    case SoftwareState::OSInstallingStep2:
        StartRoutine(InstallingStep2Routine(e));
        break;
    case SoftwareState::OSAuthorization:
        StartRoutine(AuthorizationRoutine(e));
        break;
    case SoftwareState::OSWorkSpace:
        StartRoutine(WorkSpaceRoutine(e));
        break;
    case SoftwareState::BIOS:
        StartRoutine(BIOSRoutine(e));
        break;
    // Off, OSLoading and OSGaming start nothing here. OSLoading needs a duration, so
    // StartOSLoading starts its routine.
    default:
        break;
    }
}

void SoftwareController::FinishStateOf(SoftwareState state, long epoch) {
    // Drops a finish that comes too late. If the power goes off while the logo clip plays, the
    // event still holds the old epoch and must not push the new run forward.
    if (Live(epoch) && softwareState == state) FinishState();
}

void SoftwareController::PlayStateClip(GameObject* screen, const std::string& clip) {
    if (!screen) return;
    // The handler gets the epoch before the clip plays, so that the clip's end event is tied to
    // this run.
    if (auto* handler = screen->GetComponent<SoftwareStateHandler>()) handler->epoch = epoch_;
    auto* a = screen->GetComponent<engine::Animation>();
    if (!a) return;
    a->Stop(); // from the start, whatever an earlier power-on left
    a->Play(clip);
}

void SoftwareController::FinishState() {
    if (closing_) return;
    switch (softwareState) {
    case SoftwareState::Off:
        return;
    case SoftwareState::BIOSLoading:
        SetShown(BIOSLoadingStatePanel.get(), false);
        Log("BIOS Loading finished");
        SetState(SoftwareState::BootInitializing);
        return;
    case SoftwareState::BootInitializing:
        SetShown(BootInitializingStatePanel.get(), false);
        BootDecision();
        return;
    // This state has no single successor, so the caller sets the next one. The panel stays up
    // because the Linux download shows its progress on one of its buttons.
    case SoftwareState::SelectionOSInstalling:
        Log("Selection OS Installing finished");
        return;
    case SoftwareState::LinuxDownloading:
        SetShown(SelectionOSInstallingStatePanel.get(), false);
        Log("Linux Downloading Ended");
        // Back to the boot screen: with os now chosen, BootDecision takes another path than the
        // first time.
        SetState(SoftwareState::BootInitializing);
        return;
    case SoftwareState::SelectionWindowsPackage:
        SetShown(SelectionOSInstallingStatePanel.get(), false);
        Log("Windows Selection Ended");
        SetState(SoftwareState::BootInitializing);
        return;
    case SoftwareState::StartingOSInstalling: {
        GameObject* main = At(OSScreen(SoftwareState::OSInstallingStep1), "MainPanel");
        SetShownAt(main, "LoadingCircle", false);
        SetShownAt(main, "InstallButton", false);
        SetState(SoftwareState::OSInstallingStep1);
        return;
    }
    case SoftwareState::OSInstallingStep1:
        // The flag is set before the restart because BootDecision reads it to tell that the first
        // part is done.
        InstallationStep1Complete = true;
        TurnOff();
        SetState(SoftwareState::BIOSLoading);
        return;
    case SoftwareState::OSInstallingStep2:
        InstallationStep2Complete = true;
        TurnOff();
        SetState(SoftwareState::BIOSLoading);
        return;
    case SoftwareState::OSLoading:
        Log("OS Loading Ended");
        SetShown(OSScreen(SoftwareState::OSLoading), false);
        SetState(SoftwareState::OSAuthorization);
        return;
    case SoftwareState::OSAuthorization:
        SetState(SoftwareState::OSWorkSpace);
        return;
    case SoftwareState::OSWorkSpace:
    case SoftwareState::OSGaming:
        return;
    case SoftwareState::BIOS:
        // Leaving the BIOS starts the boot from its beginning, with any change the player made to
        // the record there.
        SetShown(BIOSStatePanel.get(), false);
        SetState(SoftwareState::BIOSLoading);
        return;
    }
}

void SoftwareController::BootDecision() {
    const PC* p = pc();
    if (!p) return;
    // The step depends on the two flags, the recorded system and the chosen one. The recorded
    // system may still be empty while os already names the one being installed. The pcw:: prefix
    // reaches the free function that this member hides.
    switch (pcw::BootDecision(InstallationStep1Complete, InstallationStep2Complete, p->softWare.os, os)) {
    case BootStep::LoadAfterInstall:
        // The first start after an installation loads for 6 seconds, a later one for 4.
        StartOSLoading(6.0f);
        return;
    case BootStep::InstallStep2:
        SetState(SoftwareState::OSInstallingStep2);
        return;
    case BootStep::ChooseOS:
        SetState(SoftwareState::SelectionOSInstalling);
        return;
    case BootStep::StartInstaller:
        SetState(SoftwareState::StartingOSInstalling);
        return;
    case BootStep::LoadInstalled:
        Log(p->softWare.os.osName + " " + (p->softWare.os.IsNull() ? "True" : "False"));
        StartOSLoading(4.0f);
        return;
    }
}

void SoftwareController::RemoveOS() {
    if (closing_) return;
    // The flags and the chosen system are cleared along with the record, or the reboot would carry
    // on with the removed system.
    InstallationStep1Complete = InstallationStep2Complete = false;
    os = OS();
    const CommandResult result = RunCommand(RemoveOSCommand(pcHash, pcReferenceID));
    if (!result.done()) {
        Log("The PC of this panel is gone; nothing is removed");
        return;
    }
    Reboot();
}

void SoftwareController::Close() {
    if (closing_) return;
    // The epoch ends waiting coroutines, and closing_ makes SetState and FinishState do nothing,
    // so the panel cannot change state while it fades out. A second call returns above.
    ++epoch_;
    closing_ = true;
    if (auto* desktop = GetComponent<DesktopController>()) desktop->CloseBrowser();
    RayCastController::EnableRayCasts(this);
    // The panel is destroyed at once when it has no animation or the hide clip will not play;
    // otherwise the clip runs first.
    if (auto* a = GetComponent<engine::Animation>(); !a || !a->Play(kHideClip)) engine::Destroy(gameObject());
    Log(std::string("Ray casts enabled: ") + (RayCastController::RayCastsEnabled() ? "True" : "False"));
}

// ---- installation controls -------------------------------------------------------------------------

void SoftwareController::InstallWindows() {
    if (softwareState != SoftwareState::SelectionOSInstalling) return;
    // In this state FinishState just writes a log line; the next state is set by hand, here and in
    // InstallLinux.
    FinishState();
    SetState(SoftwareState::SelectionWindowsPackage);
}

void SoftwareController::InstallLinux() {
    if (softwareState != SoftwareState::SelectionOSInstalling) return;
    FinishState();
    SetState(SoftwareState::LinuxDownloading);
}

void SoftwareController::CloseSelectionWindowsPackagePanel() {
    if (softwareState != SoftwareState::SelectionWindowsPackage) return;
    PlayClip(SelectionWindowsPackagePanel.get(), "SelectionWindowsPackageHide");
    // Going back runs the selection routine again, which makes both buttons usable.
    SetState(SoftwareState::SelectionOSInstalling);
}

void SoftwareController::SelectOSPackage(const OS& installingOS) {
    // The system must be stored before FinishState, because the boot that follows decides by it.
    // Nothing is written to the record yet; ApplyInstall does that later.
    os = installingOS;
    SetShown(SelectionWindowsPackagePanel.get(), false);
    FinishState();
}

void SoftwareController::StartOSInstalling() {
    if (softwareState != SoftwareState::StartingOSInstalling) return;
    FinishState();
}

void SoftwareController::ChoosePackage(const std::string& osHash) {
    // The choice comes from an item card and may arrive late, so the state, the inventory and the
    // screens are all checked again here.
    if (softwareState != SoftwareState::SelectionWindowsPackage &&
        softwareState != SoftwareState::LinuxDownloading)
        return;
    const User* user = DataBaseController::localUser();
    if (!user || !user->inventory) return;
    const auto& owned = user->inventory->os;
    auto it = std::find_if(owned.begin(), owned.end(), [&](const OS& item) { return item.hwHash == osHash; });
    if (it == owned.end()) {
        Log("The chosen system is no longer in the inventory");
        return;
    }
    if (!HasScreens(it->osName)) {
        Log("The system " + it->osName + " has no screens; it cannot be chosen");
        return;
    }
    // A copy, because the iterator points into the inventory and the calls below should not depend
    // on it staying unchanged.
    const OS chosen = *it;
    CloseItemCard();
    SelectOSPackage(chosen);
}

void SoftwareController::ApplyInstall() {
    // Writes the chosen system to the PC. A pending result counts as success; any other failure
    // closes the panel, so callers must test closing_ before they go on.
    const CommandResult result = RunCommand(InstallOSCommand(pcHash, pcReferenceID, os));
    if (result.done() || result.status == CommandStatus::Pending) return;
    Log("The system could not be written; the panel closes");
    Close();
}

void SoftwareController::MacOSCheckFailed() {
    ShowBSODError();
    Ref<SoftwareController> ref(this);
    // Read after ShowBSODError, which raises the epoch by turning the PC off. Taken earlier, it
    // would already be stale and the popup would never appear.
    const long e = epoch_;
    TimeUtility::Delay(
        1.5f,
        [ref, e] {
            // The popup is dropped when the PC has been turned off again or the panel closed in
            // the meantime.
            if (SoftwareController* self = ref.get(); self && self->Live(e))
                PopupDialog::Show(PopupType::Error, kMacOSIncompatibleText);
        },
        Ref<engine::Object>(this));
}

void SoftwareController::StartOSLoading(float seconds) {
    // SetState starts no routine for this state, so the one below is the only one, and it gets the
    // wanted duration.
    SetState(SoftwareState::OSLoading);
    StartRoutine(OSLoadingRoutine(epoch_, seconds));
}

// ---- state routines --------------------------------------------------------------------------------

Routine SoftwareController::BIOSLoadingRoutine(long e) {
    ShowScreen();
    co_await WaitSeconds(1);
    if (!Live(e)) co_return;
    GameObject* logo = BIOSLoadingStatePanel.get();
    if (const PC* p = pc(); p && logo) {
        // Without a board the name line stays blank instead of keeping the text of an earlier
        // start.
        const MotherBoard* board = p->InstalledBoard();
        const std::string maker = board ? board->manufacturer : "";
        if (auto* image = At(logo, "ManufacturerImage") ? At(logo, "ManufacturerImage")->GetComponent<Image>()
                                                        : nullptr) {
            // The boot pictures, else the maker's white logo.
            const std::string path = "Sprites/BIOSManufacturers/" + maker;
            image->SetSprite(Resources::Resolve(path, Resources::ImageExtensions())
                                 ? path
                                 : "Sprites/Inventory/ManufacturersWhite/" + maker);
        }
        if (Text* t = TextAt(logo, "BoardName"))
            t->text = board ? board->manufacturer + " " + board->model : "";
    }
    SetShown(logo, true);
    PlayStateClip(logo, "BIOSLogo"); // its end event finishes the state
}

Routine SoftwareController::BootInitializingRoutine(long e) {
    if (Text* t = BootLines.get()) {
        const PC* p = pc();
        std::string lines;
        if (p) {
            if (const CPU* cpu = p->InstalledCPU()) lines += "CPU: " + cpu->shortName() + "\n";
            // The sticks are added up: two of 8 give "Memory: 16 GB  OK".
            int memoryGb = 0;
            for (const RAM& r : p->RAMs)
                memoryGb += static_cast<int>(r.sizeOfRAM.size);
            lines += "Memory: " + std::to_string(memoryGb) + " GB  OK\n";
            lines += "Drives: " + std::to_string(p->HDDs.size() + p->SSDs.size()) + " found\n";
            // A system that is chosen but not yet written counts too, so the restarts during an
            // installation read "Booting from disk...".
            lines +=
                p->softWare.os.IsNull() && os.IsNull() ? "No operating system found" : "Booting from disk...";
        }
        t->text = lines;
    }
    SetShown(BootInitializingStatePanel.get(), true);
    co_await WaitSeconds(2.5);
    if (!Live(e)) co_return;
    FinishState();
}

Routine SoftwareController::SelectionOSInstallingRoutine(long e) {
    SetShown(SelectionOSInstallingStatePanel.get(), true);
    // Undoes what LinuxDownloadingRoutine did to the buttons, in case a download was cut short.
    if (Button* linux = InstallLinuxButton.get()) {
        GameObject* b = linux->gameObject();
        SetShownAt(b, "LoadingCircle", false);
        SetShownAt(b, "Header", true);
        SetShownAt(b, "Description", true);
        linux->interactable = true;
    }
    if (Button* windows = InstallWindowsButton.get()) windows->interactable = true;
    Fire(onSelectionOSInstalling());
    // There is nothing to wait for, but without a co_await this body would not be a coroutine.
    co_await NextFrame();
    (void)e;
}

Routine SoftwareController::LinuxDownloadingRoutine(long e) {
    if (Button* linux = InstallLinuxButton.get()) {
        GameObject* b = linux->gameObject();
        SetShownAt(b, "LoadingCircle", true);
        SetShownAt(b, "Header", false);
        SetShownAt(b, "Description", false);
        linux->interactable = false;
    }
    // Both buttons are locked during the download, so a second installation cannot be started
    // beside it.
    if (Button* windows = InstallWindowsButton.get()) windows->interactable = false;
    co_await WaitSeconds(3);
    // Live alone is not enough: a change of state within the same run keeps the epoch, and the
    // download must not finish a state that is no longer its own.
    if (!Live(e) || softwareState != SoftwareState::LinuxDownloading) co_return;
    SelectOSPackage(OS::LINUX);
}

Routine SoftwareController::SelectionWindowsPackageRoutine(long e) {
    GameObject* list = SelectionWindowsPackagePanel.get();
    GameObject* content = WindowsPackagesContentPanel.get();
    SetShown(list, true);
    if (content) {
        // The tiles of an earlier visit go first, or the list would show every system twice.
        for (const auto& child : content->children())
            engine::Destroy(child.get());
        const User* user = DataBaseController::localUser();
        // A copy of the list, so the loop does not depend on the inventory while tiles are being
        // created.
        std::vector<OS> owned = user && user->inventory ? user->inventory->os : std::vector<OS>();
        for (const OS& item : owned) {
            if (!HasScreens(item.osName)) {
                Log("No screens for the system " + item.osName + "; it is not offered");
                continue;
            }
            GameObject* copy = PrefabsController::InstantiatePrefab(
                GameController::GenerateHWButtonPrefab(item), content, false);
            auto* button = copy ? copy->GetComponent<Button>() : nullptr;
            if (!button) continue;
            Ref<SoftwareController> ref(this);
            // The tile keeps the item's hash and not the item. A tap looks it up again, and
            // nothing opens when it has left the inventory.
            button->onClick.AddListener(this, [ref, hash = item.hwHash] {
                SoftwareController* self = ref.get();
                const User* u = DataBaseController::localUser();
                if (!self || !u || !u->inventory) return;
                for (const OS& o : u->inventory->os)
                    if (o.hwHash == hash) {
                        // The card's select button calls ChoosePackage with the same hash, which
                        // checks everything once more.
                        HWContextMenu(o, HWContextMenuMode::BuildingSelect, [ref, hash] {
                            if (SoftwareController* s = ref.get()) s->ChoosePackage(hash);
                        });
                        return;
                    }
            });
        }
    }
    co_await WaitSeconds(0.1);
    if (!Live(e)) co_return;
    // Destroyed tiles may still be children at this point, so those marked for destruction are not
    // counted. With none left, the "NoItems" note takes the place of the list.
    int buttons = 0;
    if (content)
        for (const auto& child : content->children())
            if (!child->pendingDestroy()) ++buttons;
    GameObject* main = At(list, "MainPanel");
    SetShownAt(main, "PackagesScrollView", buttons > 0);
    SetShownAt(main, "NoItems", buttons == 0);
}

Routine SoftwareController::StartingOSInstallingRoutine(long e) {
    GameObject* screen = OSScreen(SoftwareState::OSInstallingStep1);
    if (!screen) {
        Log("No installer for the system " + os.osName);
        co_return;
    }
    SetShown(screen, true);
    GameObject* main = At(screen, "MainPanel");
    // WINDOWS and LINUX stop after a short wait at the Install button, and StartOSInstalling takes
    // over from there. MACOS has no such button and goes on by itself below.
    if (os.osName != "MACOS") {
        SetShownAt(main, "InstallationSteps", false);
        SetShownAt(main, "LoadingCircle", true);
        SetShownAt(main, "InstallButton", false);
        SetShownAt(main, "RestartingText", false);
        SetBar(LinuxInstallationsProgressBarStep1.get(), 0);
        SetBar(WindowsInstallationsProgressBarStep1.get(), 0);
        co_await WaitSeconds(SkillWait(2, 1));
        if (!Live(e)) co_return;
        SetShownAt(main, "LoadingCircle", false);
        SetShownAt(main, "InstallButton", true);
        Fire(onStartingInstalling());
        co_return;
    }
    OSProgressBar* bar = BarAt(screen, "ProgressBar");
    SetBar(bar, 0);
    co_await WaitSeconds(1);
    if (!Live(e)) co_return;
    // 41 steps of 0.01 bring the bar to 0.41, where the hardware is checked. The 31 steps of 0.02
    // after the check add 0.62, enough to fill it.
    for (int i = 0; i <= 40; ++i) {
        AddBar(bar, 0.01f);
        co_await WaitSeconds(SkillWait(0.03f, 0.02f));
        if (!Live(e)) co_return;
    }
    co_await WaitSeconds(2);
    if (!Live(e)) co_return;
    // Asked for after the wait, because the PC may have changed or gone since the routine began. A
    // missing PC fails the check like an unsuitable one.
    const PC* p = pc();
    if (!p || !MacOSHardwareCompatible(*p)) {
        MacOSCheckFailed();
        co_return;
    }
    for (int i = 0; i <= 30; ++i) {
        AddBar(bar, 0.02f);
        co_await WaitSeconds(SkillWait(0.01f, 0.005f));
        if (!Live(e)) co_return;
    }
    co_await WaitSeconds(1);
    if (!Live(e)) co_return;
    SetShown(screen, false);
    SetState(SoftwareState::OSInstallingStep1);
}

Routine SoftwareController::InstallingStep1Routine(long e) {
    co_await WaitSeconds(0.1);
    if (!Live(e)) co_return;
    // For MACOS the first part is a single Continue button on the second part's screen. The
    // routine ends there, and the tap starts MacOSContinueRoutine.
    if (os.osName == "MACOS") {
        GameObject* screen = OSScreen(SoftwareState::OSInstallingStep2);
        SetShown(screen, true);
        GameObject* main = At(screen, "MainPanel");
        GameObject* cont = At(main, "ContinueButton");
        SetShown(cont, true);
        SetShownAt(main, "ProgressBar", false);
        if (auto* b = cont ? cont->GetComponent<Button>() : nullptr) {
            b->interactable = true;
            // This point can be reached again after a power-off, and the old listener would still
            // be attached.
            b->onClick.RemoveAllListeners();
            Ref<SoftwareController> ref(this);
            b->onClick.AddListener(this, [ref] {
                if (SoftwareController* self = ref.get()) self->ContinueMacOSInstalling();
            });
        }
        co_return;
    }
    GameObject* screen = OSScreen(SoftwareState::OSInstallingStep1);
    GameObject* main = At(screen, "MainPanel");
    GameObject* steps = At(main, "InstallationSteps");
    if (!steps) co_return;
    if (os.osName == "WINDOWS") {
        SetShown(steps, true);
        std::vector<Row> rows = Rows(steps, false);
        // The rows are reset first, because a broken-off installation leaves ticks, circles and
        // grey text behind.
        for (Row& r : rows) {
            SetShownAt(r.row, "LoadingCircle", false);
            SetShownAt(r.row, "Done", false);
            RowColour(r, kRowBlack);
        }
        SetShownAt(main, "LoadingCircle", false);
        SetShownAt(main, "RestartingText", false);
        OSProgressBar* bar = WindowsInstallationsProgressBarStep1.get();
        SetBar(bar, 0);
        // Rows 0 to 2 count to 100 percent, row 3 just waits, and row 4 is left for the second
        // part.
        for (size_t k = 0; k < 3 && k < rows.size(); ++k) {
            Row& r = rows[k];
            // The plain text is kept so that each tick replaces the percentage, and it is put back
            // when the row is done.
            r.name = r.text ? r.text->text : "";
            SetShownAt(r.row, "LoadingCircle", true);
            // 0 to 100 is 101 ticks, so a row moves the bar by about 0.202 and the three rows
            // bring it to about 0.606.
            for (int i = 0; i <= 100; ++i) {
                RowText(r, r.name + " (" + std::to_string(i) + "%)");
                AddBar(bar, kBarStep);
                co_await WaitSeconds(SkillWait(kWindowsRowWaits[k].u, kWindowsRowWaits[k].t));
                if (!Live(e)) co_return;
            }
            SetShownAt(r.row, "LoadingCircle", false);
            SetShownAt(r.row, "Done", true);
            RowText(r, r.name);
            RowColour(r, kRowGrey);
        }
        // Row 3 does not move the bar; a screen with fewer rows skips it.
        if (rows.size() > 3) {
            Row& r = rows[3];
            SetShownAt(r.row, "LoadingCircle", true);
            co_await WaitSeconds(SkillWait(2, 1));
            if (!Live(e)) co_return;
            SetShownAt(r.row, "LoadingCircle", false);
            SetShownAt(r.row, "Done", true);
            RowColour(r, kRowGrey);
            co_await WaitSeconds(SkillWait(0.05f, 0.5f));
            if (!Live(e)) co_return;
        }
        SetShown(steps, false);
        SetShownAt(main, "LoadingCircle", true);
        SetShownAt(main, "RestartingText", true);
        co_await WaitSeconds(SkillWait(1.5f, 0.5f));
        if (!Live(e)) co_return;
        FinishState();
        co_return;
    }
    // LINUX: the last child of the steps is the bar, not a row.
    SetShown(steps, true);
    SetShownAt(main, "LoadingCircle", true);
    std::vector<Row> rows = Rows(steps, true);
    // Here the rows appear one at a time, whereas the WINDOWS rows stay listed and get ticked off.
    for (Row& r : rows)
        SetShown(r.row, false);
    SetShownAt(main, "RestartingText", false);
    OSProgressBar* bar = LinuxInstallationsProgressBarStep1.get();
    SetBar(bar, 0);
    for (size_t k = 0; k < 3 && k < rows.size(); ++k) {
        Row& r = rows[k];
        SetShown(r.row, true);
        r.name = r.text ? r.text->text : "";
        for (int i = 0; i <= 100; ++i) {
            RowText(r, r.name + " (" + std::to_string(i) + "%)");
            AddBar(bar, kBarStep);
            co_await WaitSeconds(SkillWait(kLinuxRowWaits[k].u, kLinuxRowWaits[k].t));
            if (!Live(e)) co_return;
        }
        SetShown(r.row, false);
        RowText(r, r.name);
    }
    // The fourth row moves the bar without a percentage. Four rows of about 0.202 end near 0.808,
    // close to the 0.8 at which the second part begins.
    if (rows.size() > 3) {
        SetShown(rows[3].row, true);
        for (int i = 0; i <= 100; ++i) {
            AddBar(bar, kBarStep);
            co_await WaitSeconds(SkillWait(0.02f, 0.02f));
            if (!Live(e)) co_return;
        }
    }
    SetShown(steps, false);
    co_await WaitSeconds(1);
    if (!Live(e)) co_return;
    SetShownAt(main, "LoadingCircle", true);
    SetShownAt(main, "RestartingText", true);
    co_await WaitSeconds(SkillWait(1, 1));
    if (!Live(e)) co_return;
    FinishState();
}

void SoftwareController::ContinueMacOSInstalling() {
    if (closing_ || macContinueRunning_ || softwareState != SoftwareState::OSInstallingStep1 ||
        os.osName != "MACOS")
        return;
    // Set before the routine starts, so a second tap during its waits cannot start another one.
    // TurnOff clears it.
    macContinueRunning_ = true;
    StartRoutine(MacOSContinueRoutine(epoch_));
}

Routine SoftwareController::MacOSContinueRoutine(long e) {
    GameObject* main = At(OSScreen(SoftwareState::OSInstallingStep2), "MainPanel");
    GameObject* cont = At(main, "ContinueButton");
    auto* loading = cont ? cont->GetComponent<ButtonLoading>() : nullptr;
    if (loading) loading->StartLoading();
    co_await WaitSeconds(2);
    if (!Live(e)) co_return;
    SetShown(cont, false);
    OSProgressBar* bar = BarAt(main, "ProgressBar");
    SetShown(bar ? bar->gameObject() : nullptr, true);
    SetBar(bar, 0);
    // The bar of 2000 steps of 0.0005, step i due at i x 0.005 s: one routine that follows the clock.
    const double start = Engine::Current().time().time;
    int done = 0;
    while (done < 2000) {
        co_await NextFrame();
        if (!Live(e)) co_return;
        const double elapsed = Engine::Current().time().time - start;
        // The steps come from the elapsed time, so the bar takes 10 seconds at any frame rate:
        // after 0.1 s, 20 steps are due and the bar stands at 0.01. The tiny addition keeps a
        // quotient such as 19.9999999999 from being rounded down to 19.
        const int due = std::min(2000, static_cast<int>(std::floor(elapsed / 0.005 + 1e-9)));
        // Short frames may bring no new step, and then the bar is left alone.
        if (due > done) {
            done = due;
            SetBar(bar, static_cast<float>(done) * 0.0005f);
        }
    }
    SetShown(cont, true);
    SetShown(bar ? bar->gameObject() : nullptr, false);
    co_await WaitSeconds(2);
    if (!Live(e)) co_return;
    if (loading) loading->StopLoading();
    ApplyInstall();
    // ApplyInstall closes the panel when the system could not be written, and a reboot would make
    // no sense then.
    if (closing_) co_return;
    // MACOS has no second part to run after the restart, so both flags are set together.
    InstallationStep1Complete = InstallationStep2Complete = true;
    Reboot();
}

Routine SoftwareController::InstallingStep2Routine(long e) {
    if (os.osName != "WINDOWS" && os.osName != "LINUX") co_return;
    // The record is written at the start of the second part, before the bar runs. An owned system
    // therefore leaves the inventory here, even if the power goes off before the end.
    ApplyInstall();
    if (closing_) co_return;
    const bool windows = os.osName == "WINDOWS";
    GameObject* screen = OSScreen(SoftwareState::OSInstallingStep2);
    SetShown(screen, true);
    GameObject* main = At(screen, "MainPanel");
    GameObject* steps = At(main, "InstallationSteps");
    SetShownAt(main, "RestartingText", false);
    SetShownAt(main, "LoadingCircle", true);
    SetShown(steps, false);
    OSProgressBar* bar =
        windows ? WindowsInstallationsProgressBarStep2.get() : LinuxInstallationsProgressBarStep2.get();
    // The bar resumes at 0.8, and the 101 ticks below add about 0.202, which fills it.
    SetBar(bar, 0.8f);
    co_await WaitSeconds(SkillWait(1, 0.5f));
    if (!Live(e)) co_return;
    std::vector<Row> rows;
    if (windows) {
        SetShownAt(main, "LoadingCircle", false);
        SetShown(steps, true);
        rows = Rows(steps, false);
        for (size_t k = 0; k < rows.size(); ++k) {
            // The row with index 4 is the one still to do; all the others are shown as done in the
            // first part.
            const bool last = k == 4;
            SetShownAt(rows[k].row, "LoadingCircle", last);
            SetShownAt(rows[k].row, "Done", !last);
            RowColour(rows[k], last ? kRowBlack : kRowGrey);
        }
    } else {
        SetShown(steps, true);
        rows = Rows(steps, true);
        // The rows are hidden but their parent stays visible, because the LINUX bar is one of its
        // children.
        for (size_t k = 0; k < rows.size() && k < 4; ++k)
            SetShown(rows[k].row, false);
    }
    for (int i = 0; i <= 100; ++i) {
        AddBar(bar, kBarStep);
        co_await WaitSeconds(SkillWait(0.02f, 0.01f));
        if (!Live(e)) co_return;
    }
    if (windows) {
        if (rows.size() > 4) {
            SetShownAt(rows[4].row, "LoadingCircle", false);
            SetShownAt(rows[4].row, "Done", true);
            RowColour(rows[4], kRowGrey);
        }
        co_await WaitSeconds(SkillWait(1, 0.5f));
        if (!Live(e)) co_return;
        // WINDOWS hides the steps after the wait, so that the last tick can be seen; LINUX has no
        // tick to show and hides them before it.
        SetShown(steps, false);
    } else {
        SetShown(steps, false);
        co_await WaitSeconds(SkillWait(1, 0.5f));
        if (!Live(e)) co_return;
    }
    SetShownAt(main, "LoadingCircle", true);
    SetShownAt(main, "RestartingText", true);
    co_await WaitSeconds(SkillWait(1, 0.5f));
    if (!Live(e)) co_return;
    FinishState();
}

Routine SoftwareController::OSLoadingRoutine(long e, float seconds) {
    GameObject* screen = OSScreen(SoftwareState::OSLoading);
    if (!screen) {
        Log("No screens for the system " + os.osName);
        co_return;
    }
    if (os.osName != "MACOS") {
        Log(OSScreenName(os.osName, SoftwareState::OSLoading));
        SetShown(screen, true);
        co_await WaitSeconds(seconds);
        if (!Live(e)) co_return;
        // The routine ends here. The clip's end event reaches FinishState through the screen's
        // SoftwareStateHandler and brings up the login.
        PlayStateClip(screen, "OSLoadingHide");
        co_return;
    }
    SetShown(screen, true);
    OSProgressBar* bar = BarAt(screen, "ProgressBar");
    SetBar(bar, 0);
    // 100 steps in all, each waiting a hundredth of the duration: 0.06 s for a 6 second load. The
    // check comes after 40 of them, at 0.4 of the bar.
    for (int i = 0; i < 40; ++i) {
        AddBar(bar, 0.01f);
        co_await WaitSeconds(seconds / 100);
        if (!Live(e)) co_return;
    }
    const PC* p = pc();
    // Repeated at every load and not just at installation, since parts may have been exchanged
    // since then.
    if (!p || !MacOSHardwareCompatible(*p)) {
        MacOSCheckFailed();
        co_return;
    }
    for (int i = 0; i < 60; ++i) {
        AddBar(bar, 0.01f);
        co_await WaitSeconds(seconds / 100);
        if (!Live(e)) co_return;
    }
    PlayStateClip(screen, "OSLoadingHide");
}

Routine SoftwareController::AuthorizationRoutine(long e) {
    co_await WaitSeconds(1);
    if (!Live(e)) co_return;
    GameObject* screen = OSScreen(SoftwareState::OSAuthorization);
    SetShown(screen, true);
    if (const User* user = DataBaseController::localUser()) {
        if (GameObject* avatar = At(screen, "Avatar"))
            if (auto* image = avatar->GetComponent<Image>())
                image->SetSprite("Sprites/Avatars/" + std::to_string(user->avatarId));
        if (Text* name = TextAt(screen, "UserName")) {
            name->richText = false; // a name is shown as typed, never as markup
            name->text = user->userName;
        }
    }
    // The login screen stays for a time that depends on the skill, and then the clip's end event
    // leads to the desktop.
    co_await WaitSeconds(SkillWait(2, 1));
    if (!Live(e)) co_return;
    PlayStateClip(screen, "OSAuthorizationHide");
}

Routine SoftwareController::WorkSpaceRoutine(long e) {
    Log(OSScreenName(os.osName, SoftwareState::OSWorkSpace));
    // The desktop builds its tiles and shows itself.
    if (auto* desktop = GetComponent<DesktopController>()) {
        // The desktop gets the epoch too, so that it can tell when this run is over.
        desktop->StartWorkSpace(e);
        co_return;
    }
    // Without a desktop component, the bare screen is shown and the hook is called from here.
    SetShown(OSScreen(SoftwareState::OSWorkSpace), true);
    Fire(onOSWorkSpace());
    co_await NextFrame();
}

Routine SoftwareController::BIOSRoutine(long e) {
    ShowScreen();
    co_await WaitSeconds(1);
    if (!Live(e)) co_return;
    SetShown(BIOSStatePanel.get(), true);
    // The menu is built anew at each visit, after the panel is shown, so it is not left with old
    // values.
    if (auto* bios = BIOSStatePanel.get() ? BIOSStatePanel.get()->GetComponent<BIOSController>() : nullptr)
        bios->GenerateUI();
}

// ---- small parts -----------------------------------------------------------------------------------

void SoftwareStateHandler::FinishState() {
    // Passes the handler's own state and the epoch stored by PlayStateClip, by which FinishStateOf
    // recognises a late event.
    if (SoftwareController* c = softwareController.get()) c->FinishStateOf(state, epoch);
}

bool SoftwareStateHandler::OnAnimationEvent(const engine::AnimationEvent& event) {
    // False tells the caller that the event was not handled here.
    if (event.function != "FinishState") return false;
    FinishState();
    return true;
}

void OSProgressBar::SetValue(float v) {
    // The value is kept even without a fill image, so later steps still add to the right number.
    value = v;
    if (Image* f = fill.get()) f->SetFillAmount(v);
}

void LoadingCircle::Update() {
    GameObject* o = gameObject();
    phase_ += Engine::Current().time().deltaTime * speed;
    // Keeps the fraction of a turn between 0 and 1, so the phase does not grow and lose precision.
    phase_ -= std::floor(phase_);
    const int n = o->childCount();
    for (int i = 0; i < n; ++i)
        if (auto* dot = o->Child(i)->GetComponent<Image>()) {
            // How many dots this one lies behind the bright head. With 8 dots and phase 0.5 the
            // head is at dot 4: dot 4 gets 0, dot 3 gets 1, and dot 5 gets -1, which the next line
            // wraps to 7.
            float d = static_cast<float>(phase_) * static_cast<float>(n) - static_cast<float>(i);
            d -= std::floor(d / static_cast<float>(n)) * static_cast<float>(n);
            // The tail fades over three dots: distances 0, 1 and 2 give alpha 1, 0.75 and 0.5, and
            // from 3 on it stays at 0.25, so no dot disappears.
            dot->color.a = 0.25f + 0.75f * std::max(0.0f, 1.0f - d / 3.0f);
        }
}

} // namespace pcw
