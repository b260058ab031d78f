/*
 * Builds the shop menu of the world map and runs its actions. AddShopMenuToWorldMap makes one
 * hidden panel that the building buttons share; opening it from a building writes the maker into
 * activeManufacturer and calls GenerateUI, so the actions work on the building the menu was last
 * opened for. Joining and buying go to ShopCompanySide and return through a callback, and a
 * success leads on to the building scene. The panel plays its clips by name, so RegisterClips has
 * to run on the engine before the menu is used.
 */
#include "shops/ShopContextMenuController.h"

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "player/CommandRunner.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "room/WorldMapController.h"
#include "room/WorldMapScene.h"
#include "shell/ButtonLoading.h"
#include "shell/LanguageTranslator.h"
#include "shell/ModalPanel.h"
#include "shell/PopupDialog.h"
#include "shops/LocalShopController.h"
#include "shops/ShopCompanySide.h"

namespace pcw {

using namespace engine;

namespace {

// Does nothing when the button is gone or carries no ButtonLoading, so the callers need no checks
// of their own.
void Loading(const Ref<Button>& button, bool on) {
    if (Button* b = button.get())
        if (auto* l = b->GetComponent<ButtonLoading>()) on ? l->StartLoading() : l->StopLoading();
}

} // namespace

// The escaped bytes are the UTF-8 form of the dash; count is ignored when known is false.
std::string ShopContextMenuController::ParticipantsText(int count, bool known) {
    return (known ? std::to_string(count) : std::string("\xE2\x80\x93")) + " / " +
           std::to_string(ShopCompanySide::kCompanySlots);
}

void ShopContextMenuController::GenerateUI() {
    ShopCompanySide& side = ShopCompanySide::Current();
    if (Image* logo = Manufacturer.get())
        logo->SetSprite("Sprites/Inventory/ManufacturersWhite/" + activeManufacturer);
    // An absent count is not the same as zero: zero members shows "0 / 300", while an absent count
    // shows the dash and also keeps both company buttons disabled below.
    const std::optional<int> members = side.MemberCount(activeManufacturer);
    if (Text* t = ParticipantsIndicator.get())
        t->text = ParticipantsText(members.value_or(0), members.has_value());
    const bool offered = side.Offered() && members.has_value();
    if (Button* join = JoinButton.get()) join->interactable = offered;
    if (Button* buy = BuyButton.get()) {
        // An owned company hides the button altogether, while a closed offer only disables it, so
        // the two conditions are applied separately.
        buy->gameObject()->SetActive(!side.HasOwner(activeManufacturer));
        buy->interactable = offered;
    }
}

void ShopContextMenuController::StorePosition() {
    if (ScrollRect* scroll = scrollRect.get())
        WorldMapController::StorePosition(scroll->normalizedPosition());
}

void ShopContextMenuController::EntryLocalShop() {
    // The scene is loaded by its number alone, so the maker has to be left in
    // LocalShopController's shared slot before the load.
    LocalShopController::activeManufacturer() = activeManufacturer;
    Engine::Current().LoadScene(kBuildingScene);
    StorePosition();
}

void ShopContextMenuController::JoinToCompany() {
    ShopCompanySide& side = ShopCompanySide::Current();
    // An unknown count reads as 0 and so passes the test for a full company; the answer is then
    // left to the side.
    const int members = side.MemberCount(activeManufacturer).value_or(0);
    // With 299 members the request goes out; with 300 the popup shows "300 / 300" and the side is
    // not asked.
    if (members >= ShopCompanySide::kCompanySlots) {
        PopupDialog::Show(PopupType::Error, "The company is full [" + ParticipantsText(members, true) + "]");
        return;
    }
    // The spinner starts before the request because the side may answer within the call; started
    // afterwards, it would keep running with nothing left to stop it.
    Loading(JoinButton, true);
    // The answer can come after the menu is destroyed, so the callback holds a Ref and gives up
    // when it is empty, instead of using this.
    Ref<ShopContextMenuController> self(this);
    side.Join(activeManufacturer, [self](bool joined) {
        ShopContextMenuController* c = self.get();
        if (!c) return;
        Loading(c->JoinButton, false);
        if (joined) c->EntryLocalShop();
    });
}

void ShopContextMenuController::BuyCompany() {
    const User* user = DataBaseController::localUser();
    // A missing user or missing stats counts as too few gems. With a price of 30, a balance of 29
    // stops here and exactly 30 goes on to the request.
    if (!user || !user->stats ||
        user->stats->companyGems < static_cast<float>(ShopCompanySide::kCompanyPrice)) {
        PopupDialog::Show(PopupType::Error, "Not enough money");
        return;
    }
    Loading(BuyButton, true);
    Ref<ShopContextMenuController> self(this);
    ShopCompanySide::Current().Buy(activeManufacturer, [self](bool bought) {
        ShopContextMenuController* c = self.get();
        if (!c) return;
        Loading(c->BuyButton, false);
        if (!bought) return;
        // The gems go only once the company has confirmed the purchase.
        CommandRunner::Current().Run(InlineCommand(
            "BuyCompanyGems",
            [](const User& u) {
                // The balance is tested again because it may have dropped while the answer was
                // pending. This keeps companyGems from going below zero and guards the stats
                // access in the deduction that follows.
                return u.stats && u.stats->companyGems >= static_cast<float>(ShopCompanySide::kCompanyPrice)
                           ? CommandCheck::Ok()
                           : CommandCheck::Refuse({});
            },
            [](User& u) { u.stats->companyGems -= static_cast<float>(ShopCompanySide::kCompanyPrice); }));
        c->EntryLocalShop();
    });
}

void ShopContextMenuController::CloseShopContextMenu() {
    HidePanel(gameObject(), kHideClip);
}

void ShopContextMenuController::RegisterClips(Engine& engine) {
    AnimationClips& clips = AnimationSystem::Of(engine).clips();
    clips.Register(MakeShowClip(kShowClip));
    // The event name must match the handler set in AddShopMenuToWorldMap; that handler is what
    // deactivates the panel.
    clips.Register(MakeHideClip(kHideClip, 0.25f, "HideMySelf"));
}

void LocalShopButton::OpenLocalShopContextMenu() {
    ShopCompanySide& side = ShopCompanySide::Current();
    // Set before the membership test, so that both the direct way in and the menu leave the tapped
    // building's maker as the active company.
    side.SetActiveCompany(manufacturer);
    ShopContextMenuController* menu = shopContextMenuController.get();
    if (side.IsMemberOf(manufacturer)) {
        Engine::Current().LoadScene(ShopContextMenuController::kBuildingScene);
        // This way skips EntryLocalShop, so the map position is stored here, through the menu's
        // scrollRect. Without a menu the scene still loads and only the position is not stored.
        if (menu)
            if (ScrollRect* scroll = menu->scrollRect.get())
                WorldMapController::StorePosition(scroll->normalizedPosition());
        return;
    }
    GameObject* panel = LocalShopContextMenu.get();
    if (!menu || !panel) return;
    if (Image* building = menu->Building.get()) building->SetSprite(buildingSprite);
    // GenerateUI takes the logo, the member count and the owner test from this field, so it has to
    // be set before that call.
    menu->activeManufacturer = manufacturer;
    panel->SetActive(true);
    if (auto* anim = panel->GetComponent<engine::Animation>())
        anim->Play(ShopContextMenuController::kShowClip);
    menu->GenerateUI();
}

void AddShopMenuToWorldMap(const WorldMapParts& parts) {
    ModalPanel p = BuildModalPanel(parts.canvas, ShopContextMenuController::kMenuName, {1040, 600}, "", "");
    p.title->gameObject()->SetActive(false);
    auto* menu = p.root->AddComponent<ShopContextMenuController>();
    menu->scrollRect = Ref<ScrollRect>(parts.scrollRect);
    if (auto* anim = p.root->GetComponent<engine::Animation>()) {
        anim->clip = ShopContextMenuController::kShowClip;
        GameObject* root = p.root;
        // The handler looks the panel up through a Ref, so an event that arrives after the panel
        // is destroyed does nothing.
        anim->SetEventHandler("HideMySelf", root, [ref = Ref<GameObject>(root)](const AnimationEvent&) {
            if (GameObject* o = ref.get()) o->SetActive(false);
        });
    }

    // The building on the left, its maker and company on the right.
    GameObject* picture = CreateUIObject("BuildingFrame", p.window);
    RectTransform::Of(picture)->Place({0, 0.5f}, {0, 0.5f}, {36, 0}, {420, 528});
    AddImage(picture, Color::RGBA8(165, 205, 140))->cornerRadius = 20;
    GameObject* building = CreateUIObject("Building", picture);
    RectTransform::Of(building)->Stretch(40, 40, 40, 60);
    Image* buildingImage = AddImage(building, Color::RGBA8(255, 255, 255));
    buildingImage->raycastTarget = false;
    menu->Building = buildingImage;

    GameObject* right = CreateUIObject("Info", p.window);
    RectTransform::Of(right)->Place({1, 0.5f}, {1, 0.5f}, {-36, 0}, {540, 528});
    GameObject* badge = CreateUIObject("ManufacturerBadge", right);
    RectTransform::Of(badge)->Place({0.5f, 1}, {0.5f, 1}, {0, -10}, {400, 120});
    AddImage(badge, Color::RGBA8(38, 50, 56))->cornerRadius = 20;
    GameObject* logo = CreateUIObject("Manufacturer", badge);
    RectTransform::Of(logo)->Stretch(30, 14, 30, 14);
    Image* logoImage = AddImage(logo, Color::RGBA8(255, 255, 255));
    logoImage->raycastTarget = false;
    menu->Manufacturer = logoImage;

    BuildLabel(right, "MembersCaption", "Company members", LanguageKey("shopMenuMembers"), 24, {0.5f, 1},
               {0, -160}, {500, 40}, TextAnchor::MiddleCenter, ui_style::kMuted);
    Text* members = BuildLabel(right, "ParticipantsIndicator", "", "", 40, {0.5f, 1}, {0, -206}, {500, 56});
    members->bold = true;
    menu->ParticipantsIndicator = members;

    Button* enter = BuildPanelButton(right, "EnterButton", "Enter the shop", LanguageKey("shopMenuEnter"),
                                     ui_style::kAccent, {0.5f, 0}, {0, 170}, {500, 88});
    OnTap(enter, menu, [](ShopContextMenuController& m) { m.EntryLocalShop(); });
    // Builds a half-width button with a hidden spinner. Centred at -129 and 129 and 242 wide, the
    // pair spans -250 to 250 with a gap of 16, which lines up with the 500 wide Enter button
    // above.
    auto companyButton = [&](const std::string& name, const std::string& label, const char* key, float x) {
        Button* b = BuildPanelButton(right, name, label, key, Color::RGBA8(245, 124, 0), {0.5f, 0}, {x, 56},
                                     {242, 88});
        GameObject* spinner = CreateUIObject("LoadingCircle", b->gameObject());
        RectTransform::Of(spinner)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {52, 52});
        // A corner radius of half the side, 26 of 52, turns the square into a disc.
        AddImage(spinner, ui_style::kTextLight)->cornerRadius = 26;
        spinner->SetActive(false);
        // Loading finds this component on the button; without it the join and buy waits would show
        // no spinner.
        b->gameObject()->AddComponent<ButtonLoading>();
        return b;
    };
    Button* join = companyButton("JoinButton", "Join", LanguageKey("shopMenuJoin"), -129);
    OnTap(join, menu, [](ShopContextMenuController& m) { m.JoinToCompany(); });
    menu->JoinButton = join;
    Button* buy = companyButton("BuyButton", "Buy", LanguageKey("shopMenuBuy"), 129);
    OnTap(buy, menu, [](ShopContextMenuController& m) { m.BuyCompany(); });
    menu->BuyButton = buy;

    Button* close = BuildPanelButton(p.window, "CloseButton", "X", "", Color::RGBA8(38, 50, 56), {1, 1},
                                     {-10, -10}, {72, 72});
    if (auto* img = close->GetComponent<Image>()) img->cornerRadius = 36;
    OnTap(close, menu, [](ShopContextMenuController& m) { m.CloseShopContextMenu(); });
    p.root->SetActive(false);

    for (const WorldMapBuilding& b : parts.buildings) {
        // Map entries without an object are skipped and get no shop button.
        if (!b.object) continue;
        auto* shopButton = b.object->AddComponent<LocalShopButton>();
        shopButton->manufacturer = b.maker;
        shopButton->buildingSprite = "Sprites/WorldMap/" + b.maker;
        shopButton->LocalShopContextMenu = Ref<GameObject>(p.root);
        shopButton->shopContextMenuController = Ref<ShopContextMenuController>(menu);
        // Taps arrive through the building's own Button; a building without one gets the component
        // but does not open the menu.
        if (auto* button = b.object->GetComponent<Button>())
            OnTap(button, shopButton, [](LocalShopButton& s) { s.OpenLocalShopContextMenu(); });
    }
}

} // namespace pcw
