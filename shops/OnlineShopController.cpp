/*
 * Builds the online shop panel and runs it from category choice to purchase. A category tap resets
 * the filter and starts a routine that clears the grid, adds a row per matching catalogue entry
 * and, after a short wait, shows a notice if no row came out. A row tap opens a card by rarity: a
 * sale, which ends in a purchase command, or a prize card, which leads to a main menu entry. The
 * panel's closing flag blocks taps during the hide animation, while the opened flag belongs to the
 * run and outlives the panel object.
 */
#include "shops/OnlineShopController.h"

#include <string_view>

#include "core/CPU.h"
#include "core/Cooler.h"
#include "core/GameSession.h"
#include "core/HDD.h"
#include "core/HardWareDB.h"
#include "core/MotherBoard.h"
#include "core/PCCase.h"
#include "core/PowerSupply.h"
#include "core/RAM.h"
#include "core/SSD.h"
#include "core/ThermalGrease.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/ui/UIBuilder.h"
#include "items_ui/HWContextMenuController.h"
#include "items_ui/HWFilterValues.h"
#include "items_ui/HWFiltersController.h"
#include "items_ui/MenuQuantityController.h"
#include "room/MainController.h"
#include "room/RoomMenus.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/Notifications.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"
#include "shell/RunCommand.h"

namespace pcw {
namespace {

using namespace engine;

struct ShopRun {
    bool opened = false;
};

// The flag sits in the session rather than in a panel, so it can be read when no panel exists.
ShopRun& Run() {
    return GameSession::Current().Part<ShopRun>();
}

// The search resumes behind the inserted value, so a value that itself contains the mark cannot
// cause an endless loop. With "CPU", "{0} IS NOT IN THE SHOP" becomes "CPU IS NOT IN THE SHOP".
std::string Replace(std::string text, std::string_view value) {
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
        text.replace(at, 3, value);
    return text;
}

// A button's object name: the category without its blanks ("POWER SUPPLY" → "POWERSUPPLY").
std::string ButtonName(std::string name) {
    std::erase(name, ' ');
    return name;
}

// Besides the layout, this fills the controller's references (screen, grid, notice, filter
// button), which the later methods read. The object names matter too: SelectCategory looks up
// "Window/Categories", and FinishList looks up "MainText" and "Text".
GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, OnlineShopController::kTemplate, {1500, 900}, "Online shop",
                                   LanguageKey("onlineShopTitle"));
    auto* c = p.root->AddComponent<OnlineShopController>();

    // The categories, a column on the left.
    GameObject* categories = CreateUIObject("Categories", p.window);
    RectTransform* crt = RectTransform::Of(categories);
    crt->anchorMin = {0, 0};
    crt->anchorMax = {0, 1};
    crt->pivot = {0, 1};
    crt->anchoredPosition = {40, -100};
    // The height is relative to the window: 900 - 230 gives 670, starting 100 below the top. Ten
    // buttons of 56 with nine gaps of 10 need 650, so an eleventh would not fit.
    crt->sizeDelta = {280, -230};
    auto* column = categories->AddComponent<VerticalLayoutGroup>();
    column->spacing = 10;
    column->childForceExpandHeight = false;
    for (const std::string& name : OnlineShopController::CategoryNames()) {
        Button* b = CreateButton(categories, ButtonName(name), name, Color::RGBA8(58, 123, 213));
        if (auto* image = b->GetComponent<Image>()) image->cornerRadius = 14;
        b->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 56;
        if (GameObject* t = b->gameObject()->Find("Text"))
            if (auto* text = t->GetComponent<Text>()) {
                text->bold = true;
                text->fontSize = 22;
            }
        OnTap(b, c, [name](OnlineShopController& self) { self.SelectCategory(name); });
    }

