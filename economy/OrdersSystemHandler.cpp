/*
 * Builds the orders panel and runs it: a customer list on the left, and the selected order with
 * its requirements, reward and action buttons on the right. Opening fills the list from the
 * player's stored orders and selects the first; selecting an order copies it into activeOrder,
 * picks the PC to compare it with in activePC, and redraws the right side from those two. Accept,
 * deliver and decline go through RunCommand with the order's hash, and the panel changes its state
 * according to the result. The closing_ flag is set once by Close, and from then on the actions
 * and reopening do nothing. Handlers stored outside the panel hold a Ref to it and check it before
 * use, since they can outlive the panel.
 */
#include "economy/OrdersSystemHandler.h"

#include <cmath>

#include "core/EditorHelper.h"
#include "core/GameSession.h"
#include "core/TimeUtility.h"
#include "economy/OrderCommands.h"
#include "economy/OrderSystemController.h"
#include "economy/RewardStack.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "room/GameRateController.h"
#include "room/MainController.h"
#include "shell/ButtonLoading.h"
#include "shell/ButtonStatesHandler.h"
#include "shell/GameController.h"
#include "shell/InterstitialAdsController.h"
#include "shell/LanguageChanger.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/NumberText.h"
#include "shell/PrefabsController.h"
#include "shell/RayCastController.h"
#include "shell/RunCommand.h"
#include "shell/TutorialController.h"

