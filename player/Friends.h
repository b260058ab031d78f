#pragma once
// A player's friend lists, kept in the record and at the player's cloud node (plain JSON form).
#include <vector>

#include "core/Fields.h"
#include "player/MiniUser.h"

namespace pcw {

struct Friends {
    std::vector<MiniUser> friends;
    std::vector<MiniUser> inputFriends;  // requests received
    std::vector<MiniUser> outputFriends; // requests sent

    PCW_FIELDS(Friends, friends, inputFriends, outputFriends)
};

} // namespace pcw
