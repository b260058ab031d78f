/*
 * Shows the PCs of the local user's inventory as a grid of tappable entries and passes the chosen
 * one to a callback. Open creates the panel and calls Initialize, which stores the callback and
 * builds the entries. A tap leads to Select, which finds the PC again by hash, asks refusal,
 * closes the panel and then runs the callback. RegisterTemplates has to come before Open.
 */
#include "economy/PCSelectController.h"

#include "economy/SellPCCommand.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PopupDialog.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"

namespace pcw {
namespace {

using namespace engine;

// Points into the live inventory, so the result is good only until the list changes. Null means no
// user or no inventory; an empty list still gives a pointer, which is why GenerateUI tests for
// both.
const std::vector<PC>* RoomPCs() {
    const User* user = DataBaseController::localUser();
    return user && user->inventory ? &user->inventory->pc : nullptr;
}

// GenerateUI finds the children by the names "Icon" and "ColorIndicator" and skips one it can't
// find, so a rename here loses the picture or the colour without an error.
GameObject* BuildEntry(GameObject* parent) {
    Button* b = CreateButton(parent, PCSelectController::kEntryTemplate, "", Color::RGBA8(245, 247, 250));
    if (GameObject* t = b->gameObject()->Find("Text")) t->SetActive(false);
    if (auto* image = b->GetComponent<Image>()) image->cornerRadius = 16;
    GameObject* icon = CreateUIObject("Icon", b->gameObject());
    RectTransform::Of(icon)->Stretch(20, 20, 20, 44);
    // Not a raycast target, like the mark below, so that a tap on the picture reaches the button.
    AddImage(icon, Color::RGBA8(255, 255, 255))->raycastTarget = false;
    GameObject* mark = CreateUIObject("ColorIndicator", b->gameObject());
    RectTransform::Of(mark)->Place({0.5f, 0}, {0.5f, 0}, {0, 16}, {120, 14});
    Image* markImage = AddImage(mark, Color::RGBA8(150, 156, 166));
    markImage->cornerRadius = 7;
    markImage->raycastTarget = false;
    return b->gameObject();
}

GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, PCSelectController::kTemplate, {1100, 760}, "Choose a PC",
                                   LanguageKey("pcSelectTitle"));
    auto* c = p.root->AddComponent<PCSelectController>();
    GameObject* list = CreateUIObject("List", p.window);
    RectTransform::Of(list)->Stretch(40, 140, 40, 110);
    AddImage(list, ui_style::kField)->cornerRadius = 16;
    GameObject* content = BuildScrollGrid(list, {220, 220}, {14, 14}, 4);
    c->MainPanel = content;
    Text* none = BuildLabel(p.window, "NoOnePC", "There is no PC in your room.", LanguageKey("pcSelectNoPC"),
                            30, {0.5f, 0.5f}, {0, 0}, {900, 80}, TextAnchor::MiddleCenter, ui_style::kMuted);
    none->gameObject()->SetActive(false);
    c->NoOnePC = none->gameObject();
    Button* close = BuildPanelButton(p.window, "CloseButton", "Close", LanguageKey("panelClose"),
                                     Color::RGBA8(96, 125, 139), {0.5f, 0}, {0, 34}, {300, 88});
    OnTap(close, c, [](PCSelectController& self) { self.Close(); });
    return p.root;
}

} // namespace

// Paired with the EnableRayCasts call in Close and CloseImmidiately.
void PCSelectController::Start() {
    RayCastController::DisableRayCasts(gameObject());
}

void PCSelectController::Initialize(std::function<void(const PC&)> action) {
    onSelect = std::move(action);
    GenerateUI();
}

