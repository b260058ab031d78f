/*
 * Builds the sell panel and carries one sale from price to payout. An opener calls Open for a new
 * panel, then Generate to give it the item's button, the price and the sale action. Sell runs that
 * action and goes on to Close, which the cancel button calls directly. Both check closing_, which
 * stays set once closing starts, so neither a second sale nor a second hide can begin.
 */
#include "items_ui/HWSellController.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "room/RoomMenus.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PrefabsController.h"

namespace pcw {
namespace {

using namespace engine;

GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, HWSellController::kTemplate, {760, 720}, "Sell item",
                                   LanguageKey("sellTitle"));
    auto* c = p.root->AddComponent<HWSellController>();
    BuildLabel(p.window, "Description", "The item leaves your inventory for this price.",
               LanguageKey("sellDescription"), 26, {0.5f, 1}, {0, -96}, {680, 44}, TextAnchor::MiddleCenter,
               ui_style::kMuted);
    GameObject* slot = CreateUIObject("HWPanel", p.window);
    RectTransform::Of(slot)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {220, 260});
    c->HWPanel = slot;

    // "$0.00" only stands until Generate writes the price. The two buttons are 280 wide and 300
    // apart (150 and -150), which leaves a gap of 20.
    Button* sell = BuildPanelButton(p.window, "SellButton", "$0.00", "", Color::RGBA8(67, 160, 71), {0.5f, 0},
                                    {150, 40}, {280, 88});
    OnTap(sell, c, [](HWSellController& self) { self.Sell(); });
    c->SellButton = sell;
    Button* cancel = BuildPanelButton(p.window, "CancelButton", "Cancel", LanguageKey("sellCancel"),
                                      Color::RGBA8(96, 125, 139), {0.5f, 0}, {-150, 40}, {280, 88});
    OnTap(cancel, c, [](HWSellController& self) { self.Close(); });
    c->CancelButton = cancel;
    return p.root;
}

} // namespace

std::string HWSellController::PriceText(float value) {
    char buffer[48];
    // 48 characters hold even the largest float: 39 digits, "$", a minus sign, ".00" and the
    // closing zero make 45.
    std::snprintf(buffer, sizeof buffer, "$%.2f", static_cast<double>(value));
    return buffer;
}

// Call it once per panel: the slot is not emptied first, so another call would lay a second copy
// over the first. Without a slot or copy the picture is left out, but price and action are still
// stored.
void HWSellController::Generate(const Prefab* HWButton, float value, std::function<void()> action) {
    if (GameObject* slot = HWPanel.get()) {
        if (GameObject* copy = PrefabsController::InstantiatePrefab(HWButton, slot, false)) {
            RectTransform* rt = RectTransform::Of(copy);
            rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
            rt->anchoredPosition = {0, 0};
            // The copy only shows the item: a tap on it does nothing here.
            if (auto* button = copy->GetComponent<Button>()) button->interactable = false;
        }
    }
    price = value;
    if (Button* sell = SellButton.get())
        if (GameObject* label = sell->gameObject()->Find("Text"))
            if (auto* text = label->GetComponent<Text>()) text->text = PriceText(value);
    onSell = std::move(action);
}

void HWSellController::Sell() {
    if (closing_ || !onSell) return;
    // Taps during the hide clip sell nothing.
    if (Button* sell = SellButton.get()) sell->interactable = false;
    onSell();
    // Closes whatever the action did, since it reports nothing back: a sale that found the item
    // gone ends the same way.
    Close();
}

void HWSellController::Close() {
    if (closing_) return;
    closing_ = true;
    HidePanel(gameObject(), kHideClip);
}

HWSellController* HWSellController::Open() {
    GameObject* panel = OpenRoomPanel(kTemplate);
    if (!panel) return nullptr;
    panel->SetAsLastSibling();
    return panel->GetComponent<HWSellController>();
}

void HWSellController::RegisterTemplates(engine::Engine& e) {
    // kHideClip is this name followed by "Hide", so the two have to change together.
    RegisterPanelClips(AnimationSystem::Of(e).clips(), "HWSellPanel");
    PrefabsController::Register(e, kTemplate, BuildPanel);
}

} // namespace pcw
