/*
 * Builds and drives the instant-sale panel for one PC. Initialize stores the PC's index and hash,
 * and ShowItems looks the PC up again from them instead of keeping a pointer. Sell passes both to
 * a SellPCCommand, hands the index the command reports to RemovePCCase and closes the panel.
 * BuildPanel names the children of the sell button, and ShowItems and Sell find them by those
 * names.
 */
#include "economy/SellPCController.h"

#include "core/PCParts.h"
#include "economy/SellPCCommand.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "player/User.h"
#include "room/PCMenu.h"
#include "room/PartCardButton.h"
#include "shell/GameController.h"
#include "shell/ItemCard.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/NumberText.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"
#include "shell/RunCommand.h"

namespace pcw {
namespace {

using namespace engine;

GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, SellPCController::kTemplate, {1100, 800}, "Sell PC",
                                   LanguageKey("sellPCTitle"));
    auto* c = p.root->AddComponent<SellPCController>();
    BuildLabel(p.window, "Description", "The PC is sold at once, at its instant price.",
               LanguageKey("sellPCDescription"), 26, {0.5f, 1}, {0, -96}, {960, 44}, TextAnchor::MiddleCenter,
               ui_style::kMuted);

    GameObject* list = CreateUIObject("List", p.window);
    RectTransform::Of(list)->Stretch(40, 150, 40, 140);
    AddImage(list, ui_style::kField)->cornerRadius = 16;
    GameObject* content = BuildScrollGrid(list, {220, 260}, {14, 14}, 4);
    c->Content = content;

    // The sell button shows "Sell" over the price; a spinner stands in while the sale runs.
    Button* sell = BuildPanelButton(p.window, "SellButton", "", "", Color::RGBA8(67, 160, 71), {0.5f, 0},
                                    {170, 34}, {300, 88});
    // The button's own label is hidden because the "Content" child below brings two labels of its
    // own.
    if (GameObject* t = sell->gameObject()->Find("Text")) t->SetActive(false);
    GameObject* face = CreateUIObject("Content", sell->gameObject());
    RectTransform::Of(face)->Stretch(0, 0, 0, 0);
    Text* label = BuildLabel(face, "Label", "Sell", LanguageKey("pcMenuSell"), 22, {0.5f, 1}, {0, -8},
                             {280, 30}, TextAnchor::MiddleCenter, ui_style::kTextLight);
    // Keeps the label from catching the taps meant for the button beneath it.
    label->raycastTarget = false;
    Text* value = BuildLabel(face, "Value", "$0.00", "", 30, {0.5f, 0}, {0, 8}, {280, 42},
                             TextAnchor::MiddleCenter, ui_style::kTextLight);
    value->bold = true;
    value->raycastTarget = false;
    Text* spinner = BuildLabel(sell->gameObject(), "LoadingCircle", "...", "", 34, {0.5f, 0.5f}, {0, 0},
                               {280, 60}, TextAnchor::MiddleCenter, ui_style::kTextLight);
    spinner->raycastTarget = false;
    spinner->gameObject()->SetActive(false);
    OnTap(sell, c, [](SellPCController& self) { self.Sell(); });
    c->SellButton = sell->gameObject();

    Button* close = BuildPanelButton(p.window, "CloseButton", "Close", LanguageKey("panelClose"),
                                     Color::RGBA8(96, 125, 139), {0.5f, 0}, {-170, 34}, {300, 88});
    OnTap(close, c, [](SellPCController& self) { self.Close(); });
    return p.root;
}

} // namespace

void SellPCController::Start() {
    RayCastController::DisableRayCasts(gameObject());
}

// Both fields are reset first, so an index outside the list leaves PCID at -1 and ActivePCIndex
// then reports no PC.
void SellPCController::Initialize(int pcid) {
    PCID = -1;
    PCHash.clear();
    const std::vector<PC>* pcs = MainController::PlayerPCs();
    if (pcs && pcid >= 0 && pcid < static_cast<int>(pcs->size())) {
        PCID = pcid;
        PCHash = (*pcs)[static_cast<size_t>(pcid)].hwHash;
    }
    engine::Log::Write("[SELL PC] Done");
}

int SellPCController::ActivePCIndex() const {
    const std::vector<PC>* pcs = MainController::PlayerPCs();
    if (!pcs || PCID < 0) return -1;
    // PCID serves as the first place to look. If the PC was seen at 2 and entry 0 has since gone,
    // the hash search finds it at 1.
    return SellPCCommand::IndexOf(*pcs, PCHash, PCID);
}

// The pointer leads into the inventory's vector, so it holds only until PCs are added or removed.
// Ask again after a command instead of keeping it.
PC* SellPCController::ActivePC() const {
    const int i = ActivePCIndex();
    return i < 0 ? nullptr : &(*MainController::PlayerPCs())[static_cast<size_t>(i)];
}

void SellPCController::ShowItems() {
    GameObject* content = Content.get();
    if (!content) return;
    // The old cards go before the PC is looked up: a repeated call does not double them, and a PC
    // that is gone leaves no stale parts behind.
    for (const auto& child : content->children())
        engine::Destroy(child.get());
    const PC* pc = ActivePC();
    if (!pc) return;
    if (GameObject* sell = SellButton.get())
        if (GameObject* v = sell->Find("Content/Value"))
            if (auto* text = v->GetComponent<Text>())
                text->text = "$" + FixedText(pc->GetInstantlyPrice(), 2);
    ForEachPart(*pc, PartOrder::MemoryFirst,
                [&](const auto& part) { AddPartCardButton(this, content, part); });
}

void SellPCController::Sell() {
    if (sold_ || closing_) return;
    GameObject* sell = SellButton.get();
    GameObject* face = sell ? sell->Find("Content") : nullptr;
    GameObject* spinner = sell ? sell->Find("LoadingCircle") : nullptr;
    if (face) face->SetActive(false);
    if (spinner) spinner->SetActive(true);
    // A named object and not a temporary, because removedAt() is read from it after the run.
    SellPCCommand command(PCHash, PCID);
    const CommandResult result = RunCommand(command);
    if (face) face->SetActive(true);
    if (spinner) spinner->SetActive(false);
    if (!result.done()) {
        if (result.status != CommandStatus::Refused)
            engine::Log::Write("[SELL PC] The PC is gone; nothing sold");
        return;
    }
    // Off for good: a second tap would find no PC anyway, and must not look like it could.
    sold_ = true;
    if (sell)
        if (auto* b = sell->GetComponent<Button>()) b->interactable = false;
    // Uses the place where the PC was really sold, not PCID: the two differ when the list moved
    // after the panel was opened.
    RemovePCCase(command.removedAt());
    Close();
}

// Runs once, whether called by the close button or by a finished sale, and turns back on the taps
// that Start turned off for this object.
void SellPCController::Close() {
    if (closing_) return;
    closing_ = true;
    RayCastController::EnableRayCasts(gameObject());
    HidePanel(gameObject(), kHideClip);
}

void SellPCController::RegisterTemplates(engine::Engine& e) {
    RegisterPanelClips(AnimationSystem::Of(e).clips(), "SellPCPanel");
    PrefabsController::Register(e, kTemplate, BuildPanel);
}

} // namespace pcw
