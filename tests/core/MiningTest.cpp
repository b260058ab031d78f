// Mining yield, its application, the forecast, and the stored start time.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "core/GameDateTime.h"
#include "core/JSON.h"
#include "core/PC.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/core/PCSamples.h"
#include "tests/support/Harness.h"

namespace pcw {
namespace {

using namespace pc_samples;

// After measures its elapsed seconds from this instant, and Miner stores the same one as the start
// time, so the two must stay equal. Being UTC, it does not move with the time zone of the machine
// that runs the tests.
const DateTime kStart = *DateTime::FromParts(2024, 3, 1, 10, 0, 0, 0, DateTimeKind::Utc);

// Wear counts down: 100 is a new card and 0 a worn-out one. The price stays at the sample's 975,
// on which the expected yields below rest.
VideoCard WornCard(float wear, std::string hash = "VC001") {
    VideoCard c = Card(std::move(hash));
    c.wear = wear;
    return c;
}

// Replaces the sample card with the given ones and sets the mining fields directly instead of
// calling StartMining, so the start time is kStart and not the device clock's present.
PC Miner(std::vector<VideoCard> cards, float performance) {
    PC pc = FullPC();
    pc.videoCards = std::move(cards);
    pc.miningInfo.active = true;
    pc.miningInfo.perfomance = performance;
    pc.miningInfo.startDateTime = GameDateTime(kStart);
    return pc;
}

// Passes both the skill and the present moment explicitly, so the result depends on neither the
// installed context nor a clock. Negative seconds place the present before the start.
PCMiningResult After(const PC& pc, double seconds, float skill) {
    return pc.GetMiningResult(BasicMiningContext(skill), kStart.AddSeconds(seconds));
}

// 1.6 x 975 / 7200 / 9750: one new card at half performance, per second.
const float kTick = 1.6f * 975.0f / 7200.0f / 9750.0f;

// The flag alone must stop the yield: the card still has wear 70, and 5000 s have passed since a
// valid start. Its wear must come back as 70, not as 0 or 100.
TEST(MiningTest, InactivePCEarnsNothingAndKeepsItsWear) {
    PC pc = Miner({WornCard(70.0f)}, 0.5f);
    pc.miningInfo.active = false;
    const PCMiningResult r = After(pc, 5000.0, 1.0f);
    EXPECT_EQ(r.profit, 0.0f);
    EXPECT_EQ(r.profitTick, 0.0f);
    ASSERT_EQ(r.videocards.size(), 1u);
    EXPECT_EQ(r.videocards[0].wear, 70.0f);
}

// At performance 0.5 a new card lasts 7200 s and earns 0.16 in all at skill 0. An hour is half of
// that life, hence profit 0.08 and wear 50. Skill 1 multiplies the profit by 1.5, giving 0.12, and
// leaves the wear alone.
TEST(MiningTest, YieldCases) {
    struct Case {
        std::string name;
        std::vector<float> wear;
        double seconds;
        float skill;
        float profit;
        std::vector<float> wearAfter;
        // Expected yield per second at the moment asked about, not an average over the time
        // passed. A worn-out card adds nothing to it, so it is 0 after 10000 s, and in the
        // two-card case it is the first card's share alone.
        float tick;
    };
    // In the two-card case the second card holds 20% of a life, so it earns 0.16 x 0.2 = 0.032 and
    // then stops, while the first earns 0.08. A clock set back counts as no time passed: profit 0
    // and wear unchanged, but the tick stays that of a running card.
    const std::vector<Case> cases = {
        {"an hour, skill 0", {100.0f}, 3600.0, 0.0f, 0.08f, {50.0f}, kTick},
        {"an hour, skill 1", {100.0f}, 3600.0, 1.0f, 0.12f, {50.0f}, kTick * 1.5f},
        {"worn out, skill 0", {100.0f}, 10000.0, 0.0f, 0.16f, {0.0f}, 0.0f},
        {"worn out, skill 1: the skill still counts", {100.0f}, 10000.0, 1.0f, 0.24f, {0.0f}, 0.0f},
        // u = 50: the first card goes on, the second wore out after 20 / r = 1440 s.
        {"two cards, one worn out", {100.0f, 20.0f}, 3600.0, 0.0f, 0.08f + 0.032f, {50.0f, 0.0f}, kTick},
        {"a card at wear 0 adds nothing", {0.0f}, 3600.0, 1.0f, 0.0f, {0.0f}, 0.0f},
        {"no time passed", {100.0f}, 0.0, 0.0f, 0.0f, {100.0f}, kTick},
        {"the clock set back", {100.0f}, -86400.0, 0.0f, 0.0f, {100.0f}, kTick},
    };
    for (const Case& c : cases) {
        std::vector<VideoCard> cards;
        // The index goes into the hash so that the check below can tell whether the result keeps
        // the cards in their order.
        for (size_t i = 0; i < c.wear.size(); ++i)
            cards.push_back(WornCard(c.wear[i], "V" + std::to_string(i)));
        const PC pc = Miner(cards, 0.5f);
        const PCMiningResult r = After(pc, c.seconds, c.skill);
        EXPECT_NEAR(r.profit, c.profit, 1e-6f) << c.name;
        EXPECT_NEAR(r.profitTick, c.tick, 1e-9f) << c.name;
        // The sizes must match before the loop indexes both lists, so this one is an ASSERT. A
        // worn-out card stays in the result and is not removed.
        ASSERT_EQ(r.videocards.size(), c.wearAfter.size()) << c.name;
        for (size_t i = 0; i < c.wearAfter.size(); ++i) {
            EXPECT_NEAR(r.videocards[i].wear, c.wearAfter[i], 1e-3f) << c.name << ", card " << i;
            EXPECT_EQ(r.videocards[i].hwHash, cards[i].hwHash) << c.name;
        }
        // The PC itself is not touched.
        EXPECT_EQ(pc.videoCards[0].wear, c.wear[0]) << c.name;
    }
}

// Guards the points where a card wears out: the profit must level off there and not drop. The
// profit is computed afresh from the start time at each second, so a jump between two formulas
// would show up here.
TEST(MiningTest, ProfitNeverFallsAsTimePasses) {
    for (float skill : {0.0f, 0.5f, 1.0f}) {
        for (float performance : {0.0f, 0.37f, 0.5f, 1.0f}) {
            // At performance 0 a full card lasts 10800 s, so the three wear out after about 10800,
            // 3596 and 54 s, all inside the 11000 s that the loop covers. Higher performance
            // shortens these times.
            const PC pc =
                Miner({WornCard(100.0f, "A"), WornCard(33.3f, "B"), WornCard(0.5f, "C")}, performance);
            // Starts again at 0 for each pair of skill and performance, since profits of different
            // settings are not comparable.
            float last = 0.0f;
            // Every second through the whole life of the cards, and across the moments they wear out.
            for (int t = 0; t <= 11000; ++t) {
                const float profit = After(pc, t, skill).profit;
                ASSERT_GE(profit, last)
                    << "skill " << skill << ", performance " << performance << ", t " << t;
                last = profit;
            }
        }
    }
    // The moment a card wears out with skill 1: 0.24 on both sides.
    const PC pc = Miner({WornCard(100.0f)}, 0.5f);
    // One second of this yield is 0.24 / 7200, about 0.000033. The tolerance of 0.000001 is far
    // below that, so the check can tell 7199 s from 7200 s.
    EXPECT_NEAR(After(pc, 7199.0, 1.0f).profit, 0.24f * 7199.0f / 7200.0f, 1e-6f);
    EXPECT_NEAR(After(pc, 7200.0, 1.0f).profit, 0.24f, 1e-6f);
}

// Performance and wear come from stored data, so out-of-range numbers and NaN must still give
// finite, non-negative yields and a wear within 0 to 100. NaN needs its own cases because each
// ordered comparison with it is false, which lets it slip through a plain range test.
TEST(MiningTest, StoredNonsenseIsClamped) {
    engine::Engine run; // the run's mining context
    struct Case {
        std::string name;
        float performance;
        float wear;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {"performance above 1", 2.0f, 100.0f},
        {"performance below 0", -1.0f, 100.0f},
        {"performance NaN", nan, 100.0f},
        {"wear above 100", 0.5f, 250.0f},
        {"wear NaN", 0.5f, nan},
        {"wear negative", 0.5f, -10.0f},
    };
    for (const Case& c : cases) {
        // Covers no time, one second, part of a life and about ten years, so that neither a zero
        // nor a very large elapsed time turns bad input into an infinite or NaN result.
        for (double t : {0.0, 1.0, 5000.0, 3.2e8}) {
            const PCMiningResult r = After(Miner({WornCard(c.wear)}, c.performance), t, 1.0f);
            EXPECT_TRUE(std::isfinite(r.profit) && r.profit >= 0.0f) << c.name << " t " << t;
            EXPECT_TRUE(std::isfinite(r.profitTick) && r.profitTick >= 0.0f) << c.name;
            // These two bounds catch NaN as well: a NaN wear fails both comparisons.
            EXPECT_GE(r.videocards[0].wear, 0.0f) << c.name;
            EXPECT_LE(r.videocards[0].wear, 100.0f) << c.name;
        }
        // The bad performance goes in as the argument, while the PC itself holds 0. No context is
        // passed, so this call relies on the one that the engine above provides.
        const MiningPredictions m = Miner({WornCard(c.wear)}, 0.0f).CalculateMiningPredictions(c.performance);
        EXPECT_TRUE(std::isfinite(m.estimatedEarnings)) << c.name;
    }
    // Ten years of mining: everything worn out, the profit of the whole life.
    EXPECT_NEAR(After(Miner({WornCard(100.0f)}, 0.5f), 3.15e8, 0.0f).profit, 0.16f, 1e-6f);
}

// A start time that cannot be parsed must not give the cards years of wear or the player years of
// profit. The result is almost that of mining which has just begun.
TEST(MiningTest, UnreadableStartCountsAsNow) {
    engine::LogCapture log;
    PC pc = Miner({WornCard(100.0f)}, 0.5f);
    pc.miningInfo.startDateTime.value = "the day before yesterday";
    const PCMiningResult r = pc.GetMiningResult(BasicMiningContext(0.0f), GameDateTime::DeviceNow());
    // A new card earns about 0.000022 per second here, so this bound allows roughly 4.5 s. The
    // wear bound below allows 7.2 s.
    EXPECT_LT(r.profit, 1e-4f); // at most the moment the call takes
    EXPECT_GT(r.videocards[0].wear, 99.9f);
    // Asks a second time with the same unreadable text: the log must still hold a single message,
    // so repeated queries do not flood it.
    pc.GetMiningResult(BasicMiningContext(0.0f), GameDateTime::DeviceNow());
    EXPECT_EQ(log.Count("[GAME DATE TIME] Unreadable date-time"), 1u);
}

// One result, worth 0.08 + 0.032 = 0.112, is applied to two equal PCs, once without and once with
// the profit.
TEST(MiningTest, ApplyTakesTheCardsAndOptionallyTheProfit) {
    PC pc = Miner({WornCard(100.0f, "A"), WornCard(20.0f, "B")}, 0.5f);
    const PCMiningResult r = After(pc, 3600.0, 0.0f);
    BasicMiningContext balance(0.0f, 1.5);

    // Without the profit the cards still take their new wear. The balance stays at 1.5 and mining
    // remains active.
    PC dry = pc;
    dry.ApplyMiningResult(r, false, balance);
    EXPECT_EQ(balance.GetBitcoin(), 1.5);
    EXPECT_NEAR(dry.videoCards[0].wear, 50.0f, 1e-3f);
    EXPECT_EQ(dry.videoCards[1].wear, 0.0f);
    EXPECT_EQ(dry.videoCards[1].hwHash, "B");
    EXPECT_TRUE(dry.miningInfo.active);

    // Both PCs took the same result, so equal JSON proves that the profit flag changes the balance
    // and nothing in the PC.
    pc.ApplyMiningResult(r, true, balance);
    EXPECT_NEAR(balance.GetBitcoin(), 1.5 + 0.112, 1e-6);
    EXPECT_EQ(JSON::To(pc), JSON::To(dry));
}

// Runs the overloads that take no context and no time: they read the engine's device clock and the
// current MiningContext instead.
TEST(MiningTest, ThroughTheEngineClockAndTheInstalledContext) {
    testing_support::Harness h({.registerGame = false});
    BasicMiningContext player(0.0f, 0.0);
    // SetCurrent receives the address of a local object, so player must live as long as calls
    // without a context are made.
    MiningContext::SetCurrent(&player);
    PC pc = FullPC();
    pc.miningInfo.perfomance = 0.5f;
    // Sets the active flag and stamps the start time from the device clock, so it has to come
    // before the clock is advanced.
    pc.miningInfo.StartMining();
    EXPECT_TRUE(pc.miningInfo.active);
    h.deviceClock().Advance(std::chrono::hours(1));
    const PCMiningResult r = pc.GetMiningResult();
    EXPECT_NEAR(r.profit, 0.08f, 1e-6f);
    pc.ApplyMiningResult(r, true);
    EXPECT_NEAR(player.GetBitcoin(), 0.08, 1e-6);
    // Without a restart the next result would count the paid hour again. The exact 0 needs a clock
    // that stands still between the two calls.
    pc.miningInfo.StartMining(); // a withdrawal restarts the clock
    EXPECT_EQ(pc.GetMiningResult().profit, 0.0f);
}

// A forecast runs from the cards' present wear to the end of their lives. A new card lasts 3 h at
// performance 0, 2 h at 0.5 and 1 h at 1, so slower mining takes longer but earns more per card:
// 0.19, 0.16 and 0.13.
TEST(MiningTest, Predictions) {
    struct Case {
        std::string name;
        std::vector<float> wear;
        float performance;
        float skill;
        std::string cycle;
        std::string averageWear;
        float earnings;
    };
    const float perCard = 1.9f * 975.0f / 9750.0f; // a new card's whole life at performance 0
    // With wear 100 and 55 at performance 0.5 the cycle is the longer life, 02:00. The average of
    // 77.5 is shown as 77%, its fraction dropped, and the earnings are 0.16 x 1.55 = 0.248. An
    // empty list must give zeros and not divide by the number of cards.
    const std::vector<Case> cases = {
        {"half worn at full performance",
         {50.0f},
         1.0f,
         0.0f,
         "00:30",
         "50%",
         1800.0f * (1.3f * 975.0f / 3600.0f / 9750.0f)},
        {"new card at no performance", {100.0f}, 0.0f, 0.0f, "03:00", "100%", perCard},
        {"skill 1", {100.0f}, 0.0f, 1.0f, "03:00", "100%", perCard * 1.5f},
        {"the longest life and the average wear",
         {100.0f, 55.0f},
         0.5f,
         0.0f,
         "02:00",
         "77%",
         1.6f * 975.0f / 9750.0f * 1.55f},
        {"an hour and a half", {75.0f}, 0.5f, 0.0f, "01:30", "75%", 1.6f * 975.0f / 9750.0f * 0.75f},
        {"no cards", {}, 0.5f, 1.0f, "00:00", "0%", 0.0f},
    };
    for (const Case& c : cases) {
        std::vector<VideoCard> cards;
        for (float w : c.wear)
            cards.push_back(WornCard(w));
        // The PC holds performance 0 while the forecast gets the case's own value, so a forecast
        // that read the stored one would fail wherever they differ.
        const PC pc = Miner(cards, 0.0f);
        const MiningPredictions m = pc.CalculateMiningPredictions(c.performance, BasicMiningContext(c.skill));
        EXPECT_EQ(m.FullCycleTime, c.cycle) << c.name;
        EXPECT_EQ(m.WearOfVideoCards, c.averageWear) << c.name;
        EXPECT_NEAR(m.estimatedEarnings, c.earnings, 1e-5f) << c.name;
    }
    // A default forecast has empty texts, unlike the "00:00" and "0%" computed for a PC without
    // cards.
    const MiningPredictions fresh;
    EXPECT_TRUE(fresh.FullCycleTime.empty() && fresh.WearOfVideoCards.empty());
    EXPECT_EQ(fresh.estimatedEarnings, 0.0f);
}

// The result must own its cards, since wear is written into it while the PC stays as it was until
// the result is applied.
TEST(MiningTest, ResultCopiesTheCards) {
    const std::vector<VideoCard> cards = {WornCard(10.0f, "A"), WornCard(20.0f, "B")};
    PCMiningResult r(cards);
    EXPECT_EQ(r.profit, 0.0f);
    ASSERT_EQ(r.videocards.size(), 2u);
    r.videocards[0].wear = 0.0f;
    EXPECT_EQ(cards[0].wear, 10.0f);
    EXPECT_EQ(r.videocards[1].hwHash, "B");
}

// ---- stored start time ---------------------------------------------------------------------------------

DateTime LocalWallClock(int y, int mo, int d, int h, int mi, int s) {
    // Months count from 0 and years from 1900 in std::tm. With tm_isdst at -1, mktime itself
    // decides whether daylight saving applied on that day. It reads the fields as local time and
    // returns seconds, hence the factor 1000.
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    return DateTime::FromUnixMilliseconds(static_cast<std::int64_t>(std::mktime(&tm)) * 1000);
}

// The text form is ISO 8601 in UTC with a closing Z, and in JSON it is the single member "value".
// Stored data depends on both.
TEST(GameDateTimeTest, WrittenInIso8601AndReadBack) {
    const DateTime t = *DateTime::FromParts(2019, 5, 10, 14, 3, 7, 0, DateTimeKind::Utc);
    const GameDateTime g(t);
    EXPECT_EQ(g.value, "2019-05-10T14:03:07Z");
    EXPECT_EQ(g.ToDateTime(), t);
    auto back = JSON::From<GameDateTime>(JSON::To(g));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->value, g.value);
    EXPECT_EQ(JSON::To(g), "{\"value\":\"2019-05-10T14:03:07Z\"}");
}

TEST(GameDateTimeTest, OlderCultureTextsReadAsLocalTime) {
    const DateTime expected = LocalWallClock(2019, 5, 10, 14, 3, 7);
    const DateTime midnight = LocalWallClock(2019, 5, 10, 0, 3, 7);
    struct Case {
        std::string text;
        DateTime expected;
    };
    // Slashes mean month first and dots mean day first, so 5/10 and 10.05 are both the 10th of
    // May. 12 AM is hour 0, and stray spaces and a lower-case pm are accepted.
    const std::vector<Case> cases = {
        {"5/10/2019 2:03:07 PM", expected},    {"05/10/2019 14:03:07", expected},
        {"5/10/2019 12:03:07 AM", midnight},   {"10.05.2019 14:03:07", expected},
        {" 5/10/2019  2:03:07 pm ", expected},
    };
    for (const Case& c : cases) {
        GameDateTime g;
        g.value = c.text;
        auto d = g.TryToDateTime();
        ASSERT_TRUE(d) << c.text;
        // Compares instants in UTC, so the kind that each DateTime carries does not matter.
        EXPECT_EQ(d->UtcTicks(), c.expected.UtcTicks()) << c.text;
    }
    // Rejected are an empty text, a month 13, an hour 13 combined with PM, a plain word, and a
    // date without a time.
    for (const std::string bad :
         {"", "13/40/2019 1:00:00 PM", "5/10/2019 13:03:07 PM", "yesterday", "5/10/2019"}) {
        GameDateTime g;
        g.value = bad;
        EXPECT_FALSE(g.TryToDateTime()) << bad;
    }
}

// Pins the clock to a known second, so that the default constructor, DeviceNow and the fallback
// can be compared exactly.
TEST(GameDateTimeTest, NowComesFromTheEngineDeviceClock) {
    testing_support::Harness h({.registerGame = false});
    const auto point = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    h.deviceClock().Set(point);
    EXPECT_EQ(GameDateTime().value, "2023-11-14T22:13:20Z");
    EXPECT_EQ(GameDateTime::DeviceNow().ToUnixMilliseconds(), 1'700'000'000'000);
    engine::LogCapture log;
    // TryToDateTime reports failure for such text, while ToDateTime falls back to the device
    // clock's present and logs it.
    GameDateTime bad;
    bad.value = "not a date";
    EXPECT_EQ(bad.ToDateTime().ToUnixMilliseconds(), 1'700'000'000'000);
    EXPECT_EQ(log.Count("Unreadable date-time"), 1u);
}

} // namespace
} // namespace pcw
