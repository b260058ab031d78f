#pragma once
// The player record: identity, tutorial state and every sub-record, saved whole under the local key
// "User" (general JSON form) after each change. A record read from JSON may lack sub-records until
// ProcessNullFields gives them their new-record values; callers that run after loading may take them
// as present.
#include <cstdint>
#include <optional>
#include <string>

#include "core/Fields.h"
#include "player/AccountInfo.h"
#include "player/Currency.h"
#include "player/DialogReferences.h"
#include "player/Friends.h"
#include "player/Inventory.h"
#include "player/MiniUser.h"
#include "player/MiningRoom.h"
#include "player/OrdersSystem.h"
#include "player/OwnShop.h"
#include "player/Property.h"
#include "player/Skills.h"
#include "player/Statistics.h"

namespace pcw {

struct User {
    std::string userHash;
    std::string userName;
    int32_t avatarId = 0;
    bool tutorialPassed = false;
    std::optional<OrdersSystem> orders;
    std::optional<Statistics> stats;
    std::optional<Property> property;
    std::optional<Currency> currency;
    std::optional<Inventory> inventory;
    std::optional<Friends> friends;
    std::optional<DialogReferences> dialogReferences;
    std::optional<AccountInfo> accountInfo;
    std::optional<Skills> skills;
    std::optional<OwnShop> ownShop;
    std::optional<MiningRoom> miningRoom;

    PCW_FIELDS(User, userHash, userName, avatarId, tutorialPassed, orders, stats, property, currency,
               inventory, friends, dialogReferences, accountInfo, skills, ownShop, miningRoom)

    // No sub-records: what a read from JSON starts from.
    User() = default;
    // A new player, with a fresh 25-character hash from the secure random source.
    User(std::string userName, int32_t avatarId);

    MiniUser ToMiniUser() const { return MiniUser(userHash, userName, avatarId); }
};

// Gives every absent sub-record its new-record value; present ones are left as they are.
User& ProcessNullFields(User& user);

} // namespace pcw
