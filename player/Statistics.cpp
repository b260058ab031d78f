#include "player/Statistics.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "player/User.h"

namespace pcw {

UserLevel::UserLevel(std::string name, int32_t levelOrder, int32_t expRequired, int32_t rewardRep,
                     float rewardUSD, float rewardBTC)
    : name(std::move(name)), levelOrder(levelOrder), expRequired(static_cast<float>(expRequired)),
      rewardRep(rewardRep), rewardUSD(rewardUSD), rewardBTC(rewardBTC) {}

namespace {
const UserLevel& RowAt(int index) {
    const int last = static_cast<int>(UserLevel::userLevels.size()) - 1;
    return UserLevel::userLevels[static_cast<size_t>(std::clamp(index, 0, last))];
}
} // namespace

UserLevel UserLevel::nextLevel() const {
    return RowAt(levelOrder + 1);
}

UserLevel UserLevel::prevLevel() const {
    return RowAt(levelOrder - 1);
}

int UserLevel::IndexOf(const std::string& levelName) {
    for (size_t i = 0; i < userLevels.size(); ++i)
        if (userLevels[i].name == levelName) return static_cast<int>(i);
    return -1;
}

Statistics::Statistics() : userLevel(UserLevel::NOVICE) {}

// Each completed level pays its own rewards, so a gain that passes two thresholds pays both levels.
// The money and the open-order limit belong to the record: they wait for PayCompletedLevels.
void Statistics::EXP(float value) {
    if (!std::isfinite(value)) {
        engine::Log::Write("[STATISTICS] Refused an experience value that is not a number");
        return;
    }
    exp = value;
    const size_t rows = UserLevel::userLevels.size();
    while (exp >= userLevel.expRequired && userLevel.levelOrder >= 0 &&
           static_cast<size_t>(userLevel.levelOrder) + 1 < rows) {
        reputation += userLevel.rewardRep;
        unpaidLevels.push_back(userLevel);
        userLevel = userLevel.nextLevel();
    }
}

int PayCompletedLevels(User& user) {
    if (!user.stats || user.stats->unpaidLevels.empty()) return 0;
    Statistics& stats = *user.stats;
    const std::vector<UserLevel> levels = std::move(stats.unpaidLevels);
    stats.unpaidLevels.clear();
    if (user.currency)
        for (const UserLevel& level : levels) {
            user.currency->USD(user.currency->USD() + level.rewardUSD);
            user.currency->BTC(user.currency->BTC() + level.rewardBTC);
        }
    if (user.orders) {
        const int index = UserLevel::IndexOf(stats.userLevel.name);
        user.orders->concurrentOrdersLimit = (index < 0 ? 0 : index) + 3;
    }
    return static_cast<int>(levels.size());
}

// A player exactly on a threshold has completed that level, as the experience assignment counts it,
// so the rows at or below the experience are the completed ones.
void Statistics::FixUserLevel() {
    int lastCompleted = -1;
    for (size_t i = 0; i < UserLevel::userLevels.size(); ++i)
        if (UserLevel::userLevels[i].expRequired <= exp) lastCompleted = static_cast<int>(i);
    if (lastCompleted < 0) return;
    const UserLevel& target = RowAt(lastCompleted + 1);
    if (target.name != userLevel.name) userLevel = target;
}

} // namespace pcw
