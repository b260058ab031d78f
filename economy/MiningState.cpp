#include "economy/MiningState.h"

#include "core/AvarageValueCalculator.h"
#include "core/ItemCommon.h"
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

} // namespace pcw
