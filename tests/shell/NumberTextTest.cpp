// Number texts: fixed decimals and the general form, with their thousands marked on request.
#include <gtest/gtest.h>

#include <string>

#include "shell/NumberText.h"

namespace pcw {
namespace {

TEST(NumberText, GroupedMarksTheThousandsOfTheWholePartOnly) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"0", "0"},
        {"999", "999"},
        {"1000", "1,000"},
        {"12345.67", "12,345.67"},
        {"1234567.00001", "1,234,567.00001"},
        {"-1234.5", "-1,234.5"},
        {"-999", "-999"},
        {"100000", "100,000"},
        {"0.12345", "0.12345"},
        {"", ""},
        {"-", "-"},
        {"12a4", "12a4"}, // not a number text: left alone
        {"$100", "$100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Grouped(c.in), c.out) << c.in;
    EXPECT_EQ(Grouped(FixedText(12345.675, 2)), "12,345.68");
    EXPECT_EQ(Grouped(GeneralText(1234567.5)), "1,234,567.5");
}

} // namespace
} // namespace pcw
