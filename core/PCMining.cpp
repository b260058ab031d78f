// PC: mining yield, its application and the forecast.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/AvarageValueCalculator.h"
#include "core/EditorHelper.h"
#include "core/PC.h"

namespace pcw {
namespace {

// Stored data can hold anything; mining works on fractions, wear and prices that mean something.
float Clamped(float v, float lo, float hi) {
    if (!(v >= lo)) return lo; // also NaN
    return v > hi ? hi : v;
}
float Price(float factoryPrice) {
    return std::isfinite(factoryPrice) ? factoryPrice : 0.0f;
}

struct Cycle {
    float T; // seconds a card takes from wear 100 to 0
    float P; // profitability
    float r; // wear per second
};

Cycle CycleFor(float performance) {
    const float p = Clamped(performance, 0.0f, 1.0f);
    Cycle c{};
    c.T = EditorHelper::SelectValueFromRange(Mining::MinimalMiningTime, Mining::MaximalMiningTime, 1.0f - p);
    c.P = EditorHelper::SelectValueFromRange(Mining::MinimalProfitability, Mining::MaximalProfitability,
                                             1.0f - p);
    c.r = 100.0f / c.T;
    return c;
}

float SkillFactor(const MiningContext& context) {
    return 1.0f + 0.5f * Clamped(context.GetMiningSkill(), 0.0f, 1.0f);
}

std::string TwoDigits(int64_t v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

} // namespace

float Mining::MiningTime(float performance) {
    return CycleFor(performance).T;
}

float Mining::Profitability(float performance) {
    return CycleFor(performance).P;
}

PCMiningResult PC::GetMiningResult() const {
    return GetMiningResult(MiningContext::Current(), GameDateTime::DeviceNow());
}

PCMiningResult PC::GetMiningResult(const MiningContext& context, const DateTime& now) const {
    PCMiningResult result(videoCards);
    if (!miningInfo.active) return result;

    // A clock set back earns nothing and wears nothing.
    const double elapsed = SecondsBetween(miningInfo.startDateTime.ToDateTime(), now);
    const float t = elapsed > 0.0 ? static_cast<float>(elapsed) : 0.0f;
    const Cycle c = CycleFor(miningInfo.perfomance);
    const float u = c.r * t;
    const float k = SkillFactor(context);

    for (VideoCard& card : result.videocards) {
        const float f = Price(card.factoryPrice);
        const float w = Clamped(card.wear, 0.0f, 100.0f);
        const float life = w / c.r;
        if (w > u) {
            // Never past the card's life, so rounding at the edge cannot make the profit drop later.
            const float mined = std::min(t, life);
            result.profit += c.P * (f * mined) / c.T / Mining::BTCValue * k;
            card.wear = Clamped(w - u, 0.0f, 100.0f);
            result.profitTick += c.P * f / c.T / Mining::BTCValue * k;
        } else {
            // Worn out within t: it earned for its whole life, with the same skill factor as a card
            // still running, so the profit does not fall at the moment it wears out.
            result.profit += c.P * (f * life) / c.T / Mining::BTCValue * k;
            card.wear = 0.0f;
        }
    }
    return result;
}

void PC::ApplyMiningResult(const PCMiningResult& pcMiningResult, bool applyBalance) {
    ApplyMiningResult(pcMiningResult, applyBalance, MiningContext::Current());
}

void PC::ApplyMiningResult(const PCMiningResult& pcMiningResult, bool applyBalance, MiningContext& context) {
    if (applyBalance) context.SetBitcoin(context.GetBitcoin() + static_cast<double>(pcMiningResult.profit));
    std::vector<VideoCard> cards;
    cards.reserve(pcMiningResult.videocards.size());
    for (const VideoCard& card : pcMiningResult.videocards)
        cards.push_back(card.Copy());
    videoCards = std::move(cards);
}

MiningPredictions PC::CalculateMiningPredictions(float performance) const {
    return CalculateMiningPredictions(performance, MiningContext::Current());
}

MiningPredictions PC::CalculateMiningPredictions(float performance, const MiningContext& context) const {
    MiningPredictions predictions;
    const Cycle c = CycleFor(performance);
    const float skill = Clamped(context.GetMiningSkill(), 0.0f, 1.0f);
    AvarageValueCalculator averageWear;
    float longestLife = 0.0f;
    for (const VideoCard& card : videoCards) {
        const float f = Price(card.factoryPrice);
        const float w = Clamped(card.wear, 0.0f, 100.0f);
        const float life = w / c.r;
        predictions.estimatedEarnings += life * (c.P * f / c.T / Mining::BTCValue) * (0.5f * skill + 1.0f);
        averageWear.Add(w);
        longestLife = std::max(longestLife, life);
    }
    // Hours and minutes of the longest life (whole seconds; days are not shown).
    const auto seconds = static_cast<int64_t>(longestLife);
    predictions.FullCycleTime = TwoDigits(seconds / 3600 % 24) + ":" + TwoDigits(seconds / 60 % 60);
    predictions.WearOfVideoCards = std::to_string(static_cast<int64_t>(averageWear.Calculate())) + "%";
    return predictions;
}

} // namespace pcw