    // Until a category is chosen, a hint; the screen with the list slides up over it.
    BuildLabel(p.window, "Hint", "Choose a category", LanguageKey("onlineShopChooseCategory"), 34,
               {0.5f, 0.5f}, {170, 0}, {1000, 60}, TextAnchor::MiddleCenter, ui_style::kMuted);
    GameObject* screen = CreateUIObject("Screen", p.window);
    // The inset of 350 clears the category column, which ends at 40 + 280 = 320.
    RectTransform::Of(screen)->Stretch(350, 130, 40, 100);
    AddImage(screen, ui_style::kField)->cornerRadius = 16;
    // Invisible at first, so the hint behind it can be read; the clip played by SelectCategory
    // brings the alpha to 1.
    screen->AddComponent<CanvasGroup>()->alpha = 0;
    screen->AddComponent<engine::Animation>();
    c->ScreenPanel = screen;

    GameObject* content = BuildScrollGrid(screen, {200, 240}, {14, 14}, 5);
    c->HWListContent = content;

    GameObject* none = CreateUIObject("NoItemPanel", screen);
    RectTransform::Of(none)->Stretch(40, 200, 40, 200);
    BuildLabel(none, "MainText", "", "", 36, {0.5f, 1}, {0, -20}, {900, 60});
    BuildLabel(none, "Text", "", "", 26, {0.5f, 1}, {0, -100}, {900, 90}, TextAnchor::MiddleCenter,
               ui_style::kMuted)
        ->wrap = true;
    // Stays hidden until FinishList counts no rows.
    none->SetActive(false);
    c->NoItemPanel = none;

    Button* filters = BuildPanelButton(p.window, "FiltersButton", "Filters", LanguageKey("onlineShopFilters"),
                                       Color::RGBA8(0, 137, 123), {1, 1}, {-40, -22}, {220, 60});
    OnTap(filters, c, [](OnlineShopController& self) { self.FilterButton(); });
    // Shown by SelectCategory, and just for categories that have filter values.
    filters->gameObject()->SetActive(false);
    c->FiltersButton = filters->gameObject();

    Button* close = BuildPanelButton(p.window, "CloseButton", "Close", LanguageKey("panelClose"),
                                     Color::RGBA8(96, 125, 139), {0.5f, 0}, {0, 30}, {300, 80});
    OnTap(close, c, [](OnlineShopController& self) { self.Close(); });
    return p.root;
}

// The action button of the card just opened (the last card under "Canvas").
void HideNewestCardButton(const char* button) {
    GameObject* canvas = Engine::Current().Find("Canvas");
    if (!canvas) return;
    GameObject* newest = nullptr;
    // There is no break on purpose: a later match replaces an earlier one, so with several cards
    // open the last child wins.
    for (const auto& child : canvas->children())
        if (child->name == HWContextMenuController::kRootName) newest = child.get();
    if (!newest) return;
    if (GameObject* b = newest->Find(std::string(HWContextMenuController::kPanel) + "/" + button))
        b->SetActive(false);
}

// Exclusive and Innovation items go to the wheel whatever their kind, programs included. Rarities
// not named here fall to the default and are sold.
template <class T> HWContextMenuMode PrizeMode(const T& item) {
    switch (item.rarity) {
    case Rarity::Exclusive:
    case Rarity::Innovation:
        return HWContextMenuMode::GetInWheel;
    case Rarity::Santa:
        // Programs of the Santa rarity are sold like any other program.
        if constexpr (std::is_same_v<T, OSProgram>) return HWContextMenuMode::Purchase;
        return HWContextMenuMode::Santa;
    default:
        return HWContextMenuMode::Purchase;
    }
}

} // namespace

// These strings serve as button labels, as keys for HWCategory::FindByName and as the values
// GenerateHWList compares with, so a changed spelling must be changed in all of them. A name that
// GenerateHWList doesn't match leaves the list empty.
const std::vector<std::string>& OnlineShopController::CategoryNames() {
    static const std::vector<std::string> names{"MOTHERBOARD",  "CPU",    "RAM", "VIDEOCARD", "DRIVES",
                                                "POWER SUPPLY", "COOLER", "TG",  "OS",        "PC CASE"};
    return names;
}

bool& OnlineShopController::opened() {
    return Run().opened;
}

void OnlineShopController::Start() {
    opened() = true;
    // Paired with EnableRayCasts in Close, which passes the same object.
    RayCastController::DisableRayCasts(gameObject());
}

