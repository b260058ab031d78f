#include <gtest/gtest.h>

#include "shops/LocalShop.h"

namespace pcw {
namespace {

TEST(ShopClock, PadsMinutesAndSecondsAndShowsHoursFromAnHourOn) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{0, "00:00"}, {425, "07:05"}, {599.9, "09:59"}, {3599, "59:59"}, {3900, "1:05:00"}, {-3, "00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(ShopClockText(LocalShop::Seconds(c.seconds)), c.text) << c.seconds;
}

} // namespace
} // namespace pcw
