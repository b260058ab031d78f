#pragma once
// A player's public identity, copied into friend lists, messages, trades and companies.
#include <cstdint>
#include <string>

#include "core/Fields.h"

namespace pcw {

struct MiniUser {
    std::string userName;
    std::string userHash;
    int32_t avatarId = 0;

    MiniUser() = default;
    // The hash comes first.
    MiniUser(std::string userHash, std::string userName, int32_t avatarId)
        : userName(std::move(userName)), userHash(std::move(userHash)), avatarId(avatarId) {}

    // Same nickname and same hash; the avatar is not compared.
    friend bool operator==(const MiniUser& a, const MiniUser& b) {
        return a.userName == b.userName && a.userHash == b.userHash;
    }

    // "UserHash: {0}; UserName: {1}; AvatarId: {2}". It holds the hash: not for the log.
    std::string ToString() const {
        return "UserHash: " + userHash + "; UserName: " + userName +
               "; AvatarId: " + std::to_string(avatarId);
    }

    PCW_FIELDS(MiniUser, userName, userHash, avatarId)
};

} // namespace pcw