namespace pcw {
namespace {

using namespace engine;

// Kept as a part of the current GameSession, so the callback belongs to the session and not to one
// panel: it can be set before a panel exists and stays set for the next one.
struct PanelRun {
    std::function<void()> onOpen;
};

// The line and entry colours are used in idle and active pairs by the ButtonStatesHandler elements
// below; an entry or line is built with the idle colour, so it looks right before any state is
// set.
const Color kIdleLine = Color::RGBA8(236, 239, 241);
const Color kMetLine = Color::RGBA8(200, 230, 201);
const Color kIdleEntry = Color::RGBA8(245, 247, 250);
const Color kActiveEntry = Color::RGBA8(227, 238, 252);
const Color kGreen = Color::RGBA8(67, 160, 71);
const Color kRed = Color::RGBA8(229, 57, 53);

void SetShown(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
// Accepts a reference to an object or to a component; for a component the whole object that
// carries it is switched, so hiding a Button hides its children too. An empty reference is
// skipped.
template <class T> void SetShown(const Ref<T>& r, bool on) {
    if (T* t = r.get()) {
        if constexpr (std::is_same_v<T, GameObject>)
            t->SetActive(on);
        else
            t->gameObject()->SetActive(on);
    }
}
void SetText(const Ref<Text>& t, const std::string& value) {
    if (Text* text = t.get()) text->text = value;
}
// Returns null when the object, the child or its Text is absent, so callers test the result. The
// child names passed in must match those given in the Build functions.
Text* ChildText(GameObject* o, const char* name) {
    GameObject* c = o ? o->Find(name) : nullptr;
    return c ? c->GetComponent<Text>() : nullptr;
}
Image* ChildImage(GameObject* o, const char* name) {
    GameObject* c = o ? o->Find(name) : nullptr;
    return c ? c->GetComponent<Image>() : nullptr;
}
std::string AvatarSprite(int id) {
    return "Sprites/Avatars/" + std::to_string(id);
}
// Does nothing for a button without a ButtonLoading component, so it works only on buttons that
// went through AddSpinner.
void Loading(const Ref<Button>& b, bool on) {
    if (Button* button = b.get())
        if (auto* l = button->GetComponent<ButtonLoading>()) on ? l->StartLoading() : l->StopLoading();
}
void Interactable(const Ref<Button>& b, bool on) {
    if (Button* button = b.get()) button->interactable = on;
}

// The circle starts hidden, and its radius of 26 is half its side of 52, which makes it round.
// ButtonLoading is what Loading looks for later.
void AddSpinner(Button* b) {
    GameObject* spinner = CreateUIObject("LoadingCircle", b->gameObject());
    RectTransform::Of(spinner)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {52, 52});
    AddImage(spinner, ui_style::kTextLight)->cornerRadius = 26;
    spinner->SetActive(false);
    b->gameObject()->AddComponent<ButtonLoading>();
}

// Touches only a vertical layout; content laid out in another way is left as it is.
void Rows(GameObject* content, float spacing) {
    if (auto* g = content->GetComponent<VerticalLayoutGroup>()) {
        g->spacing = spacing;
        g->padding = RectOffset{4, 4, 4, 4};
    }
}

// A customer entry: avatar, name, kind of order, and the mark of an accepted one.
Button* BuildCustomerButton(GameObject* parent) {
    Button* b = CreateButton(parent, "CustomerButton", "", kIdleEntry, ui_style::kTextDark);
    // The button's own label is removed because the entry has its own texts, placed separately.
    if (GameObject* label = b->gameObject()->Find("Text")) Destroy(label);
    auto* element = b->gameObject()->AddComponent<LayoutElement>();
    element->preferredHeight = 118;
    Image* background = b->GetComponent<Image>();
    background->cornerRadius = 16;
    GameObject* avatar = CreateUIObject("Avatar", b->gameObject());
    RectTransform::Of(avatar)->Place({0, 0.5f}, {0, 0.5f}, {14, 0}, {90, 90});
    // Taps must reach the button underneath, so the avatar, texts and mark in the entry don't take
    // raycasts.
    AddImage(avatar, Color::RGBA8(255, 255, 255))->raycastTarget = false;
    Text* name = CreateText(b->gameObject(), "UserName", "", 30, TextAnchor::MiddleLeft);
    name->bold = true;
    name->raycastTarget = false;
    RectTransform::Of(name->gameObject())->Place({0, 1}, {0, 1}, {120, -12}, {230, 46});
    Text* kind =
        CreateText(b->gameObject(), "ShortDescription", "", 22, TextAnchor::UpperLeft, ui_style::kMuted);
    kind->raycastTarget = false;
    RectTransform::Of(kind->gameObject())->Place({0, 0}, {0, 0}, {120, 8}, {270, 56});
    GameObject* taken = CreateUIObject("TakenIcon", b->gameObject());
    RectTransform::Of(taken)->Place({1, 1}, {1, 1}, {-12, -12}, {40, 40});
    Image* takenImage = AddImage(taken, kGreen);
    takenImage->cornerRadius = 20;
    takenImage->raycastTarget = false;
    Text* check =
        CreateText(taken, "Mark", "\xE2\x9C\x93", 26, TextAnchor::MiddleCenter, ui_style::kTextLight);
    check->bold = true;
    check->raycastTarget = false;
    RectTransform::Of(check->gameObject())->Stretch();
    auto* states = b->gameObject()->AddComponent<ButtonStatesHandler>();
    // Each element drives either an image or a text, with the active colour before the idle one.
    // Here the active state means that this customer is the one selected.
    states->elements.push_back({Ref<Image>(background), {}, kActiveEntry, kIdleEntry});
    states->elements.push_back({{}, Ref<Text>(name), ui_style::kAccent, ui_style::kTextDark});
    return b;
}

// A requirement line; green when the PC shown meets it.
GameObject* BuildRequirement(GameObject* parent) {
    // The text child must stay named "Text", because GenerateMainOrderPanel finds it by that name
    // to fill in the requirement. The active state stands for a met requirement.
    GameObject* line = CreateUIObject("Requirement", parent);
    line->AddComponent<LayoutElement>()->preferredHeight = 50;
    Image* background = AddImage(line, kIdleLine);
    background->cornerRadius = 12;
    Text* text = CreateText(line, "Text", "", 24, TextAnchor::MiddleLeft);
    RectTransform::Of(text->gameObject())->Stretch(18, 0, 12, 0);
    auto* states = line->AddComponent<ButtonStatesHandler>();
    states->elements.push_back({Ref<Image>(background), {}, kMetLine, kIdleLine});
    states->elements.push_back({{}, Ref<Text>(text), Color::RGBA8(27, 94, 32), ui_style::kTextDark});
    return line;
}

// Has an icon and a colour strip for the PC's case; both are filled in by OpenPCSelectionPanel. A
// PC without a case keeps the blank icon and the default colour.
Button* BuildPCButton(GameObject* parent) {
    Button* b = CreateButton(parent, "PCButton", "", Color::RGBA8(245, 247, 250), ui_style::kTextDark);
    if (GameObject* label = b->gameObject()->Find("Text")) Destroy(label);
    b->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 170;
    b->GetComponent<Image>()->cornerRadius = 16;
    GameObject* icon = CreateUIObject("Icon", b->gameObject());
    RectTransform::Of(icon)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 12}, {120, 120});
    AddImage(icon, Color::RGBA8(255, 255, 255))->raycastTarget = false;
    GameObject* color = CreateUIObject("ColorIndicator", b->gameObject());
    RectTransform::Of(color)->Place({0.5f, 0}, {0.5f, 0}, {0, 14}, {120, 16});
    Image* swatch = AddImage(color, GameController::kDefaultColor);
    swatch->cornerRadius = 8;
    swatch->raycastTarget = false;
    return b;
}

// Makes a caption on the left and a bold value on the right at the same height. The value starts
// empty and is returned so that the panel can keep it and fill it for each order. The caption's
// object gets the suffix "Label", for example "PenaltyValueLabel", so the two names differ.
Text* ValueRow(GameObject* parent, const char* name, const std::string& label, const char* key, float y,
               Color color) {
    BuildLabel(parent, name + std::string("Label"), label, key, 24, {0, 1}, {20, y}, {200, 44},
               TextAnchor::MiddleLeft, ui_style::kMuted);
    Text* value =
        BuildLabel(parent, name, "", "", 30, {1, 1}, {-20, y}, {180, 44}, TextAnchor::MiddleRight, color);
    value->bold = true;
    return value;
}

