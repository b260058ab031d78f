// The three views of the PC being built: the progress list, the built PC's tiles and the case model.
#include <type_traits>

#include "assembly/BuildingController.h"
#include "assembly/CaseModel.h"
#include "core/PCParts.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "engine/world/MeshBox.h"
#include "items_ui/HWContextMenu.h"
#include "room/PCCaseController.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/PrefabsController.h"
#include "shell/Rolling.h"

namespace pcw {
namespace {

using namespace engine;

// Turns an optional slot into the form AddLine takes: a pointer to the part, or null when nothing
// is installed. The pointer refers into the slot itself, so it is good only while the slot is
// unchanged.
template <class T> const T* Slot(const std::optional<T>& slot) {
    return SlotHoldsPart(slot) ? &*slot : nullptr;
}

} // namespace

// ------------------------------------------------------------------ progress list

void BuildingController::ClearPCHWList() {
    GameObject* content = BuildingProgressLinesContent.get();
    if (!content) return;
    // The loop ends only because DestroyImmediate takes the child out at once; with the deferred
    // Destroy the count would not fall.
    while (content->childCount() > 0)
        DestroyImmediate(content->Child(content->childCount() - 1));
}

// A null part gives the "not installed" line of that kind.
template <class T> void BuildingController::AddLine(LineKind kind, const T* part, bool highlighted) {
    GameObject* content = BuildingProgressLinesContent.get();
    const size_t k = static_cast<size_t>(kind);
    // The kind's number is the index into lineTemplates, so the templates must be in LineKind
    // order. A kind beyond the list gets no line.
    if (!content || k >= lineTemplates.size()) return;
    GameObject* line = Engine::Current().templates().Instantiate(lineTemplates[k], content);
    if (!line) return;
    GameObject* nameObject = line->Find("Name");
    GameObject* indicatorObject = line->Find("Indicator");
    Text* name = nameObject ? nameObject->GetComponent<Text>() : nullptr;
    Image* indicator = indicatorObject ? indicatorObject->GetComponent<Image>() : nullptr;
    if (part) {
        if (name) name->text = part->shortName();
        if (indicator) indicator->color = part->rarityColor();
    } else {
        if (name) {
            name->text = LanguageTranslator::TranslateByKey("buildingNotInstalled");
            // Only the empty line is recoloured; an installed part keeps the name colour of the
            // template.
            name->color = noneNameColor;
        }
        if (indicator) indicator->color = indicatorNone;
    }
    // Set both ways, so the result does not depend on how the template was saved.
    if (auto* background = line->GetComponent<Image>()) background->SetEnabled(highlighted);
}

// Rebuilds the whole list from ActivePC, so it has to run after the PC has changed, as SelectHW
// and DeselectHW do. The case has no line of its own.
void BuildingController::GeneratePCHWList() {
    ClearPCHWList();
    const HWCategory& step = *activeCategory;
    const PC& pc = ActivePC;
    AddLine(LineKind::MotherBoard, Slot(pc.motherBoard), step == HWCategory::MB);
    AddLine(LineKind::CPU, Slot(pc.cpu), step == HWCategory::CPU);
    const bool ram = step == HWCategory::RAM;
    for (const RAM& r : pc.RAMs)
        AddLine(LineKind::RAM, &r, ram);
    // Two modules give two lines, none gives one "not installed" line. The type is spelled out
    // because it cannot be deduced from nullptr.
    if (pc.RAMs.empty()) AddLine<RAM>(LineKind::RAM, nullptr, ram);
    const bool vc = step == HWCategory::VC;
    for (const VideoCard& v : pc.videoCards)
        AddLine(LineKind::VideoCard, &v, vc);
    if (pc.videoCards.empty()) AddLine<VideoCard>(LineKind::VideoCard, nullptr, vc);
    // Hard disks and SSDs share one kind of line, so either step highlights them all.
    const bool disk = step == HWCategory::HDD || step == HWCategory::SSD;
    for (const HDD& d : pc.HDDs)
        AddLine(LineKind::Disk, &d, disk);
    for (const SSD& d : pc.SSDs)
        AddLine(LineKind::Disk, &d, disk);
    // The empty line needs both lists to be empty: one SSD without a hard disk gives just the
    // SSD's line.
    if (pc.HDDs.empty() && pc.SSDs.empty()) AddLine<HDD>(LineKind::Disk, nullptr, disk);
    AddLine(LineKind::PowerSupply, Slot(pc.powerSupply), step == HWCategory::PS);
    AddLine(LineKind::Cooler, Slot(pc.cooler), step == HWCategory::COOLER);
    // Comes last, when all lines are in place.
    if (ScrollViewMagnitude* m = BuildingProgressScrollViewMagnitude.get()) m->Magnetize();
}

// ------------------------------------------------------------------ built PC's tiles

void BuildingController::ShowPCHWList() {
    // The tiles go into the same container as the step list's rows, so those are removed first.
    ClearHWList();
    // ShowItemList may have left this panel open for a step without items.
    if (GameObject* panel = NoItemPanel.get()) panel->SetActive(false);
    GameObject* content = HWScrollContent.get();
    if (!content) return;
    content->SetActive(true);
    // The tap handler can run after the controller is gone, so it holds a Ref and checks it
    // instead of using a plain pointer.
    Ref<BuildingController> self(this);
    ForEachPart(ActivePC, PartOrder::MemoryFirst, [&](const auto& part) {
        using T = std::remove_cvref_t<decltype(part)>;
        GameObject* tile =
            PrefabsController::InstantiatePrefab(GameController::GenerateHWItemPrefab(part), content, false);
        GameObject* buttonObject = tile ? tile->Find("HWButton") : nullptr;
        auto* button = buttonObject ? buttonObject->GetComponent<Button>() : nullptr;
        if (!button) return;
        // The tile keeps the part's hash and finds it again when tapped.
        button->onClick.AddListener(this, [self, hash = part.hwHash] {
            // A part that has since left the PC is not found, and the tap does nothing.
            BuildingController* c = self.get();
            if (const T* item = c ? FindPart<T>(c->ActivePC, hash) : nullptr)
                HWContextMenu(*item, HWContextMenuMode::Overview);
        });
    });
}

// ------------------------------------------------------------------ case model

GameObject* BuildingController::CaseModel() const {
    GameObject* table = WorkshopTable.get();
    if (!table) return nullptr;
    // Searches from the newest child down and stops before child 0, which is never taken for a
    // case. Models already marked for destruction can still be in the list after DestroyPCPrefab,
    // hence the pendingDestroy check.
    for (int i = table->childCount() - 1; i >= 1; --i) {
        GameObject* o = table->Child(i);
        if (o->tag != kMonitorTag && !o->pendingDestroy()) return o;
    }
    return nullptr;
}

void BuildingController::DestroyPCPrefab() {
    GameObject* table = WorkshopTable.get();
    if (!table) return;
    // Counting upwards works because Destroy is deferred and the children keep their places during
    // the loop. Child 0 and the monitors stay.
    for (int i = 1; i < table->childCount(); ++i) {
        GameObject* o = table->Child(i);
        if (o->tag != kMonitorTag) Destroy(o);
    }
}

void BuildingController::InstantiatePCPrefab(const PCCase& pcCase) {
    // The old model goes first, even when no new one can be placed afterwards.
    DestroyPCPrefab();
    GameObject* table = WorkshopTable.get();
    if (!table || PCModels.empty()) return;
    int m = pcCase.prefabIndex;
    // With four models, an index of 4 or -1 is logged and becomes 0, which exists because an empty
    // list has already returned.
    if (m < 0 || m >= static_cast<int>(PCModels.size())) {
        engine::Log::Write("[BUILDING] Case model " + std::to_string(m) +
                           " is out of range; the first is used");
        m = 0;
    }
    const size_t i = static_cast<size_t>(m);
    // The colour slot list may be shorter than the model list; a model without an entry uses slot
    // 0.
    PlaceCaseModel(table, PCModels[i], i < PCModelColorSlots.size() ? PCModelColorSlots[i] : 0, pcCase.color,
                   {kCaseScale, kCaseTurnSpeed, kPCAnimationClip});
}

} // namespace pcw
