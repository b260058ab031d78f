/*
 * Draws the own shop and runs its three panels: promotion until the shop is bought, setup until it
 * has a name and logo, then the main panel. GenerateShop draws the shop itself (sign, logo, level
 * elements, PCs on the boxes), and the other Generate methods fill one panel each. A change to the
 * shop goes through RunCommand, and once it is done the views it touches are drawn again from the
 * record. Callbacks hold a Ref to the controller and a PC's hash, so one that runs late finds the
 * controller gone or looks the lot up again.
 */
#include "economy/OwnShopController.h"

#include <algorithm>

#include "economy/OwnShopCommands.h"
#include "economy/OwnShopFreeUpgrade.h"
#include "economy/OwnShopProcessController.h"
#include "economy/PCSelectController.h"
#include "economy/PCSellController.h"
#include "economy/ProductBoxController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/world/MeshBox.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "room/MainController.h"
#include "shell/AdsController.h"
#include "shell/BackKey.h"
#include "shell/ButtonLoading.h"
#include "shell/GameController.h"
#include "shell/NumberText.h"
#include "shell/RunCommand.h"

namespace pcw {
namespace {

using namespace engine;

// Points into the local user's record; null without a user or a shop. The methods fetch it again
// instead of storing it, so a redraw sees what the last command left.
OwnShop* Shop() {
    User* user = DataBaseController::localUser();
    return user && user->ownShop ? &*user->ownShop : nullptr;
}

void SetText(const Ref<Text>& ref, const std::string& text) {
    if (Text* t = ref.get()) t->text = text;
}

// A name of up to 24 letters on one line: the font shrinks to the text's box, never below half.
void FitOnOneLine(Text* t, const std::string& text, float largest) {
    if (!t) return;
    t->text = text;
    t->fontSize = largest;
    const float width = RectTransform::Of(t->gameObject())->sizeDelta.x;
    // The huge width keeps the text from wrapping, so this is the length of the whole name on one
    // line.
    const float needed = t->PreferredSize(1e6f).x;
    // With largest 60 and a box 200 wide, a name needing 300 gets 40; one needing 500 would get 24
    // and is held at 30. A box without a width leaves the size as it is.
    if (width > 0 && needed > width) t->fontSize = std::max(largest * width / needed, largest / 2);
}

// Adds the Animation component on first use, and stops whatever is playing on the object before
// the clip starts.
void PlayClip(GameObject* o, const char* clip) {
    if (!o) return;
    auto* anim = o->GetComponent<Animation>();
    if (!anim) anim = o->AddComponent<Animation>();
    anim->Stop();
    anim->Play(clip);
}

} // namespace

void OwnShopController::Start() {
    // The PC on the desk may leave the room from here: the room starts without one.
    MainController::activePCIndex() = -1;
    Ref<OwnShopController> self(this);
    OwnShopProcessController::OnSuccessPurchase(Ref<Object>(this), [self] {
        if (OwnShopController* c = self.get()) c->Refresh();
    });
    BackKey::Add(gameObject(), [self] {
        if (OwnShopController* c = self.get()) c->LoadPreviousScene();
    });
    // The shop is drawn before a panel is chosen, since the promotion and main panels do not draw
    // it themselves. GenerateSetupUI draws it once more, with the draft on the sign.
    GenerateShop();
    const OwnShop* shop = Shop();
    if (!shop || !shop->status.bought)
        GeneratePromotionUI();
    else if (shop->status.setuped)
        GenerateMainUI();
    else
        GenerateSetupUI();
}

// Runs after a successful purchase and after a failed take-back. The main panel is filled only for
// a shop that is set up, so a call during promotion or setup leaves that panel in place.
void OwnShopController::Refresh() {
    GenerateShop();
    const OwnShop* shop = Shop();
    if (shop && shop->status.bought && shop->status.setuped) GenerateMainUI();
}

// Zero when the logos are not set; LogoIndex then yields 0 for whatever index it is given.
int OwnShopController::LogoCount() const {
    const GameObject* logos = ShopLogos.get();
    return logos ? logos->childCount() : 0;
}

Color OwnShopController::LevelColor(int level) const {
    if (ShopLevelColors.empty()) return GameController::kDefaultColor;
    const int n = static_cast<int>(ShopLevelColors.size());
    // Colours repeat past the end of the list: with 5 of them, level 7 takes index 2. The second
    // modulo brings a negative level into range, so -1 takes index 4.
    return ShopLevelColors[static_cast<std::size_t>(((level % n) + n) % n)];
}

// Switches on the given panel and off the other two; a null view hides all three.
void OwnShopController::ShowView(GameObject* view) {
    for (const auto& ref : {MainPanel, PromotionPanel, SetupPanel})
        if (GameObject* panel = ref.get()) panel->SetActive(panel == view);
}

void OwnShopController::GenerateShop() {
    const OwnShop* shop = Shop();
    if (!shop) return;
    const OwnShopParameters& p = shop->parameters;
    // The draft counts until the record says the setup is over. After that the stored name and
    // logo are drawn, even if setupShown_ is still set.
    const bool drafting = setupShown_ && !shop->status.setuped;
    const int logo = own_shop::LogoIndex(drafting ? draftLogo_ : p.logoId, LogoCount());
    if (GameObject* logos = ShopLogos.get())
        for (int i = 0; i < logos->childCount(); ++i)
            logos->Child(i)->SetActive(i == logo);
    // Cleaned here because draftName_ can hold the text just as it was typed.
    FitOnOneLine(ShopName.get(), own_shop::UpperName(own_shop::CleanShopName(drafting ? draftName_ : p.name)),
                 kSignFontSize);

    // Level n shows the first n elements. Without the clamp a negative level would become a huge
    // size_t and show them all.
    const std::size_t shown = static_cast<std::size_t>(std::max(p.shopLevel, 0));
    for (std::size_t i = 0; i < OwnShopElements.size(); ++i)
        if (GameObject* e = OwnShopElements[i].get()) e->SetActive(i < shown);

    for (const auto& ref : ProductBoxes) {
        GameObject* box = ref.get();
        if (!box) continue;
        // Removed at once rather than later: the loop ends on childCount, and the placing below
        // takes a box with children for occupied.
        while (box->childCount() > 0)
            engine::DestroyImmediate(box->Child(0));
        // Without this, a box whose PC is gone would still open the old lot on a click.
        if (auto* c = box->GetComponent<ProductBoxController>()) c->ClearAction();
    }
    Templates& templates = Engine::Current().templates();
    Ref<OwnShopController> self(this);
    std::size_t next = 0;
    for (const PCLot& lot : shop->pcLots) {
        // Passes over unset boxes as well: if the second of three is missing, the first two lots
        // stand on boxes 0 and 2 and a third gets no model. It still appears in the main panel's
        // list.
        while (next < ProductBoxes.size() && (!ProductBoxes[next] || ProductBoxes[next]->childCount() > 0))
            ++next;
        if (next >= ProductBoxes.size() || PCPrefabs.empty()) break; // no free box: no model
        GameObject* box = ProductBoxes[next].get();
        const PCCase* pcCase = lot.obj.InstalledCase();
        const int model = pcCase ? pcCase->prefabIndex : 0;
        // A PC without a case, or with an index outside the list, gets model 0; without a case it
        // is not painted either.
        const std::size_t m =
            model >= 0 && model < static_cast<int>(PCPrefabs.size()) ? static_cast<std::size_t>(model) : 0;
        if (GameObject* o = templates.Instantiate(PCPrefabs[m], box))
            if (auto* mesh = o->GetComponent<MeshBox>(); mesh && pcCase)
                GameController::PaintCase(*mesh, 0, pcCase->color);
        // The hash is copied into the handler because lot is a reference into pcLots, which later
        // listings and sales change.
        if (auto* c = box->GetComponent<ProductBoxController>())
            c->OnMouseClick([self, hash = lot.obj.hwHash] {
                if (OwnShopController* s = self.get()) s->OpenLot(hash, own_shop::kRoomFullBox);
            });
        ++next;
    }
}

void OwnShopController::GeneratePromotionUI() {
    ShowView(PromotionPanel.get());
    const OwnShop* shop = Shop();
    // Held at zero, since a stored count can be negative.
    SetText(AdsLeft, std::to_string(shop ? std::max(shop->status.adsLeft, 0) : 0));
    if (Button* buy = BuyButton.get())
        if (GameObject* label = buy->gameObject()->Find("Text"))
            if (auto* t = label->GetComponent<Text>()) t->text = "$" + Grouped(FixedText(shopCost, 2));
}

void OwnShopController::GenerateSetupUI() {
    ShowView(SetupPanel.get());
    const User* user = DataBaseController::localUser();
    const OwnShop* shop = Shop();
    // Set before GenerateShop at the end, which would otherwise draw the stored name and logo
    // instead of the draft.
    setupShown_ = true;
    draftName_ = own_shop::CleanShopName(own_shop::UpperName(user ? user->userName : ""));
    draftLogo_ = own_shop::LogoIndex(shop ? shop->parameters.logoId : 0, LogoCount());
    // The nickname stands in the field's placeholder: what the player types replaces it.
    if (InputField* field = ShopNameInputField.get()) {
        // Clears the field without raising its change event; the draft is already set above.
        field->SetTextWithoutNotify("");
        if (Graphic* placeholder = field->placeholder.get())
            if (auto* t = dynamic_cast<Text*>(placeholder)) t->text = draftName_;
    }
    if (GameObject* grid = LogosGrid.get())
        for (int i = 0; i < grid->childCount(); ++i)
            if (auto* b = grid->Child(i)->GetComponent<Button>())
                b->interactable = grid->Child(i)->name != std::to_string(draftLogo_);
    GenerateShop();
}

// Fills the panel from the record but leaves the sign and boxes alone, so methods that change the
// listings call GenerateShop as well.
void OwnShopController::GenerateMainUI() {
    ShowView(MainPanel.get());
    const OwnShop* shop = Shop();
    if (!shop) return;
    const OwnShopParameters& p = shop->parameters;
    const Color level = LevelColor(p.shopLevel);
    for (const auto& ref : UIShopLevelElements)
        if (Image* image = ref.get()) image->color = level;
    if (Text* name = UIShopName.get()) {
        name->color = level;
        FitOnOneLine(name, own_shop::UpperName(own_shop::CleanShopName(p.name)), kPanelNameFontSize);
    }
    SetText(UIShopLevel, std::to_string(p.shopLevel));
    SetText(UITotalEarnedMoney, "$" + Grouped(FixedText(p.totalEarnedMoney, 2)));
    SetText(UIShopReputation, std::to_string(p.shopReputation));

    if (GameObject* list = LotsPanel.get()) {
        while (list->childCount() > 0)
            engine::DestroyImmediate(list->Child(0));
        Templates& templates = Engine::Current().templates();
        Ref<OwnShopController> self(this);
        for (const PCLot& lot : shop->pcLots) {
            GameObject* entry = templates.Instantiate(UILotPrefab, list);
            if (!entry) continue;
            const PCCase* pcCase = lot.obj.InstalledCase();
            if (auto* image = entry->GetComponent<Image>())
                image->color =
                    pcCase ? GameController::PCCaseColorOf(pcCase->color) : GameController::kDefaultColor;
            if (GameObject* price = entry->Find("Lot/Price"))
                if (auto* t = price->GetComponent<Text>()) t->text = "$" + Grouped(FixedText(lot.price, 0));
            if (GameObject* b = entry->Find("Lot"))
                if (auto* button = b->GetComponent<Button>())
                    button->onClick.AddListener(this, [self, hash = lot.obj.hwHash] {
                        if (OwnShopController* s = self.get()) s->OpenLot(hash, own_shop::kRoomFullPanel);
                    });
        }
        // One add entry per free place: a limit of 10 with 7 lots gives 3. A record holding more
        // lots than its limit gives none.
        const int free = std::max(p.lotsLimit - static_cast<int>(shop->pcLots.size()), 0);
        for (int i = 0; i < free; ++i) {
            GameObject* entry = templates.Instantiate(UIAddPrefab, list);
            if (!entry) continue;
            if (auto* button = entry->GetComponent<Button>())
                button->onClick.AddListener(this, [self] {
                    if (OwnShopController* s = self.get()) s->SellPC();
                });
        }
    }
    if (GameObject* sell = SellButton.get())
        sell->SetActive(static_cast<int64_t>(shop->pcLots.size()) < p.lotsLimit);
    SetText(UpgradePrice, std::to_string(own_shop::UpgradePrice(p.shopLevel)));
}

// Shows one rewarded ad at a time. A completed ad runs OwnShopAdCommand; the last one needed leads
// on to the setup, an earlier one redraws the promotion panel with the lower count.
void OwnShopController::WatchAdForShop() {
    if (watching_) return;
    watching_ = true;
    if (Button* b = FreeButton.get())
        if (auto* loading = b->GetComponent<ButtonLoading>()) loading->StartLoading();
    Ref<OwnShopController> self(this);
    AdsController::Show(Ref<Object>(this), [self](AdsResultType result) {
        OwnShopController* c = self.get();
        if (!c || !c->watching_) return; // the close after a reward
        // Cleared before the result is looked at, so a second call for the same ad returns above
        // and cannot count twice, and a cancelled ad can be tried again.
        c->watching_ = false;
        if (Button* b = c->FreeButton.get())
            if (auto* loading = b->GetComponent<ButtonLoading>()) loading->StopLoading();
        if (result != AdsResultType::Completed) return;
        if (!RunCommand(OwnShopAdCommand()).done()) return;
        const OwnShop* shop = Shop();
        if (shop && shop->status.bought)
            c->GenerateSetupUI();
        else
            c->GeneratePromotionUI();
    });
}

void OwnShopController::BuyShop() {
    const CommandResult result = RunCommand(BuyOwnShopCommand(shopCost));
    // When the command is not done, for example for lack of money, the promotion panel stays up.
    if (!result.done()) return;
    engine::Log::Write("[OWN SHOP] Bought");
    GenerateSetupUI();
}

// Keeps the typed text uncleaned in the draft; cleaning happens when the sign is drawn and again
// in SetupOwnShopCommand, so the field is not rewritten under the player's cursor.
void OwnShopController::OnNameChanged(const std::string& text) {
    const User* user = DataBaseController::localUser();
    // An emptied field goes back to the nickname, which the start keeps then too.
    draftName_ = own_shop::CleanShopName(text).empty()
                     ? own_shop::CleanShopName(own_shop::UpperName(user ? user->userName : ""))
                     : text;
    GenerateShop();
}

// Moves the disabled state to the chosen logo's button and redraws the sign. The choice stays a
// draft until StartShop stores it.
void OwnShopController::SelectLogo(int logoId) {
    if (GameObject* grid = LogosGrid.get())
        for (int i = 0; i < grid->childCount(); ++i)
            if (auto* b = grid->Child(i)->GetComponent<Button>())
                b->interactable = grid->Child(i)->name != std::to_string(logoId);
    draftLogo_ = own_shop::LogoIndex(logoId, LogoCount());
    GenerateShop();
}

void OwnShopController::StartShop() {
    // If the command is not done, the setup panel and its draft stay as they are.
    if (!RunCommand(SetupOwnShopCommand(draftName_, draftLogo_, LogoCount())).done()) return;
    setupShown_ = false;
    GenerateShop();
    GenerateMainUI();
}

// Two steps: the player picks a PC, then sets its price, and ListPC runs on confirmation. Only the
// hash travels on, so the command checks the PC as it is at that moment.
void OwnShopController::SellPC() {
    Ref<OwnShopController> self(this);
    PCSelectController::Open([self](const PC& pc) {
        if (!self) return;
        PCSellController* dialog = PCSellController::Open();
        if (!dialog) return;
        dialog->Initialize(pc, [self, hash = pc.hwHash](float price) {
            if (OwnShopController* s = self.get()) s->ListPC(hash, price);
        });
    });
}

void OwnShopController::ListPC(const std::string& pcHash, float price) {
    const CommandResult result = RunCommand(ListPCCommand(pcHash, price));
    if (!result.done()) return;
    engine::Log::Write("[OWN SHOP] A PC was listed");
    GenerateShop();
    GenerateMainUI();
}

// roomFullKey is the popup for a take-back into a full room. It differs between a click on a box
// and one in the panel, so it is carried through to TakeBackLotCommand. A hash that is no longer
// listed opens nothing.
void OwnShopController::OpenLot(const std::string& pcHash, const std::string& roomFullKey) {
    const OwnShop* shop = Shop();
    if (!shop) return;
    for (const PCLot& lot : shop->pcLots) {
        if (lot.obj.hwHash != pcHash) continue;
        PCSellController* dialog = PCSellController::Open();
        if (!dialog) return;
        Ref<OwnShopController> self(this);
        dialog->Initialize(
            lot,
            [self, pcHash](float price) {
                if (OwnShopController* s = self.get()) s->Reprice(pcHash, price);
            },
            [self, pcHash, roomFullKey] {
                if (OwnShopController* s = self.get()) s->TakeBack(pcHash, roomFullKey);
            });
        return;
    }
}

void OwnShopController::Reprice(const std::string& pcHash, float price) {
    // The lot may have been sold while the dialog was open; the command then finds no hash and
    // changes nothing.
    const CommandResult result = RunCommand(RepriceLotCommand(pcHash, price));
    if (!result.done()) return;
    GenerateShop();
    GenerateMainUI();
}

void OwnShopController::TakeBack(const std::string& pcHash, const std::string& roomFullKey) {
    const CommandResult result = RunCommand(TakeBackLotCommand(pcHash, roomFullKey));
    // A full room ends up here too; the listing then stays and the redraw shows it unchanged.
    if (!result.done()) {
        // Sold while its dialog was open: the screen shows the shop as it is.
        Refresh();
        return;
    }
    engine::Log::Write("[OWN SHOP] A listing was taken back");
    GenerateShop();
    GenerateMainUI();
}

void OwnShopController::UpgradeShopButton() {
    if (upgrading_) return;
    const User* user = DataBaseController::localUser();
    if (!user) return;
    // With too little reputation the player is offered an ad instead. Its callback upgrades with
    // paidByAd true, which makes the command skip both the reputation check and the payment.
    if (!own_shop::CanPayUpgrade(*user)) {
        Ref<OwnShopController> self(this);
        OwnShopFreeUpgradeController::Open([self] {
            if (OwnShopController* s = self.get()) s->UpgradeShop(true);
        });
        return;
    }
    UpgradeShop(false);
}

void OwnShopController::UpgradeShop(bool paidByAd) {
    // Tested again because the ad's callback comes straight here, past the test in
    // UpgradeShopButton.
    if (upgrading_) return;
    if (!RunCommand(UpgradeOwnShopCommand(paidByAd)).done()) return;
    // Set only after the command is done, so a refused upgrade does not lock the button.
    upgrading_ = true;
    if (Button* b = UpgradeButton.get()) b->interactable = false;
    const OwnShop* shop = Shop();
    const int level = shop ? shop->parameters.shopLevel : 0;
    engine::Log::Write("[OWN SHOP] Level " + std::to_string(level));
    // Level 3 reveals element 2, the one GenerateShop would add for that level. The elements are
    // switched on here directly so that the new one can play its clip; levels past the list have
    // none.
    if (level >= 1 && static_cast<std::size_t>(level) <= OwnShopElements.size())
        if (GameObject* e = OwnShopElements[static_cast<std::size_t>(level - 1)].get()) {
            e->SetActive(true);
            PlayClip(e, kAppearClip);
        }
    PlayClip(LevelUp.get(), kLevelUpClip);
    // Also brings the next price, the new level colour and, if the upgrade raised the limit, the
    // extra add entries.
    GenerateMainUI();
    StartRoutine(RestUpgradeButton());
}

// Ends the pause after an upgrade. The flag and the button are released together: the flag holds
// back a call from the ad, the button a press.
Routine OwnShopController::RestUpgradeButton() {
    co_await WaitSeconds(kUpgradeRestSeconds);
    upgrading_ = false;
    if (Button* b = UpgradeButton.get()) b->interactable = true;
}

void OwnShopController::LoadPreviousScene() {
    Engine::Current().LoadScene(kRoomScene);
}

} // namespace pcw
