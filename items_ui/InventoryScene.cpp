// The inventory scene's objects: the top bar with the close and filters buttons, the tab bar, the
// item grid and the empty-list note.
#include "engine/Engine.h"
#include "engine/ui/UIBuilder.h"
#include "items_ui/InventoryController.h"
#include "room/QualitySettings.h"
#include "room/RoomMenus.h"
#include "shell/BackKey.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PrefabsController.h"

namespace pcw {
namespace {

using namespace engine;

// object is the name InventoryMenuController::SetActive looks for, so it must be unique within the
// bar. category points at the shared constant itself, since the start tab is picked by comparing
// addresses.
struct Tab {
    const char* object;
    const HWCategory* category;
    const char* label;
    const char* key;
};

// Table order is the order of the tabs in the bar. Only the addresses of the categories are taken
// here; their names are read later in BuildTab, so the table does not depend on those constants
// being initialised first.
const Tab kTabs[] = {
    {"MotherboardsTab", &HWCategory::MB, "Boards", LanguageKey("inventoryTabMotherboards")},
    {"CPUTab", &HWCategory::CPU, "CPUs", LanguageKey("inventoryTabCPUs")},
    {"RAMTab", &HWCategory::RAM, "Memory", LanguageKey("inventoryTabRAM")},
    {"VideoCardsTab", &HWCategory::VC, "Video cards", LanguageKey("inventoryTabVideoCards")},
    {"DrivesTab", &HWCategory::DRIVES, "Drives", LanguageKey("inventoryTabDrives")},
    {"PowerSuppliesTab", &HWCategory::PS, "Power", LanguageKey("inventoryTabPowerSupplies")},
    {"CoolersTab", &HWCategory::COOLER, "Coolers", LanguageKey("inventoryTabCoolers")},
    {"ThermalGreaseTab", &HWCategory::TG, "Grease", LanguageKey("inventoryTabThermalGrease")},
    {"SoftwareTab", &HWCategory::OS, "Software", LanguageKey("inventoryTabSoftware")},
    {"CasesTab", &HWCategory::PCCase, "Cases", LanguageKey("inventoryTabCases")},
};

constexpr Color kBackground = Color::RGBA8(226, 231, 237);
constexpr Color kBar = Color::RGBA8(38, 50, 56);

// current gives the tab its starting look. Neither controller's Start calls SetActive, so without
// it no tab would be marked until the first tap.
void BuildTab(GameObject* bar, const Tab& tab, InventoryController* screen, InventoryMenuController* menu,
              bool current) {
    GameObject* o = CreateUIObject(tab.object, bar);
    RectTransform::Of(o)->sizeDelta = {176, 84};
    // Fully transparent, yet it takes the taps for the whole tab; the fill and the label have
    // raycastTarget off so they do not get in its way.
    Image* hit = AddImage(o, Color{0, 0, 0, 0});
    auto* button = o->AddComponent<Button>();
    button->targetGraphic = Ref<Graphic>(hit);
    button->interactable = !current;
    // The fill has to be created before the label: it lies behind it, and SetActive expects the
    // fill as child 0 and the label as child 1.
    GameObject* fill = CreateUIObject("Fill", o);
    RectTransform::Of(fill)->Stretch();
    Image* fillImage = AddImage(fill, current ? menu->ActiveColor : menu->IdleColor);
    fillImage->cornerRadius = 18;
    fillImage->raycastTarget = false;
    Text* label = CreateText(o, "Text", tab.label, 26, TextAnchor::MiddleCenter,
                             current ? ui_style::kTextLight : ui_style::kTextDark);
    label->bold = true;
    label->raycastTarget = false;
    RectTransform::Of(label->gameObject())->Stretch(6, 0, 6, 0);
    AddTranslator(label, tab.key);
    // Own copies for the tap action, which outlives this call.
    const std::string category = tab.category->name;
    const std::string name = tab.object;
    Ref<InventoryMenuController> menuRef(menu);
    // Shows the category first, then moves the mark to this tab, which also makes it untappable
    // until another one is chosen.
    OnTap(button, screen, [category, name, menuRef](InventoryController& self) {
        self.SetCategory(category);
        if (InventoryMenuController* m = menuRef.get()) m->SetActive(name);
    });
}

void BuildInventory(Scene&) {
    CreateGameController();
    CreatePrefabsController();
    GameObject::Create("Frame Rate")->AddComponent<ApplicationTargetFramRate>();
    Canvas* canvas = CreateCanvas("Canvas");
    GameObject* root = canvas->gameObject();
    GameObject* screenObject = GameObject::Create(InventoryController::kObjectName);
    auto* screen = screenObject->AddComponent<InventoryController>();

    GameObject* background = CreateUIObject("Background", root);
    RectTransform::Of(background)->Stretch();
    AddImage(background, kBackground)->cornerRadius = 0;

    GameObject* top = CreateUIObject("TopBar", root);
    RectTransform* topRect = RectTransform::Of(top);
    topRect->anchorMin = {0, 1};
    topRect->anchorMax = {1, 1};
    topRect->pivot = {0.5f, 1};
    // The anchors span the full width, so a width of 0 means no difference from the parent; only
    // the height of 130 is a real size.
    topRect->sizeDelta = {0, 130};
    AddImage(top, kBar)->cornerRadius = 0;
    Text* title = BuildLabel(top, "Title", "Inventory", LanguageKey("mainMenuInventory"), 44, {0, 0.5f},
                             {280, 0}, {420, 90}, TextAnchor::MiddleLeft, ui_style::kTextLight);
    title->bold = true;
    Button* close = BuildPanelButton(top, "CloseButton", "Back", LanguageKey("inventoryBack"),
                                     Color::RGBA8(96, 125, 139), {0, 0.5f}, {40, 0}, {200, 90});
    OnTap(close, screen, [](InventoryController& self) { self.Close(); });
    BackKey::Add(screenObject, close); // the back key leaves the screen when no panel takes it
    Button* filters = BuildPanelButton(top, "FiltersButton", "Filters", LanguageKey("filtersTitle"),
                                       ui_style::kAccent, {1, 0.5f}, {-40, 0}, {220, 90});
    OnTap(filters, screen, [](InventoryController& self) { self.OpenFilters(); });
    // Handed to the screen because DisplayItemsForCategory hides this button on tabs without
    // filters.
    screen->FiltersButton = filters->gameObject();

    GameObject* bar = CreateUIObject("Tabs", root);
    // Ten tabs of 176 with nine gaps of 10 make 1760 + 90 = 1850, the width of the bar. Starting
    // 150 below the top leaves 20 under the top bar. Another tab or a wider one means new numbers
    // here.
    RectTransform::Of(bar)->Place({0.5f, 1}, {0.5f, 1}, {0, -150}, {1850, 84});
    auto* tabsLayout = bar->AddComponent<HorizontalLayoutGroup>();
    tabsLayout->spacing = 10;
    auto* menu = bar->AddComponent<InventoryMenuController>();
    // The marked tab must be the category that InventoryController::Start shows, so change both
    // together.
    for (const Tab& tab : kTabs)
        BuildTab(bar, tab, screen, menu, tab.category == &HWCategory::MB);

    GameObject* list = CreateUIObject("Items", root);
    // The tabs end 150 + 84 = 234 below the top; the 260 keeps the list clear of them.
    RectTransform::Of(list)->Stretch(40, 30, 40, 260);
    AddImage(list, ui_style::kPanel)->cornerRadius = 24;
    GameObject* content = BuildScrollGrid(list, {220, 260}, {24, 24}, 7, 20);
    screen->ItemsContent = content;

    // A child of the list, not of the grid's content: ClearInventory destroys everything in the
    // content, and the content is hidden while buttons are built.
    GameObject* empty = CreateUIObject("EmptyInventoryPanel", list);
    RectTransform::Of(empty)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 200});
    Text* none = BuildLabel(empty, "Text", "Nothing here yet", LanguageKey("inventoryEmpty"), 40,
                            {0.5f, 0.5f}, {0, 30}, {880, 70});
    none->bold = true;
    BuildLabel(empty, "Hint", "Parts you buy in the shops show up here.", LanguageKey("inventoryEmptyHint"),
               28, {0.5f, 0.5f}, {0, -40}, {880, 50}, TextAnchor::MiddleCenter, ui_style::kMuted);
    // Hidden until DisplayItemsForCategory has counted the items, so the note does not show before
    // the first count.
    empty->SetActive(false);
    screen->EmptyInventoryPanel = empty;
}

} // namespace

// Puts the scene and its menu button under the same number, kBuildIndex; with different numbers
// the button would lead to another scene.
void InventoryController::Register(engine::Engine& engine) {
    engine.scenes().Register(kBuildIndex, "Inventory", BuildInventory);
    MainMenuEntry button("InventoryButton", "Inventory", LanguageKey("mainMenuInventory"), 100);
    button.scene = kBuildIndex;
    RoomMenus::Of(engine).AddMainMenuEntry(std::move(button));
}

} // namespace pcw