// Creates all parts once, including those that exclude each other, and stores them in the
// handler's fields. Which of them are visible is decided later by Open, GenerateMainOrderPanel and
// OpenPCSelectionPanel, so a new part also needs its visibility set there if it belongs to only
// one view.
GameObject* BuildPanel(GameObject* parent) {
    ModalPanel p = BuildModalPanel(parent, OrdersSystemHandler::kTemplate, {1600, 900}, "Orders",
                                   LanguageKey("ordersTitle"));
    auto* c = p.root->AddComponent<OrdersSystemHandler>();

    // Customers, left.
    GameObject* customers = CreateUIObject("CustomersList", p.window);
    // The two columns share the window's width of 1600: the list takes 36 to 476 and the order,
    // 1060 wide, takes 504 to 1564, which leaves a gap of 28. With the top offset of 110 and a
    // height of 754, both end 36 above the bottom of the 900 window.
    RectTransform::Of(customers)->Place({0, 1}, {0, 1}, {36, -110}, {440, 754});
    AddImage(customers, ui_style::kField)->cornerRadius = 20;
    ScrollRect* list = CreateScrollView(customers, "Customers");
    RectTransform::Of(list->gameObject())->Stretch(12, 12, 12, 12);
    GameObject* content = list->content->gameObject();
    Rows(content, 10);
    c->CustomersList = customers;
    c->CustomersContent = content;

    // The order, right.
    GameObject* order = CreateUIObject("MainOrderPanel", p.window);
    RectTransform::Of(order)->Place({1, 1}, {1, 1}, {-36, -110}, {1060, 754});
    c->MainOrderPanel = order;
    GameObject* avatar = CreateUIObject("Avatar", order);
    RectTransform::Of(avatar)->Place({0, 1}, {0, 1}, {0, 0}, {120, 120});
    c->Avatar = AddImage(avatar, Color::RGBA8(255, 255, 255));
    Text* name =
        BuildLabel(order, "UserName", "", "", 38, {0, 1}, {140, -4}, {560, 52}, TextAnchor::MiddleLeft);
    name->bold = true;
    // With the pivot in the top left corner, the offset gives the label's corner and not another
    // point of it; the other labels of this column are set the same way so that their left edges
    // line up.
    RectTransform::Of(name->gameObject())->pivot = {0, 1};
    c->UserName = name;
    Text* kind = BuildLabel(order, "ShortDescription", "", "", 26, {0, 1}, {140, -58}, {560, 40},
                            TextAnchor::MiddleLeft, ui_style::kAccent);
    RectTransform::Of(kind->gameObject())->pivot = {0, 1};
    c->ShortDescription = kind;
    Text* about = BuildLabel(order, "Description", "", "", 22, {0, 1}, {0, -130}, {840, 64},
                             TextAnchor::UpperLeft, ui_style::kMuted);
    RectTransform::Of(about->gameObject())->pivot = {0, 1};
    c->Description = about;

    // The PC the order is shown against.
    Button* preview = CreateButton(order, "PCPreview", "", ui_style::kField, ui_style::kTextDark);
    if (GameObject* label = preview->gameObject()->Find("Text")) Destroy(label);
    RectTransform::Of(preview->gameObject())->Place({1, 1}, {1, 1}, {0, 0}, {190, 190});
    preview->GetComponent<Image>()->cornerRadius = 20;
    GameObject* pcIcon = CreateUIObject("PCPreviewIcon", preview->gameObject());
    RectTransform::Of(pcIcon)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 14}, {120, 120});
    Image* pcIconImage = AddImage(pcIcon, Color::RGBA8(255, 255, 255));
    pcIconImage->raycastTarget = false;
    c->PCPreviewIcon = pcIconImage;
    GameObject* swatch = CreateUIObject("PCPreviewColorIndicator", preview->gameObject());
    RectTransform::Of(swatch)->Place({0.5f, 0}, {0.5f, 0}, {0, 16}, {120, 14});
    Image* swatchImage = AddImage(swatch, GameController::kDefaultColor);
    swatchImage->cornerRadius = 7;
    swatchImage->raycastTarget = false;
    c->PCPreviewColorIndicator = swatchImage;
    GameObject* choose = CreateUIObject("PCPreviewSelectButton", preview->gameObject());
    RectTransform::Of(choose)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {170, 60});
    Text* chooseText =
        CreateText(choose, "Text", "Choose PC", 24, TextAnchor::MiddleCenter, ui_style::kAccent);
    chooseText->bold = true;
    chooseText->raycastTarget = false;
    RectTransform::Of(chooseText->gameObject())->Stretch();
    AddTranslator(chooseText, "ordersChoosePC");
    c->PCPreviewSelectButton = choose;
    c->PCPreview = preview;
    // The tap is wired for every kind of order; GenerateMainOrderPanel makes the preview
    // interactable only for Create orders, and that is what keeps the choice closed for the
    // others.
    OnTap(preview, c, [](OrdersSystemHandler& self) { self.OpenPCSelectionPanel(); });

    // Requirements, then reward and penalty.
    Text* reqTitle = BuildLabel(order, "RequirementsText", "Requirements", LanguageKey("ordersRequirements"),
                                28, {0, 1}, {0, -214}, {600, 44}, TextAnchor::MiddleLeft);
    reqTitle->bold = true;
    RectTransform::Of(reqTitle->gameObject())->pivot = {0, 1};
    c->RequirementsText = reqTitle->gameObject();
    GameObject* reqs = CreateUIObject("RequirementsPanel", order);
    // Starts at 266 and is 330 high, so it ends at 596, level with the reward box (214 + 382).
    // Lines are 50 high with a spacing of 10: five lines take 290, while a sixth would need 350
    // and run past the panel.
    RectTransform::Of(reqs)->Place({0, 1}, {0, 1}, {0, -266}, {640, 330});
    auto* reqRows = reqs->AddComponent<VerticalLayoutGroup>();
    reqRows->spacing = 10;
    // Without this the lines could be stretched to share the panel's height instead of keeping
    // their preferred 50.
    reqRows->childForceExpandHeight = false;
    c->RequirementsPanel = reqs;

    GameObject* reward = CreateUIObject("Reward", order);
    RectTransform::Of(reward)->Place({1, 1}, {1, 1}, {0, -214}, {390, 382});
    AddImage(reward, ui_style::kField)->cornerRadius = 20;
    Text* rewardTitle = BuildLabel(reward, "RewardText", "Reward", LanguageKey("ordersReward"), 28, {0, 1},
                                   {20, -14}, {350, 44}, TextAnchor::MiddleLeft);
    rewardTitle->bold = true;
    RectTransform::Of(rewardTitle->gameObject())->pivot = {0, 1};
    c->RewardUSDValue =
        ValueRow(reward, "RewardUSDValue", "Dollars", LanguageKey("ordersRewardUSD"), -90, kGreen);
    c->RewardEXPValue = ValueRow(reward, "RewardEXPValue", "Experience", LanguageKey("ordersRewardEXP"), -150,
                                 ui_style::kAccent);
    c->RewardREPValue = ValueRow(reward, "RewardREPValue", "Reputation", LanguageKey("ordersRewardREP"), -210,
                                 Color::RGBA8(245, 124, 0));
    GameObject* rule = CreateUIObject("Rule", reward);
    RectTransform::Of(rule)->Place({0.5f, 1}, {0.5f, 1}, {0, -262}, {350, 2});
    AddImage(rule, Color::RGBA8(207, 216, 220))->cornerRadius = 0;
    c->PenaltyValue =
        ValueRow(reward, "PenaltyValue", "Decline penalty", LanguageKey("ordersPenalty"), -300, kRed);

    // The choice of the PC for a Create order, in place of the requirements.
    ScrollRect* pcs = CreateScrollView(order, "PCSelectScrollView", false);
    // Starts at the same height as the requirements title, which is hidden while this row is open.
    RectTransform::Of(pcs->gameObject())->Place({0, 1}, {0, 1}, {0, -214}, {1060, 240});
    AddImage(pcs->gameObject(), ui_style::kField)->cornerRadius = 20;
    GameObject* pcContent = pcs->content->gameObject();
    if (auto* g = pcContent->GetComponent<HorizontalLayoutGroup>()) {
        g->spacing = 16;
        g->padding = RectOffset{16, 16, 20, 20};
    }
    c->PCSelectScrollView = pcs->gameObject();
    c->PCSelectContent = pcContent;

    Button* decline = BuildPanelButton(order, "DeclineButton", "Decline", LanguageKey("ordersDecline"), kRed,
                                       {0, 0}, {150, 60}, {300, 92});
    AddSpinner(decline);
    OnTap(decline, c, [](OrdersSystemHandler& self) { self.DeclineOrder(); });
    c->DeclineButton = decline;
    // Accept, Verify and Select share one place and size, so only one of them may be visible at a
    // time: Accept before the order is taken, Verify after it, and Select while a PC is being
    // chosen.
    Button* accept = BuildPanelButton(order, "AcceptButton", "Accept", LanguageKey("ordersAccept"), kGreen,
                                      {1, 0}, {-150, 60}, {300, 92});
    accept->gameObject()->tag = "OrdersPanelAccept";
    AddSpinner(accept);
    OnTap(accept, c, [](OrdersSystemHandler& self) { self.AcceptOrder(); });
    c->AcceptButton = accept;
    Button* verify = BuildPanelButton(order, "VerifyButton", "Deliver", LanguageKey("ordersVerify"),
                                      ui_style::kAccent, {1, 0}, {-150, 60}, {300, 92});
    verify->gameObject()->tag = "OrdersPanelConfirm";
    AddSpinner(verify);
    OnTap(verify, c, [](OrdersSystemHandler& self) { self.VerifyOrder(); });
    c->VerifyButton = verify;
    Button* select = BuildPanelButton(order, "SelectButton", "Done", LanguageKey("ordersSelectDone"),
                                      ui_style::kAccent, {1, 0}, {-150, 60}, {300, 92});
    // Done needs no confirmation step: SelectPC has already stored the choice in activePC, and
    // redrawing the order brings back its normal view with the requirements checked against that
    // PC.
    OnTap(select, c, [](OrdersSystemHandler& self) { self.GenerateMainOrderPanel(); });
    c->SelectButton = select;

    // No orders yet.
    GameObject* none = CreateUIObject("NoOrdersPanel", p.window);
    RectTransform::Of(none)->Stretch(60, 80, 60, 120);
    AddImage(none, ui_style::kField)->cornerRadius = 24;
    Text* noneTitle = BuildLabel(none, "Title", "No orders yet", LanguageKey("ordersNoneTitle"), 40,
                                 {0.5f, 0.5f}, {0, 40}, {1200, 64});
    noneTitle->bold = true;
    BuildLabel(none, "Text", "Customers come to the workshop from time to time. Check back soon.",
               LanguageKey("ordersNoneText"), 28, {0.5f, 0.5f}, {0, -30}, {1200, 56},
               TextAnchor::MiddleCenter, ui_style::kMuted);
    c->NoOrdersPanel = none;

    Button* close = BuildPanelButton(p.window, "CloseButton", "\xC3\x97", "", Color::RGBA8(96, 125, 139),
                                     {1, 1}, {-24, -24}, {72, 72});
    close->gameObject()->tag = "OrdersPanelClose";
    OnTap(close, c, [](OrdersSystemHandler& self) { self.Close(); });
    return p.root;
}

