/*
 * Pays a listing, found by its PC's hash, into the player's dollars and the shop's earnings, and
 * relies on Check having passed for the same user, since Execute uses the listing, the currency
 * and the shop without testing them.
 */
#include "economy/OwnShopSaleCommand.h"

#include <algorithm>

#include "player/User.h"

namespace pcw {
namespace {

const PCLot* FindLot(const User& user, const std::string& hash) {
    if (!user.ownShop) return nullptr;
    for (const PCLot& lot : user.ownShop->pcLots)
        if (lot.obj.hwHash == hash) return &lot;
    return nullptr;
}

} // namespace

CommandCheck OwnShopSaleCommand::Check(const User& user) const {
    if (!user.currency || !FindLot(user, pcHash_)) return CommandCheck::Gone();
    return CommandCheck::Ok();
}

void OwnShopSaleCommand::Execute(User& user) {
    // Read before the erase below removes the listing. If several listings share the hash, the
    // first one's price is paid, once.
    const float price = FindLot(user, pcHash_)->price;
    paid_ = price;
    user.currency->USD(user.currency->USD() + price);
    std::vector<PCLot>& lots = user.ownShop->pcLots;
    std::erase_if(lots, [&](const PCLot& lot) { return lot.obj.hwHash == pcHash_; });
    user.ownShop->parameters.totalEarnedMoney += price;
}

} // namespace pcw
