/*
 * Turns mining results into display figures and settles a PC's mining run. PayOut computes one
 * PCMiningResult, credits its profit and then applies the same result to the PC, so the money and
 * the wear come from the same figures.
 */
#include "economy/MiningState.h"

#include <cmath>

#include "core/AvarageValueCalculator.h"
#include "core/ItemCommon.h"
#include "player/User.h"
#include "shell/NumberText.h"

namespace pcw {

std::string MiningState::HashRateText(float profitTick, float divisor) {
    return FixedText(divisor > 0.0f ? profitTick / divisor : 0.0f, 3) + " TH/s";
}

std::string MiningState::HashRateText(const std::vector<PCMiningResult>& results, float divisor) {
    float tick = 0.0f;
    for (const PCMiningResult& r : results)
        tick += r.profitTick;
    return HashRateText(tick, divisor);
}

float MiningState::WearBar(const std::vector<VideoCard>& cards) {
    AvarageValueCalculator wear;
    for (const VideoCard& card : cards)
        wear.Add(ClampedWear(card.wear));
    return wear.Calculate() / 100.0f;
}

float MiningState::PayOut(User& user, PC& pc, const DateTime& now) {
    const BasicMiningContext skill(MiningContext::Current().GetMiningSkill());
    const PCMiningResult r = pc.GetMiningResult(skill, now);
    // Only a finite, positive profit reaches the balance, since adding a NaN would spoil it for
    // good. The PC is stopped and the raw profit returned in either case.
    if (user.currency && std::isfinite(r.profit) && r.profit > 0)
        user.currency->BTC(user.currency->BTC() + static_cast<double>(r.profit));
    BasicMiningContext none;
    pc.ApplyMiningResult(r, false, none);
    pc.miningInfo.active = false;
    return r.profit;
}

} // namespace pcw
