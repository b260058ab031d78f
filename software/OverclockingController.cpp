/*
 * Runs the scene in which the player changes one PC's clocks. OverclockActivePC stores the PC's
 * hash and index in session state and loads the scene; Start then looks the PC up and builds a
 * clock range for each part around its catalogue entry. Those ranges hold the chosen clocks: the
 * slider handlers write into them, and the display methods copy them out to texts and sliders. The
 * stored PC stays as it was until ApplyOverclocking hands the clocks to a command. Bench, monitor
 * and case model are children of one table, where a tag tells the monitor apart.
 */
#include "software/OverclockingController.h"

#include <algorithm>

#include "assembly/CaseModel.h"
#include "core/GameSession.h"
#include "core/PC.h"
#include "core/TimeUtility.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/world/MeshBox.h"
#include "player/DataBaseController.h"
#include "player/Skills.h"
#include "player/User.h"
#include "room/MainController.h"
#include "room/PCCaseController.h"
#include "shell/GameController.h"
#include "shell/RayCastController.h"
#include "shell/Rolling.h"
#include "shell/RunCommand.h"
#include "software/OverclockingRules.h"
#include "software/SoftwareCommands.h"

namespace pcw {
namespace {

using namespace engine;

// Kept in the game session and not in the controller, since it is filled before the scene is
// loaded. The index stays -1 until a PC is chosen.
struct OverclockingRun {
    int pcReferenceID = -1;
    std::string pcHash;
};
OverclockingRun& Run() {
    return GameSession::Current().Part<OverclockingRun>();
}

void Log(const std::string& line) {
    engine::Log::Write("[OVERCLOCKING] " + line);
}

void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

void ShowValue(const Ref<Text>& text, const std::optional<ClockRange>& range) {
    if (Text* t = text.get(); t && range) t->text = std::to_string(ClockOf(*range)) + " MHz";
}

// Sets the handle without raising the slider's change event, so a refresh from code does not come
// back as player input. An empty range leaves the slider as it is.
void ShowSlider(const Ref<Slider>& slider, const std::optional<ClockRange>& range) {
    if (Slider* s = slider.get(); s && range) s->SetValueWithoutNotify(range->GetMultiplierValue());
}

// Turns a stored index into a usable one: with 5 entries, 7 or -2 gives 0 and a log line, while an
// empty list gives -1, which callers must test before indexing.
int Pick(int value, size_t count, const char* what) {
    if (count == 0) return -1;
    if (value < 0 || value >= static_cast<int>(count)) {
        Log(std::string(what) + " " + std::to_string(value) + " is out of range; the first is used");
        return 0;
    }
    return value;
}

} // namespace

int& OverclockingController::PCReferenceID() {
    return Run().pcReferenceID;
}
std::string& OverclockingController::activePCHash() {
    return Run().pcHash;
}

// Searches the record again on each call, so callers see the PC as it is now and must handle null,
// also when there is no local user.
PC* OverclockingController::activePC() const {
    User* user = DataBaseController::localUser();
    return user ? FindPC(*user, activePCHash(), PCReferenceID()) : nullptr;
}

void OverclockingController::Start() {
    PlaceMonitor();
    const PC* pc = activePC();
    if (!pc) {
        Log("The PC to overclock is not in the record");
        Show(GPUCoreFrequencyPanel, false);
        Show(GPUMemoryFrequencyPanel, false);
        Show(CPUFrequencyPanel, false);
        if (Button* b = ApplyButton.get()) b->interactable = false;
        if (Button* b = ResetButton.get()) b->interactable = false;
        return;
    }
    const User* user = DataBaseController::localUser();
    // Without a user or skills the amount is 0.05, which gives a share of 0.1 + 0.4 x 0.05 = 0.12,
    // shown as 12%.
    const float s = user && user->skills ? user->skills->GetSkillAmount(SkillType::Overclocking) : 0.05f;
    const float k = OverclockingShare(s);
    if (PCNameText.get()) {
        const CPU* cpu = pc->InstalledCPU();
        PCNameText.get()->text = cpu ? cpu->shortName() : "";
    }
    // The two escaped bytes are the plus-minus sign in UTF-8. Rounding matters because a float
    // product just under 12 would be cut to 11.
    if (RangeText.get())
        RangeText.get()->text = "\xC2\xB1" + std::to_string(static_cast<int>(std::lround(k * 100))) + "%";

    if (const CPU* cpu = pc->InstalledCPU()) {
        // The range is centred on the catalogue clock, not the PC's own, which may already be
        // overclocked; otherwise each apply would shift the limits further.
        std::optional<CPU> native = CPU::Find(cpu->manufacturer, cpu->model);
        ClockSlider c = MakeClockSlider(native ? std::optional<int>(native->frequency) : std::nullopt,
                                        cpu->frequency, k, "CPU");
        cpuFrequencyClock = c.range;
        if (Slider* sl = cpuFrequencySlider.get()) sl->interactable = c.enabled;
    } else {
        Show(CPUFrequencyPanel, false);
    }
    // Without cards both GPU ranges stay empty, so Apply later passes no GPU clocks.
    const bool cards = !pc->videoCards.empty();
    Show(GPUCoreFrequencyPanel, cards);
    Show(GPUMemoryFrequencyPanel, cards);
    if (cards) {
        // The first card sets the sliders for all cards; the command writes the same clocks to
        // each.
        const VideoCard& card = pc->videoCards.front();
        std::optional<VideoCard> native =
            VideoCard::Find(card.manufacturer, card.chipManufacturer, card.model);
        ClockSlider core = MakeClockSlider(native ? std::optional<int>(native->coreFrequency) : std::nullopt,
                                           card.coreFrequency, k, "GPU core");
        ClockSlider memory =
            MakeClockSlider(native ? std::optional<int>(native->memoryFrequency) : std::nullopt,
                            card.memoryFrequency, k, "GPU memory");
        gpuCoreFrequencyClock = core.range;
        gpuMemoryFrequencyClock = memory.range;
        if (Slider* sl = gpuCoreFrequencySlider.get()) sl->interactable = core.enabled;
        if (Slider* sl = gpuMemoryFrequencySlider.get()) sl->interactable = memory.enabled;
    }
    DisplaySliderValues();
    DisplayValues();
    if (const PCCase* c = pc->InstalledCase()) InstantiatePCPrefab(*c);
}

void OverclockingController::DisplaySliderValues() {
    ShowSlider(cpuFrequencySlider, cpuFrequencyClock);
    ShowSlider(gpuCoreFrequencySlider, gpuCoreFrequencyClock);
    ShowSlider(gpuMemoryFrequencySlider, gpuMemoryFrequencyClock);
}

void OverclockingController::DisplayValues() {
    // A changed value makes Apply available again, except while an apply is still running.
    if (Button* b = ApplyButton.get(); b && !applying_) b->interactable = true;
    ShowValue(cpuFrequencyValueText, cpuFrequencyClock);
    ShowValue(gpuCoreFrequencyValueText, gpuCoreFrequencyClock);
    ShowValue(gpuMemoryFrequencyValueText, gpuMemoryFrequencyClock);
}

void OverclockingController::SetValueCPUFreq() {
    if (cpuFrequencyClock && cpuFrequencySlider.get())
        cpuFrequencyClock->SetValueByMultiplier(cpuFrequencySlider.get()->value());
    DisplayValues();
}

void OverclockingController::SetValueGPUCoreFreq() {
    if (gpuCoreFrequencyClock && gpuCoreFrequencySlider.get())
        gpuCoreFrequencyClock->SetValueByMultiplier(gpuCoreFrequencySlider.get()->value());
    DisplayValues();
}

void OverclockingController::SetValueGPUMemFreq() {
    if (gpuMemoryFrequencyClock && gpuMemoryFrequencySlider.get())
        gpuMemoryFrequencyClock->SetValueByMultiplier(gpuMemoryFrequencySlider.get()->value());
    DisplayValues();
}

// Passes the hash and index rather than the PC pointer, so the command finds the PC itself. The
// flag and the visible circle both block a second press until the delayed callback has run.
void OverclockingController::ApplyOverclocking() {
    Button* apply = ApplyButton.get();
    GameObject* circle = apply ? apply->gameObject()->Find("LoadingCircle") : nullptr;
    if (applying_ || (circle && circle->activeSelf())) return;
    const PC* pc = activePC();
    if (!pc) return;
    applying_ = true;
    if (GameObject* content = apply ? apply->gameObject()->Find("Content") : nullptr)
        content->SetActive(false);
    if (circle) circle->SetActive(true);
    // An empty range becomes an empty optional, which tells the command to leave that clock alone.
    auto clock = [](const std::optional<ClockRange>& r) {
        return r ? std::optional<int>(ClockOf(*r)) : std::nullopt;
    };
    RunCommand(ApplyOverclockingCommand(pc->hwHash, PCReferenceID(), clock(cpuFrequencyClock),
                                        clock(gpuCoreFrequencyClock), clock(gpuMemoryFrequencyClock)));
    // The scene can be closed before the delay ends, so the callback holds a Ref and tests it
    // instead of using a raw this.
    Ref<OverclockingController> self(this);
    TimeUtility::Delay(
        kApplySeconds,
        [self] {
            OverclockingController* c = self.get();
            if (!c) return;
            c->applying_ = false;
            Button* b = c->ApplyButton.get();
            if (!b) return;
            if (GameObject* content = b->gameObject()->Find("Content")) content->SetActive(true);
            if (GameObject* loading = b->gameObject()->Find("LoadingCircle")) loading->SetActive(false);
            b->interactable = false; // until a slider moves
        },
        Ref<Object>(this));
}

void OverclockingController::ResetOverclocking() {
    // The middle of a range is the catalogue clock: at 3000 MHz and a share of 0.12 it runs from
    // 2640 to 3360, and 0.5 gives 3000. A range of zero width belongs to a part without a
    // catalogue clock and is skipped, so it keeps its own clock. The stored PC changes only on the
    // next Apply.
    for (std::optional<ClockRange>* r :
         {&cpuFrequencyClock, &gpuCoreFrequencyClock, &gpuMemoryFrequencyClock})
        if (*r && (*r)->maxValue > (*r)->minValue) (*r)->SetValueByMultiplier(0.5f);
    DisplayValues();
    DisplaySliderValues();
}

void OverclockingController::PlaceMonitor() {
    GameObject* table = WorkshopTable.get();
    const User* user = DataBaseController::localUser();
    if (!table || !user || !user->property) return;
    const int m = Pick(user->property->monitor.prefabId, Monitors.size(), "Monitor model");
    if (m < 0) return;
    GameObject* monitor = Engine::Current().templates().Instantiate(Monitors[static_cast<size_t>(m)], table);
    if (!monitor) return;
    // DestroyPCPrefab spares children with this tag; without it the monitor would go when the case
    // is placed.
    monitor->tag = kMonitorTag;
    // The room's models are made for the room's scale; the table is drawn larger.
    const float s = 1.0f / table->transform.localScale.x;
    // Cancels the table's scale: a table at 4 gives 0.25 here, so the monitor ends up at 1. Only x
    // is read, which assumes a table scaled evenly and not by zero.
    monitor->transform.localScale = {s, s, s};
    monitor->transform.localPosition = {0.14f, 0.195f, 0.04f};
    monitor->transform.SetLocalEulerAngles({0, -12, 0});
}

void OverclockingController::DestroyPCPrefab() {
    GameObject* table = WorkshopTable.get();
    if (!table) return;
    // The first child is the bench itself.
    for (int i = 1; i < table->childCount(); ++i) {
        GameObject* o = table->Child(i);
        if (o->tag != kMonitorTag) Destroy(o);
    }
}

// Clears the old case first, so calling it again replaces the model. A case model without a listed
// colour slot uses slot 0.
void OverclockingController::InstantiatePCPrefab(const PCCase& pcCase) {
    DestroyPCPrefab();
    GameObject* table = WorkshopTable.get();
    const int m = Pick(pcCase.prefabIndex, caseTemplates.size(), "Case model");
    if (!table || m < 0) return;
    const size_t i = static_cast<size_t>(m);
    PlaceCaseModel(table, caseTemplates[i], i < caseColorSlots.size() ? caseColorSlots[i] : 0, pcCase.color,
                   {kCaseScale, kCaseTurnSpeed, kPCAnimationClip});
}

void OverclockingController::Close() {
    Engine::Current().LoadScene(MainController::kBuildIndex);
}

// The hash and index must be stored before the scene loads, because Start reads them to find its
// PC. An index outside the player's list does nothing.
void OverclockActivePC(int pcIndex) {
    const std::vector<PC>* pcs = MainController::PlayerPCs();
    if (!pcs || pcIndex < 0 || pcIndex >= static_cast<int>(pcs->size())) return;
    OverclockingController::PCReferenceID() = pcIndex;
    OverclockingController::activePCHash() = (*pcs)[static_cast<size_t>(pcIndex)].hwHash;
    Engine::Current().LoadScene(OverclockingController::kBuildIndex);
    RayCastController::EnableRayCasts();
}

} // namespace pcw
