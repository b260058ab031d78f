#pragma once
// The changes of the player record that orders make. Each finds its order by orderHash when it runs
// (Gone when the order has left the record), and the three actions on one order share a key, so a
// double tap or a second panel acts once.
#include <optional>
#include <string>

#include "player/Command.h"
#include "player/OrdersSystem.h"

namespace pcw {

// A new order joins the open ones while fewer are open than the record's limit.
class AddOrderCommand final : public Command {
public:
    explicit AddOrderCommand(Order order) : order_(std::move(order)) {}
    std::string Key() const override { return "AddOrder"; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    Order order_;
};

// Accepts an order. A customer's PC comes into the room as a copy of the order's PC, when the room
// has space; an order accepted already, or whose PC the player owns already, is refused.
class AcceptOrderCommand final : public Command {
public:
    explicit AcceptOrderCommand(std::string orderHash) : orderHash_(std::move(orderHash)) {}
    std::string Key() const override { return "Order:" + orderHash_; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    std::string orderHash_;
};

// Delivers the player's PC of that hash for the order: it must be one of the player's PCs, not
// mining, and meet every requirement. The PC leaves, the reward is paid, the order is removed.
class VerifyOrderCommand final : public Command {
public:
    static constexpr float kCompanyGems = 0.200001f;

    VerifyOrderCommand(std::string orderHash, std::string pcHash)
        : orderHash_(std::move(orderHash)), pcHash_(std::move(pcHash)) {}
    std::string Key() const override { return "Order:" + orderHash_; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    std::string orderHash_;
    std::string pcHash_;
};

// Declines an order at a reputation cost; an accepted customer's PC goes back to its owner.
class DeclineOrderCommand final : public Command {
public:
    explicit DeclineOrderCommand(std::string orderHash) : orderHash_(std::move(orderHash)) {}
    std::string Key() const override { return "Order:" + orderHash_; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    std::string orderHash_;
};

// The order of that hash in the record; null when it is gone.
const Order* FindOrder(const User& user, const std::string& orderHash);
// The penalty the panel shows: the reputation lost without the stolen-parts factor.
float DeclinePenalty(const Order& order);
// The reputation lost by declining, with the stolen-parts factor when the customer's PC, as the
// player holds it now, lost parts its requirements do not allow to change. A customer's PC that is
// no longer among the player's PCs has nothing to compare: no factor.
float DeclinePenalty(const User& user, const Order& order);

} // namespace pcw
