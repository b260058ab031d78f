// A PC's prices, rating and wear, affordability, benchmark score, multiplier and BIOS defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/PC.h"
#include "core/PCLot.h"
#include "engine/Engine.h"
#include "tests/core/PCSamples.h"

namespace pcw {
namespace {

using namespace pc_samples;

// Ten parts of 100 dollars each, all at the same wear.
PC TenParts(float wear) {
    // FullPC brings one stick, one card and one disk beside the five single parts, 8 in all. Two
    // sticks in place of one and an added SSD make 10, so the factory cost comes to 1000 dollars
    // and the expected prices below are round.
    PC pc = FullPC();
    pc.RAMs = {Stick("R1"), Stick("R2")};
    pc.SSDs = {Flash()};
    // Generic because the parts are of different types. It takes the part by reference, so the
    // loops below must use auto& too or they would change copies. The single parts are
    // dereferenced unchecked, which needs FullPC to have set all five.
    const auto set = [&](auto& part) {
        part.factoryPrice = 100.0f;
        part.wear = wear;
    };
    set(*pc.pcCase);
    set(*pc.motherBoard);
    set(*pc.cpu);
    set(*pc.powerSupply);
    set(*pc.cooler);
    for (auto& p : pc.RAMs)
        set(p);
    for (auto& p : pc.videoCards)
        set(p);
    for (auto& p : pc.HDDs)
        set(p);
    for (auto& p : pc.SSDs)
        set(p);
    return pc;
}

TEST(PCValueTest, InstantPriceAndFactoryCost) {
    struct Case {
        std::string name;
        PC pc;
        float instant;
        float factory;
    };
    PC onlyCase;
    onlyCase.pcCase = Tower();
    onlyCase.pcCase->factoryPrice = 80.0f;
    onlyCase.pcCase->wear = 50.0f;
    // A part's instant price is half its factory price plus a half that shrinks with wear, where
    // 100 is new and 0 is worn out: factory x (0.5 + wear / 200). The lone case gives 80 x 0.75 =
    // 60. The factory cost ignores wear.
    const std::vector<Case> cases = {
        {"all new", TenParts(100.0f), 1000.0f, 1000.0f},
        {"all worn out", TenParts(0.0f), 500.0f, 1000.0f},
        {"half worn", TenParts(50.0f), 750.0f, 1000.0f},
        {"a case alone, parts missing are skipped", onlyCase, 60.0f, 80.0f},
        {"no parts", PC(), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.pc.GetInstantlyPrice(), c.instant) << c.name;
        EXPECT_FLOAT_EQ(c.pc.GetFactoryCost(), c.factory) << c.name;
    }
}

TEST(PCValueTest, RatingAndWearAverageThePartsPresent) {
    PC pc = FullPC(); // 8 parts
    float ratings = 0.0f;
    pc.pcCase->rating = 1.0f;
    pc.cooler->rating = 5.0f;
    pc.cooler->wear = 20.0f;
    // This list has the memory before the card, while GetRating adds the cards first.
    // EXPECT_FLOAT_EQ allows a small difference in the last digits, so the order does not matter
    // here; the next test checks it.
    for (const float r :
         {pc.pcCase->rating, pc.motherBoard->rating, pc.cpu->rating, pc.RAMs[0].rating,
          pc.videoCards[0].rating, pc.HDDs[0].rating, pc.powerSupply->rating, pc.cooler->rating})
        ratings += r;
    EXPECT_FLOAT_EQ(pc.GetRating(), ratings / 8.0f);
    // (700 + 20) / 8 = 90: the worn cooler counts as one part among eight.
    EXPECT_FLOAT_EQ(pc.GetWear(), (7 * 100.0f + 20.0f) / 8.0f);
    // With the cooler gone the divisor must drop to 7: 700 / 7 = 100. A fixed divisor of 8 would
    // give 87.5.
    pc.cooler.reset();
    EXPECT_FLOAT_EQ(pc.GetWear(), 100.0f);
    // With no parts the average would be 0 / 0. The result must be a plain 0; a NaN would fail
    // here because it equals nothing.
    EXPECT_EQ(PC().GetRating(), 0.0f);
    EXPECT_EQ(PC().GetWear(), 0.0f);
}

// The sums run in single precision, so the order in which the parts are added shows in the last
// digits: a large value added before or after a small one keeps or loses the small one.
TEST(PCValueTest, EachSumAddsThePartsInItsOwnOrder) {
    constexpr float kBig = 16777216.0f; // 2^24: adding 1 to it alone is lost
    // Gives each part the same number as price and rating, so one PC can show the order of the
    // cost, the instant price and the rating sums. The parts set to 0 leave a running sum
    // unchanged.
    const auto parts = [](float caseValue, float ramValue, float vcValue, float psValue, float coolValue) {
        PC pc = FullPC();
        const auto set = [](auto& part, float v) {
            part.factoryPrice = v;
            part.rating = v;
            part.wear = 100.0f; // the instant price is then the factory price
        };
        set(*pc.pcCase, caseValue);
        set(*pc.motherBoard, 0.0f);
        set(*pc.cpu, 0.0f);
        set(pc.RAMs[0], ramValue);
        set(pc.videoCards[0], vcValue);
        set(pc.HDDs[0], 0.0f);
        set(*pc.powerSupply, psValue);
        set(*pc.cooler, coolValue);
        return pc;
    };
    // Memory before cards: 1 + 1 + 2^24 keeps both ones; cards first loses them.
    const PC memoryFirst = parts(1.0f, 1.0f, kBig, 0.0f, 0.0f);
    // Exact comparison is needed: floats from 2^24 up lie 2 apart, so losing both ones makes a
    // difference of a single step, which EXPECT_FLOAT_EQ would accept.
    EXPECT_EQ(memoryFirst.GetFactoryCost(), kBig + 2.0f);
    EXPECT_EQ(memoryFirst.GetInstantlyPrice(), kBig + 2.0f);
    // The averages add the cards before memory, as the record lists them.
    EXPECT_EQ(memoryFirst.GetRating(), kBig / 8.0f);
    // The factory cost adds the supply before the cooler; the instant price the cooler first.
    const PC supplyLast = parts(1.0f, 0.0f, 0.0f, kBig, 1.0f);
    // 1 + 2^24 rounds back to 2^24, and adding the cooler's 1 rounds back again, so both ones are
    // lost. With the cooler first, 1 + 1 = 2 is large enough to survive the addition of 2^24.
    EXPECT_EQ(supplyLast.GetFactoryCost(), kBig);
    EXPECT_EQ(supplyLast.GetInstantlyPrice(), kBig + 2.0f);
}

// Each limit belongs to the class below it: 0.1 is still Low and 0.5 still Medium. nextafter gives
// the closest float above the limit, so a change from > to >= in the choice of class would show.
TEST(PCValueTest, AffordabilityClassesAndFormula) {
    EXPECT_EQ(PCLot::AffordabilityClass(0.5f), OwnShopProductAffordability::Medium);
    EXPECT_EQ(PCLot::AffordabilityClass(std::nextafter(0.5f, 1.0f)), OwnShopProductAffordability::High);
    EXPECT_EQ(PCLot::AffordabilityClass(0.1f), OwnShopProductAffordability::Low);
    EXPECT_EQ(PCLot::AffordabilityClass(std::nextafter(0.1f, 1.0f)), OwnShopProductAffordability::Medium);

    struct Case {
        float instant, price;
        int level;
        float expected;
    };
    // The price ratio counts to the fifth power, so twice the price leaves 1/32. The shop level
    // adds a twentieth per level in the first bracket: 1.05 at level 1, 2 at level 20. The second
    // bracket adds nothing at level 1 and a tenth at level 20. Level 0 leaves the bare ratio.
    const std::vector<Case> cases = {
        {1000.0f, 1000.0f, 1, 1.05f},      // (1)^5 x (0.05 + 1) x 1
        {1000.0f, 2000.0f, 1, 0.0328125f}, // 1/32 x 1.05
        {1000.0f, 1000.0f, 20, 2.2f},      // (1 + 1) x (0.1 + 1)
        {1000.0f, 1000.0f, 0, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PCLot::LotAffordability(c.instant, c.price, c.level), c.expected)
            << c.instant << " at " << c.price << ", level " << c.level;
    // A free listing and a PC worth nothing give numbers, never NaN.
    EXPECT_EQ(PCLot::AffordabilityClass(PCLot::LotAffordability(0.0f, 0.0f, 1)),
              OwnShopProductAffordability::High);
    EXPECT_FALSE(std::isnan(PCLot::LotAffordability(0.0f, 100.0f, 1)));
}

TEST(PCValueTest, AffordabilityByPriceReadsTheShopLevel) {
    engine::Engine run;             // the run's own-shop context
    const PC pc = TenParts(100.0f); // instant price 1000
    // At level 1 the asking price must stay close to the instant price: 1.05 is above 0.5 and
    // High, (1000 / 1400)^5 x 1.05 lies between the two limits, and twice the price falls below
    // 0.1.
    EXPECT_EQ(pc.GetAffordabilityByPrice(1000.0f), OwnShopProductAffordability::High);
    EXPECT_EQ(pc.GetAffordabilityByPrice(1400.0f), OwnShopProductAffordability::Medium); // 0.195
    EXPECT_EQ(pc.GetAffordabilityByPrice(2000.0f), OwnShopProductAffordability::Low);    // 0.033
    BasicOwnShopContext bigShop(40);                                                     // x 3 x 1.3
    // GetAffordabilityByPrice takes no level; it asks the current context. The same PC at the same
    // 2000 dollars now gives 1/32 x 3 x 1.3 = 0.122, just over the 0.1 limit, and moves from Low
    // to Medium.
    OwnShopContext::SetCurrent(&bigShop);
    EXPECT_EQ(pc.GetAffordabilityByPrice(2000.0f), OwnShopProductAffordability::Medium);
    PCLot lot{pc, 2000.0f};
    EXPECT_FLOAT_EQ(lot.GetLotAffordability(), 1.0f / 32.0f * 3.0f * 1.3f);
    // bigShop is a local that ends with this test, so it must not stay set as the current context.
    // Current() still gives a context afterwards, with level 1.
    OwnShopContext::SetCurrent(nullptr);
    EXPECT_EQ(OwnShopContext::Current().GetShopLevel(), 1);
}

// ---- score and multiplier ------------------------------------------------------------------------------

TEST(PCValueTest, ScoreGroupsAtStockClocks) {
    PC pc = FullPC();
    pc.RAMs = {Stick("R1"), Stick("R2")};
    pc.SSDs = {Flash()};
    // Called after the parts are changed, since the defaults are worked out from the parts
    // present.
    pc.InitializeBIOS();
    // The groups are compared with the parts' own scores, which carry no clock multiplier. A value
    // other than 1 would make those comparisons meaningless, so the test stops here.
    ASSERT_EQ(pc.GetOveclockingPerfomanceMultiplier(), 1.0f);
    const PCEvaluation e = pc.GetBenchmarkEvaluation();
    EXPECT_EQ(e.mb, pc.motherBoard->GetBenchmarkEvaluation());
    EXPECT_EQ(e.cpu, pc.cpu->GetBenchmarkEvaluation());
    EXPECT_EQ(e.ram, pc.RAMs[0].GetBenchmarkEvaluation() + pc.RAMs[1].GetBenchmarkEvaluation());
    EXPECT_EQ(e.drives, pc.HDDs[0].GetBenchmarkEvaluation() + pc.SSDs[0].GetBenchmarkEvaluation());
    EXPECT_EQ(e.ps, pc.powerSupply->GetBenchmarkEvaluation());
    EXPECT_EQ(e.cool, pc.cooler->GetBenchmarkEvaluation());
    // 600 is 300 for no viruses plus 300 for no junk; a missing system and missing drivers add
    // nothing.
    EXPECT_EQ(e.os, 600.0f); // no system, clean, no junk, no drivers
    // Compared exactly, so the groups are added left to right in a fixed order; reordering them
    // here or in GetSumm could change the last digits.
    EXPECT_EQ(e.GetSumm(), e.mb + e.cpu + e.ram + e.vc + e.drives + e.ps + e.cool + e.os);
}

TEST(PCValueTest, VideoScoreByCardCountAndIntegratedGraphics) {
    PC pc = FullPC();
    pc.InitializeBIOS();
    const float one = Card().GetBenchmarkEvaluation();
    struct Case {
        int cards;
        IntegratedGPU igpu;
        float expected;
    };
    // Without cards the processor's graphics decide: 200 for none, otherwise a fixed score per
    // kind. One card is enough to make the integrated graphics irrelevant. Each further card adds
    // half of one card's score, so three give 1 + 0.5 + 0.5 = 2.
    const std::vector<Case> cases = {
        {0, IntegratedGPU::none, 200.0f},     {0, IntegratedGPU::HD630, 400.0f},
        {0, IntegratedGPU::RXVega, 650.0f},   {1, IntegratedGPU::HD630, one},
        {2, IntegratedGPU::none, one * 1.5f}, {3, IntegratedGPU::none, one * 2.0f},
    };
    for (const Case& c : cases) {
        pc.videoCards.assign(static_cast<size_t>(c.cards), Card());
        pc.cpu->integratedGPU = c.igpu;
        pc.motherBoard->slots = Slots(3);
        // The previous case left clocks that belong to other cards. Resetting after the cards
        // change brings the BIOS back to stock for the new set, so that no clock multiplier
        // distorts the score.
        pc.ResetBIOSToDefault();
        EXPECT_FLOAT_EQ(pc.GetBenchmarkEvaluation().vc, c.expected) << c.cards << " cards";
    }
    // The integrated score does not scale with the clocks.
    pc.videoCards.clear();
    pc.cpu->integratedGPU = IntegratedGPU::HD630;
    // 44 x 100 is well above the stock 34 x 100, so the multiplier must move away from 1. Without
    // that check, the unchanged 400 would prove nothing.
    pc.bios->cpuClockMultiplier = 44;
    EXPECT_NE(pc.GetOveclockingPerfomanceMultiplier(), 1.0f);
    EXPECT_EQ(pc.GetBenchmarkEvaluation().vc, 400.0f);
}

TEST(PCValueTest, MultiplierAveragesTheClockRatios) {
    struct Case {
        std::string name;
        std::function<void(PC&)> edit;
        float expected;
    };
    // Each ratio is a BIOS clock over the part's own clock: processor, memory, card core and card
    // memory. A ratio that cannot be formed drops out of both the sum and the divisor, so it does
    // not pull the average down.
    const std::vector<Case> cases = {
        {"stock, frequency a multiple of 100", [](PC&) {}, 1.0f},
        {"stock 3450 processor runs at 3400",
         [](PC& p) {
             // The clock multiplier is a whole number, 3450 / 100 = 34, so stock settings run this
             // processor at 3400. 3400 / 3450 = 0.9855 and three ratios of 1 average 0.9964: an
             // untouched BIOS can land just below 1.
             p.cpu->frequency = 3450;
             p.ResetBIOSToDefault();
         },
         ((3400.0f / 3450.0f) + 1.0f + 1.0f + 1.0f) / 4.0f},
        {"44 x 100 on a 4000 processor, one stick type, no cards",
         [](PC& p) {
             p.videoCards.clear();
             p.cpu->frequency = 4000;
             p.ResetBIOSToDefault();
             // Set after the reset, which would otherwise put back the stock 40. 4400 / 4000 = 1.1
             // and the memory's 1 average 1.05.
             p.bios->cpuClockMultiplier = 44;
         },
         1.05f},
        {"two stick makers: memory left out",
         [](PC& p) {
             p.videoCards.clear();
             // The reset gives mixed sticks no memory clock, only -1. With the cards gone too, the
             // processor is the one ratio left: 4000 / 3400.
             p.RAMs = {Stick("R1"), Stick("R2", "Quickmem")};
             p.ResetBIOSToDefault();
             p.bios->cpuClockMultiplier = 40;
         },
         40.0f / 34.0f},
        {"card clocks raised by a tenth",
         [](PC& p) {
             // Core and memory count as separate ratios, 1650 / 1500 and 7700 / 7000, both 1.1.
             p.bios->gpuFrequency = 1650;
             p.bios->gpuMemoryFrequency = 7700;
         },
         (1.0f + 1.0f + 1.1f + 1.1f) / 4.0f},
        {"a part clock of 0 is left out", [](PC& p) { p.videoCards[0].coreFrequency = 0; }, 1.0f},
        {"a processor frequency of -1 is left out",
         [](PC& p) {
             p.cpu->frequency = -1;
             // The raised memory clock, 2640 / 2400 = 1.1, makes the divisor visible: 3.1 / 3 =
             // 1.033. With untouched clocks the remaining ratios would average 1 and hide a wrong
             // count.
             p.bios->ramFrequency = 2640;
         },
         (1.1f + 1.0f + 1.0f) / 3.0f},
        {"no processor and nothing else to compare: 1",
         [](PC& p) {
             p.cpu.reset();
             p.RAMs.clear();
             p.videoCards.clear();
         },
         1.0f},
        {"no BIOS: 1", [](PC& p) { p.bios.reset(); }, 1.0f},
    };
    for (const Case& c : cases) {
        PC pc = FullPC();
        pc.InitializeBIOS();
        // The BIOS is filled before the edit runs, so an edit that wants defaults for its changed
        // parts has to reset the BIOS itself.
        c.edit(pc);
        EXPECT_FLOAT_EQ(pc.GetOveclockingPerfomanceMultiplier(), c.expected) << c.name;
    }
}

TEST(PCValueTest, ExtremeClocksNeitherWrapNorGiveNaN) {
    PC pc = FullPC();
    pc.InitializeBIOS();
    // Both factors are 2^31 - 1. Their 32-bit product would wrap to 1, giving a processor ratio of
    // 1 / 3400 and an average near 0.75, so the check for more than 1 catches it. The true product
    // is about 4.6e18, well within the range of a float.
    pc.bios->cpuBaseClock = std::numeric_limits<int32_t>::max();
    pc.bios->cpuClockMultiplier = std::numeric_limits<int32_t>::max();
    const float m = pc.GetOveclockingPerfomanceMultiplier();
    EXPECT_GT(m, 1.0f); // a 32-bit product would wrap to 1 or below
    EXPECT_TRUE(std::isfinite(m));

    PC odd = FullPC();
    odd.InitializeBIOS();
    // Zeros and a negative clock are values that could turn a calculation into infinity or NaN.
    // They are set after InitializeBIOS, so the BIOS still holds normal clocks to compare with
    // them.
    odd.cpu->lithography = 0;
    odd.cpu->frequency = 0;
    odd.videoCards[0].memoryFrequency = -5;
    odd.softWare.viruses = std::numeric_limits<int32_t>::max();
    odd.softWare.trashSize = std::numeric_limits<int32_t>::max();
    const PCEvaluation e = odd.GetBenchmarkEvaluation();
    for (float v : {e.mb, e.cpu, e.ram, e.vc, e.drives, e.ps, e.cool, e.os})
        EXPECT_TRUE(std::isfinite(v));
    // 40 x viruses in 32 bits would wrap to -40 and give 340 points.
    EXPECT_EQ(odd.softWare.GetBenchmarkEvaluation(), 0.0f);
}

TEST(PCValueTest, SoftwareScore) {
    SoftWare s;
    s.os.osName = "Wintar";
    s.os.rating = 4.0f;
    // The score is 40 for this system, 300 less 40 per virus, 300 less the junk, and 150 for fresh
    // drivers. Ten viruses and 400 of junk would take both 300s below zero, so they stop at 0: 40
    // + 150 = 190.
    s.viruses = 10;
    s.trashSize = 400;
    s.driversRelevance = OSDriversRelevance::Fresh;
    EXPECT_EQ(s.GetBenchmarkEvaluation(), 190.0f);
    s.viruses = 0;
    s.trashSize = 0;
    // With both 300s whole again: 40 + 300 + 300 + 150 = 790.
    EXPECT_EQ(s.GetBenchmarkEvaluation(), 790.0f);
    s.driversRelevance = OSDriversRelevance::OutDated;
    s.viruses = 2;
    s.trashSize = 299;
    // System 40, viruses 300 - 2 x 40 = 220, junk 300 - 299 = 1, and nothing for outdated drivers.
    EXPECT_EQ(s.GetBenchmarkEvaluation(), 40.0f + 220.0f + 1.0f);
}

// ---- overclocking permission and BIOS defaults ------------------------------------------------------

TEST(PCValueTest, BIOSDefaults) {
    struct Case {
        std::string name;
        std::function<void(PC&)> edit;
        int multiplier, ram, gpu, gpuMemory;
    };
    // -1 marks a clock with no single default, because the sticks or cards are absent or not all
    // alike; two cards of one model keep that model's clocks. The multiplier is the frequency over
    // 100, rounded down, so 3400 and 3450 both give 34.
    const std::vector<Case> cases = {
        {"full PC", [](PC&) {}, 34, 2400, 1500, 7000},
        {"3450 MHz processor", [](PC& p) { p.cpu->frequency = 3450; }, 34, 2400, 1500, 7000},
        {"two stick makers",
         [](PC& p) {
             p.RAMs = {Stick("R1"), Stick("R2", "Quickmem")};
         },
         34, -1, 1500, 7000},
        {"two card models",
         [](PC& p) {
             p.videoCards = {Card("V1"), Card("V2", "G2080")};
         },
         34, 2400, -1, -1},
        {"two cards of one model",
         [](PC& p) {
             p.videoCards = {Card("V1"), Card("V2")};
         },
         34, 2400, 1500, 7000},
        {"no cards, no sticks",
         [](PC& p) {
             p.videoCards.clear();
             p.RAMs.clear();
         },
         34, -1, -1, -1},
    };
    for (const Case& c : cases) {
        PC pc = FullPC();
        c.edit(pc);
        // Sevens in all five clock fields and a foreign colour: a field that InitializeBIOS failed
        // to overwrite would show up in the checks below.
        pc.bios = BIOS{"#FFFFFFFF", 7, 7, 7, 7, 7};
        pc.InitializeBIOS();
        ASSERT_TRUE(pc.bios) << c.name;
        EXPECT_EQ(pc.bios->ThemeColor, "#0F15B5") << c.name;
        EXPECT_EQ(pc.bios->cpuBaseClock, 100) << c.name;
        EXPECT_EQ(pc.bios->cpuClockMultiplier, c.multiplier) << c.name;
        EXPECT_EQ(pc.bios->ramFrequency, c.ram) << c.name;
        EXPECT_EQ(pc.bios->gpuFrequency, c.gpu) << c.name;
        EXPECT_EQ(pc.bios->gpuMemoryFrequency, c.gpuMemory) << c.name;
        // Overclocking is allowed exactly where a default clock exists, so the same -1 gives the
        // expected answer.
        EXPECT_EQ(pc.RAMOverclockingAllowed(), c.ram != -1) << c.name;
        EXPECT_EQ(pc.GPUOverclockingAllowed(), c.gpu != -1) << c.name;
    }
    EXPECT_TRUE(BIOS().IsEmpty());
    PC none = FullPC();
    none.ResetBIOSToDefault(); // makes the BIOS it fills
    ASSERT_TRUE(none.bios);
    EXPECT_EQ(none.bios->cpuClockMultiplier, 34);
}

} // namespace
} // namespace pcw
