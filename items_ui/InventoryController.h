#pragma once
// The inventory screen (scene 2): the player's loose items one category at a time, each opening its
// item card; the card's sell button opens the sell panel, whose sale removes the item and pays its
// price. The tabs' look is InventoryMenuController's. Hardware tabs with filters offer the filters
// panel, which narrows the shown list until another tab is chosen.
//
// Buttons keep the kind and hash of their item, never a pointer: every action finds the item again
// in the live record and does nothing when it is gone.
#include <string>
#include <vector>

#include "core/HWCategory.h"
#include "core/HWFilter.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Engine;
}

namespace pcw {

class HWSellController;

class InventoryController : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "Inventory Controller";
    static constexpr int kBuildIndex = 2;
    static constexpr int kMainRoomScene = 1;

    HWCategory activeCategory{HWCategory::MB.name};
    engine::Ref<engine::GameObject> ItemsContent;
    engine::Ref<engine::GameObject> EmptyInventoryPanel;
    engine::Ref<engine::GameObject> FiltersButton; // shown on tabs whose category has filters
    // The filter of the shown tab (all ALL when the tab is chosen).
    HWFilter activeFilter;

    void Start() override;
    // The tabs' action: the category of that name.
    void SetCategory(const std::string& category);
    void DisplayItemsForCategory(const HWCategory& itemsCategory);
    void ClearInventory();
    // Loads the main room.
    void Close();

    // The tap on the button of an item of kind T: its card in mode Inventory, whose sell button opens
    // the sell panel. Nothing when the item is gone.
    template <class T> void OpenCard(const std::string& hwHash);
    // The card's sell action: a sell panel for the item over everything; null when the item is gone.
    template <class T> HWSellController* OpenSellPanel(const std::string& hwHash);
    // The filters panel for the shown tab; its Apply filters the list.
    void OpenFilters();

    // The scene and the main room's inventory button.
    static void Register(engine::Engine& engine);
};

// The tab bar: each direct child is one tab button.
class InventoryMenuController : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Button>> menuButtons;
    engine::Color ActiveColor = engine::Color::RGBA8(58, 123, 213);
    engine::Color IdleColor = engine::Color::RGBA8(236, 239, 241);

    void Start() override;
    // Marks the tab of that object name as the current one, every other as idle.
    void SetActive(const std::string& buttonName);
};

} // namespace pcw
