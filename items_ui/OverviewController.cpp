/*
 * Builds a panel of part buttons for one PC and opens a part's card on a tap. BuildPanel makes the
 * window and its grid, Initialize binds the panel to a PC by index and hash, and ShowItems, which
 * needs that binding, fills the grid. Each tap goes through OpenCard, which looks the PC and the
 * part up afresh in the live record. Start takes a hold on ray casts that Close gives back.
 */
#include "items_ui/OverviewController.h"

#include <vector>

#include "core/PCParts.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "items_ui/HWContextMenu.h"
#include "room/RoomMenus.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"

namespace pcw {
namespace {

using namespace engine;

// The listener keeps the part's hash and a checked reference to the panel, not the part itself:
// the record can change between building the button and the tap, and a pointer into it could then
// dangle.
template <class T> void AddButton(OverviewController* panel, GameObject* content, const T& part) {
    GameObject* copy =
        PrefabsController::InstantiatePrefab(GameController::GenerateHWButtonPrefab(part), content, false);
    auto* button = copy ? copy->GetComponent<Button>() : nullptr;
    if (!button) return;
    Ref<OverviewController> ref(panel);
    button->onClick.AddListener(panel, [ref, hash = part.hwHash] {
        if (OverviewController* self = ref.get()) self->OpenCard<T>(hash);
    });
}

GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, OverviewController::kTemplate, {1100, 880}, "PC overview",
                                   LanguageKey("overviewTitle"));
    auto* c = p.root->AddComponent<OverviewController>();
    BuildLabel(p.window, "Description", "The parts of the PC on the desk. Tap one to see it.",
               LanguageKey("overviewDescription"), 26, {0.5f, 1}, {0, -96}, {960, 44},
               TextAnchor::MiddleCenter, ui_style::kMuted);

    GameObject* list = CreateUIObject("List", p.window);
    RectTransform::Of(list)->Stretch(40, 150, 40, 140);
    AddImage(list, ui_style::kField)->cornerRadius = 16;
    GameObject* content = BuildScrollGrid(list, {220, 260}, {14, 14}, 4);
    c->Content = content;

    Button* close = BuildPanelButton(p.window, "CloseButton", "Close", LanguageKey("panelClose"),
                                     Color::RGBA8(96, 125, 139), {0.5f, 0}, {0, 34}, {300, 88});
    OnTap(close, c, [](OverviewController& self) { self.Close(); });
    return p.root;
}

} // namespace

void OverviewController::Start() {
    // A hold of its own: closing gives the switch back as it was, whatever else holds it.
    RayCastController::DisableRayCasts(gameObject());
}

void OverviewController::Initialize(int pcid) {
    // Unbinds first, so a bad index leaves no earlier PC in place; ActivePC then gives null and
    // the grid stays empty.
    PCID = -1;
    PCHash.clear();
    const std::vector<PC>* pcs = MainController::PlayerPCs();
    if (!pcs || pcid < 0 || pcid >= static_cast<int>(pcs->size())) return;
    PCID = pcid;
    PCHash = (*pcs)[static_cast<std::size_t>(pcid)].hwHash;
}

PC* OverviewController::ActivePC() const {
    std::vector<PC>* pcs = MainController::PlayerPCs();
    if (!pcs || PCID < 0) return nullptr;
    const int n = static_cast<int>(pcs->size());
    // The index alone is not enough: if the PC at 0 is removed, index 1 now names what was at 2.
    if (PCID < n && (*pcs)[static_cast<std::size_t>(PCID)].hwHash == PCHash)
        return &(*pcs)[static_cast<std::size_t>(PCID)];
    // The list moved under the panel: the same PC by its hash, never another one.
    if (PCHash.empty()) return nullptr;
    for (PC& pc : *pcs)
        if (pc.hwHash == PCHash) return &pc;
    return nullptr;
}

void OverviewController::ShowItems() {
    GameObject* content = Content.get();
    if (!content) return;
    // Destruction must be immediate, since the loop ends on childCount reaching zero; a deferred
    // one would leave the count unchanged and spin forever.
    while (content->childCount() > 0)
        engine::DestroyImmediate(content->Child(content->childCount() - 1));
    const PC* pc = ActivePC();
    if (!pc) return;
    // Case, board, CPU, memory, cards, disks, SSDs, supply, cooler; a missing part is passed by.
    ForEachPart(*pc, PartOrder::MemoryFirst, [&](const auto& part) { AddButton(this, content, part); });
}

template <class T> void OverviewController::OpenCard(const std::string& hwHash) const {
    const PC* pc = ActivePC();
    const T* part = pc ? FindPart<T>(*pc, hwHash) : nullptr;
    if (part) HWContextMenu(*part, HWContextMenuMode::Overview);
}

void OverviewController::Close() {
    // A second call would release the ray cast hold and start the hide clip again.
    if (closing_) return;
    closing_ = true;
    // The same object that Start passed, so this ends the panel's own hold.
    RayCastController::EnableRayCasts(gameObject());
    HidePanel(gameObject(), kHideClip);
}

void OverviewController::Register(engine::Engine& e) {
    RegisterPanelClips(AnimationSystem::Of(e).clips(), "OverviewPanel");
    PrefabsController::Register(e, kTemplate, BuildPanel);
    RoomMenus::Of(e).AddPCMenuEntry({"OverviewButton", "Overview", LanguageKey("pcMenuOverview"), 40,
                                     RoomMenus::OpenPCPanel(kTemplate, true)});
}

// OpenCard is a template defined in this source, so other sources can link to it just for the
// types instantiated here; a new part type needs its own line.
template void OverviewController::OpenCard<PCCase>(const std::string&) const;
template void OverviewController::OpenCard<MotherBoard>(const std::string&) const;
template void OverviewController::OpenCard<CPU>(const std::string&) const;
template void OverviewController::OpenCard<RAM>(const std::string&) const;
template void OverviewController::OpenCard<VideoCard>(const std::string&) const;
template void OverviewController::OpenCard<HDD>(const std::string&) const;
template void OverviewController::OpenCard<SSD>(const std::string&) const;
template void OverviewController::OpenCard<PowerSupply>(const std::string&) const;
template void OverviewController::OpenCard<Cooler>(const std::string&) const;

} // namespace pcw
