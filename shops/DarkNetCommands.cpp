/*
 * Carries out the dark net's purchase and arrival on the player record and the market record. The
 * purchase moves the offer into pendingItem and fixes the outcome and end time at once; waiting
 * changes neither. The arrival later copies that item into the inventory but leaves the delivery
 * pending, so the caller has to clear it.
 */
#include "shops/DarkNetCommands.h"

#include <algorithm>
#include <cmath>

#include "core/ItemKinds.h"
#include "core/Random.h"
#include "player/User.h"
#include "shops/DarkNetInfo.h"

namespace pcw {
namespace {

// Whether any offer of the market carries the hash.
bool Offered(const ItemStack& offers, const std::string& hash) {
    bool found = false;
    ForEachKind<ItemKinds>([&](auto kind) {
        for (const auto& item : ItemKind<KindType<decltype(kind)>>::ListIn(offers))
            found = found || item.hwHash == hash;
    });
    return found;
}

} // namespace

// With a chance of 40, rolls 0 to 39 arrive and 40 to 99 are lost. A lost parcel with u = 0.35 and
// 300 seconds of shipping ends after 105 seconds; an arriving one takes all 300.
DarkNetOutcome DecideDelivery(int roll, int chance, float u, float shippingSeconds) {
    DarkNetOutcome outcome;
    outcome.arrives = roll < chance;
    const float seconds = outcome.arrives ? shippingSeconds : std::clamp(u, 0.0f, 0.7f) * shippingSeconds;
    outcome.seconds = std::max(0.0, std::trunc(static_cast<double>(seconds)));
    return outcome;
}

CommandCheck DarkNetPurchaseCommand::Check(const User& user) const {
    // Reset on each check, so an earlier refusal for money does not cling to a reused command.
    refusedForMoney_ = false;
    const DarkNetInfo& live = DarkNetHandler::localDarkNetInfo();
    // Tested before the money, so a vanished offer is reported as gone even to a player who could
    // not pay.
    if (!user.currency || live.ItemIsPending || !Offered(live.availableItems, offerHash_))
        return CommandCheck::Gone();
    if (!user.currency->CanWithdrawUSD(terms_.cost)) {
        refusedForMoney_ = true;
        return CommandCheck::Refuse({});
    }
    return CommandCheck::Ok();
}

void DarkNetPurchaseCommand::Execute(User& user) {
    user.currency->WithdrawUSD(terms_.cost);
    DarkNetInfo& live = DarkNetHandler::localDarkNetInfo();
    ItemStack pending;
    ForEachKind<ItemKinds>([&](auto kind) {
        auto& offers = ItemKind<KindType<decltype(kind)>>::ListIn(live.availableItems);
        // The count test spans all kinds, so only the first match is taken even if two offers
        // share the hash.
        for (const auto& item : offers)
            if (item.hwHash == offerHash_ && pending.ItemsCount() == 0)
                ItemKind<KindType<decltype(kind)>>::ListIn(pending).push_back(item);
        // Erased after the copy above; every offer with this hash leaves the market.
        std::erase_if(offers, [&](const auto& item) { return item.hwHash == offerHash_; });
    });
    live.pendingItem = std::move(pending);
    live.ItemIsPending = true;
    live.DestinationStartTime = DarkNetNow();
    roll_ = Random::Shared().Int(0, 100);
    // The moment of a loss is drawn only for a loss, as the roll decides.
    const float u = roll_ < terms_.chance ? 0.0f : Random::Shared().Float(0.0f, 0.7f);
    const DarkNetOutcome outcome = DecideDelivery(roll_, terms_.chance, u, terms_.shippingSeconds);
    // Set at purchase, so true means the parcel will arrive, not that it has; DestinationTime says
    // when.
    live.DestinationCompleted = outcome.arrives;
    live.DestinationTime = live.DestinationStartTime.AddSeconds(outcome.seconds);
    live.DestinationFaster = terms_.faster;
    live.DestinationImproved = terms_.improved;
    live.Save();
}

CommandCheck DarkNetArrivalCommand::Check(const User& user) const {
    // A lost parcel has DestinationCompleted false, so it can never reach the inventory through
    // this command.
    const DarkNetInfo& live = DarkNetHandler::localDarkNetInfo();
    if (!user.inventory || !live.ItemIsPending || !live.DestinationCompleted) return CommandCheck::Gone();
    return CommandCheck::Ok();
}

void DarkNetArrivalCommand::Execute(User& user) {
    const DarkNetInfo& live = DarkNetHandler::localDarkNetInfo();
    Inventory& inventory = *user.inventory;
    ForEachKind<ItemKinds>([&](auto kind) {
        using T = KindType<decltype(kind)>;
        for (const T& item : ItemKind<T>::ListIn(live.pendingItem)) {
            // The hash test makes a repeated run harmless: an item already present is skipped and
            // added_ does not grow.
            if (inventory.HasItemByHash<T>(item.hwHash)) continue;
            ItemKind<T>::ListIn(inventory).push_back(item);
            ++added_;
        }
    });
}

} // namespace pcw
