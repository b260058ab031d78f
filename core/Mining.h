#pragma once
// Bitcoin mining with a PC's video cards: the constants, the PC's mining state, the forecast and the
// result of one look at a mining PC, and what mining needs of the player (skill and balance).
// The PC's operations are GetMiningResult, ApplyMiningResult and CalculateMiningPredictions (core/PC.h).
#include <string>
#include <vector>

#include "core/Fields.h"
#include "core/GameDateTime.h"
#include "core/VideoCard.h"

namespace pcw {

struct Mining {
    // Seconds a card takes to wear from 100 to 0, at full and at no performance.
    static constexpr float MinimalMiningTime = 3600.0f;
    static constexpr float MaximalMiningTime = 10800.0f;
    static constexpr float MinimalProfitability = 1.3f;
    static constexpr float MaximalProfitability = 1.9f;
    // Dollars per bitcoin in the yield formula.
    static constexpr float BTCValue = 9750.0f;
    static constexpr float TH = 2.7e-5f;

    // Seconds a card takes from wear 100 to 0 at a performance (0 to 1), and the profitability there.
    static float MiningTime(float performance);
    static float Profitability(float performance);
};

struct MiningInfo {
    bool active = false;
    GameDateTime startDateTime; // now, when made
    float perfomance = 0.0f;    // 0 to 1

    MiningInfo() = default;
    MiningInfo(bool active, const DateTime& startDateTime)
        : active(active), startDateTime(startDateTime), perfomance(0.0f) {}

    // Mines from now on.
    void StartMining() {
        active = true;
        startDateTime = GameDateTime();
    }
    MiningInfo& SetPerfomance(float value) {
        perfomance = value;
        return *this;
    }

    PCW_FIELDS(MiningInfo, active, startDateTime, perfomance)
};

struct MiningPredictions {
    std::string FullCycleTime;    // "hh:mm" of the longest card life
    std::string WearOfVideoCards; // average wear, "73%"
    float estimatedEarnings = 0.0f;

    PCW_FIELDS(MiningPredictions, FullCycleTime, WearOfVideoCards, estimatedEarnings)
};

// What a PC has mined since its start time; never stored.
struct PCMiningResult {
    float profit = 0.0f;               // bitcoin
    float profitTick = 0.0f;           // bitcoin per second of the cards still mining
    std::vector<VideoCard> videocards; // copies of the PC's cards with the wear they have now

    PCMiningResult() = default;
    explicit PCMiningResult(const std::vector<VideoCard>& videoCards);
};

// What mining reads of the player: the fraction reached of the mining skill and the bitcoin balance.
// The player record installs its own; until then a stand-in with skill 0 and a balance of its own serves.
class MiningContext {
public:
    virtual ~MiningContext() = default;
    // 0 to 1.
    virtual float GetMiningSkill() const = 0;
    virtual double GetBitcoin() const = 0;
    // The balance's own setter rounds as the currency does.
    virtual void SetBitcoin(double value) = 0;

    // The installed context of the run, else the run's stand-in.
    static MiningContext& Current();
    // Installs a context for the run that outlives its use; null goes back to the stand-in.
    static void SetCurrent(MiningContext* context);
};

// A context holding its own values (the stand-in, tests, forecasts on copies).
class BasicMiningContext final : public MiningContext {
public:
    explicit BasicMiningContext(float miningSkill = 0.0f, double bitcoin = 0.0)
        : skill(miningSkill), btc(bitcoin) {}
    float GetMiningSkill() const override { return skill; }
    double GetBitcoin() const override { return btc; }
    void SetBitcoin(double value) override { btc = value; }

    float skill;
    double btc;
};

} // namespace pcw
