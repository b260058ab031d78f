/*
 * Adds the nonzero parts of a gain to the record; Execute uses the optional sub-records untested,
 * so Check has to pass on that record first.
 */
#include "player/RewardCommand.h"

#include "player/User.h"

namespace pcw {

CommandCheck RewardCommand::Check(const User& user) const {
    // Dollars alone need currency but pass without stats.
    const bool money = reward_.USD != 0 || reward_.BTC != 0;
    const bool progress = reward_.EXP != 0 || reward_.REP != 0;
    if ((money && !user.currency) || (progress && !user.stats)) return CommandCheck::Gone();
    return CommandCheck::Ok();
}

void RewardCommand::Execute(User& user) {
    if (reward_.BTC != 0) user.currency->BTC(user.currency->BTC() + reward_.BTC);
    if (reward_.USD != 0) user.currency->USD(user.currency->USD() + reward_.USD);
    if (reward_.EXP != 0) user.stats->EXP(user.stats->EXP() + reward_.EXP);
    if (reward_.REP != 0) user.stats->reputation += reward_.REP;
}

} // namespace pcw