void PCSelectController::GenerateUI() {
    const std::vector<PC>* pcs = RoomPCs();
    GameObject* list = MainPanel.get();
    if (!pcs || pcs->empty()) {
        if (GameObject* none = NoOnePC.get()) none->SetActive(true);
        return;
    }
    if (GameObject* none = NoOnePC.get()) none->SetActive(false);
    if (!list) return;
    // Entries of an earlier call go first, or a second call would list each PC twice.
    for (const auto& child : list->children())
        engine::Destroy(child.get());
    const GameController* colors = GameController::GetGameControllerInstance();
    for (const PC& pc : *pcs) {
        GameObject* entry = Engine::Current().templates().Instantiate(PCButtonPrefab, list);
        if (!entry) continue;
        if (pc.pcCase) {
            if (GameObject* icon = entry->Find("Icon"))
                if (auto* image = icon->GetComponent<Image>()) image->SetSprite(pc.pcCase->iconSprite());
            // A colour outside the table, including a negative one that the cast turns into a huge
            // number, leaves the mark in the grey from BuildEntry.
            const size_t colour = static_cast<size_t>(pc.pcCase->color);
            if (colors && colour < colors->pcCaseColors.size())
                if (GameObject* mark = entry->Find("ColorIndicator"))
                    if (auto* image = mark->GetComponent<Image>())
                        image->color = colors->pcCaseColors[colour];
        }
        // The entry keeps a copy of the hash instead of a reference or an index, since the
        // inventory may change while the panel is open.
        if (auto* button = entry->GetComponent<Button>())
            OnTap(button, this, [hash = pc.hwHash](PCSelectController& self) { self.Select(hash); });
    }
}

void PCSelectController::Select(const std::string& pcHash) {
    if (closing_) return;
    if (!onSelect) {
        engine::Log::Write("[PC SELECT] On Select Action is NULL");
        return;
    }
    const std::vector<PC>* pcs = RoomPCs();
    const int i = pcs ? SellPCCommand::IndexOf(*pcs, pcHash, -1) : -1;
    // The PC is no longer in the list: the tap does nothing and the panel stays open.
    if (i < 0) return;
    const PC& pc = (*pcs)[static_cast<size_t>(i)];
    // An empty refusal function lets every PC through. A refused PC leaves the panel open for
    // another choice.
    if (const std::string why = refusal ? refusal(pc) : std::string(); !why.empty()) {
        PopupDialog::Show(PopupType::Error, LanguageTranslator::TranslateByKey(why));
        return;
    }
    const PC chosen = pc; // the action may change the list
    // Copied out because onSelect belongs to the component that the next line destroys.
    std::function<void(const PC&)> action = onSelect;
    CloseImmidiately();
    action(chosen);
}

// closing_ stays set while the hide clip plays, so further taps on entries or the button are
// ignored.
void PCSelectController::Close() {
    if (closing_) return;
    closing_ = true;
    RayCastController::EnableRayCasts(gameObject());
    HidePanel(gameObject(), kHideClip);
}

// Used by Select: the panel goes without a hide clip, before the callback runs.
void PCSelectController::CloseImmidiately() {
    if (closing_) return;
    closing_ = true;
    RayCastController::EnableRayCasts(gameObject());
    engine::Destroy(gameObject());
}

// The entries are already built on return, but refusal is read at tap time, so a caller can still
// replace it on the returned picker.
PCSelectController* PCSelectController::Open(std::function<void(const PC&)> action) {
    GameObject* canvas = Engine::Current().Find("Canvas");
    GameObject* copy = PrefabsController::InstantiatePrefab(PrefabsController::Get(kTemplate), canvas, false);
    auto* picker = copy ? copy->GetComponent<PCSelectController>() : nullptr;
    if (picker) picker->Initialize(std::move(action));
    return picker;
}

void PCSelectController::RegisterTemplates(engine::Engine& e) {
    RegisterPanelClips(AnimationSystem::Of(e).clips(), "PCSelectPanel");
    e.templates().Register(kEntryTemplate, BuildEntry);
    PrefabsController::Register(e, kTemplate, BuildPanel);
}

} // namespace pcw