// True for the kinds of order that come with a PC of the customer's. A Create order has none, so
// the player picks one of their own.
bool HasCustomerPC(const Order& order) {
    return order.orderType == OrderType::Upgrade || order.orderType == OrderType::OptimizeOS;
}

// Null when there is no user or no inventory. The pointer leads into the live inventory, so fetch
// it again after a command has run instead of keeping it, since a change to the list can move its
// elements.
std::vector<PC>* PlayerPCs() {
    User* user = DataBaseController::localUser();
    return user && user->inventory ? &user->inventory->pc : nullptr;
}

// Needed after an action that can change which PCs the player has, so that the room again matches
// the save. Skipped when there is no room.
void RebuildRoom() {
    if (MainController* room = MainController::Find()) room->GenerateSceneFromSave();
}

} // namespace

std::function<void()>& OrdersSystemHandler::onOpen() {
    return GameSession::Current().Part<PanelRun>().onOpen;
}

// A panel that is closing or about to be destroyed doesn't count as open, so a new one can be
// created while the old one is still playing its hide clip.
OrdersSystemHandler* OrdersSystemHandler::FindOpen() {
    GameObject* canvas = Engine::Current().Find("Canvas");
    if (!canvas) return nullptr;
    for (auto* panel : canvas->GetComponentsInChildren<OrdersSystemHandler>(true))
        if (!panel->closing() && !panel->gameObject()->pendingDestroy()) return panel;
    return nullptr;
}

