/*
 * Finds an offer by hash across the differently typed product lists of one maker's shop, then
 * checks or carries out its purchase. WithOffer does the search for both steps, so Check prices
 * the same offer that Execute sells.
 */
#include "shops/BuyShopOfferCommand.h"

#include <algorithm>

#include "player/User.h"
#include "shell/LanguageTranslator.h"
#include "shops/LocalShopsController.h"

namespace pcw {

namespace {

// Calls fn(list, index) for the offer with that hash; false when the stock has none.
template <class Fn> bool WithOffer(LocalShop& shop, const std::string& hash, Fn&& fn) {
    bool found = false;
    ForEachKind<ShopKinds>([&](auto kind) {
        // A return leaves only this kind's call, so the flag makes the remaining kinds do nothing
        // after a hit.
        if (found) return;
        auto& list = shop.ProductsOf<KindType<decltype(kind)>>();
        auto it =
            std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.hardWare.hwHash == hash; });
        if (it == list.end()) return;
        found = true;
        fn(list, static_cast<std::size_t>(it - list.begin()));
    });
    return found;
}

} // namespace

// Looked up on each call and never stored, so a replaced shop is not held; null for an unknown
// maker.
LocalShop* BuyShopOfferCommand::Shop() const {
    auto& shops = LocalShopsController::localShops();
    auto it = shops.find(manufacturer_);
    return it == shops.end() ? nullptr : it->second.get();
}

CommandCheck BuyShopOfferCommand::Check(const User& user) const {
    LocalShop* shop = Shop();
    // A missing shop, record part or offer counts as gone; only a lack of dollars is a refusal
    // with a popup.
    if (!shop || offerHash_.empty() || !user.currency || !user.inventory) return CommandCheck::Gone();
    float price = 0;
    if (!WithOffer(*shop, offerHash_, [&](auto& list, std::size_t i) { price = list[i].price; }))
        return CommandCheck::Gone();
    if (!user.currency->CanWithdrawUSD(price))
        return CommandCheck::Refuse(LanguageKey("popupErrorNotEnoughMoney"));
    return CommandCheck::Ok();
}

void BuyShopOfferCommand::Execute(User& user) {
    // Needs a passed Check: the shop, currency and inventory are used here without null tests.
    WithOffer(*Shop(), offerHash_, [&](auto& list, std::size_t i) {
        using T = std::remove_cvref_t<decltype(list[i].hardWare)>;
        user.currency->WithdrawUSD(list[i].price);
        T item = list[i].hardWare.Copy();
        auto& owned = ItemKind<T>::ListIn(*user.inventory);
        // The callback reports hashes already owned in this kind's list, so the copy's new hash
        // can avoid them.
        item.CreateHWHash([&](const std::string& h) {
            return std::any_of(owned.begin(), owned.end(), [&](const T& o) { return o.hwHash == h; });
        });
        // Read before the move below, which may leave the item's hash empty.
        boughtHash_ = item.hwHash;
        owned.push_back(std::move(item));
        // Erased last, because the price and the item are read through this index.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    });
}

} // namespace pcw
