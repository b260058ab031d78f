/*
 * Rates how readily a PC sells from its instant price, asking price and shop level, then sorts
 * that number into three classes. The level is read through a pointer kept in the current game
 * session.
 */
#include "core/PCLot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameSession.h"

namespace pcw {
namespace {

const BasicOwnShopContext kNewShop{1};

// The context the run installed.
struct OwnShopRun {
    const OwnShopContext* installed = nullptr;
};

} // namespace

const OwnShopContext& OwnShopContext::Current() {
    const OwnShopContext* installed = GameSession::Current().Part<OwnShopRun>().installed;
    return installed ? *installed : kNewShop;
}

void OwnShopContext::SetCurrent(const OwnShopContext* context) {
    GameSession::Current().Part<OwnShopRun>().installed = context;
}

float PCLot::LotAffordability(float instantPrice, float askingPrice, int32_t shopLevel) {
    // A free listing would divide by zero (and 0 / 0 has no value).
    if (!(askingPrice > 0.0f)) return std::numeric_limits<float>::max();
    const float level = static_cast<float>(shopLevel);
    // The fifth power punishes overpricing: asking 125 for a PC worth 100 leaves 0.8^5, about
    // 0.33.
    float a = static_cast<float>(std::pow(static_cast<double>(instantPrice / askingPrice), 5.0));
    // Level 20 gives 2.0 here and 1.1 on the next line, 2.2 in all.
    a *= level / 10.0f * 0.5f + 1.0f;
    a *= std::max(level - 10.0f, 0.0f) / 100.0f + 1.0f;
    if (std::isnan(a)) return 0.0f;
    return a;
}

// Both bounds are strict, so exactly 0.5 is Medium; NaN fails both tests and ends as Low.
OwnShopProductAffordability PCLot::AffordabilityClass(float affordability) {
    if (affordability > 0.5f) return OwnShopProductAffordability::High;
    if (affordability > 0.1f) return OwnShopProductAffordability::Medium;
    return OwnShopProductAffordability::Low;
}

float PCLot::GetLotAffordability() const {
    return LotAffordability(obj.GetInstantlyPrice(), price, OwnShopContext::Current().GetShopLevel());
}

} // namespace pcw