// Keeps to one open panel by returning the existing one. Can return null, when the template can't
// be instantiated. The content isn't filled here but in Start.
OrdersSystemHandler* OrdersSystemHandler::Create() {
    if (OrdersSystemHandler* open = FindOpen()) return open;
    GameObject* panel = PrefabsController::InstantiatePrefab(PrefabsController::Get(kTemplate),
                                                             Engine::Current().Find("Canvas"), false);
    return panel ? panel->GetComponent<OrdersSystemHandler>() : nullptr;
}

void OrdersSystemHandler::Start() {
    RayCastController::DisableRayCasts(gameObject());
    Open();
}

// Also serves as a full refresh: it runs again when the language changes or a new order arrives.
// Each run selects the first order again, so a selection or a PC choice in progress is dropped.
void OrdersSystemHandler::Open() {
    if (closing_) return;
    // Must come before the list and the order are drawn, as both take their wording from texts_;
    // this is also what brings in the new language on a repeated run.
    texts_ = OrderTexts::Build();
    Ref<OrdersSystemHandler> self(this);
    // Assignment replaces the previous handler, so repeated runs don't pile up. Close doesn't
    // remove it: once the panel is gone the reference is empty, and while it is closing Open
    // returns at once.
    LanguageChanger::OnLanguageChange() = [self] {
        if (OrdersSystemHandler* panel = self.get()) panel->Open();
    };
    User* user = DataBaseController::localUser();
    const bool any = user && user->orders && !user->orders->orders.empty();
    if (any) {
        GenerateCustomersList();
        SelectCustomer(user->orders->orders.front().orderHash);
    }
    SetShown(CustomersList, any);
    SetShown(MainOrderPanel, any);
    SetShown(NoOrdersPanel, !any);
    // While the panel is open, a new order refreshes it instead of getting the usual notice; Close
    // puts the usual handling back.
    OrderSystemController::OnOrderCome([self](const Order&) {
        if (OrdersSystemHandler* panel = self.get()) panel->Open();
    });
    // Runs at the end of each Open, refreshes included, and also when there are no orders, so a
    // callback must cope with being called more than once per panel.
    if (auto& action = onOpen()) action();
}

