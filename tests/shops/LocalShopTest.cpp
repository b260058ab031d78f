/*
 * Checks a maker's shop: how its countdown reads, how many offers a restock brings, what a stocked
 * part costs and when restocks come. The stock tests build a LocalShop directly and call Restore,
 * while the timing tests use the shared shop table that BuildShops sets up. Two clocks are in
 * play: Advance moves the engine, which drives the restock timer, and deviceClock moves the time
 * from which the remaining wait is worked out. Tests that count restocks register a callback on a
 * local counter and clear it before the counter goes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "shell/GameController.h"
#include "tests/shops/ShopsTestSupport.h"

namespace pcw {
namespace {

using namespace std::chrono_literals;
using shops_test::ShopsFixture;

// Fractions of a second are cut, not rounded: 599.9 s is 9 minutes and 59 s, so it reads 09:59 and
// not 10:00. A negative wait reads as zero.
TEST(ShopClock, PadsMinutesAndSecondsAndShowsHoursFromAnHourOn) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{0, "00:00"},    {425, "07:05"},    {599.9, "09:59"},
                 {3599, "59:59"}, {3900, "1:05:00"}, {-3, "00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(ShopClockText(LocalShop::Seconds(c.seconds)), c.text) << c.seconds;
}

struct LocalShopTest : ShopsFixture {};

TEST_F(LocalShopTest, TheStockSizeRunsFromZeroToOneBelowTheLimit) {
    struct Case {
        int limit;
        std::set<std::size_t> sizes;
    } cases[] = {{0, {0}}, {1, {0}}, {2, {0, 1}}, {6, {0, 1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        LocalShop shop("ASOS", 600s, c.limit);
        std::set<std::size_t> seen;
        // The size of a restock varies, so many draws are needed to meet each possible one.
        // Staying below the limit through 400 calls also shows that Restore replaces the old stock
        // and does not add to it.
        for (int i = 0; i < 400; ++i) {
            shop.Restore();
            seen.insert(shop.OffersCount());
            for (const auto& o : shop.cpuProducts)
                EXPECT_NE(o.hardWare.model, "X9") << "Exclusives are never stocked";
        }
        EXPECT_EQ(seen, c.sizes);
    }
    // The fixture gives this maker no catalogue entries, so even a limit of 6 leaves nothing to
    // draw from.
    LocalShop empty("NSI", 600s, 6);
    for (int i = 0; i < 50; ++i) {
        empty.Restore();
        EXPECT_EQ(empty.OffersCount(), 0u);
    }
}

TEST_F(LocalShopTest, OffersAreNewCopiesWithTheirOwnHashAndTheShopPrice) {
    // The fixture has five models that may be stocked, so 30 offers must repeat some model, which
    // is what puts the hashes to the test.
    LocalShop shop("ASOS", 600s, 40);
    std::set<std::string> hashes;
    int offers = 0;
    while (offers < 30) {
        shop.Restore();
        ForEachKind<ShopKinds>([&](auto kind) {
            for (const auto& o : shop.ProductsOf<KindType<decltype(kind)>>()) {
                ++offers;
                EXPECT_EQ(o.hardWare.hwHash.size(), 5u);
                hashes.insert(o.hardWare.hwHash);
                EXPECT_FLOAT_EQ(o.hardWare.wear, 100.f);
            }
        });
    }
    EXPECT_EQ(hashes.size(), static_cast<std::size_t>(offers)) << "two offers of one model differ by hash";
    // 0.97 of the whole dollars of factory price x 0.85: 120.50 -> 102.425 -> 98.94; 99.99 -> 84.99 -> 81.48.
    ASSERT_FLOAT_EQ(GameController::GetWorldShopDiscount(), 0.85f);
    // The price checks run only when their model turns up, so the loop restocks until both were
    // seen, and the last check fails if one did not come.
    bool sawA1 = false, sawA2 = false;
    for (int i = 0; i < 200 && !(sawA1 && sawA2); ++i) {
        shop.Restore();
        for (const auto& o : shop.cpuProducts) {
            if (o.hardWare.model == "A1") {
                sawA1 = true;
                EXPECT_FLOAT_EQ(o.price, 98.94f);
            }
            if (o.hardWare.model == "A2") {
                sawA2 = true;
                EXPECT_FLOAT_EQ(o.price, 81.48f);
            }
        }
    }
    EXPECT_TRUE(sawA1 && sawA2);
}

TEST_F(LocalShopTest, EveryMakerHasAStockAsSoonAsTheShopsAreBuiltAndAnUnknownOneIsLogged) {
    BuildShops();
    EXPECT_EQ(LocalShopsController::localShops().size(), 17u);
    EXPECT_FALSE(LocalShopsController::GetShopByManufacturer("NOBODY"));
    EXPECT_EQ(h.log().Count("[Local Shops Controller] Shop <NOBODY> NOT FOUND!"), 1u);
    // A second controller (another scene asking) leaves the one table and its timers alone.
    LocalShop* first = &Shop();
    engine::GameObject* extra = engine::GameObject::Create(LocalShopsController::kObjectName);
    extra->tag = LocalShopsController::kTag;
    extra->AddComponent<LocalShopsController>();
    h.Frames(1);
    EXPECT_EQ(&Shop(), first);
    EXPECT_EQ(h.engine().FindAllWithTag(LocalShopsController::kTag).size(), 1u);
}

TEST_F(LocalShopTest, TimedRestocksFollowThePeriodInRealTimeWhateverTheGameSpeed) {
    for (double scale : {1.0, 0.25, 4.0}) {
        SCOPED_TRACE(scale);
        h.Restart();
        BuildShops();
        h.engine().SetTimeScale(scale);
        const double period = static_cast<double>(Shop().timeRestoringDelay.count());
        int restocks = 0;
        Shop().OnShopRestore([&] { ++restocks; });
        // Advance takes engine seconds, so real seconds are multiplied by the scale: at speed 4,
        // one second short of a 600 s period is 599 x 4 = 2396.
        h.Advance((period - 1) * scale);
        EXPECT_EQ(restocks, 0);
        h.Advance(1.1 * scale);
        EXPECT_EQ(restocks, 1);
        h.Advance(period * scale);
        EXPECT_EQ(restocks, 2);
        Shop().ClearAction();
    }
}

TEST_F(LocalShopTest, AnAdRestockKeepsThePeriodAndTheClockStaysWithinIt) {
    BuildShops();
    LocalShop& shop = Shop("ASROOK");
    ASSERT_EQ(shop.timeRestoringDelay, 600s);
    int restocks = 0;
    shop.OnShopRestore([&] { ++restocks; });

    // The two clocks are moved separately by the same 120 s, so the timer and the shown wait
    // agree: 600 - 120 = 480 s.
    h.deviceClock().Advance(120s);
    h.Advance(120);
    shop.Restore(); // the ad's restock
    EXPECT_EQ(restocks, 1);
    EXPECT_NEAR(shop.RemainingTimeToRestore().count(), 480, 0.001) << "about 8 minutes are left";
    EXPECT_EQ(ShopClockText(shop.RemainingTimeToRestore()), "08:00");
    h.Advance(600 - 120 - 1);
    EXPECT_EQ(restocks, 1);
    h.Advance(1.1);
    EXPECT_EQ(restocks, 2) << "the timed restock comes on schedule";

    // The device clock set back never shows more than the period; moved past, it shows zero.
    const auto last = shop.lastRestoringTime;
    struct Case {
        std::chrono::seconds offset;
        double remaining;
    } cases[] = {{-3600s, 600}, {-1s, 600}, {0s, 600}, {150s, 450}, {601s, 0}, {86400s, 0}};
    // The wait is the period less the time since the last timed restock, held between 0 and 600.
    // At 150 s it is 450; at -3600 s it would be 4200 and is cut to 600.
    for (const Case& c : cases) {
        h.deviceClock().Set(last + c.offset);
        EXPECT_NEAR(shop.RemainingTimeToRestore().count(), c.remaining, 0.001) << c.offset.count();
    }
    shop.ClearAction();
}

} // namespace
} // namespace pcw