void OnlineShopController::OnDestroy() {
    // After Close the flag is already down, and a new panel may have raised it again while this
    // one was still hiding; clearing it here would then mark the new panel as closed.
    if (!closing_) opened() = false;
}

void OnlineShopController::SelectCategory(const std::string& name) {
    if (closing_) return;
    const HWCategory* category = HWCategory::FindByName(name);
    if (!category) return; // the buttons pass only the ten names
    // The category is NONE only before the first choice, so the screen animates in once and later
    // choices just swap the rows. The test must come before the assignment below.
    if (activeCategory == HWCategory::NONE)
        if (GameObject* screen = ScreenPanel.get())
            if (auto* a = screen->GetComponent<engine::Animation>()) a->Play(kScreenClip);
    activeCategory = *category;
    // The chosen category's button stands out.
    if (GameObject* column = gameObject()->Find("Window/Categories"))
        for (const auto& b : column->children())
            if (auto* image = b->GetComponent<Image>())
                image->color =
                    b->name == ButtonName(name) ? Color::RGBA8(30, 80, 160) : Color::RGBA8(58, 123, 213);
    // The categories without filter values (thermal grease, systems) keep the filter as it was.
    const bool filterable = HWFilterValues::HasFilters(activeCategory);
    // Choosing a category, even the current one again, drops the filter set before. A filter left
    // over from another category does no harm, because GenerateHWList passes false for the filter
    // of thermal grease and systems.
    if (filterable) activeFilters = HWFilterValues::NewFilter(activeCategory);
    if (GameObject* b = FiltersButton.get()) b->SetActive(filterable);
    StartRoutine(GenerateHWList(activeCategory));
}

void OnlineShopController::FilterButton() {
    if (closing_) return;
    // The panel may be destroyed before the filter window answers, so the callback holds a Ref and
    // checks it instead of capturing this.
    Ref<OnlineShopController> ref(this);
    HWFiltersController::Open(activeCategory, [ref](HWFilter& chosen) {
        OnlineShopController* self = ref.get();
        if (!self) return;
        self->activeFilters = chosen;
        // The same category is listed again, now with the chosen filter.
        self->StartRoutine(self->GenerateHWList(self->activeCategory));
    });
}

// Adds a row per entry that passes the tests. It can be called more than once for one list, as for
// drives, since it appends and never clears.
template <class T>
void OnlineShopController::AddRows(const std::vector<T>& items, bool filter, bool dropSanta) {
    GameObject* content = HWListContent.get();
    if (!content) return;
    for (const T& item : items) {
        // Kinds without an ApplyFilter for this filter type compile without the test, so for them
        // the filter argument has no effect.
        if constexpr (requires { item.ApplyFilter(activeFilters); })
            if (filter && !item.ApplyFilter(activeFilters)) continue;
        // Santa items are left out of the list altogether here; where the caller passes false they
        // get a row, and OpenRow decides what their card does.
        if (dropSanta && item.rarity == Rarity::Santa) continue;
        GameObject* row = PrefabsController::InstantiatePrefab(GameController::GenerateHWButtonPrefab(item),
                                                               content, false);
        auto* button = row ? row->GetComponent<Button>() : nullptr;
        if (!button) continue;
        // The row keeps its own copy of the catalogue entry: the card and the purchase use it.
        OnTap(button, this, [item](OnlineShopController& self) { self.OpenRow(item); });
    }
}

