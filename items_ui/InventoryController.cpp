/*
 * Fills the inventory screen with item buttons and takes a tap through card, sell panel and sale
 * back to a rebuilt list. A category name is turned into one or two item types; from there
 * templates carry the type, and callbacks keep only the item's hash. Tab changes, applied filters
 * and finished sales all come back to DisplayItemsForCategory, which works on activeCategory and
 * activeFilter. The tab bar's controller at the end only repaints the tabs and does not touch the
 * list.
 */
#include "items_ui/InventoryController.h"

#include <type_traits>

#include "core/ItemKinds.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/UIBuilder.h"
#include "items_ui/HWContextMenu.h"
#include "items_ui/HWFilterValues.h"
#include "items_ui/HWFiltersController.h"
#include "items_ui/HWSellCommand.h"
#include "items_ui/HWSellController.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "shell/GameController.h"
#include "shell/PrefabsController.h"
#include "shell/RunCommand.h"

namespace pcw {
namespace {

using namespace engine;

void Log(const std::string& line) {
    engine::Log::Write("[INVENTORY] " + line);
}

// The lists a category shows, in order; false for a name without a row.
template <class Fn> bool ForEachKindShown(const std::string& name, Fn&& fn) {
    // The type cannot be deduced from an argument, hence the explicit operator() calls below. fn
    // gets a KindTag<T>, from which callers recover T with KindType<decltype(kind)>.
    auto one = [&]<class T>() { fn(KindTag<T>{}); };
    if (name == HWCategory::MB.name)
        one.template operator()<MotherBoard>();
    else if (name == HWCategory::CPU.name)
        one.template operator()<CPU>();
    else if (name == HWCategory::RAM.name)
        one.template operator()<RAM>();
    else if (name == HWCategory::VC.name)
        one.template operator()<VideoCard>();
    else if (name == HWCategory::DRIVES.name) {
        // Two lists under one tab: fn runs twice, hard disks first, so a caller that counts has to
        // add up rather than assign.
        one.template operator()<HDD>();
        one.template operator()<SSD>();
    } else if (name == HWCategory::PS.name)
        one.template operator()<PowerSupply>();
    else if (name == HWCategory::COOLER.name)
        one.template operator()<Cooler>();
    else if (name == HWCategory::TG.name)
        one.template operator()<ThermalGrease>();
    else if (name == HWCategory::OS.name) {
        one.template operator()<OS>();
        one.template operator()<OSProgram>();
    } else if (name == HWCategory::PCCase.name)
        one.template operator()<PCCase>();
    else
        return false;
    return true;
}

// Null when there is no local user or the user has no inventory. Callers fetch it anew for each
// action instead of keeping the pointer.
Inventory* PlayerInventory() {
    User* user = DataBaseController::localUser();
    return user && user->inventory ? &*user->inventory : nullptr;
}

// The result is for immediate use: a sale erases entries from these lists, so anything that waits
// for a tap must keep the hash instead.
template <class T> const T* FindItem(const std::string& hwHash) {
    const Inventory* inventory = PlayerInventory();
    return inventory ? inventory->GetItemByHash<T>(hwHash) : nullptr;
}

// Decided per type at compile time: a kind without a matching ApplyFilter is shown whatever the
// picks are.
template <class T> bool Admits(const T& item, const HWFilterPicks& picks) {
    if constexpr (requires { item.ApplyFilter(picks); })
        return item.ApplyFilter(picks);
    else
        return true;
}

template <class T> void AddButton(InventoryController* screen, GameObject* content, const T& item) {
    GameObject* copy =
        PrefabsController::InstantiatePrefab(GameController::GenerateHWButtonPrefab(item), content, false);
    auto* button = copy ? copy->GetComponent<Button>() : nullptr;
    if (!button) return;
    Ref<InventoryController> ref(screen);
    // The hash is copied into the listener because item refers to a list entry that may be erased
    // before the tap. The screen is held through a Ref, so a tap after it has gone does nothing.
    button->onClick.AddListener(screen, [ref, hash = item.hwHash] {
        if (InventoryController* self = ref.get()) self->OpenCard<T>(hash);
    });
}

} // namespace

void InventoryController::Start() {
    DisplayItemsForCategory(HWCategory::MB);
}

void InventoryController::SetCategory(const std::string& category) {
    DisplayItemsForCategory(HWCategory(category));
}

// Callers may pass activeCategory itself: the comparison then finds the same tab, and a filter
// that has entries survives the rebuild.
void InventoryController::DisplayItemsForCategory(const HWCategory& itemsCategory) {
    ClearInventory();
    // A new tab starts unfiltered; the same tab shown again (after a sale, a filter) keeps its filter.
    if (!(activeCategory == itemsCategory) || activeFilter.filters.empty())
        activeFilter = HWFilterValues::NewFilter(itemsCategory);
    // Must follow the comparison above, which needs the previous tab.
    activeCategory = itemsCategory;
    if (GameObject* filters = FiltersButton.get())
        filters->SetActive(HWFilterValues::HasFilters(itemsCategory));
    GameObject* content = ItemsContent.get();
    const Inventory* inventory = PlayerInventory();

    // Counts what is owned before filtering: 2 HDDs and 3 SSDs give 5 on the drives tab. The empty
    // note therefore stays hidden when a filter rejects everything, and shows when there is no
    // inventory at all.
    std::size_t count = 0;
    const bool known = ForEachKindShown(itemsCategory.name, [&](auto kind) {
        if (inventory) count += inventory->ListOf<KindType<decltype(kind)>>().size();
    });
    // For an unknown name the old buttons are already gone and the category is stored; the empty
    // note stays as it was.
    if (!known) return;
    if (GameObject* empty = EmptyInventoryPanel.get()) empty->SetActive(count == 0);
    if (!content || !inventory) return;
    const HWFilterPicks picks(activeFilter);
    // Built while hidden: each button's template is looked up by name in the scene, and a hidden
    // list is not searched, so a long list does not make every look-up walk the buttons before it.
    content->SetActive(false);
    ForEachKindShown(itemsCategory.name, [&](auto kind) {
        using T = KindType<decltype(kind)>;
        for (const T& item : inventory->ListOf<T>())
            if (Admits(item, picks)) AddButton(this, content, item);
    });
    content->SetActive(true);
}

void InventoryController::ClearInventory() {
    GameObject* content = ItemsContent.get();
    if (!content) return;
    // The loop ends only because DestroyImmediate takes the child out at once; a deferred destroy
    // would leave childCount unchanged and spin forever.
    while (content->childCount() > 0)
        engine::DestroyImmediate(content->Child(content->childCount() - 1));
}

void InventoryController::Close() {
    engine::Engine::Current().LoadScene(kMainRoomScene);
}

template <class T> void InventoryController::OpenCard(const std::string& hwHash) {
    const T* item = FindItem<T>(hwHash);
    if (!item) return;
    Ref<InventoryController> ref(this);
    HWContextMenu(*item, HWContextMenuMode::Inventory, [ref, hwHash] {
        if (InventoryController* self = ref.get()) self->OpenSellPanel<T>(hwHash);
    });
}

template <class T> HWSellController* InventoryController::OpenSellPanel(const std::string& hwHash) {
    const T* item = FindItem<T>(hwHash);
    if (!item) {
        Log("The item to sell is gone");
        return nullptr;
    }
    const Prefab* button = GameController::GenerateHWButtonPrefab(*item);
    // This price is only for display. HWSellCommand reads GetPrice again when it runs, and that is
    // the amount paid.
    const float price = item->GetPrice();
    HWSellController* panel = HWSellController::Open();
    if (!panel) return nullptr;
    Ref<InventoryController> ref(this);
    panel->Generate(button, price, [ref, hwHash] {
        // Made at the confirming tap, not when the panel opens, so it is checked against the
        // inventory as it is then.
        HWSellCommand<T> sale(hwHash);
        const CommandResult result = RunCommand(sale);
        if (!result.done()) {
            Log("Nothing to sell: the item has left the inventory");
            return;
        }
        // Rebuilds after the sale has changed the list; passing the current category keeps the
        // tab's filter.
        if (InventoryController* self = ref.get()) self->DisplayItemsForCategory(self->activeCategory);
    });
    return panel;
}

void InventoryController::OpenFilters() {
    Ref<InventoryController> ref(this);
    HWFiltersController::Open(activeCategory, [ref](HWFilter& filter) {
        InventoryController* self = ref.get();
        if (!self) return;
        // Stored before the rebuild, which sees the same category and so uses this filter instead
        // of starting a new one, provided it has entries.
        self->activeFilter = filter;
        self->DisplayItemsForCategory(self->activeCategory);
    });
}

// The member templates are defined in this source file, so other files can link only to the kinds
// instantiated here. A new kind needs a line below as well as a branch in ForEachKindShown.
#define PCW_INVENTORY_KIND_(T)                                                                               \
    template void InventoryController::OpenCard<T>(const std::string&);                                      \
    template HWSellController* InventoryController::OpenSellPanel<T>(const std::string&);
PCW_INVENTORY_KIND_(PCCase)
PCW_INVENTORY_KIND_(MotherBoard)
PCW_INVENTORY_KIND_(CPU)
PCW_INVENTORY_KIND_(RAM)
PCW_INVENTORY_KIND_(VideoCard)
PCW_INVENTORY_KIND_(HDD)
PCW_INVENTORY_KIND_(SSD)
PCW_INVENTORY_KIND_(PowerSupply)
PCW_INVENTORY_KIND_(Cooler)
PCW_INVENTORY_KIND_(ThermalGrease)
PCW_INVENTORY_KIND_(OS)
PCW_INVENTORY_KIND_(OSProgram)
#undef PCW_INVENTORY_KIND_

// ---------------------------------------------------------------- tab bar

void InventoryMenuController::Start() {
    // Cleared first so that a repeated Start does not list a tab twice. Children without a Button
    // are skipped.
    menuButtons.clear();
    for (const auto& child : gameObject()->children())
        if (auto* button = child->GetComponent<Button>()) menuButtons.emplace_back(button);
}

// Matches the object name, not the visible label. A name that fits no tab leaves them all idle and
// tappable.
void InventoryMenuController::SetActive(const std::string& buttonName) {
    for (const Ref<Button>& ref : menuButtons) {
        Button* button = ref.get();
        if (!button) continue;
        const bool current = button->gameObject()->name == buttonName;
        button->interactable = !current;
        GameObject* tab = button->gameObject();
        // Parts are found by position, as BuildTab creates them: child 0 is the fill, child 1 the
        // label.
        if (tab->childCount() > 0)
            if (auto* image = tab->Child(0)->GetComponent<Image>())
                image->color = current ? ActiveColor : IdleColor;
        if (tab->childCount() > 1)
            if (auto* label = tab->Child(1)->GetComponent<Text>())
                label->color = current ? ui_style::kTextLight : ui_style::kTextDark;
    }
}

} // namespace pcw
