/*
 * Shows one PC's parts in a panel and, on confirmation, has a command take that PC apart.
 * Initialize stores the PC's index and hash; later lookups try the index first and then the hash,
 * since the list can change while the panel is open. ShowItems rebuilds the cards from the PC
 * found that way. Disassemble hands both values to the command, removes the case at the index it
 * reports and closes the panel. Ray casts are disabled in Start and enabled again in Close.
 */
#include "room/DisassembleController.h"

#include <type_traits>
#include <vector>

#include "core/PCParts.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "player/User.h"
#include "room/DisassemblePCCommand.h"
#include "room/PCMenu.h"
#include "room/PartCardButton.h"
#include "shell/GameController.h"
#include "shell/ItemCard.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"
#include "shell/RunCommand.h"

namespace pcw {
namespace {

using namespace engine;

void Log(const std::string& line) {
    engine::Log::Write("[DISASSEMBLE] " + line);
}

GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, DisassembleController::kTemplate, {1100, 800}, "Disassemble PC",
                                   LanguageKey("disassembleTitle"));
    auto* c = p.root->AddComponent<DisassembleController>();
    BuildLabel(p.window, "Description", "Every part goes back to your inventory.",
               LanguageKey("disassembleDescription"), 26, {0.5f, 1}, {0, -96}, {960, 44},
               TextAnchor::MiddleCenter, ui_style::kMuted);

    GameObject* list = CreateUIObject("List", p.window);
    RectTransform::Of(list)->Stretch(40, 150, 40, 140);
    AddImage(list, ui_style::kField)->cornerRadius = 16;
    GameObject* content = BuildScrollGrid(list, {220, 260}, {14, 14}, 4);
    c->Content = content;

    Button* confirm =
        BuildPanelButton(p.window, "SellButton", "Disassemble", LanguageKey("disassembleConfirm"),
                         Color::RGBA8(229, 57, 53), {0.5f, 0}, {170, 34}, {300, 88});
    OnTap(confirm, c, [](DisassembleController& self) { self.Disassemble(); });
    c->SellButton = confirm->gameObject();
    Button* close = BuildPanelButton(p.window, "CloseButton", "Close", LanguageKey("panelClose"),
                                     Color::RGBA8(96, 125, 139), {0.5f, 0}, {-170, 34}, {300, 88});
    OnTap(close, c, [](DisassembleController& self) { self.Close(); });
    return p.root;
}

} // namespace

void DisassembleController::Start() {
    RayCastController::DisableRayCasts(gameObject());
}

void DisassembleController::Initialize(int pcid) {
    PCID = pcid;
    // Cleared first, so a bad index leaves no hash of an earlier PC behind.
    PCHash.clear();
    const std::vector<PC>* pcs = MainController::PlayerPCs();
    if (pcs && pcid >= 0 && pcid < static_cast<int>(pcs->size()))
        PCHash = (*pcs)[static_cast<size_t>(pcid)].hwHash;
    else
        PCID = -1;
}

int DisassembleController::ActivePCIndex() const {
    const std::vector<PC>* pcs = MainController::PlayerPCs();
    if (!pcs || PCID < 0) return -1;
    const int n = static_cast<int>(pcs->size());
    // The index alone is not enough: once PC 0 is removed, PC 2 sits at 1 and index 2 names
    // another PC or none.
    if (PCID < n && (*pcs)[static_cast<size_t>(PCID)].hwHash == PCHash) return PCID;
    // The list moved under the panel: the same PC by its hash, never another one.
    if (PCHash.empty()) return -1;
    for (int i = 0; i < n; ++i)
        if ((*pcs)[static_cast<size_t>(i)].hwHash == PCHash) return i;
    return -1;
}

PC* DisassembleController::ActivePC() const {
    const int i = ActivePCIndex();
    // Points into the player's vector, so adding or removing a PC can invalidate it; look it up
    // again instead of keeping it.
    return i < 0 ? nullptr : &(*MainController::PlayerPCs())[static_cast<size_t>(i)];
}

void DisassembleController::ShowItems() {
    GameObject* content = Content.get();
    if (!content) return;
    for (const auto& child : content->children())
        engine::Destroy(child.get());
    const PC* pc = ActivePC();
    if (!pc) return;
    ForEachPart(*pc, PartOrder::MemoryFirst,
                [&](const auto& part) { AddPartCardButton(this, content, part); });
}

// Takes the PC as an rvalue because its parts are moved out, so the caller must not use it as a
// whole PC afterwards. The type of each part, stripped of its reference, picks the list: a CPU
// goes to the end of the cpu list.
void DisassembleController::ReturnParts(PC&& pc, Inventory& inventory) {
    ForEachPart(pc, PartOrder::MemoryFirst, [&](auto& part) {
        inventory.ListOf<std::remove_cvref_t<decltype(part)>>().push_back(std::move(part));
    });
}

void DisassembleController::Disassemble() {
    // A tap can still arrive while the panel is hiding; it must not run a second command.
    if (closing_) return;
    DisassemblePCCommand command(PCHash, PCID);
    const CommandResult result = RunCommand(command);
    if (!result.done()) {
        if (result.status != CommandStatus::Refused)
            Log("The PC of this panel is gone; nothing is taken apart");
        return;
    }
    // Uses the command's index, since the PC may no longer be at PCID.
    RemovePCCase(command.removedAt());
    Close();
}

void DisassembleController::Close() {
    // Lets the closing steps run once, so one enabling answers the one disabling in Start.
    if (closing_) return;
    closing_ = true;
    RayCastController::EnableRayCasts(gameObject());
    HidePanel(gameObject(), kHideClip);
}

void DisassembleController::RegisterTemplates(engine::Engine& e) {
    RegisterPanelClips(AnimationSystem::Of(e).clips(), "DisassemblePanel");
    PrefabsController::Register(e, kTemplate, BuildPanel);
}

} // namespace pcw
