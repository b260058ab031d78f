/*
 * Reads the stored activity text back as a date-time and dates the end of a ban, both through
 * GameDateTime.
 */
#include "player/AccountInfo.h"

#include "core/GameDateTime.h"

namespace pcw {

std::optional<DateTime> OnlineInfo::GetLastActivityTime() const {
    if (!lastActivityTime || lastActivityTime->empty()) return std::nullopt;
    // The starting date is only a placeholder, replaced by the stored text before it is read.
    GameDateTime stored{DateTime{}};
    stored.value = *lastActivityTime;
    return stored.TryToDateTime();
}

void BanInfo::SetBan(std::string reason, std::chrono::seconds banTime) {
    banned = true;
    banExpiringTime = GameDateTime::DeviceNow().AddSeconds(static_cast<double>(banTime.count()));
    banReason = std::move(reason);
}

} // namespace pcw