// Builds one entry per order in the order of the player's list. SelectCustomer relies on this
// match, with Customers[i] standing for orders[i], so call this again whenever the list has
// changed and before selecting.
void OrdersSystemHandler::GenerateCustomersList() {
    GameObject* content = CustomersContent.get();
    User* user = DataBaseController::localUser();
    if (!content || !user || !user->orders) return;
    // Goes from last to first because immediate removal shifts the later children down; counting
    // up would skip every second one.
    for (int i = content->childCount() - 1; i >= 0; --i)
        DestroyImmediate(content->Child(i));
    Customers.clear();
    for (const Order& order : user->orders->orders) {
        Button* entry = BuildCustomerButton(content);
        entry->gameObject()->name = "CustomerButton" + std::to_string(Customers.size());
        if (Image* a = ChildImage(entry->gameObject(), "Avatar"))
            a->SetSprite(AvatarSprite(order.customerAvatarID));
        if (Text* t = ChildText(entry->gameObject(), "UserName")) t->text = order.customerName;
        if (Text* t = ChildText(entry->gameObject(), "ShortDescription"))
            t->text = texts_.ShortDescription(order.orderType);
        SetShown(entry->gameObject()->Find("TakenIcon"), order.accepted);
        // The tap keeps a copy of the hash and not a reference to the order, which may have moved
        // or left the list by the time of the tap. SelectCustomer looks it up afresh.
        const std::string hash = order.orderHash;
        OnTap(entry, this, [hash](OrdersSystemHandler& self) { self.SelectCustomer(hash); });
        Customers.emplace_back(entry);
    }
}

// An unknown hash is logged and changes nothing, so the previous order stays on screen.
void OrdersSystemHandler::SelectCustomer(const std::string& orderHash) {
    User* user = DataBaseController::localUser();
    if (!user || !user->orders) return;
    const Order* order = FindOrder(*user, orderHash);
    if (!order) {
        engine::Log::Write("[ORDERS] select: order " + orderHash + " is gone");
        return;
    }
    const auto& orders = user->orders->orders;
    for (size_t i = 0; i < Customers.size(); ++i) {
        Button* entry = Customers[i].get();
        if (!entry) continue;
        auto* states = entry->GetComponent<ButtonStatesHandler>();
        // The bounds check covers a list that has become shorter than the entries drawn from it.
        const bool chosen = i < orders.size() && orders[i].orderHash == orderHash;
        // The selected entry can't be tapped again; a second selection would go through OpenOrder
        // and clear the chosen PC.
        entry->interactable = !chosen;
        if (states) chosen ? states->SetActiveState() : states->SetIdleState();
    }
    OpenOrder(*order);
}

// Keeps a copy of the order, so the panel doesn't depend on the stored list while it is shown. For
// a Create order activePC starts empty, and a PC chosen earlier is forgotten, also after
// accepting.
void OrdersSystemHandler::OpenOrder(const Order& order) {
    activeOrder = order;
    activePC.reset();
    std::vector<PC>* pcs = PlayerPCs();
    if (HasCustomerPC(order) && order.pcObject) {
        // Before acceptance the PC exists only inside the order. After it, the one in the
        // inventory with the same hwHash is used, because that is the one the player works on and
        // its current state decides which requirements are met. If none matches, activePC stays
        // empty.
        if (!order.accepted) {
            activePC = *order.pcObject;
        } else if (pcs) {
            for (const PC& pc : *pcs)
                if (pc.hwHash == order.pcObject->hwHash) activePC = pc;
        }
    }
    // In the tutorial the first PC of the inventory is used for whatever order is opened,
    // replacing the choice made above.
    if (TutorialController::isPlaying() && pcs && !pcs->empty()) activePC = pcs->front();
    GenerateMainOrderPanel();
}

// Switching on also stops the spinners, but switching off leaves them turning. That lets an action
// start its spinner and then call Close without losing it.
void OrdersSystemHandler::SetActionsInteractable(bool on) {
    for (const Ref<Button>* b : {&AcceptButton, &VerifyButton, &DeclineButton}) {
        Interactable(*b, on);
        if (on) Loading(*b, false);
    }
}