// The category is taken by value, so the coroutine owns its copy and the name reference below does
// not depend on the caller's object.
Routine OnlineShopController::GenerateHWList(HWCategory category) {
    if (GameObject* content = HWListContent.get())
        for (const auto& child : content->children())
            engine::Destroy(child.get());
    const std::string& name = category.name;
    if (name == "MOTHERBOARD") AddRows(HardWareDB::motherBoards(), true, true);
    if (name == "CPU") AddRows(HardWareDB::cpus(), true, true);
    if (name == "RAM") AddRows(HardWareDB::RAMs(), true, true);
    if (name == "VIDEOCARD") AddRows(HardWareDB::videoCards(), true, true);
    // Both drive kinds share one list, hard disks first. Santa SSDs are kept, unlike Santa hard
    // disks, and their rows open the Santa card.
    if (name == "DRIVES") {
        AddRows(HardWareDB::HDDs(), true, true);
        AddRows(HardWareDB::SSDs(), true, false);
    }
    if (name == "POWER SUPPLY") AddRows(HardWareDB::PowerSupplys(), true, true);
    if (name == "COOLER") AddRows(HardWareDB::Coolers(), true, true);
    if (name == "TG") AddRows(HardWareDB::ThermalGreases(), false, true);
    // Systems come first, then programs. Santa entries stay in because PrizeMode sells programs of
    // that rarity.
    if (name == "OS") {
        AddRows(HardWareDB::OSs(), false, false);
        AddRows(HardWareDB::OSPrograms(), false, false);
    }
    if (name == "PC CASE") AddRows(HardWareDB::PCCases(), true, true);
    // The rows cleared above are gone at the end of this frame.
    co_await WaitSeconds(kListSettleSeconds);
    FinishList();
}

// Decides between the list and the empty notice. A missing grid or notice ends it without a
// change.
void OnlineShopController::FinishList() {
    GameObject* content = HWListContent.get();
    GameObject* none = NoItemPanel.get();
    if (!content || !none) return;
    size_t rows = 0;
    // Rows already marked for destruction are skipped, or old rows could hide the notice for an
    // empty category.
    for (const auto& child : content->children())
        if (!child->pendingDestroy()) ++rows;
    none->SetActive(rows == 0);
    if (rows) return;
    // The notice text is filled from the active category at this moment: for PC CASE the title
    // reads "PC CASE IS NOT IN THE SHOP".
    auto set = [&](const char* child, const std::string& text) {
        if (GameObject* o = none->Find(child))
            if (auto* t = o->GetComponent<Text>()) t->text = Replace(text, activeCategory.name);
    };
    set("MainText", NoItemPanelMainText);
    set("Text", NoItemPanelText);
}

// Opens the card for a tapped row and stores its mode and action in the controller, so the action
// can also be run without the card. The action holds a Ref, because it may run after the panel is
// gone.
template <class T> void OnlineShopController::OpenRow(const T& item) {
    if (closing_) return;
    const HWContextMenuMode mode = PrizeMode(item);
    Ref<OnlineShopController> ref(this);
    lastCardMode = static_cast<int>(mode);
    if (mode == HWContextMenuMode::GetInWheel || mode == HWContextMenuMode::Santa) {
        const char* entry = mode == HWContextMenuMode::Santa ? kSantaEntry : kWheelEntry;
        // Until the prize game is there, the card only shows the item: no action, no button.
        if (!RoomMenus::Current().FindMainMenuEntry(entry)) {
            // Clears the action of an earlier card, which would otherwise still be run for this
            // item.
            lastCardAction = nullptr;
            // Constructing the card is what opens it; the local variable is not needed afterwards.
            // It must exist before the next call, which searches for the newest card under the
            // canvas.
            [[maybe_unused]] HWContextMenu card(item, mode);
            HideNewestCardButton(mode == HWContextMenuMode::Santa ? "SantaButton" : "WheelButton");
            return;
        }
        // Capturing the bare pointer is fine here, since entry points to one of the class's string
        // constants, which live as long as the program.
        lastCardAction = [ref, entry] {
            if (OnlineShopController* self = ref.get()) self->OpenPrize(entry);
        };
        [[maybe_unused]] HWContextMenu card(item, mode, lastCardAction);
        return;
    }
    // The row's offer: its price from the entry's factory price, its item restored from the catalogue.
    const HWProduct<T> offer(item.factoryPrice, item.Copy().Restore());
    // The offer is captured by copy, so the purchase doesn't depend on the row, which a new list
    // destroys.
    lastCardAction = [ref, offer] {
        OnlineShopController* self = ref.get();
        if (!self) return;
        // The pressed card's own quantity box, even when another card opened over it.
        const MenuQuantityController* box = MenuQuantityController::GetInstance();
        // Without a quantity box, as when the action is run with no card open, one piece is
        // bought.
        self->Buy(offer, box ? box->Quantity : 1);
    };
    [[maybe_unused]] HWContextMenu card(offer, lastCardAction);
}

