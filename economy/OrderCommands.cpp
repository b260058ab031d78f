/*
 * Checks and carries out the changes that adding, accepting, delivering and declining an order
 * make to a User. Each Check proves that the order and the parts of the record exist, and the
 * matching Execute uses them without testing again, so Execute must run only after a Check that
 * returned Ok on the same record. Orders and PCs are found by hash on each call, because a pointer
 * into their vectors does not survive an insertion or removal.
 */
#include "economy/OrderCommands.h"

#include <algorithm>
#include <cmath>

#include "economy/Orders.h"
#include "engine/Log.h"
#include "player/User.h"

namespace pcw {
namespace {

// Orders of these two types carry the customer's machine in pcObject; for the other types,
// accepting sets the flag and adds no PC.
bool HasCustomerPC(const Order& order) {
    return order.orderType == OrderType::Upgrade || order.orderType == OrderType::OptimizeOS;
}

const PC* FindPC(const User& user, const std::string& hash) {
    if (!user.inventory || hash.empty()) return nullptr;
    for (const PC& pc : user.inventory->pc)
        if (pc.hwHash == hash) return &pc;
    return nullptr;
}

void RemovePCs(User& user, const std::string& hash) {
    auto& pcs = user.inventory->pc;
    pcs.erase(std::remove_if(pcs.begin(), pcs.end(), [&](const PC& pc) { return pc.hwHash == hash; }),
              pcs.end());
}

void RemoveOrder(User& user, const std::string& hash) {
    auto& list = user.orders->orders;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Order& o) { return o.orderHash == hash; }),
               list.end());
}

Order* FindOrder(User& user, const std::string& hash) {
    // The cast only takes back the const added in this call: the user passed in is mutable.
    return const_cast<Order*>(FindOrder(static_cast<const User&>(user), hash));
}

CommandCheck OrderGone(const std::string& action, const std::string& hash) {
    engine::Log::Write("[ORDERS] " + action + ": order " + hash + " is gone");
    return CommandCheck::Gone();
}

} // namespace

const Order* FindOrder(const User& user, const std::string& orderHash) {
    if (!user.orders) return nullptr;
    for (const Order& o : user.orders->orders)
        if (o.orderHash == orderHash) return &o;
    return nullptr;
}

float DeclinePenalty(const Order& order) {
    // A reward of 200 REP costs 100 after acceptance and 20 before it.
    return order.reward.REP * (order.accepted ? 0.5f : 0.1f);
}

float DeclinePenalty(const User& user, const Order& order) {
    bool stolen = false;
    // The comparison needs both PCs: the order's own as it was brought and the one held now. With
    // 200 REP on an accepted order the loss is 100, or 400 when parts were taken.
    if (order.accepted && HasCustomerPC(order) && order.pcObject) {
        if (const PC* held = FindPC(user, order.pcObject->hwHash))
            stolen = held->IsStolenParts(*order.pcObject, GetAllowedChanges(order));
    }
    return DeclinePenalty(order) * (stolen ? 4.0f : 1.0f);
}

CommandCheck AddOrderCommand::Check(const User& user) const {
    if (!user.orders) return CommandCheck::Gone();
    if (static_cast<int>(user.orders->orders.size()) >= user.orders->concurrentOrdersLimit)
        return CommandCheck::Refuse("");
    return CommandCheck::Ok();
}

void AddOrderCommand::Execute(User& user) {
    user.orders->orders.push_back(order_);
}

CommandCheck AcceptOrderCommand::Check(const User& user) const {
    const Order* order = FindOrder(user, orderHash_);
    if (!order) return OrderGone("accept", orderHash_);
    if (order->accepted) {
        engine::Log::Write("[ORDERS] accept: order " + orderHash_ + " is accepted already");
        return CommandCheck::Refuse("");
    }
    if (!HasCustomerPC(*order)) return CommandCheck::Ok();
    // Tested just for orders with a customer's PC, since only those make Execute touch pcObject
    // and the inventory.
    if (!order->pcObject || !user.inventory || !user.property) return CommandCheck::Gone();
    if (FindPC(user, order->pcObject->hwHash)) {
        engine::Log::Write("[ORDERS] accept: the customer's PC of " + orderHash_ + " is in the room already");
        return CommandCheck::Refuse("");
    }
    // The copy needs a place of its own, so a room for 4 that holds 4 refuses and one that holds 3
    // accepts.
    if (static_cast<int>(user.inventory->pc.size()) >= user.property->maxCapacityPC)
        return CommandCheck::Refuse("popupErrorRoomNotEnoughSpace");
    return CommandCheck::Ok();
}

void AcceptOrderCommand::Execute(User& user) {
    Order* order = FindOrder(user, orderHash_);
    // The room holds a copy: later changes to it leave the order's PC as the customer brought it.
    if (HasCustomerPC(*order)) user.inventory->pc.push_back(order->pcObject->Copy());
    order->accepted = true;
}

CommandCheck VerifyOrderCommand::Check(const User& user) const {
    const Order* order = FindOrder(user, orderHash_);
    if (!order) return OrderGone("verify", orderHash_);
    if (!user.currency || !user.stats) return CommandCheck::Gone();
    // A null result also covers an empty pcHash_ and a record without inventory. A found PC
    // therefore proves the inventory that RemovePCs dereferences in Execute.
    const PC* pc = FindPC(user, pcHash_);
    if (!pc) return CommandCheck::Refuse("popupErrorSelectPCBeforeVerifying");
    if (pc->miningInfo.active) return CommandCheck::Refuse("popupErrorStopMining");
    for (const auto& [kind, value] : order->requirements)
        if (!pc->CheckRequirement(kind, value)) return CommandCheck::Refuse("popupErrorCompleteBeforeVerify");
    return CommandCheck::Ok();
}

void VerifyOrderCommand::Execute(User& user) {
    const RewardOrder reward = FindOrder(user, orderHash_)->reward;
    RemovePCs(user, pcHash_);
    user.currency->USD(user.currency->USD() + static_cast<double>(reward.USD));
    user.stats->EXP(user.stats->EXP() + reward.EXP);
    // The fraction is cut towards zero: a reward of 187.9 adds 187.
    user.stats->reputation += static_cast<int32_t>(std::trunc(reward.REP));
    user.stats->companyGems += kCompanyGems;
    RemoveOrder(user, orderHash_);
}

CommandCheck DeclineOrderCommand::Check(const User& user) const {
    if (!FindOrder(user, orderHash_)) return OrderGone("decline", orderHash_);
    if (!user.stats || !user.inventory) return CommandCheck::Gone();
    return CommandCheck::Ok();
}

void DeclineOrderCommand::Execute(User& user) {
    // A full copy, because the order's hash, flag and PC are still read after RemoveOrder has
    // erased the original.
    const Order order = *FindOrder(user, orderHash_);
    // The penalty has to be worked out before RemovePCs, as it compares the customer's PC with the
    // one still in the inventory.
    user.stats->reputation -= static_cast<int32_t>(std::trunc(DeclinePenalty(user, order)));
    RemoveOrder(user, orderHash_);
    if (order.accepted && HasCustomerPC(order) && order.pcObject) RemovePCs(user, order.pcObject->hwHash);
}

} // namespace pcw
