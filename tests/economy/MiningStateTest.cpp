// The mining model's figures: cycle time and profitability, a card's yield and hash rate, the
// forecast, and a clock set back.
#include <gtest/gtest.h>

#include <chrono>

#include "core/PC.h"
#include "economy/MiningState.h"
#include "engine/Engine.h"
#include "tests/core/PCSamples.h"

namespace pcw {
namespace {

// Pins down the numbers of the mining model without a scene or a player's record. Performance sets
// how long a full card lasts and how profitable it is; a card's price and wear, together with the
// time since the start, then give profit, remaining wear and hash rate. The cycle is 10800 - 7200
// * p seconds and the profitability 1.9 - 0.6 * p, with p held between 0 and 1, so 2 counts as 1
// and -1 as 0.
TEST(MiningStateTest, PerformanceSetsTheCycleAndTheProfitability) {
    struct Case {
        float p, T, k;
    } cases[] = {{0.5f, 7200, 1.6f}, {1, 3600, 1.3f}, {0, 10800, 1.9f}, {2, 3600, 1.3f}, {-1, 10800, 1.9f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mining::MiningTime(c.p), c.T) << c.p;
        EXPECT_FLOAT_EQ(Mining::Profitability(c.p), c.k) << c.p;
    }
}

struct MinedPC : ::testing::Test {
    // Declared first, so it is built before the other members and destroyed after them.
    engine::Engine run;
    PC pc = pc_samples::FullPC();
    BasicMiningContext firstStep{1.0f / 20.0f};
    DateTime start = *DateTime::ParseIso8601("2026-01-01T00:00:00Z");

    // Replaces the PC's cards with equal ones that differ in wear alone, then starts mining at
    // full performance from the fixed start time.
    void Cards(std::initializer_list<float> wears) {
        pc.videoCards.clear();
        for (float w : wears) {
            VideoCard c = pc_samples::Card();
            c.factoryPrice = 500;
            c.wear = w;
            pc.videoCards.push_back(c);
        }
        pc.miningInfo = MiningInfo(true, start).SetPerfomance(1.0f);
    }
    // Each call counts from the start time, not from the previous call, so a test may ask for
    // different moments in turn.
    PCMiningResult After(double seconds) { return pc.GetMiningResult(firstStep, start.AddSeconds(seconds)); }
};

TEST_F(MinedPC, ACardOfPrice500EarnsItsRateAndShowsItsHashRate) {
    Cards({100});
    const PCMiningResult r = After(60);
    EXPECT_NEAR(r.profitTick, 0.00001898f, 0.000000005f);
    EXPECT_EQ(MiningState::HashRateText(r.profitTick), "0.703 TH/s");
    EXPECT_EQ(MiningState::HashRateText({r, r}), "1.406 TH/s");
    // At performance 1 a card of wear 100 is used up after 3600 seconds, and 3600 * 0.00001898
    // gives about 0.06833. The time beyond that adds nothing.
    EXPECT_NEAR(After(100000).profit, 0.06833f, 0.00001f) << "a whole life from wear 100";
    EXPECT_FLOAT_EQ(After(100000).videocards[0].wear, 0.0f);
}

TEST_F(MinedPC, AClockSetBackPaysNothingAndWearsNothing) {
    Cards({80});
    const PCMiningResult r = After(-3600);
    EXPECT_FLOAT_EQ(r.profit, 0.0f);
    EXPECT_FLOAT_EQ(r.videocards[0].wear, 80.0f);
    // A start time that does not read counts as now: nothing yet.
    pc.miningInfo.startDateTime.value = "not a date";
    EXPECT_FLOAT_EQ(pc.GetMiningResult(firstStep, GameDateTime::DeviceNow()).profit, 0.0f);
}

TEST_F(MinedPC, TheForecastShowsTheLongestLifeAndTheAverageWear) {
    // 75.0125 wear at performance 1 lasts 75.0125 * 36 = 2700.45 s; at performance 0.5, 5400.9 s.
    Cards({75.0125f, 20});
    const MiningPredictions f = pc.CalculateMiningPredictions(0.5f, firstStep);
    EXPECT_EQ(f.FullCycleTime, "01:30");
    // The average is (75.0125 + 20) / 2 = 47.50625; the text cuts the fraction off, and the bar
    // shows the same figure as a share of 1.
    EXPECT_EQ(f.WearOfVideoCards, "47%");
    EXPECT_NEAR(MiningState::WearBar(pc.videoCards), 0.475062f, 1e-6f);
    pc.videoCards.clear();
    EXPECT_EQ(pc.CalculateMiningPredictions(0.5f, firstStep).WearOfVideoCards, "0%");
    EXPECT_EQ(MiningState::HashRateText(After(10).profitTick), "0.000 TH/s");
    EXPECT_FLOAT_EQ(MiningState::WearBar({}), 0.0f);
}

TEST(MiningStateTest, WearOutsideItsRangeCountsAsItsBoundInPrices) {
    PC pc = pc_samples::FullPC();
    const float full = pc.GetInstantlyPrice();
    for (float w : {150.0f, 1e9f}) {
        pc.cpu->wear = w;
        EXPECT_FLOAT_EQ(pc.GetInstantlyPrice(), full) << w;
    }
    pc.cpu->wear = -50;
    // A wear of -50 counts as 0, and a fully worn part loses half its factory price, not all of
    // it.
    EXPECT_FLOAT_EQ(pc.GetInstantlyPrice(), full - pc.cpu->factoryPrice * 0.5f);
    EXPECT_FALSE(MiningState::MayMine(pc.SetPCSource(HWSourceType::GivenByTask)));
}

} // namespace
} // namespace pcw
