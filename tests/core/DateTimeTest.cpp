/*
 * Checks how date-times are read from text, built from parts or milliseconds, and moved by adding
 * time. Accepted text goes through a parse, a write and a second parse, while refused text must
 * give an empty result. The last test separates two behaviours at the ends of the range: adding
 * clamps, building from ticks refuses.
 */
#include "core/DateTime.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using pcw::DateTime;
using pcw::DateTimeKind;

TEST(DateTimeTest, ParsesTheIsoVariantsItAccepts) {
    struct Case {
        const char* text;
        const char* written; // ToIso8601 of the result
    };
    // Reading normalises: a fraction is cut to seven digits, not rounded, so .1234567891 becomes
    // .1234567, and +01 is written as +01:00. A zero offset stays +00:00 and does not turn into Z.
    const Case cases[] = {
        {"2024-03-01T10:15:30Z", "2024-03-01T10:15:30Z"},
        {"2024-03-01t10:15:30z", "2024-03-01T10:15:30Z"},
        {"2024-03-01 10:15", "2024-03-01T10:15:00"},
        {"2024-03-01", "2024-03-01T00:00:00"},
        {"2024-03-01T10:15:30.1234567891+05:30", "2024-03-01T10:15:30.1234567+05:30"},
        {"2024-03-01T10:15:30,5-0800", "2024-03-01T10:15:30.5-08:00"},
        {"2024-03-01T10:15:30+01", "2024-03-01T10:15:30+01:00"},
        {"2024-03-01T10:15:30+00:00", "2024-03-01T10:15:30+00:00"},
        {"2000-02-29T23:59:59.9999999", "2000-02-29T23:59:59.9999999"},
        {"0001-01-01T00:00:00", "0001-01-01T00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto t = DateTime::ParseIso8601(c.text);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->ToIso8601(), c.written);
        EXPECT_EQ(DateTime::ParseIso8601(t->ToIso8601()), t);
    }
}

TEST(DateTimeTest, RefusesWhatIsNotADateTime) {
    // Near misses of good texts. 1900 is divisible by 100 but not by 400, so it has no 29
    // February, while 2000 in the test above does.
    const char* bad[] = {"",
                         "2024",
                         "2024-3-01",
                         "2024-02-30",
                         "1900-02-29T00:00:00",
                         "2024-13-01T00:00:00",
                         "0000-01-01T00:00:00",
                         "2024-01-01T24:00:00",
                         "2024-01-01T10:60:00",
                         "2024-01-01T10:00:60",
                         "2024-01-01T10:00:00.",
                         "2024-01-01T10:00:00+15:00",
                         "2024-01-01T10:00:00+01:60",
                         "2024-01-01T10:00:00 ",
                         "2024-01-01T10:00:00ZZ",
                         "01/03/2024 10:15:30"};
    for (const char* s : bad)
        EXPECT_FALSE(DateTime::ParseIso8601(s)) << s;
}

TEST(DateTimeTest, PartsAndInstants) {
    // A tick is 100 nanoseconds, so 2,500,000 ticks are a quarter of a second. The last argument
    // is the offset in minutes, 120 for +02:00.
    auto t = DateTime::FromParts(2024, 3, 1, 10, 15, 30, 2'500'000, DateTimeKind::Local, 120);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Year(), 2024);
    EXPECT_EQ(t->Month(), 3);
    EXPECT_EQ(t->Day(), 1);
    EXPECT_EQ(t->Hour(), 10);
    EXPECT_EQ(t->Minute(), 15);
    EXPECT_EQ(t->Second(), 30);
    EXPECT_EQ(t->FractionTicks(), 2'500'000);
    // 10:15:30.25 at +02:00 is 08:15:30.25 universal time.
    EXPECT_EQ(t->ToUnixMilliseconds(), 1709280930250);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1709280930250).ToIso8601(), "2024-03-01T08:15:30.25Z");
    EXPECT_EQ(DateTime::FromUnixMilliseconds(0).ToIso8601(), "1970-01-01T00:00:00Z");
    // One millisecond before 1970 must survive the round trip instead of clamping to the epoch.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToUnixMilliseconds(), -1);
}

TEST(DateTimeTest, ArithmeticStaysInRange) {
    EXPECT_EQ(DateTime{}.AddSeconds(-5), DateTime{});
    EXPECT_EQ(DateTime{}.AddTicks(DateTime::kMaxTicks * 2).Ticks(), DateTime::kMaxTicks);
    EXPECT_EQ(DateTime{}.AddSeconds(1.5).ToIso8601(), "0001-01-01T00:00:01.5");
    // NaN fails every ordered comparison, so it needs its own handling: the value stays as it was.
    EXPECT_EQ(DateTime{}.AddSeconds(std::numeric_limits<double>::quiet_NaN()), DateTime{});
    EXPECT_FALSE(DateTime::FromTicks(-1));
    EXPECT_FALSE(DateTime::FromTicks(DateTime::kMaxTicks + 1));
}

} // namespace
