#pragma once
// The customer orders kept in the player record: the open orders and how many may be open at once.
// Plain data here; generation, verification and the panel belong to the orders feature.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Dictionary.h"
#include "core/EnumMeta.h"
#include "core/Enums.h"
#include "core/Fields.h"
#include "core/JsonValue.h"
#include "core/PC.h"

namespace pcw {

enum class OrderType : int32_t { Create, Upgrade, OptimizeOS, Repair };

template <> struct EnumTraits<OrderType> {
    using E = OrderType;
    static constexpr std::array<EnumMember<E>, 4> members{{{E::Create, "Create"},
                                                           {E::Upgrade, "Upgrade"},
                                                           {E::OptimizeOS, "OptimizeOS"},
                                                           {E::Repair, "Repair"}}};
};

struct RewardOrder {
    float USD = 0;
    float EXP = 0;
    float REP = 0;

    PCW_FIELDS(RewardOrder, USD, EXP, REP)
};

struct Order {
    bool accepted = false;
    std::string orderHash;
    std::string customerName;
    int32_t customerAvatarID = 0;
    OrderType orderType = OrderType::Create;
    // The value each requirement asks for, as stored JSON; readers parse it as the type they expect.
    Dictionary<PCRequirementType, JsonValue> requirements;
    std::optional<PC> pcObject; // the customer's PC; none for Create orders
    RewardOrder reward;

    PCW_FIELDS(Order, accepted, orderHash, customerName, customerAvatarID, orderType, requirements, pcObject,
               reward)
};

struct OrdersSystem {
    static constexpr int32_t kFirstLimit = 3;

    std::vector<Order> orders;
    int32_t concurrentOrdersLimit = kFirstLimit;

    PCW_FIELDS(OrdersSystem, orders, concurrentOrdersLimit)
};

} // namespace pcw
