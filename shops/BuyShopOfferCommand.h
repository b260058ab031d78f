#pragma once
// Buys one offer of a maker's shop: the dollars of its price, one copy of its item (with a hash of
// its own) into the inventory, and the offer leaves the stock. The offer is looked up by its hash in
// the maker's current stock when the command checks and runs, so an offer sold or swept away by a
// restock while its card was open buys nothing.
#include <string>

#include "player/Command.h"

namespace pcw {

class LocalShop;

class BuyShopOfferCommand final : public Command {
public:
    BuyShopOfferCommand(std::string manufacturer, std::string offerHash)
        : manufacturer_(std::move(manufacturer)), offerHash_(std::move(offerHash)) {}

    std::string Key() const override { return "BuyShopOffer:" + manufacturer_ + ":" + offerHash_; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

    // The hash the bought item got; empty before.
    const std::string& boughtHash() const { return boughtHash_; }

private:
    LocalShop* Shop() const;

    std::string manufacturer_;
    std::string offerHash_;
    std::string boughtHash_;
};

} // namespace pcw
