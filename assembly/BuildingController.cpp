/*
 * Runs a workshop visit from the scene's start to the finished PC. Start copies the player's
 * inventory and, for an edit, the chosen PC; NextCategory and PrevCategory then walk the step
 * order over those copies. Next on the last step calls ConstructPC, which hands the result to a
 * ConstructPCCommand. After success constructing_ stays set and blocks further stepping, while the
 * colour screen or the finish panel takes over. The building_steps functions hold the step rules
 * and keep no state of the visit.
 */
#include "assembly/BuildingController.h"

#include <algorithm>
#include <type_traits>

#include "assembly/BuildingExceptionPanel.h"
#include "assembly/ConstructPCCommand.h"
#include "core/GameSession.h"
#include "core/PCParts.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "shell/BackKey.h"
#include "shell/LanguageTranslator.h"
#include "shell/RunCommand.h"
#include "shell/TutorialController.h"

namespace pcw {
namespace {

using namespace engine;

void Log(const std::string& line) {
    engine::Log::Write("[BUILDING] " + line);
}

// Kept as a part of the GameSession, not in the controller, because the room sets these values
// before the workshop's controller starts.
struct BuildingStatics {
    BuildingMode buildingMode = BuildingMode::Builder;
    int EditoringPCIndex = 0;
};

void SetShown(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

// A valid index into a list of n, or the first (logged) for one out of range.
int ValidIndex(int i, size_t n, const std::string& what) {
    // An empty list gives 0 as well, which is no valid index, so callers must rule it out first,
    // as PlaceMonitor does.
    if (i >= 0 && i < static_cast<int>(n)) return i;
    Log(what + " " + std::to_string(i) + " is out of range; the first is used");
    return 0;
}

} // namespace

// ------------------------------------------------------------------ steps

namespace building_steps {

// A position in this list is the step number that KindWord, NextAllowed and TakeOut switch on; a
// change of order must be made in all of them.
const std::vector<const HWCategory*>& Order() {
    static const std::vector<const HWCategory*> order{
        &HWCategory::PCCase, &HWCategory::MB,  &HWCategory::CPU, &HWCategory::RAM,   &HWCategory::VC,
        &HWCategory::HDD,    &HWCategory::SSD, &HWCategory::PS,  &HWCategory::COOLER};
    return order;
}

const char* KindWord(int step) {
    static const char* const words[kCount] = {"PC CASE", "MOTHERBOARD", "CPU",          "RAM",   "VIDEO CARD",
                                              "HDD",     "SSD",         "POWER SUPPLY", "COOLER"};
    return step >= 0 && step < kCount ? words[step] : "";
}

bool NextAllowed(int step, const PC& pc) {
    switch (step) {
    case 0:
        return pc.InstalledCase() != nullptr;
    case 1:
        return pc.InstalledBoard() != nullptr;
    case 2:
        return pc.InstalledCPU() != nullptr;
    case 3:
        return !pc.RAMs.empty();
    // Video card and HDD may be skipped. The SSD step after them then asks for at least one disk
    // of either kind: a PC with an HDD passes without an SSD, one with neither is held there.
    case 4:
    case 5:
        return true;
    case 6:
        return !pc.HDDs.empty() || !pc.SSDs.empty();
    case 7:
        return pc.InstalledPowerSupply() != nullptr;
    case 8:
        return pc.InstalledCooler() != nullptr;
    default:
        return false;
    }
}

// Only the PC changes; putting anything back into the inventory is not done here.
void TakeOut(int step, BuildingMode mode, PC& pc) {
    switch (step) {
    case 1:
        if (mode == BuildingMode::Builder) pc.motherBoard.reset();
        break;
    case 2:
        pc.cpu.reset();
        break;
    case 3:
        pc.RAMs.clear();
        break;
    case 4:
        pc.videoCards.clear();
        break;
    case 5:
        pc.HDDs.clear();
        break;
    case 6:
        pc.SSDs.clear();
        break;
    case 7:
        pc.powerSupply.reset();
        break;
    case 8:
        pc.cooler.reset();
        break;
    default:
        break;
    }
}

std::string ReplacePlaceholder(const std::string& text, const std::string& value) {
    static const std::string marker = "{0}";
    std::string out;
    size_t from = 0;
    // The search goes on behind the marker in the source text, never in the output, so a value
    // that itself contains "{0}" can't loop or be expanded. "{0} and {0}" with "CPU" gives "CPU
    // and CPU".
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, from)) {
        out.append(text, from, at - from).append(value);
        from = at + marker.size();
    }
    return out.append(text, from, std::string::npos);
}

} // namespace building_steps

// ------------------------------------------------------------------ statics

BuildingMode& BuildingController::buildingMode() {
    return GameSession::Current().Part<BuildingStatics>().buildingMode;
}

int& BuildingController::EditoringPCIndex() {
    return GameSession::Current().Part<BuildingStatics>().EditoringPCIndex;
}

BuildingController* BuildingController::Find() {
    GameObject* canvas = Engine::Current().Find(kObjectName);
    return canvas ? canvas->GetComponent<BuildingController>() : nullptr;
}