// The menu entry is opened first and the shop closes after it; the shop closes even when no room
// controller is found.
void OnlineShopController::OpenPrize(const char* entry) {
    if (MainController* room = MainController::Find()) room->OpenMainMenuEntry(entry);
    Close();
}

// The command multiplies the unit price by the quantity: an item with a factory price of 100 is
// offered at 97, so three cost 291. Success and lack of money each raise a toast. Other outcomes,
// such as a quantity outside 1 to 99 or an entry gone from the catalogue, raise none here, so a
// caller must look at the returned result.
template <class T> CommandResult OnlineShopController::Buy(const HWProduct<T>& offer, int quantity) {
    OnlineShopPurchaseCommand<T> command(offer.hardWare, offer.price, quantity);
    CommandResult result = RunCommand(command);
    if (result.done())
        SetPurchaseResultSuccess();
    else if (command.refusal() == OnlineShopPurchaseCommand<T>::Refusal::NoMoney)
        SetPurchaseResultNoMoney();
    return result;
}

void OnlineShopController::SetPurchaseResultSuccess() {
    Notifications::SuccessPurchase();
}

void OnlineShopController::SetPurchaseResultNoMoney() {
    Notifications::NoMoney();
}

// Starts the hide animation and can be called repeatedly; later calls return at once. The closing
// flag is set first, and from then on category, filter and row taps are ignored.
void OnlineShopController::Close() {
    if (closing_) return;
    closing_ = true;
    // Lowered now rather than on destruction, so the shop counts as closed while it is still
    // fading out.
    opened() = false;
    RayCastController::EnableRayCasts(gameObject());
    HidePanel(gameObject(), kHideClip);
}

void OnlineShopController::RegisterTemplates(engine::Engine& e) {
    AnimationClips& clips = AnimationSystem::Of(e).clips();
    // The resulting clip name is "OnlineShopPanelShow", made from the template name that
    // BuildPanel also hands to BuildModalPanel.
    clips.Register(MakeShowClip(std::string(kTemplate) + "Show"));
    clips.Register(MakeHideClip(kHideClip));
    AnimationClip up;
    up.name = kScreenClip;
    up.length = 0.3f;
    // The fade starts from 0, the alpha BuildPanel gives the screen, and takes the clip's full 0.3
    // seconds, while the scale grows from 0.96 to 1.
    up.Add(AnimProperty::Alpha, {{0, {0, 0, 0}}, {0.3f, {1, 0, 0}}});
    up.Add(AnimProperty::Scale, {{0, {0.96f, 0.96f, 1}, Interpolation::Smooth}, {0.3f, {1, 1, 1}}});
    clips.Register(up);
    PrefabsController::Register(e, kTemplate, BuildPanel);
}

// The purchase of every kind, for callers outside this file (tests, benchmarks).
#define PCW_ONLINE_SHOP_KIND_(T)                                                                             \
    template void OnlineShopController::OpenRow<T>(const T&);                                                \
    template CommandResult OnlineShopController::Buy<T>(const HWProduct<T>&, int);
// The template bodies are in this source file, so other files can link only against the kinds
// instantiated here. A new item kind needs its own line in this list.
PCW_ONLINE_SHOP_KIND_(PCCase)
PCW_ONLINE_SHOP_KIND_(MotherBoard)
PCW_ONLINE_SHOP_KIND_(CPU)
PCW_ONLINE_SHOP_KIND_(RAM)
PCW_ONLINE_SHOP_KIND_(VideoCard)
PCW_ONLINE_SHOP_KIND_(HDD)
PCW_ONLINE_SHOP_KIND_(SSD)
PCW_ONLINE_SHOP_KIND_(PowerSupply)
PCW_ONLINE_SHOP_KIND_(Cooler)
PCW_ONLINE_SHOP_KIND_(ThermalGrease)
PCW_ONLINE_SHOP_KIND_(OS)
PCW_ONLINE_SHOP_KIND_(OSProgram)
#undef PCW_ONLINE_SHOP_KIND_

} // namespace pcw
