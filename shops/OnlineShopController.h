#pragma once
// The online shop, a panel of the main room (registry template "OnlineShopPanel", opened by the main
// menu's shop button): the whole catalogue one category at a time, each row an offer at 0.97 times
// the whole-dollar factory price, sold in any number through the purchase card. Items of the prize
// rarities are listed but not sold here: their card leads to the fortune wheel or the Santa game.
// The panel holds taps on 3D objects off while it is open; only a purchase changes the record.
#include <functional>
#include <string>

#include "core/HWCategory.h"
#include "core/HWFilter.h"
#include "core/HWValueTypes.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "items_ui/HWContextMenu.h"
#include "shops/OnlineShopPurchaseCommand.h"

namespace engine {
class Engine;
}

namespace pcw {

class OnlineShopController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "OnlineShopPanel";
    static constexpr const char* kHideClip = "OnlineShopHide";
    static constexpr const char* kScreenClip = "ScreenTransitionUp";
    static constexpr double kListSettleSeconds = 0.05;
    // The main-menu entries that open the prize games.
    static constexpr const char* kWheelEntry = "FortuneWheelButton";
    static constexpr const char* kSantaEntry = "SantaButton";

    // The ten category names the shop's buttons pass.
    static const std::vector<std::string>& CategoryNames();

    HWCategory activeCategory = HWCategory::NONE;
    HWFilter activeFilters;
    std::string NoItemPanelMainText = "{0} IS NOT IN THE SHOP";
    std::string NoItemPanelText =
        "So far there is no {0} in the store. Wait for it to appear or look in the WORLD SHOP";

    engine::Ref<engine::GameObject> HWListContent;
    engine::Ref<engine::GameObject> ScreenPanel;
    engine::Ref<engine::GameObject> NoItemPanel; // children "MainText" and "Text"
    engine::Ref<engine::GameObject> FiltersButton;

    // True from the moment a shop panel shows until its Close (one flag for the run).
    static bool& opened();

    void SelectCategory(const std::string& category);
    void FilterButton();
    void Close();
    engine::Routine GenerateHWList(HWCategory category);
    void SetPurchaseResultLoading() {}
    void SetPurchaseResultSuccess();
    void SetPurchaseResultNoMoney();

    // What a tap on a row does, by the item's rarity: the purchase card, or the prize card.
    template <class T> void OpenRow(const T& item);
    // The purchase card's action: q fresh copies of the offer's item for q times its price (q is the
    // pressed card's quantity, 1 to 99).
    template <class T> CommandResult Buy(const HWProduct<T>& offer, int quantity);

    // The card opened last from this panel, and its action (what its action button runs), so that
    // the shop can be driven without the card.
    int lastCardMode = -1;
    std::function<void()> lastCardAction;

    void Start() override;
    void OnDestroy() override;
    static void RegisterTemplates(engine::Engine& engine);

private:
    template <class T> void AddRows(const std::vector<T>& items, bool filter, bool dropSanta);
    void OpenPrize(const char* entry);
    void FinishList();
    bool closing_ = false;
};

} // namespace pcw
