/*
 * Shows the active maker's stock and sells from it. Start fills the widgets and hangs a restore
 * action on the shop, so a timed restock and one earned by an ad both refresh the screen by the
 * same path. UpdateHWProducts lays the offers out in the boxes and notes their hashes in
 * boxOffers_; a tap goes from box index to hash, then through the card to BuyOffer, which runs the
 * command and lays the stock out again. The action must be taken off the shop when the screen
 * goes, which LoadPreviousScene or OnDestroy does.
 */
#include "shops/LocalShopController.h"

#include "core/GameSession.h"
#include "economy/ProductBoxController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "items_ui/HWContextMenu.h"
#include "player/CommandRunner.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "shell/AdsController.h"
#include "shell/BackKey.h"
#include "shell/ButtonLoading.h"
#include "shell/GameController.h"
#include "shell/LanguageTranslator.h"
#include "shell/Notifications.h"
#include "shell/PopupDialog.h"
#include "shell/RayCastController.h"
#include "shops/BuyShopOfferCommand.h"
#include "shops/LocalShopsController.h"

namespace pcw {

namespace {
// Kept as a part of the game session and not in the controller, so the maker's name can be set
// before this scene's controller exists.
struct ShopScreenRun {
    std::string activeManufacturer;
};

void SetCount(const engine::Ref<engine::Text>& text, std::size_t n) {
    if (engine::Text* t = text.get()) t->text = std::to_string(n);
}

// The kind's position in the offer lists.
template <class T> constexpr std::size_t ShopKindIndex() {
    // Counts through ShopKinds until the type matches: PCCase gives 0, CPU 2, SSD 6. A type
    // outside the list would also give 0, so ask only for shop kinds.
    std::size_t i = 0, found = 0;
    ForEachKind<ShopKinds>([&](auto kind) {
        if (std::is_same_v<KindType<decltype(kind)>, T>) found = i;
        ++i;
    });
    return found;
}
} // namespace

std::string& LocalShopController::activeManufacturer() {
    return GameSession::Current().Part<ShopScreenRun>().activeManufacturer;
}

// Looked up afresh on each call and not kept as a pointer; the result can be null, which callers
// check.
LocalShop* LocalShopController::Shop() const {
    return LocalShopsController::GetShopByManufacturer(activeManufacturer());
}

void LocalShopController::Start() {
    UpdateManufacturerIcons();
    UpdateHWCounters();
    StartRoutine(TimeUpdator());
    if (LocalShop* shop = Shop()) {
        // The shop can outlive the screen, so the action holds an engine reference and checks it
        // before touching any widget.
        engine::Ref<LocalShopController> self(this);
        shop->OnShopRestore([self] {
            LocalShopController* c = self.get();
            if (!c) return;
            c->UpdateHWCounters();
            c->UpdateHWProducts();
            c->SetPurchaseResultShopRestored();
        });
        // Tells OnDestroy and LoadPreviousScene that there is an action to take off; it stays
        // false when no shop was found.
        hooked_ = true;
    }
    UpdateHWProducts();
    if (engine::Image* person = personImage.get())
        if (const User* user = DataBaseController::localUser())
            person->SetSprite("Sprites/Persons/" + std::to_string(user->avatarId));
    engine::Ref<LocalShopController> self(this);
    BackKey::Add(gameObject(), [self] {
        if (LocalShopController* c = self.get()) c->LoadPreviousScene();
    });
}

void LocalShopController::OnDestroy() {
    // Whatever takes the screen away (the back key, a toast that loads the room), the shop must not
    // call into it again.
    if (!hooked_) return;
    hooked_ = false;
    auto& shops = LocalShopsController::localShops();
    // The shop is found by the active maker's name, so that name must still be the one Start
    // hooked.
    if (auto it = shops.find(activeManufacturer()); it != shops.end() && it->second)
        it->second->ClearAction();
}

void LocalShopController::UpdateManufacturerIcons() {
    for (const auto& panel : {MainManufacturerIconsPanel, RoomManufacturerIcon})
        if (engine::GameObject* p = panel.get())
            for (const auto& child : p->children())
                child->SetActive(child->name == activeManufacturer());
}

void LocalShopController::UpdateHWCounters() {
    LocalShop* shop = Shop();
    auto count = [&](auto kind) -> std::size_t {
        return shop ? shop->ProductsOf<KindType<decltype(kind)>>().size() : 0;
    };
    SetCount(CounterCASE, count(KindTag<PCCase>{}));
    SetCount(CounterMB, count(KindTag<MotherBoard>{}));
    SetCount(CounterCPU, count(KindTag<CPU>{}));
    SetCount(CounterRAM, count(KindTag<RAM>{}));
    SetCount(CounterVC, count(KindTag<VideoCard>{}));
    // Hard disks and SSDs share one counter: two of the first and one of the second show 3.
    SetCount(CounterDISK, count(KindTag<HDD>{}) + count(KindTag<SSD>{}));
    SetCount(CounterPS, count(KindTag<PowerSupply>{}));
    SetCount(CounterCOOL, count(KindTag<Cooler>{}));
    SetCount(CounterTG, count(KindTag<ThermalGrease>{}));
}

// Empties every box first and then fills them from the first on, so it can be called again after
// any change of stock. Without a shop the boxes stay empty.
void LocalShopController::UpdateHWProducts() {
    for (const auto& ref : productBoxes) {
        engine::GameObject* box = ref.get();
        if (!box) continue;
        if (auto* c = box->GetComponent<ProductBoxController>()) c->ClearAction();
        // Destroyed at once, before the new model goes in, so the box never holds two and Child(0)
        // is the product's model on the next pass.
        if (box->childCount() > 0) engine::DestroyImmediate(box->Child(0));
    }
    boxOffers_.clear();
    LocalShop* shop = Shop();
    if (!shop) return;
    engine::Ref<LocalShopController> self(this);
    engine::Templates& templates = engine::Engine::Current().templates();
    ForEachKind<ShopKinds>([&](auto kind) {
        using T = KindType<decltype(kind)>;
        const auto& models = modelTemplates[ShopKindIndex<T>()];
        for (const auto& offer : shop->ProductsOf<T>()) {
            // The index runs on across the kinds: with two cases and one motherboard, the
            // motherboard gets box 2.
            const int index = static_cast<int>(boxOffers_.size());
            // More offers than boxes: what fits is shown.
            if (index >= static_cast<int>(productBoxes.size())) return;
            // Noted before the box is checked, so a missing box still uses up its index and
            // boxOffers_ stays in step with productBoxes.
            boxOffers_.push_back(offer.hardWare.hwHash);
            engine::GameObject* box = productBoxes[static_cast<std::size_t>(index)].get();
            if (!box) continue;
            const auto model = static_cast<std::size_t>(offer.hardWare.prefabIndex);
            // A model index past the kind's templates falls back to the first one; a negative
            // index turns into a huge unsigned value and does the same.
            if (!models.empty()) templates.Instantiate(models[model < models.size() ? model : 0], box);
            if (auto* c = box->GetComponent<ProductBoxController>())
                c->OnMouseClick([self, index] {
                    if (LocalShopController* s = self.get()) s->OpenOffer(index);
                });
        }
    });
}

void LocalShopController::OpenOffer(int index) {
    LocalShop* shop = Shop();
    if (!shop || index < 0 || index >= static_cast<int>(boxOffers_.size())) return;
    // A copy, because a restock or a purchase rebuilds boxOffers_ while the card may still be
    // open.
    const std::string hash = boxOffers_[static_cast<std::size_t>(index)];
    engine::Ref<LocalShopController> self(this);
    ForEachKind<ShopKinds>([&](auto kind) {
        for (const auto& offer : shop->ProductsOf<KindType<decltype(kind)>>())
            if (offer.hardWare.hwHash == hash) {
                // The card copies the offer; its buy finds the offer again by hash.
                HWContextMenu(offer, [self, hash] {
                    if (LocalShopController* s = self.get()) s->BuyOffer(hash);
                });
                return;
            }
    });
}

void LocalShopController::BuyOffer(const std::string& offerHash) {
    BuyShopOfferCommand command(activeManufacturer(), offerHash);
    const CommandResult result = CommandRunner::Current().Run(command);
    // After a sale the boxes are laid out anew, so later offers move up: selling box 1 of 0 to 4
    // brings the old 2 to 4 into 1 to 3.
    switch (result.status) {
    case CommandStatus::Done:
        UpdateHWCounters();
        UpdateHWProducts();
        SetPurchaseResultSuccess();
        break;
    case CommandStatus::Refused:
        SetPurchaseResultNoMoney();
        break;
    default:
        // Sold already, or swept away by a restock while its card was open: nothing to buy.
        SetPurchaseResultLoading();
        break;
    }
}

void LocalShopController::SetPurchaseResultLoading() {
    RayCastController::EnableRayCasts();
}

void LocalShopController::SetPurchaseResultSuccess() {
    RayCastController::EnableRayCasts();
    Notifications::SuccessPurchase();
}

void LocalShopController::SetPurchaseResultNoMoney() {
    RayCastController::EnableRayCasts();
    Notifications::NoMoney();
}

void LocalShopController::SetPurchaseResultShopRestored() {
    Notifications::ShopRestored();
}

void LocalShopController::Restore() {
    if (!GameController::InternetIsAvailable()) {
        PopupDialog::Show(PopupType::Error, LanguageTranslator::TranslateByKey("noInternetError"));
        return;
    }
    engine::Button* button = RestoreButton.get();
    if (button)
        if (auto* loading = button->GetComponent<ButtonLoading>()) loading->StartLoading();
    engine::Ref<engine::Button> buttonRef = RestoreButton;
    // The ad's result comes later, so the button is checked again and the shop is looked up at
    // that moment. The loading state ends whatever the result, but only a completed ad restocks.
    // The shop's own Restore then calls the screen's action, so nothing is refreshed here.
    AdsController::Show(engine::Ref<engine::Object>(this), [buttonRef](AdsResultType r) {
        if (engine::Button* b = buttonRef.get())
            if (auto* loading = b->GetComponent<ButtonLoading>()) loading->StopLoading();
        // The timer keeps its period: only the stock is renewed.
        if (r == AdsResultType::Completed)
            if (LocalShop* shop = LocalShopsController::GetShopByManufacturer(activeManufacturer()))
                shop->Restore();
    });
}

void LocalShopController::LoadPreviousScene() {
    if (hooked_) {
        if (LocalShop* shop = Shop()) shop->ClearAction();
        // Cleared so that OnDestroy, when the scene goes, does not take the action off a second
        // time.
        hooked_ = false;
    }
    engine::Engine::Current().LoadScene(kWorldMapScene);
}

engine::Routine LocalShopController::TimeUpdator() {
    for (;;) {
        if (engine::Text* t = TimeCounter.get()) {
            auto& shops = LocalShopsController::localShops();
            auto it = shops.find(activeManufacturer());
            // Read from the shop on each pass, so a timed restock shows without a signal; with no
            // shop the clock reads 00:00.
            t->text = it != shops.end() && it->second ? ShopClockText(it->second->RemainingTimeToRestore())
                                                      : ShopClockText(LocalShop::Seconds(0));
        }
        co_await engine::WaitSeconds(kClockSeconds);
    }
}

} // namespace pcw