// ------------------------------------------------------------------ the visit

void BuildingController::Start() {
    // A message left from an earlier visit would hold back every new one.
    BuildingExceptionPanel::exceptionsQuery().clear();

    // CurrentStep searches this list, so it is filled before any step is set or shown.
    HWOrder = building_steps::Order();
    HWStatuses.clear();
    NoItemHeader.clear();
    NoItemMain.clear();
    const std::string select = LanguageTranslator::TranslateByKey("buildingSelect");
    const std::string none = LanguageTranslator::TranslateByKey("buildingYouHaveNo");
    const std::string noneMain = LanguageTranslator::TranslateByKey("buildingYouHaveNoMain");
    for (int i = 0; i < building_steps::kCount; ++i) {
        const std::string word = building_steps::KindWord(i);
        HWStatuses.push_back(select + " " + word);
        NoItemHeader.push_back(none + " " + word);
        NoItemMain.push_back(building_steps::ReplacePlaceholder(noneMain, word));
    }

    // The workshop's back rule: it hears the key when no panel over the screen takes it.
    Ref<BuildingController> self(this);
    GameObject* back = GameObject::Create("Workshop Back Key");
    // The handler holds a Ref and tests it, as the key may be heard when the controller is gone.
    // During a tutorial the key is ignored, so it can't break off the visit.
    BackKey::Add(back, [self] {
        BuildingController* c = self.get();
        if (c && !TutorialController::isPlaying()) c->Close();
    });

    User* user = DataBaseController::localUser();
    if (!user || !user->inventory) {
        Log("No player record; back to the room");
        Close();
        return;
    }
    PlaceMonitor();
    // A copy: selections made during the visit don't touch the live record. The greases are noted
    // separately before anything is spread, as the starting point for construction.
    ActiveInventory = *user->inventory;
    startGrease_ = user->inventory->tg;

    if (buildingMode() == BuildingMode::Editor) {
        const int i = EditoringPCIndex();
        const std::vector<PC>& pcs = user->inventory->pc;
        // The index was set before the scene loaded, so it is checked against the list as it is
        // now.
        if (i < 0 || i >= static_cast<int>(pcs.size())) {
            Log("EDITORING PC INDEX " + std::to_string(i) + " names no PC; back to the room");
            Close();
            return;
        }
        Log("EDITORING PC INDEX: " + std::to_string(i));
        ActivePC = pcs[static_cast<size_t>(i)];
        StartPC = pcs[static_cast<size_t>(i)];
        // Taken before any part changes, so that the command can be told which PC the visit began
        // with.
        editedPCHash = ActivePC.hwHash;
        // The step lists offer the PC's own parts first.
        ForEachPart(ActivePC, PartOrder::MemoryFirst, [&](const auto& part) {
            // The part's type picks the list. Each part goes in at the front, so two of a kind
            // visited as A, then B, stand as B, A before the rest. This must be done before
            // StartEditing shows the list.
            auto& list = ActiveInventory.ListOf<std::remove_cvref_t<decltype(part)>>();
            list.insert(list.begin(), part);
        });
        StartEditing();
    } else {
        ActivePC = PC();
        StartPC = PC();
        StartBuilding();
    }
}

void BuildingController::PlaceMonitor() {
    GameObject* table = WorkshopTable.get();
    const User* user = DataBaseController::localUser();
    if (!table || Monitors.empty() || !user || !user->property) return;
    const int m = ValidIndex(user->property->monitor.prefabId, Monitors.size(), "Monitor model");
    GameObject* monitor = Engine::Current().templates().Instantiate(Monitors[static_cast<size_t>(m)], table);
    if (!monitor) return;
    monitor->tag = kMonitorTag;
    // The room's models are made for the room's scale; the table is drawn larger.
    const float s = 1.0f / table->transform.localScale.x;
    // Undoes the table's scale: on a table scaled by 2 the monitor gets 0.5. Only x is read, so
    // the table's scale has to be uniform and not zero.
    monitor->transform.localScale = {s, s, s};
    monitor->transform.localPosition = {0.14f, 0.195f, 0.04f};
    monitor->transform.SetLocalEulerAngles({0, -12, 0});
}

void BuildingController::StartBuilding() {
    SetStep(0);
    SetShown(PCCaseMessagePanel, true);
    SetShown(BuildingProgressPanel, false);
    ShowItemList();
}

void BuildingController::StartEditing() {
    // An edit opens on the last step, the cooler, with the PC's parts still installed. Prev takes
    // parts out from there, one step at a time.
    SetStep(building_steps::kCount - 1);
    ShowStatus();
    SetShown(PCCaseMessagePanel, false);
    SetShown(BuildingProgressPanel, true);
    if (const PCCase* c = ActivePC.InstalledCase()) InstantiatePCPrefab(*c);
    GeneratePCHWList();
    ShowItemList();
}

int BuildingController::CurrentStep() const {
    // Compares the categories themselves, not their addresses. With no match, or before Start has
    // filled HWOrder, the answer is step 0.
    for (size_t i = 0; i < HWOrder.size(); ++i)
        if (*HWOrder[i] == *activeCategory) return static_cast<int>(i);
    return 0;
}

