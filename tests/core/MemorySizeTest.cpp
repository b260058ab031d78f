/*
 * Checks how a memory amount, held as a number plus a unit from Kb to Tb, is converted, compared,
 * added, written as text and read back. Most tests walk a table of cases and pass each result to
 * one shared helper that compares unit and number separately. The text tests build on each other:
 * fixed strings pin down writing and reading, then a round trip joins the two, and the last test
 * repeats a few of them under a different global locale.
 */
#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

#include "core/MemorySize.h"
#include "engine/Log.h"

namespace pcw {
namespace {

constexpr MemoryUnit Kb = MemoryUnit::Kb;
constexpr MemoryUnit Mb = MemoryUnit::Mb;
constexpr MemoryUnit Gb = MemoryUnit::Gb;
constexpr MemoryUnit Tb = MemoryUnit::Tb;
// Stands for a unit outside the four above. The tests expect such an amount to count as zero,
// whatever its number.
const MemoryUnit NoUnit = static_cast<MemoryUnit>(7);

// Stricter than the == of MemorySize: 16 Gb and 16384 Mb compare equal there but fail here,
// because the unit must match too. Sizes are compared without tolerance, so expected values must
// be exact.
void ExpectSame(const MemorySize& got, const MemorySize& expected) {
    EXPECT_EQ(got.unit, expected.unit);
    EXPECT_EQ(got.size, expected.size);
}

TEST(MemorySizeTest, ConversionsStepBy1024) {
    struct Case {
        MemorySize got, expected;
    };
    const std::vector<Case> cases = {
        {MemorySize(512, Mb).ToGb(), {0.5f, Gb}},
        {MemorySize(1, Gb).ToMb(), {1024, Mb}},
        {MemorySize(1, Tb).ToKb(), {1024.0f * 1024.0f * 1024.0f, Kb}},
        {MemorySize(3, Kb).ToKb(), {3, Kb}},
        {MemorySize(1536, Gb).ToTb(), {1.5f, Tb}},
        {MemorySize(2, Tb).ToGb(), {2048, Gb}},
        {MemorySize(5, NoUnit).ToKb(), {0, Kb}},
        {MemorySize(5, NoUnit).ToGb(), {0, Gb}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Failures are reported from inside ExpectSame, so the index is what tells which case
        // broke.
        SCOPED_TRACE(i);
        ExpectSame(cases[i].got, cases[i].expected);
    }
}

TEST(MemorySizeTest, ConvertToOptimalUnitKeepsOneUnitInTheNextSmaller) {
    // A larger unit is taken only above 1024 of the smaller one: exactly 1 Gb becomes 1024 Mb,
    // while 2048 Mb becomes 2 Gb. Zero drops to Kb from any unit.
    ExpectSame(MemorySize(1, Gb).ConvertToOptimalUnit(), {1024, Mb});
    ExpectSame(MemorySize(1, Tb).ConvertToOptimalUnit(), {1024, Gb});
    ExpectSame(MemorySize(2048, Mb).ConvertToOptimalUnit(), {2, Gb});
    ExpectSame(MemorySize(1, Kb).ConvertToOptimalUnit(), {1, Kb});
    ExpectSame(MemorySize(0, Tb).ConvertToOptimalUnit(), {0, Kb});
}

TEST(MemorySizeTest, ComparisonsUseTheAmount) {
    EXPECT_TRUE(MemorySize(16, Gb) == MemorySize(16384, Mb));
    EXPECT_FALSE(MemorySize(16, Gb) != MemorySize(16384, Mb));
    EXPECT_TRUE(MemorySize(16, Gb) > MemorySize(8192, Mb));
    EXPECT_FALSE(MemorySize(8, Gb) < MemorySize(8, Gb));
    EXPECT_TRUE(MemorySize(1, Tb) > MemorySize(1023, Gb));
    EXPECT_TRUE(MemorySize(1, Kb) < MemorySize(1, Mb));
    EXPECT_TRUE(MemorySize(8, Gb) >= MemorySize(8192, Mb));
    // A unit that is no member counts as nothing.
    EXPECT_TRUE(MemorySize(64, NoUnit) == MemorySize());
}

TEST(MemorySizeTest, SumsAddInKbThenPickTheUnit) {
    struct Case {
        MemorySize a, b, expected;
    };
    // Results follow the same rule as ConvertToOptimalUnit, not the operands' units: 500 Gb + 524
    // Gb is exactly 1024 Gb and stays in Gb, while 1 Tb + 512 Gb is 1536 Gb and becomes 1.5 Tb.
    const std::vector<Case> cases = {
        {{512, Mb}, {512, Mb}, {1024, Mb}},
        {{1, Gb}, {1, Gb}, {2, Gb}},
        {{512, Gb}, {512, Gb}, {1024, Gb}},
        {{1, Tb}, {512, Gb}, {1.5f, Tb}},
        {{500, Gb}, {524, Gb}, {1024, Gb}},
        {{8, Gb}, {8192, Mb}, {16, Gb}},
        {{}, {}, {0, Kb}},
        {{4, Gb}, {3, NoUnit}, {4, Gb}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSame(cases[i].a + cases[i].b, cases[i].expected);
    }
}

TEST(MemorySizeTest, TextsInTheUnitHeld) {
    struct Case {
        MemorySize size;
        const char* text;
    };
    // The unit is not optimised on output, so 16384 Mb stays "16384MB". Large numbers appear
    // without exponent or grouping, and one third is cut to seven digits.
    const std::vector<Case> cases = {
        {{16, Gb}, "16GB"},
        {{1, Tb}, "1TB"},
        {{}, "0KB"},
        {{0.5f, Gb}, "0.5GB"},
        {{16384, Mb}, "16384MB"},
        {{1.5f, Tb}, "1.5TB"},
        {{256, Kb}, "256KB"},
        {{1234567, Mb}, "1234567MB"},
        {{1.0f / 3.0f, Gb}, "0.3333333GB"},
        {{0.1f, Gb}, "0.1GB"},
        {{64, NoUnit}, "0KB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.size.ToString(), c.text);
}

TEST(MemorySizeTest, ParseReadsNumberAndTrailingUnit) {
    struct Case {
        const char* text;
        MemorySize expected;
    };
    // Unit letters match in any case, and an exponent is accepted in the number.
    const std::vector<Case> cases = {
        {"8GB", {8, Gb}}, {"8gb", {8, Gb}},      {"512MB", {512, Mb}},     {"1tb", {1, Tb}},
        {"0KB", {0, Kb}}, {"0.5GB", {0.5f, Gb}}, {"16384Mb", {16384, Mb}}, {"1.5E+07KB", {1.5e7f, Kb}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = MemorySize::Parse(c.text);
        // Stops the test before an empty optional would be dereferenced below.
        ASSERT_TRUE(parsed.has_value());
        ExpectSame(*parsed, c.expected);
    }
}

TEST(MemorySizeTest, ParseOfBadTextGivesNothingAndLogs) {
    engine::LogCapture log;
    // A comma is refused both as decimal mark and as grouping, and a number without a unit is
    // refused too.
    for (const char* text : {"", "GB", "8G", "abcGB", "8XB", "8", "GB8", "0,5GB", "1,024GB", "16.GB.",
                             "nanGB", "infGB", "1612", "8 G B", "--8GB"}) {
        EXPECT_FALSE(MemorySize::Parse(text).has_value()) << text;
    }
    // One message per rejected text, so this count must change together with the list above.
    EXPECT_EQ(log.Count("[MEMORY SIZE]"), 15u);
}

TEST(MemorySizeTest, EveryTextReadsBack) {
    for (MemoryUnit unit : {Kb, Mb, Gb, Tb}) {
        for (float size : {0.0f, 1.0f, 2.0f, 0.5f, 1.5f, 16.0f, 512.0f, 16384.0f, 0.25f}) {
            const MemorySize original(size, unit);
            const auto parsed = MemorySize::Parse(original.ToString());
            ASSERT_TRUE(parsed.has_value()) << original.ToString();
            // The unit must survive as well: zero Tb has to come back as zero Tb, not as zero Kb.
            ExpectSame(*parsed, original);
        }
    }
}

// A comma culture must not change the stored and shown form.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character has the value 3, meaning groups of three digits: a stream using this locale
    // would write 1234567 as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

TEST(MemorySizeTest, TextsIgnoreTheCulture) {
    // The new locale owns the facet and deletes it, so no delete is needed here.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const std::string text = MemorySize(0.5f, Gb).ToString();
    const std::string large = MemorySize(1234567, Mb).ToString();
    const auto parsed = MemorySize::Parse("0.5GB");
    // Restored before any check, since a failing ASSERT_TRUE returns at once and would leave the
    // comma locale active for later tests.
    std::locale::global(previous);

    EXPECT_EQ(text, "0.5GB");
    EXPECT_EQ(large, "1234567MB");
    ASSERT_TRUE(parsed.has_value());
    ExpectSame(*parsed, {0.5f, Gb});
}

} // namespace
} // namespace pcw
