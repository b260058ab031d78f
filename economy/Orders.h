#pragma once
// Customer orders: the random generation of a new order from a random catalogue PC, and the part
// categories an order lets the player change in the customer's PC. The records themselves are kept
// in the player record (player/OrdersSystem.h).
#include <optional>
#include <vector>

#include "core/HWCategory.h"
#include "core/PC.h"
#include "player/OrdersSystem.h"

namespace pcw {

// A new order and the random PC it was drawn from (the customer's PC before its copy got a new hash
// and, for an Upgrade order, a system).
struct OrderDraw {
    Order order;
    PC drawnPC;
};

// A new order in its stored form; not added to any list and not saved. None (logged) when the
// catalogue gives no random PC.
std::optional<Order> GenerateOrder();
std::optional<OrderDraw> GenerateOrderDraw();

// What an order lets the player change: a run of categories per requirement, in requirement order,
// duplicates kept.
std::vector<HWCategory> GetAllowedChanges(const Order& order);

// Where each amount of an order's reward comes from.
namespace order_rules {
constexpr float kCreateRewardFactor = 1.2f;
constexpr float kWorkRewardFactor = 1.35f;
// Experience and reputation for a reward in dollars, with the draw of the bonus step (0 to 4).
float ExperienceFor(float usd, int step);
float ReputationFor(float usd, int step);
} // namespace order_rules

} // namespace pcw