void BuildingController::SetStep(int step) {
    // The clamp is what lets PrevCategory ask for step - 1 on step 0: -1 becomes 0 and the visit
    // stays on the case.
    step = std::clamp(step, 0, building_steps::kCount - 1);
    activeCategory = building_steps::Order()[static_cast<size_t>(step)];
}

void BuildingController::ShowStatus() {
    const int step = CurrentStep();
    if (Text* t = StatusText.get(); t && step < static_cast<int>(HWStatuses.size()))
        t->text = HWStatuses[static_cast<size_t>(step)];
}

void BuildingController::NextCategory() {
    if (constructing_) return;
    const int step = CurrentStep();
    if (!building_steps::NextAllowed(step, ActivePC)) {
        BuildingExceptionPanel{BuildingTask(BuildingException::InstallComponentBeforeContinuing).SetError()};
        return;
    }
    // Step 8 is the last of nine, so Next there constructs instead of moving on. The progress list
    // and status below are refreshed in both cases, even when construction is refused.
    if (step + 1 == building_steps::kCount) {
        ConstructPC();
    } else {
        SetStep(step + 1);
        SetShown(PCCaseMessagePanel, false);
        SetShown(BuildingProgressPanel, true);
        ShowItemList();
    }
    GeneratePCHWList();
    ShowStatus();
}

void BuildingController::PrevCategory() {
    if (constructing_) return;
    const int step = CurrentStep();
    // Going back from the motherboard of a new PC returns to the case step, which shows its
    // message in place of the progress list. An edit keeps the progress list there.
    if (step == 1 && buildingMode() == BuildingMode::Builder) {
        SetShown(PCCaseMessagePanel, true);
        SetShown(BuildingProgressPanel, false);
    }
    // Clears the step being left, so it must run before SetStep. Prev on the video card step (4)
    // removes the video cards and lands on RAM (3) with the memory still in. The lists are redrawn
    // afterwards to show the PC without those parts.
    building_steps::TakeOut(step, buildingMode(), ActivePC);
    SetStep(step - 1);
    ShowItemList();
    GeneratePCHWList();
    ShowStatus();
}

void BuildingController::ShowConstructing(bool on) {
    SetShown(NextButton, !on);
    SetShown(PrevButton, !on);
    SetShown(PCConstructingLoading, on);
}

void BuildingController::ConstructPC() {
    if (constructing_) return;
    ShowConstructing(true);
    // NextAllowed looked only at the current step; this asks about the PC as a whole. If it isn't
    // complete, the step buttons come back and nothing is run.
    if (!ActivePC.isCompleted()) {
        ShowConstructing(false);
        return;
    }
    const BuildingMode mode = buildingMode();
    ConstructPCCommand command(mode, ActivePC, StartPC, editedPCHash);
    // Gives the command the greases from the start of the visit and as they are now, before it
    // runs.
    command.SetGrease(startGrease_, ActiveInventory.tg);
    const CommandResult result = RunCommand(command);
    // A failed command leaves constructing_ false and the working copies as they were, so the
    // player can go on or try again.
    if (!result.done()) {
        ShowConstructing(false);
        return;
    }
    constructing_ = true; // the visit is over: the step buttons stay hidden
    // From here the working PC is the one the command produced; ConfirmColor later finds the
    // record's PC by this hwHash. The inventory copy is taken anew for the same reason: the
    // command may have changed the record.
    ActivePC = command.result();
    if (const User* user = DataBaseController::localUser(); user && user->inventory)
        ActiveInventory = *user->inventory;
    Log("PC " + std::string(mode == BuildingMode::Editor ? "edited" : "built") + " at index " +
        std::to_string(command.resultIndex()));
    // An edit ends with the fade and the finish panel. A new build goes to the colour screen
    // first, and its fade waits for ConfirmColor.
    if (mode == BuildingMode::Editor) {
        if (GameObject* fade = FadePanel.get()) {
            fade->SetActive(true);
            if (auto* a = fade->GetComponent<engine::Animation>()) a->Play(kFadeClip);
        }
        SetShown(BuildingFinishPanel, true);
    } else {
        // The colour screen starts from the case's own colour.
        if (const PCCase* c = ActivePC.InstalledCase()) pcColor = c->color;
        SetShown(BuildingProgressPanel, false);
        SetShown(BuildingColorPickerPanel, true);
        ShowPCHWList();
    }
}

// Writes nothing back, so leaving before construction drops the visit's choices along with the
// working copies.
void BuildingController::Close() {
    Engine::Current().LoadScene(kMainRoomScene);
}

// ------------------------------------------------------------------ scroll snap

void ScrollViewMagnitude::Start() {
    scrollRect = Ref<ScrollRect>(GetComponent<ScrollRect>());
}

void ScrollViewMagnitude::Magnetize() {
    // Looked up again here, so a call that comes before Start still finds the scroll view.
    scrollRect = Ref<ScrollRect>(GetComponent<ScrollRect>());
    if (ScrollRect* s = scrollRect.get()) s->SetNormalizedPosition(magnitudeDirection);
}

} // namespace pcw
