/*
 * Opens an item card and sets which of its controls are visible. Open copies the template under
 * "Canvas", lets the card fill itself from the item, hands over the action and then applies the
 * mode. An offer's price goes in last, over the Buy button's text and into the quantity box.
 * Controls are found by path under the card's panel, and one that is absent is skipped.
 */
#include "items_ui/HWContextMenu.h"

#include <initializer_list>
#include <string>
#include <variant>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "items_ui/HWContextMenuController.h"
#include "items_ui/HWContextMenuRows.h"
#include "items_ui/MenuQuantityController.h"
#include "shell/PrefabsController.h"

namespace pcw {
namespace {

using engine::GameObject;

// The name may itself be a path: Open passes "BuyButton/Text" to reach the label inside the
// button.
GameObject* Control(HWContextMenuController& card, const char* name) {
    return card.gameObject()->Find(std::string(HWContextMenuController::kPanel) + "/" + name);
}

// Shows exactly the named controls of the ten.
void ShowOnly(HWContextMenuController& card, std::initializer_list<const char*> shown) {
    for (const char* name : HWContextMenu::kControls) {
        bool on = false;
        // The names are compared as text, since equal string literals need not share one address.
        for (const char* s : shown)
            on = on || std::string_view(s) == name;
        if (GameObject* o = Control(card, name)) o->SetActive(on);
    }
}

} // namespace

// Touches only this pair of buttons, so the other controls keep their state; ShowOnly is what
// hides the rest.
void HWContextMenu::SelectMode(HWContextMenuController& card) {
    if (GameObject* o = Control(card, "SelectButton")) o->SetActive(true);
    if (GameObject* o = Control(card, "DeselectButton")) o->SetActive(false);
}

void HWContextMenu::DeselectMode(HWContextMenuController& card) {
    if (GameObject* o = Control(card, "SelectButton")) o->SetActive(false);
    if (GameObject* o = Control(card, "DeselectButton")) o->SetActive(true);
}

void HWContextMenu::GenerateHWContextMode(HWContextMenuController& card, HWContextMenuMode mode) {
    // There is no default case, and values outside the enum can arrive, because the opener set in
    // RegisterItemCard casts a plain int.
    switch (mode) {
    case HWContextMenuMode::Inventory:
        ShowOnly(card, {"SellButton"});
        break;
    case HWContextMenuMode::Building:
        break;
    case HWContextMenuMode::BuildingSelect:
        SelectMode(card);
        ShowOnly(card, {"SelectButton"});
        break;
    case HWContextMenuMode::BuildingDeselect:
        DeselectMode(card);
        ShowOnly(card, {"DeselectButton"});
        break;
    case HWContextMenuMode::Purchase:
        ShowOnly(card, {"BuyButton", "Quantity"});
        break;
    case HWContextMenuMode::Overview:
        ShowOnly(card, {"OKButton"});
        break;
    case HWContextMenuMode::GetInWheel:
        ShowOnly(card, {"WheelButton"});
        break;
    case HWContextMenuMode::Santa:
        ShowOnly(card, {"SantaButton"});
        break;
    case HWContextMenuMode::CompanyWithdraw:
        ShowOnly(card, {"Withdraw"});
        break;
    case HWContextMenuMode::CompanyDeposit:
        ShowOnly(card, {"Deposit"});
        break;
    }
}

void HWContextMenu::Open(ItemRef item, HWContextMenuMode mode, Action action, const float* offerPrice) {
    GameObject* canvas = engine::Engine::Current().Find("Canvas");
    Prefab* prefab = PrefabsController::Get(HWContextMenuController::kTemplate);
    // The caller's action is dropped here without being run.
    if (!canvas || !prefab) {
        engine::Log::Write("[ITEM CARD] No \"Canvas\" or no card template in this scene; no card opens");
        return;
    }
    GameObject* root = PrefabsController::InstantiatePrefab(prefab, canvas, false);
    auto* card = root ? root->GetComponent<HWContextMenuController>() : nullptr;
    if (!card) return;
    // The variant holds a pointer to one of the item kinds; visiting it picks the matching
    // GenerateHWContextMenu overload at compile time. A null pointer leaves the card with its
    // template content.
    std::visit(
        [card](const auto* it) {
            if (it) card->GenerateHWContextMenu(*it);
        },
        item);
    // Without an action the card keeps the one it was copied with.
    if (action) card->submitButtonAction = std::move(action);
    GenerateHWContextMode(*card, mode);
    // Set only by the shop offer constructor. It points to a local variable there, so the price
    // must be read during this call and the pointer not kept.
    if (offerPrice) {
        const std::string label = DollarText(static_cast<double>(*offerPrice));
        if (GameObject* t = Control(*card, "BuyButton/Text"))
            if (auto* text = t->GetComponent<engine::Text>()) text->text = label;
        if (MenuQuantityController* box = card->quantityBox()) box->SetOfferPrice(*offerPrice);
    }
}

} // namespace pcw
