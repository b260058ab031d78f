#pragma once
// The item card: the one modal panel through which every screen shows a single item with one action
// button chosen by a mode. A constructor opens one card and keeps nothing; callers discard the object.
// The card copies what it shows, so the item may be gone by the time its button is pressed: the
// caller's action finds its target again by hash.
#include <array>
#include <functional>
#include <type_traits>

#include "core/HWValueTypes.h"
#include "core/ItemKinds.h"
#include "shell/ItemCard.h"

namespace pcw {

class HWContextMenuController;

enum class HWContextMenuMode : int {
    Inventory = 0,
    Building = 1,
    BuildingSelect = 2,
    BuildingDeselect = 3,
    Purchase = 4,
    Overview = 5,
    GetInWheel = 6,
    Santa = 7,
    CompanyWithdraw = 8,
    CompanyDeposit = 9,
};

class HWContextMenu {
public:
    using Action = std::function<void()>;

    template <class T>
    requires std::is_constructible_v<ItemRef, const T*> HWContextMenu(const T& item, HWContextMenuMode mode) {
        Open(ItemRef(&item), mode, {}, nullptr);
    }
    template <class T>
    requires std::is_constructible_v<ItemRef, const T*> HWContextMenu(const T& item, HWContextMenuMode mode,
                                                                      Action submitButtonAction) {
        Open(ItemRef(&item), mode, std::move(submitButtonAction), nullptr);
    }
    // A shop offer: the purchase card, its Buy button reading "$" and the price.
    template <class T>
    requires std::is_constructible_v<ItemRef, const T*> HWContextMenu(const HWProduct<T>& offer,
                                                                      Action submitButtonAction) {
        const float price = offer.price;
        Open(ItemRef(&offer.hardWare), HWContextMenuMode::Purchase, std::move(submitButtonAction), &price);
    }

    // The ten switchable controls under "HWContextMenuPanel", in the template's order.
    static constexpr std::array<const char*, 10> kControls{
        "SellButton",  "SelectButton", "DeselectButton", "OKButton", "BuyButton",
        "WheelButton", "SantaButton",  "Deposit",        "Withdraw", "Quantity"};
    // Shows the mode's controls and hides the others; Building and values outside the modes leave
    // the controls as they are.
    static void GenerateHWContextMode(HWContextMenuController& card, HWContextMenuMode mode);
    static void SelectMode(HWContextMenuController& card);
    static void DeselectMode(HWContextMenuController& card);

private:
    static void Open(ItemRef item, HWContextMenuMode mode, Action action, const float* offerPrice);
};

} // namespace pcw
