#pragma once
// Sells one owned item back: every entry of its kind's list that bears its hash leaves the inventory
// and the item's sell price (its GetPrice) is paid once. The item is found by its hash when the sale
// runs; when it is gone (sold from another panel) nothing is paid.
#include <algorithm>
#include <string>
#include <vector>

#include "core/ItemKinds.h"
#include "player/Command.h"
#include "player/User.h"

namespace pcw {

template <class T> class HWSellCommand final : public Command {
public:
    explicit HWSellCommand(std::string hwHash) : hwHash_(std::move(hwHash)) {}

    std::string Key() const override {
        return "SellItem:" + std::string(ItemKind<T>::catalogueNoun) + ":" + hwHash_;
    }

    CommandCheck Check(const User& user) const override {
        if (!user.inventory || !user.currency || !user.inventory->HasItemByHash<T>(hwHash_))
            return CommandCheck::Gone();
        return CommandCheck::Ok();
    }

    void Execute(User& user) override {
        std::vector<T>& list = user.inventory->ListOf<T>();
        const T* item = user.inventory->GetItemByHash<T>(hwHash_);
        paid_ = item->GetPrice();
        std::erase_if(list, [&](const T& entry) { return entry.hwHash == hwHash_; });
        user.currency->USD(user.currency->USD() + static_cast<double>(paid_));
    }

    // What the sale paid; 0 before it ran.
    float paid() const { return paid_; }

private:
    std::string hwHash_;
    float paid_ = 0;
};

} // namespace pcw
