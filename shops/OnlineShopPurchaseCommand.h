#pragma once
// A purchase of the online shop: q fresh copies of one catalogue item (each restored from the
// catalogue, hardware with wear 100, each with its own new hash) for q times the unit price. The
// items are made first and the dollars withdrawn afterwards, so a catalogue entry that no longer
// restores charges nothing and adds nothing.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/ItemKinds.h"
#include "core/OS.h"
#include "core/OSProgram.h"
#include "core/VideoCard.h"
#include "engine/Log.h"
#include "player/Command.h"
#include "player/User.h"

namespace pcw {

// Whether the catalogue still holds the entry an item is restored from (its kind's look-up).
template <class T> bool RestoresFromCatalogue(const T& item) {
    if constexpr (std::is_same_v<T, VideoCard>)
        return VideoCard::Find(item.manufacturer, item.chipManufacturer, item.model).has_value();
    else if constexpr (std::is_same_v<T, OS>)
        return OS::Find(item.osName, item.version).has_value();
    else if constexpr (std::is_same_v<T, OSProgram>)
        return OSProgram::Find(item.programName, item.version).has_value();
    else
        return T::Find(item.manufacturer, item.model).has_value();
}

template <class T> class OnlineShopPurchaseCommand final : public Command {
public:
    // Why a check refused, for the screen to tell: the money toast, or nothing (logged).
    enum class Refusal { None, NoMoney, NotInCatalogue };

    OnlineShopPurchaseCommand(T item, float unitPrice, int quantity)
        : item_(std::move(item)), cost_(unitPrice * static_cast<float>(quantity)), quantity_(quantity) {}

    // One purchase at a time: a second tap in the same frame does nothing.
    std::string Key() const override { return "OnlineShopPurchase"; }

    CommandCheck Check(const User& user) const override {
        refusal_ = Refusal::None;
        if (!user.currency || !user.inventory || quantity_ < 1 || quantity_ > 99) return CommandCheck::Gone();
        if (!RestoresFromCatalogue(item_)) {
            engine::Log::Write("[ONLINE SHOP] The item is no longer in the catalogue; nothing bought");
            refusal_ = Refusal::NotInCatalogue;
            return CommandCheck::Refuse({});
        }
        if (!user.currency->CanWithdrawUSD(cost_)) {
            refusal_ = Refusal::NoMoney;
            return CommandCheck::Refuse({});
        }
        return CommandCheck::Ok();
    }

    void Execute(User& user) override {
        std::vector<T>& list = ItemKind<T>::ListIn(*user.inventory);
        std::vector<T> made;
        made.reserve(static_cast<size_t>(quantity_));
        const HashTaken taken = [&](const std::string& hash) {
            for (const T& owned : list)
                if (owned.hwHash == hash) return true;
            for (const T& fresh : made)
                if (fresh.hwHash == hash) return true;
            return false;
        };
        for (int i = 0; i < quantity_; ++i) {
            T fresh = item_.Copy();
            fresh.CreateHWHash(taken);
            made.push_back(fresh.Restore());
        }
        user.currency->WithdrawUSD(cost_);
        list.insert(list.end(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    }

    Refusal refusal() const { return refusal_; }
    float cost() const { return cost_; }

private:
    T item_;
    float cost_;
    int quantity_;
    mutable Refusal refusal_ = Refusal::None;
};

} // namespace pcw
