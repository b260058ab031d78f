/*
 * Checks the small value types that hardware records are made of: memory types with a
 * compatibility rule, timings, a clamped clock range and a discounted offer price. The
 * compatibility table is run in both directions and through the operators. The clock range is
 * driven by absolute value and by multiplier, and the log is captured to see what a multiplier
 * beyond the range reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/HWValueTypes.h"
#include "engine/Log.h"

namespace pcw {
namespace {

TEST(SupportedRAMTypeTest, CompatibilityTable) {
    using R = RAMType;
    const R other = static_cast<R>(9);
    struct Case {
        R a, b;
        bool compatible;
    };
    // A combined type fits each generation it names, but DDR2_3 and DDR3_4 do not fit each other
    // although both name DDR3. A non-member number fits itself alone.
    const std::vector<Case> cases = {
        {R::DDR2, R::DDR2, true},
        {R::DDR2, R::DDR3, false},
        {R::DDR2, R::DDR4, false},
        {R::DDR2, R::DDR2_3, true},
        {R::DDR2, R::DDR3_4, false},
        {R::DDR3, R::DDR3, true},
        {R::DDR3, R::DDR4, false},
        {R::DDR3, R::DDR2_3, true},
        {R::DDR3, R::DDR3_4, true},
        {R::DDR4, R::DDR4, true},
        {R::DDR4, R::DDR2_3, false},
        {R::DDR4, R::DDR3_4, true},
        {R::DDR2_3, R::DDR2_3, true},
        {R::DDR2_3, R::DDR3_4, false},
        {R::DDR3_4, R::DDR3_4, true},
        {other, other, true},
        {other, R::DDR2, false},
        {other, R::DDR3_4, false},
        {static_cast<R>(-1), R::DDR2, false},
    };
    for (const auto& c : cases) {
        const SupportedRAMType a(c.a), b(c.b);
        SCOPED_TRACE(a.ToString() + " / " + b.ToString());
        EXPECT_EQ(a.IsCompatibleWith(b), c.compatible);
        EXPECT_EQ(b.IsCompatibleWith(a), c.compatible); // symmetric
        // Equality means compatibility here, so it is not transitive: DDR2 equals DDR2_3 and
        // DDR2_3 equals DDR3, but DDR2 does not equal DDR3. Do not use it to group or deduplicate.
        EXPECT_EQ(a == b, c.compatible);
        EXPECT_EQ(a != b, !c.compatible);
    }
}

TEST(SupportedRAMTypeTest, TextIsTheMemberName) {
    EXPECT_EQ(SupportedRAMType(RAMType::DDR3_4).ToString(), "DDR3_4");
    EXPECT_EQ(SupportedRAMType(RAMType::DDR2).ToString(), "DDR2");
    // A number with no member name prints as the number itself.
    EXPECT_EQ(SupportedRAMType(static_cast<RAMType>(9)).ToString(), "9");
}

TEST(SupportedGMTypeTest, ConstantsAndEquality) {
    EXPECT_EQ(SupportedGMType::GDDR5.value, GMType::GDDR5);
    EXPECT_EQ(SupportedGMType::GDDR2.ToString(), "GDDR2");
    EXPECT_TRUE(SupportedGMType(GMType::GDDR3) == SupportedGMType::GDDR3);
    EXPECT_TRUE(SupportedGMType(GMType::GDDR5X) != SupportedGMType::GDDR5);
}

TEST(TimingsTest, FourthLeftOutWhenZero) {
    EXPECT_EQ(Timings(9, 9, 9, 24).ToString(), "9-9-9-24");
    EXPECT_EQ(Timings(9, 9, 9, 0).ToString(), "9-9-9");
    EXPECT_EQ(Timings(16, 18, 18, 38).ToString(), "16-18-18-38");
}

TEST(ClockRangeTest, StartsInTheMiddleAndClamps) {
    ClockRange range(3000, 4000);
    EXPECT_FLOAT_EQ(range.Value(), 3500);
    range.SetValue(2000);
    EXPECT_FLOAT_EQ(range.Value(), 3000);
    range.SetValue(5000);
    EXPECT_FLOAT_EQ(range.Value(), 4000);
    range.SetValue(3210);
    EXPECT_FLOAT_EQ(range.Value(), 3210);
    // The multiplier is the position within the range: (3210 - 3000) / (4000 - 3000) = 0.21.
    EXPECT_FLOAT_EQ(range.GetMultiplierValue(), 0.21f);
}

TEST(ClockRangeTest, MultiplierSetsClampsAndLogs) {
    engine::LogCapture log;
    ClockRange range(3000, 4000);
    range.SetValueByMultiplier(1.2f);
    EXPECT_FLOAT_EQ(range.Value(), 4000);
    EXPECT_FLOAT_EQ(range.GetMultiplierValue(), 1.0f);
    // 3000 + 1.2 * 1000 = 4200 lies above the range, so 4000 is kept; the message still shows the
    // unclamped 4200.
    EXPECT_EQ(log.Count("Setted 1.2; 4000; 4200"), 1u);

    range.SetValueByMultiplier(0.25f);
    EXPECT_FLOAT_EQ(range.Value(), 3250);
    EXPECT_FLOAT_EQ(range.GetMultiplierValue(), 0.25f);
}

TEST(ClockRangeTest, EmptyRangeAndNaNStayUsable) {
    ClockRange flat(1500, 1500);
    EXPECT_FLOAT_EQ(flat.Value(), 1500);
    // With a width of zero the position would be 0 / 0, so an empty range reports 0.
    EXPECT_EQ(flat.GetMultiplierValue(), 0.0f);

    ClockRange range(100, 200);
    // NaN has to end at the lower bound; storing it would spoil later reads.
    range.SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(range.Value(), 100);
}

TEST(HWProductTest, PriceIsDiscountOfWholeDollars) {
    struct Case {
        float factoryPrice, price;
    };
    // Cents are dropped first, then 3 percent comes off: 199.99 gives 199 * 0.97 = 193.03, and
    // 0.99 gives 0. In the fourth row 120.50 * 0.8 = 96.4, so 96 * 0.97 = 93.12.
    const std::vector<Case> cases = {
        {199.99f, 193.03f}, {99.99f, 96.03f}, {0.99f, 0.0f}, {120.50f * 0.8f, 93.12f}, {1000.0f, 970.0f},
    };
    for (const auto& c : cases) {
        const HWProduct<int> offer(c.factoryPrice, 7);
        EXPECT_FLOAT_EQ(offer.price, c.price) << c.factoryPrice;
        EXPECT_EQ(offer.hardWare, 7);
    }
}

} // namespace
} // namespace pcw