// Redraws everything from activeOrder and activePC and undoes the PC selection view, so it can be
// called at any time after an order has been opened. It changes neither of the two.
void OrdersSystemHandler::GenerateMainOrderPanel() {
    if (!activeOrder) return;
    const Order& order = *activeOrder;
    SetShown(RequirementsText, true);
    SetShown(RequirementsPanel, true);
    SetShown(PCPreview, true);
    SetShown(AcceptButton, true);
    SetShown(DeclineButton, true);
    SetShown(PCSelectScrollView, false);
    SetShown(SelectButton, false);
    // After a done action the panel is on its way out: its buttons stay off.
    SetActionsInteractable(!closing_);
    // Comes after the general reset above, which shows Accept for every order; here exactly one of
    // Accept and Verify remains.
    SetShown(AcceptButton, !order.accepted);
    SetShown(VerifyButton, order.accepted);

    if (Image* a = Avatar.get()) a->SetSprite(AvatarSprite(order.customerAvatarID));
    SetText(UserName, order.customerName);
    SetText(ShortDescription, texts_.ShortDescription(order.orderType));
    SetText(Description, texts_.Description(order.orderType));
    SetText(RewardUSDValue, "$" + FixedText(order.reward.USD, 0));
    SetText(RewardEXPValue, FixedText(order.reward.EXP, 0));
    SetText(RewardREPValue, FixedText(order.reward.REP, 0));

    // Null both when no PC is set and when the PC has no case; in either event the icon and the
    // colour strip are hidden instead of showing those of the previous order.
    const PCCase* box = activePC ? activePC->InstalledCase() : nullptr;
    if (Image* icon = PCPreviewIcon.get()) {
        icon->gameObject()->SetActive(box != nullptr);
        if (box) icon->SetSprite(box->iconSprite());
    }
    if (Image* swatch = PCPreviewColorIndicator.get()) {
        swatch->gameObject()->SetActive(box != nullptr);
        if (box) swatch->color = GameController::PCCaseColorOf(box->color);
    }
    // The prompt depends on the case and not on the PC, so it also stays visible for a chosen PC
    // that has no case to draw.
    SetShown(PCPreviewSelectButton, order.orderType == OrderType::Create && !box);
    Interactable(PCPreview, order.orderType == OrderType::Create && !closing_);

    if (GameObject* panel = RequirementsPanel.get()) {
        for (int i = panel->childCount() - 1; i >= 0; --i)
            DestroyImmediate(panel->Child(i));
        for (const auto& [kind, value] : order.requirements) {
            GameObject* line = BuildRequirement(panel);
            if (Text* t = ChildText(line, "Text")) t->text = texts_.RequirementLine(kind, value);
            // Without a PC there is nothing to check, and the new lines keep the idle colours they
            // were built with.
            if (activePC) {
                auto* states = line->GetComponent<ButtonStatesHandler>();
                if (states)
                    activePC->CheckRequirement(kind, value) ? states->SetActiveState()
                                                            : states->SetIdleState();
            }
        }
    }
    SetText(PenaltyValue, "-" + FixedText(DeclinePenalty(order), 0));
}

// Swaps the requirements, the preview and the actions for the row of PCs. Nothing here restores
// them; that is left to GenerateMainOrderPanel through the Done button, which is shown before the
// early return below so that the player can get back even without PCs.
void OrdersSystemHandler::OpenPCSelectionPanel() {
    if (closing_) return;
    SetShown(RequirementsText, false);
    SetShown(RequirementsPanel, false);
    SetShown(PCPreview, false);
    SetShown(AcceptButton, false);
    SetShown(VerifyButton, false);
    SetShown(DeclineButton, false);
    SetShown(PCSelectScrollView, true);
    SetShown(SelectButton, true);
    GameObject* content = PCSelectContent.get();
    std::vector<PC>* pcs = PlayerPCs();
    if (!content || !pcs) return;
    for (int i = content->childCount() - 1; i >= 0; --i)
        DestroyImmediate(content->Child(i));
    PCSelectionButtons.clear();
    for (const PC& pc : *pcs) {
        // PCs given by a task can't be used for a Create order. SelectPC applies the same filter
        // twice, and the three must stay in step.
        if (pc.source == HWSourceType::GivenByTask) continue;
        Button* choice = BuildPCButton(content);
        choice->gameObject()->name = "PCButton" + std::to_string(PCSelectionButtons.size());
        if (const PCCase* box = pc.InstalledCase()) {
            if (Image* icon = ChildImage(choice->gameObject(), "Icon")) icon->SetSprite(box->iconSprite());
            if (Image* swatch = ChildImage(choice->gameObject(), "ColorIndicator"))
                swatch->color = GameController::PCCaseColorOf(box->color);
        }
        choice->interactable = !(activePC && activePC->hwHash == pc.hwHash);
        const std::string hash = pc.hwHash;
        OnTap(choice, this, [hash](OrdersSystemHandler& self) { self.SelectPC(hash); });
        PCSelectionButtons.emplace_back(choice);
    }
}

// Stores a clone of the chosen PC for the preview and the checks, and leaves the selection view
// open so the player can still change their mind. An unknown hash or a task's PC leaves the
// earlier choice in place.
void OrdersSystemHandler::SelectPC(const std::string& pcHash) {
    std::vector<PC>* pcs = PlayerPCs();
    if (!pcs) return;
    const PC* chosen = nullptr;
    for (const PC& pc : *pcs)
        if (pc.hwHash == pcHash && pc.source != HWSourceType::GivenByTask) chosen = &pc;
    if (!chosen) return;
    activePC = EditorHelper::CreateCloneObject(*chosen);
    // Counts only the PCs that got a button. With an own PC A, a task's PC B and an own PC C, the
    // buttons are 0 for A and 1 for C; B is skipped before the increment, so C is matched with
    // button 1 and not 2.
    size_t i = 0;
    for (const PC& pc : *pcs) {
        if (pc.source == HWSourceType::GivenByTask) continue;
        if (i < PCSelectionButtons.size())
            if (Button* b = PCSelectionButtons[i].get()) b->interactable = pc.hwHash != pcHash;
        ++i;
    }
}

