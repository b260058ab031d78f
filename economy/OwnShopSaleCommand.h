#pragma once
// A sale of the own shop's buyer: the listing's price is paid, every listing of that PC (by hash)
// leaves the shop and the shop's earnings grow. A listing that has gone meanwhile (taken back, sold)
// pays nothing.
#include <string>

#include "player/Command.h"

namespace pcw {

class OwnShopSaleCommand final : public Command {
public:
    explicit OwnShopSaleCommand(std::string pcHash) : pcHash_(std::move(pcHash)) {}

    std::string Key() const override { return "OwnShopSale:" + pcHash_; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

    double paid() const { return paid_; }

private:
    std::string pcHash_;
    double paid_ = 0;
};

} // namespace pcw
