#pragma once
// Online and ban information and the privacy consent. The online and ban fields are stored with their
// first values; nothing in the game changes them yet.
#include <chrono>
#include <optional>
#include <string>

#include "core/DateTime.h"
#include "core/Fields.h"

namespace pcw {

struct OnlineInfo {
    bool online = true;
    std::optional<std::string> lastActivityTime; // a date-time text; absent when new

    // The text read back (ISO 8601, or a culture text of an older save); none when absent or unreadable.
    std::optional<DateTime> GetLastActivityTime() const;

    PCW_FIELDS(OnlineInfo, online, lastActivityTime)
};

struct BanInfo {
    bool banned = false;
    DateTime banExpiringTime; // the smallest date-time when new
    std::optional<std::string> banReason;

    // Banned from now (device clock) for `banTime`.
    void SetBan(std::string reason, std::chrono::seconds banTime);

    PCW_FIELDS(BanInfo, banned, banExpiringTime, banReason)
};

struct AccountInfo {
    OnlineInfo onlineInfo;
    BanInfo banInfo;
    bool privacyPolicyAccepted = false;

    PCW_FIELDS(AccountInfo, onlineInfo, banInfo, privacyPolicyAccepted)
};

} // namespace pcw