// Redraws the list and the order whatever the result. On success the entry gets its mark and
// Verify replaces Accept; on failure the redraw makes the buttons usable again and stops the
// spinner.
void OrdersSystemHandler::AcceptOrder() {
    if (closing_ || !activeOrder) return;
    // A copy is needed, because SelectCustomer replaces activeOrder while it is still using the
    // hash passed to it.
    const std::string hash = activeOrder->orderHash;
    Interactable(DeclineButton, false);
    Interactable(AcceptButton, false);
    Loading(AcceptButton, true);
    const CommandResult result = RunCommand(AcceptOrderCommand(hash));
    GenerateCustomersList();
    SelectCustomer(hash);
    // Read after SelectCustomer has refreshed activeOrder. A Create order brings no PC into the
    // room, so it needs no rebuild.
    if (result.done() && HasCustomerPC(*activeOrder)) RebuildRoom();
}

void OrdersSystemHandler::VerifyOrder() {
    if (closing_ || !activeOrder) return;
    const std::string hash = activeOrder->orderHash;
    User* user = DataBaseController::localUser();
    const Order* order = user ? FindOrder(*user, hash) : nullptr;
    if (!order) {
        engine::Log::Write("[ORDERS] verify: order " + hash + " is gone");
        return;
    }
    // Copied before the command runs, because order points into the player's list and may no
    // longer be valid afterwards.
    const RewardOrder reward = order->reward;
    // Sends an empty hash when no PC is chosen. If the command isn't done, the panel stays open
    // with its buttons untouched, so the player can go on working and try again.
    if (!RunCommand(VerifyOrderCommand(hash, activePC ? activePC->hwHash : std::string())).done()) return;
    AfterVerified(reward);
}

// Takes the reward as a parameter because the finished order can no longer be relied on to be in
// the list.
void OrdersSystemHandler::AfterVerified(const RewardOrder& reward) {
    Interactable(DeclineButton, false);
    Interactable(VerifyButton, false);
    Loading(VerifyButton, true);
    // Read once, before the panel closes, so that the bonus and the advert decide on the same
    // value; the delayed rating check below asks again when it runs.
    const bool tutorial = TutorialController::isPlaying();
    // A bonus is offered only up to the dollar limit and outside the tutorial. Experience and
    // reputation are cut to whole numbers, so 12.9 becomes 12, while the dollars are passed on as
    // they are.
    if (reward.USD <= kBonusLimitUSD && !tutorial)
        BonusOffers::Offer(RewardStack(static_cast<int32_t>(std::trunc(reward.EXP)),
                                       static_cast<int32_t>(std::trunc(reward.REP)), reward.USD, 0.0f));
    Close();
    RebuildRoom();
    // The delayed call captures nothing from the panel, which may be gone by then, and repeats the
    // check because the rating may have been shown or a tutorial started in the meantime.
    TimeUtility::Delay(kRatingDelay, [] {
        if (GameRateController::WasShown() || TutorialController::isPlaying()) return;
        GameRateController::Show();
    });
    // The counterpart of the rating condition: a player who is due to be asked for a rating gets
    // no advert for this order.
    if (GameRateController::WasShown() || tutorial) InterstitialAdsController::Show();
}

// The command runs first and the buttons are locked only once it is done, so a refused decline
// leaves the order open and usable.
void OrdersSystemHandler::DeclineOrder() {
    if (closing_ || !activeOrder) return;
    const std::string hash = activeOrder->orderHash;
    if (!RunCommand(DeclineOrderCommand(hash)).done()) return;
    Interactable(DeclineButton, false);
    Interactable(AcceptButton, false);
    Interactable(VerifyButton, false);
    Loading(DeclineButton, true);
    Close();
    RebuildRoom();
}

// Calling it again does nothing. The flag is set before anything else, so that a refresh set off
// during the closing can't fill the panel again or enable its buttons.
void OrdersSystemHandler::Close() {
    if (closing_) return;
    closing_ = true;
    SetActionsInteractable(false);
    // Open redirected new orders to this panel, where they would now be ignored. Without the
    // service object the toast handler is set directly, so that arrivals are still announced.
    if (OrderSystemController* service = OrderSystemController::Find())
        service->SetDefaultEvent();
    else
        OrderSystemController::OnOrderCome([](const Order& o) { OrderSystemController::ShowToast(o); });
    // During the tutorial raycasts stay as they are and are not switched back on here.
    if (!TutorialController::isPlaying()) RayCastController::EnableRayCasts(gameObject());
    HidePanel(gameObject(), kHideClip);
}

// Must have run on the engine before Create, which looks the panel up by the same template name;
// the clips registered here are under that name too.
void OrdersSystemHandler::RegisterTemplates(engine::Engine& e) {
    RegisterPanelClips(AnimationSystem::Of(e).clips(), kTemplate);
    PrefabsController::Register(e, kTemplate, BuildPanel);
}

} // namespace pcw
