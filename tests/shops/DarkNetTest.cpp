/*
 * Checks the dark-net market in two layers: first its pure rules for price, chance, delivery and
 * countdown, then the whole window, driven by taps on named UI paths. The window tests share four
 * pieces of state: the stored "DarkNet" and "User" records, the shared random generator and the
 * device clock. A test usually writes a record, opens the market, buys with a fixed roll, moves
 * the device clock past the wait and runs some frames so that the window notices. It then compares
 * the text on screen with the live user and with what was saved. Order matters: the record must be
 * stored before the market opens, and the generator seeded right before the purchase.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>

#include "core/GameDateTime.h"
#include "core/HardWareDB.h"
#include "core/JSON.h"
#include "core/Random.h"
#include "engine/ui/Graphic.h"
#include "items_ui/HWContextMenuController.h"
#include "player/CommandRunner.h"
#include "shops/DarkNetCommands.h"
#include "shops/DarkNetController.h"
#include "shops/DarkNetInfo.h"
#include "tests/shops/ShopsTestSupport.h"

namespace pcw {
namespace {

using shops_test::Part;
using std::chrono::seconds;

// An offer as the market holds one: new, with its own hash.
template <class T> T Offer(const std::string& model, float price, Rarity rarity, const std::string& hash) {
    T item = Part<T>("Dark", model, price, 0, rarity);
    // Full wear is what marks an item as new; the draw test expects the same 100 from offers the
    // market makes itself.
    item.wear = 100;
    item.hwHash = hash;
    return item;
}

// A seed whose first roll of 0 to 99 is `roll`, so a purchase made right after seeding rolls it.
uint64_t SeedForRoll(int roll) {
    // The search has no upper end, so the roll must lie in 0 to 99; the upper bound of Int is not
    // drawn. Each seed gets a fresh generator, because only the first number after seeding counts.
    for (uint64_t seed = 1;; ++seed) {
        Random r(seed);
        if (r.Int(0, 100) == roll) return seed;
    }
}

// The room with an empty catalogue (the refill finds nothing to draw unless a test gives it parts),
// and the market's paths.
struct DarkNetTest : room_test::RoomFixture {
    // 1000 dollars cover every purchase made here, the dearest being 180. A test about a shortage
    // sets its own balance afterwards.
    DarkNetTest() {
        user().currency->USD(1000);
        OpenRoom();
    }

    // The stored record, as the next run reads it.
    std::optional<DarkNetInfo> Stored() { return JSON::From<DarkNetInfo>(store().GetString("DarkNet")); }
    // Replaces the whole stored record. Call it while the market is closed, since the window takes
    // up the record when it opens.
    void Store(const DarkNetInfo& info) {
        auto use = h.Use();
        info.Save();
    }
    // Returns null when the panel did not appear, so callers wrap the call in ASSERT_TRUE before
    // they use the window. The half second lets the panel come up.
    DarkNetController* Open() {
        EXPECT_TRUE(h.Tap("Canvas/MainMenu/DarkNetButton"));
        h.Advance(0.5);
        engine::GameObject* panel = h.Find("Canvas/DarkNetPanel");
        return panel ? panel->GetComponent<DarkNetController>() : nullptr;
    }
    // Also checks that the panel has left the canvas, so that a later Open() cannot find the old
    // one. A failed ASSERT leaves only this function, not the calling test.
    void Close() {
        ASSERT_TRUE(h.Tap(kWindow + "CloseButton"));
        h.Advance(0.5);
        ASSERT_FALSE(h.Find("Canvas/DarkNetPanel"));
    }
    // Buys the offer on show with the roll given.
    void BuyRolling(int roll) {
        // The seed is found before the shared generator is touched, and the tap follows the
        // seeding at once. Anything that drew from the shared generator in between would use up
        // the chosen roll.
        const uint64_t seed = SeedForRoll(roll);
        {
            auto use = h.Use();
            Random::Shared().Seed(seed);
        }
        ASSERT_TRUE(h.Tap(kBuy));
        h.Frames(2);
    }
    std::string BuyText() { return h.TextOf(kBuy + "/Text"); }
    // Counts matches instead of stopping at the first, so an item delivered twice shows up as 2.
    size_t Owned(const std::string& hash) {
        size_t n = 0;
        for (const CPU& c : user().inventory->cpu)
            n += c.hwHash == hash;
        return n;
    }
    // The same count taken from the saved user. It is also 0 when the record cannot be read or has
    // no inventory.
    size_t SavedOwned(const std::string& hash) {
        std::optional<User> saved = JSON::From<User>(store().GetString("User"));
        size_t n = 0;
        if (saved && saved->inventory)
            for (const CPU& c : saved->inventory->cpu)
                n += c.hwHash == hash;
        return n;
    }
    // One UnReal CPU on offer (chance 40 %), at a factory price of 300.
    void OneCPU(const std::string& hash = "GHOST") {
        DarkNetInfo info;
        // Half the factory price is asked for this rarity, so the CPU costs 150 dollars; with a
        // chance of 40, rolls 0 to 39 win. The other fields keep their defaults, so no delivery is
        // under way.
        info.availableItems.cpu = {Offer<CPU>("Ghost", 300, Rarity::UnReal, hash)};
        Store(info);
    }

    const std::string kWindow = "Canvas/DarkNetPanel/Window/";
    const std::string kBuy = kWindow + "RightPanel/BuyButton";
};

// Faster shipping adds a tenth of the factory price: Santa at 200 goes from 40 to 60 dollars. The
// ad leaves the price alone and adds half of the chance again, 40 becoming 60, but at least 5
// points.
TEST(DarkNetRules, PriceAndChanceByRarityWithTheExtras) {
    struct Case {
        Rarity rarity;
        float factory;
        bool faster;
        bool ad;
        const char* text;
    } cases[] = {
        {Rarity::Santa, 200, false, false, "$40 | 10%"},
        {Rarity::Santa, 200, true, false, "$60 | 10%"},
        {Rarity::Santa, 200, false, true, "$40 | 15%"},
        {Rarity::UnReal, 300, false, false, "$150 | 40%"},
        {Rarity::UnReal, 300, false, true, "$150 | 60%"},
        {Rarity::Exclusive, 100, true, true, "$40 | 30%"},
        // The smallest bonus is 5 points: 10, not 7.5.
        {Rarity::Innovation, 1000, false, true, "$150 | 10%"},
    };
    for (const Case& c : cases) {
        // The base chance depends on the rarity alone; the ad's bonus is worked out from it
        // afterwards, as in 20 to 30 for Exclusive.
        const int chance = DarkNetController::Chance(c.rarity);
        EXPECT_EQ(DarkNetController::OfferText(DarkNetController::Cost(c.factory, c.rarity, c.faster),
                                               c.ad ? DarkNetController::ChanceWithAd(chance) : chance),
                  c.text);
    }
}

// An item arrives when the roll is below the chance, so 39 of 40 wins and 40 of 40 loses. A win
// takes the full wait. A loss takes the share u of it, capped at 0.7: u = 0.9 ends after 420
// seconds, just as u = 0.7 does.
TEST(DarkNetRules, TheRollDecidesAndALossIsKnownWithinSeventyPerCent) {
    struct Case {
        int roll;
        int chance;
        float u;
        bool arrives;
        double seconds;
    } cases[] = {
        {39, 40, 0.5f, true, 600}, {40, 40, 0.5f, false, 300}, {0, 5, 0.7f, true, 600},
        {99, 100, 0, true, 600},   {5, 5, 0.7f, false, 420},   {50, 40, 0.9f, false, 420},
    };
    for (const Case& c : cases) {
        // The half second in 600.5 shows that waits are cut to whole seconds: 600.5 becomes 600,
        // and half of it, 300.25, becomes 300.
        const DarkNetOutcome o = DecideDelivery(c.roll, c.chance, c.u, 600.5f);
        EXPECT_EQ(o.arrives, c.arrives) << c.roll << " of " << c.chance;
        EXPECT_EQ(o.seconds, c.seconds) << c.roll << " of " << c.chance;
    }
}

TEST(DarkNetRules, TheCountdownIsClampedAndPaddedToTwoDigits) {
    struct Case {
        float shipping;
        double elapsed;
        const char* shown;
        float progress;
    } cases[] = {
        {600, 0, "10:00", 0},       {600, 0.5, "09:59", 0.5f / 600}, {120, 55, "01:05", 55.0f / 120},
        {120, 75, "00:45", 0.625f}, {120, 500, "00:00", 1}, // the clock moved on past the end
        {120, -3600, "02:00", 0}, // the clock set back: never more than the whole wait
    };
    for (const Case& c : cases) {
        // The time left is the wait minus the time elapsed, held between zero and the whole wait.
        // For 120 and 55 that leaves 65 seconds, shown as 01:05, with a progress of 55/120.
        const DarkNetController::Countdown d = DarkNetController::ShippingCountdown(c.shipping, c.elapsed);
        // Fractions of a second are dropped, not rounded: 599.5 seconds left read 09:59.
        EXPECT_EQ(DarkNetController::ShippingClockText(d.left), c.shown) << c.elapsed;
        EXPECT_FLOAT_EQ(d.progress, c.progress) << c.elapsed;
    }
}

// The share is given per frame of 1/60 s and has to be converted for other frame lengths. What
// multiplies from frame to frame is the distance still to go: at 0.08, two frames leave 0.92 x
// 0.92 = 0.8464, so one frame of 1/30 s must cover 0.1536.
TEST(DarkNetRules, AFrameShareGivesTheSamePathAtAnyFrameRate) {
    for (float perFrame : {0.08f, 0.0741f, 0.5f}) {
        const float one = DarkNetController::FrameShare(perFrame, 1.0 / 60);
        EXPECT_NEAR(one, perFrame, 1e-6f);
        // Two frames of 1/60 s move as far as one of 1/30 s, and four of 1/120 s.
        const float twice = 1 - (1 - one) * (1 - one);
        EXPECT_NEAR(DarkNetController::FrameShare(perFrame, 1.0 / 30), twice, 1e-6f);
        const float quarter = DarkNetController::FrameShare(perFrame, 1.0 / 120);
        EXPECT_NEAR(1 - std::pow(1 - quarter, 4.0f), twice, 1e-5f);
    }
    // The two ends: no time passed means no movement, and a share above 1 is held at 1 so that the
    // target is never overshot.
    EXPECT_EQ(DarkNetController::FrameShare(0.08f, 0), 0);
    EXPECT_EQ(DarkNetController::FrameShare(3, 1.0 / 60), 1);
}

TEST_F(DarkNetTest, EachCategoryDrawsItsKindAndHardDisksYieldAnSSD) {
    auto use = h.Use();
    // One hard disk is in the catalogue although none may be offered, so the HDD case shows that
    // the draw turns to the SSDs instead of finding nothing.
    HardWareDB::HDDs() = {Part<HDD>("Dark", "H", 50, 0, Rarity::Santa)};
    // Each list mixes a part the market may draw with one it must pass over: Normal, Rare and
    // Ancient parts are not offered, Santa and Innovation ones are.
    HardWareDB::SSDs() = {Part<SSD>("Dark", "S", 50, 0, Rarity::Normal),
                          Part<SSD>("Dark", "S2", 80, 0, Rarity::Santa)};
    HardWareDB::cpus() = {Part<CPU>("Dark", "C", 90, 0, Rarity::Rare),
                          Part<CPU>("Dark", "C2", 90, 0, Rarity::Innovation)};
    HardWareDB::ThermalGreases() = {Part<ThermalGrease>("Dark", "T", 9, 0, Rarity::Ancient)};
    struct Case {
        const HWCategory& category;
        size_t ssd, cpu;
        bool added;
    } cases[] = {
        {HWCategory::HDD, 1, 0, true},
        {HWCategory::SSD, 1, 0, true},
        {HWCategory::CPU, 0, 1, true},
        // Only ancient grease and no boards at all: the pass is skipped.
        {HWCategory::TG, 0, 0, false},
        {HWCategory::MB, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category.name);
        // A fresh bundle for each case, so the counts below belong to this one draw.
        ItemStack offers;
        // The result tells whether an offer was added. False is the normal answer for a category
        // with no suitable part, and the bundle then stays empty.
        EXPECT_EQ(DarkNetInfo::DrawOffer(offers, c.category), c.added);
        EXPECT_EQ(offers.ssd.size(), c.ssd);
        EXPECT_EQ(offers.cpu.size(), c.cpu);
        EXPECT_EQ(offers.ItemsCount(), c.ssd + c.cpu);
        EXPECT_TRUE(offers.hdd.empty());
        for (const SSD& s : offers.ssd)
            EXPECT_EQ(s.model, "S2");
    }
    // The same model drawn again is an offer of its own: new, with a hash of its own.
    ItemStack offers;
    // Only one CPU in the catalogue can be drawn, so thirty draws are bound to repeat the model.
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(DarkNetInfo::DrawOffer(offers, HWCategory::CPU));
    std::set<std::string> hashes;
    for (const CPU& c : offers.cpu) {
        EXPECT_EQ(c.model, "C2");
        EXPECT_EQ(c.wear, 100);
        EXPECT_EQ(c.hwHash.size(), 5u);
        hashes.insert(c.hwHash);
    }
    // A set keeps one copy of equal hashes, so equal sizes prove that no two offers share one.
    // Purchases and deliveries tell items apart by this hash.
    EXPECT_EQ(hashes.size(), offers.cpu.size());
}

// Follows the number of offers over time: 2 right after opening, 3 a few seconds later and 10
// after a long wait, where it stays within the limit.
TEST_F(DarkNetTest, TheFirstOpeningStoresOneOfferThePassAddsOneAndOffersStopAtTen) {
    {
        auto use = h.Use();
        // Every hardware category has a dark-net part, so no pass is skipped.
        HardWareDB::PCCases() = {Part<PCCase>("Dark", "K", 100, 0, Rarity::UnReal)};
        HardWareDB::motherBoards() = {Part<MotherBoard>("Dark", "B", 100, 0, Rarity::UnReal)};
        HardWareDB::cpus() = {Part<CPU>("Dark", "C", 100, 0, Rarity::UnReal)};
        HardWareDB::RAMs() = {Part<RAM>("Dark", "R", 100, 0, Rarity::UnReal)};
        HardWareDB::videoCards() = {Part<VideoCard>("Dark", "V", 100, 0, Rarity::UnReal)};
        HardWareDB::SSDs() = {Part<SSD>("Dark", "S", 100, 0, Rarity::UnReal)};
        HardWareDB::PowerSupplys() = {Part<PowerSupply>("Dark", "P", 100, 0, Rarity::UnReal)};
        HardWareDB::Coolers() = {Part<Cooler>("Dark", "F", 100, 0, Rarity::UnReal)};
        HardWareDB::ThermalGreases() = {Part<ThermalGrease>("Dark", "T", 100, 0, Rarity::UnReal)};
    }
    // The extra offer comes with the making of a new record, so this test needs a store that holds
    // none yet.
    ASSERT_FALSE(store().HasKey("DarkNet"));
    ASSERT_TRUE(Open());
    // One offer made with the record, one by the first pass at once.
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->OffersCount(), 2u);
    h.Advance(3);
    EXPECT_EQ(Stored()->OffersCount(), 3u);
    // Long enough for the remaining seven offers; further passes must leave the count at ten.
    h.Advance(40);
    EXPECT_EQ(Stored()->OffersCount(), 10u);
    // A pass for hard disks adds an SSD, so this list stays empty however many passes run.
    EXPECT_EQ(Stored()->availableItems.hdd.size(), 0u);
    // The stored record is the live one, and reads back whole.
    auto use = h.Use();
    // Comparing the written text covers every stored field at once, without naming them here.
    EXPECT_EQ(JSON::To(*Stored()), JSON::To(DarkNetHandler::localDarkNetInfo()));
}

// A delivery has to survive a restart, so the record is written, read and written again, and both
// texts must match.
TEST_F(DarkNetTest, ADeliveryUnderWayAndItsDatesReadBackFieldForField) {
    auto use = h.Use();
    DarkNetInfo info;
    info.availableItems.ssd = {Offer<SSD>("S", 80, Rarity::Santa, "SSD01")};
    info.pendingItem.cpu = {Offer<CPU>("C", 90, Rarity::Exclusive, "CPU01")};
    info.ItemIsPending = true;
    info.DestinationFaster = true;
    info.DestinationCompleted = true;
    // The fraction has seven digits and the offset is 120 minutes, written as .1234567 and +02:00,
    // so a loss of precision or of the zone would show in the text.
    info.DestinationStartTime =
        *DateTime::FromParts(2026, 3, 1, 10, 15, 30, 1234567, DateTimeKind::Local, 120);
    info.DestinationTime = info.DestinationStartTime.AddSeconds(120);
    info.Save();
    const std::string text = store().GetString("DarkNet");
    EXPECT_NE(text.find("\"DestinationStartTime\":\"2026-03-01T10:15:30.1234567+02:00\""), std::string::npos)
        << text;
    // The keys in their order, every list of both bundles written.
    EXPECT_LT(text.find("\"availableItems\""), text.find("\"ItemIsPending\""));
    EXPECT_LT(text.find("\"DestinationCompleted\""), text.find("\"pendingItem\""));
    const DarkNetInfo back = DarkNetInfo::Load();
    EXPECT_EQ(back.DestinationStartTime, info.DestinationStartTime);
    EXPECT_EQ(back.DestinationTime, info.DestinationTime);
    // Writing the loaded record again must give the same text, which also covers the fields not
    // compared one by one above.
    EXPECT_EQ(JSON::To(back), text);

    // An older save's dates in a culture's text read as that local time.
    std::string older = text;
    const std::string iso = "\"2026-03-01T10:15:30.1234567+02:00\"";
    // Only the start time is replaced: the end time lies 120 seconds later and so has a different
    // text. 2 PM must be read as hour 14.
    older.replace(older.find(iso), iso.size(), "\"5/10/2019 2:03:07 PM\"");
    store().SetString("DarkNet", older);
    const DarkNetInfo read = DarkNetInfo::Load();
    EXPECT_EQ(read.DestinationStartTime.Kind(), DateTimeKind::Local);
    EXPECT_EQ(read.DestinationStartTime.Year(), 2019);
    EXPECT_EQ(read.DestinationStartTime.Hour(), 14);
    EXPECT_EQ(read.DestinationStartTime.Second(), 7);
    // The old date format must not cost the player the rest of the record: the delivery and its
    // item are still there.
    EXPECT_TRUE(read.ItemIsPending);
    ASSERT_EQ(read.pendingItem.cpu.size(), 1u);
    EXPECT_EQ(read.pendingItem.cpu[0].hwHash, "CPU01");
}

TEST_F(DarkNetTest, AFaultyStoredTextIsKeptAsideAndTheMarketStartsAnew) {
    // Two of these are broken JSON and two are valid JSON but not an object; all four count as
    // unreadable.
    for (const char* faulty : {"not json at all", "[1,2,3]", "{\"availableItems\":", "42"}) {
        SCOPED_TRACE(faulty);
        store().SetString("DarkNet", faulty);
        // Cleared in each round, so the copy checked below can only come from this opening.
        store().SetString("DarkNetUnreadable", "");
        ASSERT_TRUE(Open());
        EXPECT_EQ(store().GetString("DarkNetUnreadable"), faulty);
        // Nothing to draw in this catalogue: an empty market, shown as such.
        ASSERT_TRUE(Stored());
        EXPECT_EQ(Stored()->OffersCount(), 0u);
        EXPECT_TRUE(h.IsShown(kWindow + "Stage/EmptyPanel"));
        EXPECT_FALSE(h.IsShown(kBuy));
        // A tap on an arrow that is not on offer is refused, which Tap reports as false.
        EXPECT_FALSE(h.Tap(kWindow + "Stage/NextButton"));
        Close();
    }
    // A record with one faulty member keeps the rest.
    store().SetString("DarkNet",
                      "{\"ItemIsPending\":\"yes\",\"availableItems\":{\"cpu\":[{\"hwHash\":\"K1\"}]}}");
    // Here the text is an object and only one member has the wrong type, so that member is dropped
    // and the CPU offer stays.
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->availableItems.cpu.size(), 1u);
    // The "42" is left from the last round of the loop: a record that can be read in part is not
    // put aside, so the copy was not written again.
    EXPECT_EQ(store().GetString("DarkNetUnreadable"), "42");
}

// Offers lie in separate lists by kind, and the window pages through them as one row. The steps
// walk that row to its end and back, checking name, price and arrows at each stop.
TEST_F(DarkNetTest, OffersArePagedInKindOrderAndTheArrowsShowWhereOffersLie) {
    DarkNetInfo info;
    // Drawn in another order; paged cases, boards, CPUs... greases.
    info.availableItems.tg = {Offer<ThermalGrease>("Paste", 10, Rarity::Santa, "TG001")};
    info.availableItems.cpu = {Offer<CPU>("Ghost", 300, Rarity::UnReal, "CPU01")};
    info.availableItems.pcCase = {Offer<PCCase>("Tower", 200, Rarity::Exclusive, "CASE1")};
    Store(info);
    DarkNetController* market = Open();
    ASSERT_TRUE(market);
    const std::string stage = kWindow + "Stage/";
    struct Step {
        const char* arrow;
        const char* header;
        const char* buy;
        bool previous, next;
    } steps[] = {
        {nullptr, "Tower", "$60 | 20%", false, true},
        {"NextButton", "Ghost", "$150 | 40%", true, true},
        {"NextButton", "Paste", "$2 | 10%", true, false},
        {"PreviousButton", "Ghost", "$150 | 40%", true, true},
        {"PreviousButton", "Tower", "$60 | 20%", false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.header);
        // The first step has no arrow: it checks the offer shown on opening, index 0.
        if (s.arrow) {
            ASSERT_TRUE(h.Tap(stage + s.arrow));
        }
        h.Frames(1);
        EXPECT_EQ(h.TextOf(stage + "HWHeader"), s.header);
        EXPECT_EQ(BuyText(), s.buy);
        EXPECT_EQ(h.IsShown(stage + "PreviousButton"), s.previous);
        EXPECT_EQ(h.IsShown(stage + "NextButton"), s.next);
    }
    // The public steps stay within the offers.
    auto use = h.Use();
    market->PreviousItem();
    EXPECT_EQ(market->ActiveItemId, 0);
    // Five steps over three offers must stop at the last one, index 2, without wrapping round.
    for (int i = 0; i < 5; ++i)
        market->NextItem();
    EXPECT_EQ(market->ActiveItemId, 2);
    // An index on either side of the row gives an empty bundle, so callers can ask without
    // checking the range first.
    EXPECT_EQ(market->GetItemByIndex(3).ItemsCount(), 0u);
    EXPECT_EQ(market->GetItemByIndex(-1).ItemsCount(), 0u);
    // The details card shows the offer, and changes nothing.
    ASSERT_TRUE(h.Tap(kWindow + "LeftPanel/OverviewButton"));
    h.Advance(0.5);
    EXPECT_TRUE(h.Find(std::string("Canvas/") + HWContextMenuController::kRootName));
}

// The extras are chosen in the open window before buying, and the button's text must follow each
// choice at once.
TEST_F(DarkNetTest, TheExtrasRaiseThePriceAndTheChanceAndTheAdOneNeedsTheInternet) {
    DarkNetInfo info;
    info.availableItems.cpu = {Offer<CPU>("Sleigh", 200, Rarity::Santa, "SANTA")};
    Store(info);
    ASSERT_TRUE(Open());
    const std::string right = kWindow + "RightPanel/";
    EXPECT_EQ(BuyText(), "$40 | 10%");
    EXPECT_EQ(h.TextOf(right + "ShippingTime"), "10:00");
    ASSERT_TRUE(h.Tap(right + "FasterShippingButton"));
    EXPECT_EQ(BuyText(), "$60 | 10%");
    EXPECT_EQ(h.TextOf(right + "ShippingTime"), "02:00");
    EXPECT_FALSE(h.Tap(right + "FasterShippingButton")) << "chosen once";
    // An ad closed early earns nothing; one watched to the end raises the chance.
    ads.showScript = {platform::ScriptedAds::ShowOutcome::Canceled,
                      platform::ScriptedAds::ShowOutcome::Completed};
    ASSERT_TRUE(h.Tap(right + "HigherChanceButton"));
    h.Advance(1);
    EXPECT_EQ(BuyText(), "$60 | 10%");
    // That this tap works shows that a cancelled ad leaves the button usable; only a completed one
    // uses it up.
    ASSERT_TRUE(h.Tap(right + "HigherChanceButton"));
    h.Advance(1);
    EXPECT_EQ(BuyText(), "$60 | 15%");
    EXPECT_FALSE(h.Tap(right + "HigherChanceButton"));
    Close();

    // Without internet no ad is offered.
    h.engine().device().SetInternetReachable(false);
    ASSERT_TRUE(Open());
    EXPECT_FALSE(h.IsShown(right + "HigherChanceButton"));
    // The plain price and chance are back as well: extras chosen in an earlier opening do not
    // carry over.
    EXPECT_EQ(BuyText(), "$40 | 10%");
}

TEST_F(DarkNetTest, TooFewDollarsShowTheToastAndExactlyEnoughBuy) {
    OneCPU();
    // One cent less than the 150 dollars asked. The refusal must leave the balance, the offer and
    // the record as they were.
    user().currency->USD(149.99);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(h.Tap(kBuy));
    h.Frames(1);
    EXPECT_TRUE(h.Find("Canvas/NoMoneyNotification"));
    EXPECT_DOUBLE_EQ(user().currency->USD(), 149.99);
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->availableItems.cpu.size(), 1u);
    EXPECT_FALSE(Stored()->ItemIsPending);

    // The window stays open between the two tries, so the balance must be looked up at the tap,
    // not on opening.
    user().currency->USD(150);
    BuyRolling(10);
    EXPECT_EQ(user().currency->USD(), 0);
    std::optional<User> saved = JSON::From<User>(store().GetString("User"));
    ASSERT_TRUE(saved && saved->currency);
    EXPECT_EQ(saved->currency->USD(), 0);
    ASSERT_TRUE(Stored());
    EXPECT_TRUE(Stored()->ItemIsPending);
    // A purchase moves the item from the offers to the delivery. The same hash on the other side
    // shows that it is the very item that was on show.
    EXPECT_TRUE(Stored()->availableItems.cpu.empty());
    ASSERT_EQ(Stored()->pendingItem.cpu.size(), 1u);
    EXPECT_EQ(Stored()->pendingItem.cpu[0].hwHash, "GHOST");
}

// Takes both sides of the limit, 39 and 40 against a chance of 40, through purchase, wait, result
// and reopening. Each round has its own hash, so the item won in the first is not counted in the
// second.
TEST_F(DarkNetTest, ARollBelowTheChanceArrivesOnceAndOneAtItLoses) {
    struct Case {
        int roll;
        bool arrives;
        const char* status;
        const char* hash;
    } cases[] = {{39, true, "SUCCESS", "ROLL1"}, {40, false, "FAILED", "ROLL2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        OneCPU(c.hash);
        ASSERT_TRUE(Open());
        BuyRolling(c.roll);
        std::optional<DarkNetInfo> bought = Stored();
        ASSERT_TRUE(bought && bought->ItemIsPending);
        // The outcome is settled and stored at the purchase; the wait only delays showing it.
        // Closing and reopening therefore cannot change the result.
        EXPECT_EQ(bought->DestinationCompleted, c.arrives);
        const double wait = SecondsBetween(bought->DestinationStartTime, bought->DestinationTime);
        if (c.arrives) {
            EXPECT_EQ(wait, 600);
        } else {
            // A loss is due after at most 70 per cent of the 600 seconds.
            EXPECT_LE(wait, 420);
        }
        // The shipping view: no arrows, no buy, the extras off.
        EXPECT_TRUE(h.IsShown(kWindow + "ShippingPanel"));
        EXPECT_FALSE(h.IsShown(kWindow + "LeftPanel"));
        EXPECT_FALSE(h.IsShown(kBuy));
        EXPECT_FALSE(h.IsShown(kWindow + "Stage/NextButton"));
        EXPECT_FALSE(h.Tap(kWindow + "RightPanel/FasterShippingButton"));
        EXPECT_FALSE(h.Tap(kWindow + "RightPanel/HigherChanceButton"));
        // The countdown starts from the full time in both rounds, although a loss ends earlier.
        EXPECT_EQ(h.TextOf(kWindow + "ShippingPanel/ShippingTimeLeft"), "10:00");

        // The wait is measured on the device clock, which the test moves itself; the frames that
        // follow let the window notice. The cast loses nothing, since waits are whole seconds.
        h.deviceClock().Advance(seconds(static_cast<int>(wait)));
        h.Advance(1.1);
        EXPECT_TRUE(h.IsShown(kWindow + "ShippingResultPanel"));
        EXPECT_EQ(h.TextOf(kWindow + "ShippingResultPanel/ShippingResultStatus"), c.status);
        EXPECT_EQ(Owned(c.hash), c.arrives ? 1u : 0u);
        EXPECT_EQ(SavedOwned(c.hash), c.arrives ? 1u : 0u);
        ASSERT_TRUE(Stored());
        EXPECT_FALSE(Stored()->ItemIsPending);
        EXPECT_EQ(Stored()->pendingItem.ItemsCount(), 0u);
        EXPECT_EQ(Stored()->DestinationCompleted, c.arrives) << "the last outcome stays";
        Close();
        // The next opening shows the offers again, and adds nothing more.
        ASSERT_TRUE(Open());
        EXPECT_FALSE(h.IsShown(kWindow + "ShippingResultPanel"));
        EXPECT_EQ(Owned(c.hash), c.arrives ? 1u : 0u);
        Close();
    }
}

TEST_F(DarkNetTest, ALossTurnsTheStageTowardTheCanceledColour) {
    OneCPU();
    DarkNetController* market = Open();
    ASSERT_TRUE(market);
    BuyRolling(90);
    // 600 seconds cover any loss, since the longest takes 420.
    h.deviceClock().Advance(seconds(600));
    h.Advance(1.1);
    ASSERT_EQ(h.TextOf(kWindow + "ShippingResultPanel/ShippingResultStatus"), "FAILED");
    auto use = h.Use();
    // The target colour changes at once, while the colour on screen moves toward it over the
    // following frames.
    EXPECT_EQ(market->MetaColor, market->ShippingCanceledColor);
    const engine::Color before = market->FadeColor->color;
    h.Advance(2);
    const engine::Color after = market->FadeColor->color;
    // The tiny allowance covers a colour that has already arrived and so cannot come any closer.
    EXPECT_LT(std::abs(after.r - market->ShippingCanceledColor.r),
              std::abs(before.r - market->ShippingCanceledColor.r) + 1e-6f);
    EXPECT_NEAR(after.r, market->ShippingCanceledColor.r, 0.01f);
}

TEST_F(DarkNetTest, FasterShippingEndsAfterTwoMinutesAndTheCountdownNeverShowsMore) {
    OneCPU();
    ASSERT_TRUE(Open());
    ASSERT_TRUE(h.Tap(kWindow + "RightPanel/FasterShippingButton"));
    BuyRolling(0);
    // 150 dollars for the CPU and 30, a tenth of its factory price, for the faster shipping.
    EXPECT_DOUBLE_EQ(user().currency->USD(), 1000 - 180);
    const std::string left = kWindow + "ShippingPanel/ShippingTimeLeft";
    EXPECT_EQ(h.TextOf(left), "02:00");
    h.deviceClock().Advance(seconds(55));
    // Running frames does not move the device clock. If it did, these 1.1 seconds would turn the
    // 01:05 below into 01:03.
    h.Advance(1.1);
    EXPECT_EQ(h.TextOf(left), "01:05");
    // The device clock set back an hour: the whole wait at most.
    h.deviceClock().Advance(-seconds(3600));
    h.Advance(1.1);
    EXPECT_EQ(h.TextOf(left), "02:00");
    // Undoes the hour and adds 64 seconds, so 119 of the 120 have passed and one is left.
    h.deviceClock().Advance(seconds(3600 + 64));
    h.Advance(1.1);
    EXPECT_EQ(h.TextOf(left), "00:01");
    EXPECT_EQ(Owned("GHOST"), 0u);
    // The delivery ends at exactly 120 seconds, not only after them.
    h.deviceClock().Advance(seconds(1));
    h.Advance(1.1);
    EXPECT_EQ(h.TextOf(kWindow + "ShippingResultPanel/ShippingResultStatus"), "SUCCESS");
    EXPECT_EQ(Owned("GHOST"), 1u);
}

// The item must be added once, whether the window was closed at the deadline or the run stopped
// halfway through settling the delivery.
TEST_F(DarkNetTest, ReopeningAfterTheDeadlineAddsTheItemOnceEvenAfterAStopBetweenTheSaves) {
    // Closed with the delivery under way, opened again once its time has passed.
    OneCPU();
    ASSERT_TRUE(Open());
    BuyRolling(0);
    Close();
    h.deviceClock().Advance(seconds(601));
    h.Advance(5);
    EXPECT_EQ(Owned("GHOST"), 0u) << "a delivery ends only while the market is open";
    ASSERT_TRUE(Open());
    // The opening itself settles an overdue delivery, without a further wait.
    EXPECT_TRUE(h.IsShown(kWindow + "ShippingResultPanel"));
    EXPECT_EQ(SavedOwned("GHOST"), 1u);
    Close();

    // The run stops right after the record with the item was saved, before the market let go.
    OneCPU("SECND");
    ASSERT_TRUE(Open());
    BuyRolling(0);
    Close();
    h.deviceClock().Advance(seconds(601));
    {
        auto use = h.Use();
        // Run by itself, the command adds the item and saves the user but leaves the market's
        // record pending. That is the state a stop between the two saves would leave behind.
        ASSERT_TRUE(CommandRunner::Current().Run(DarkNetArrivalCommand()).done());
        // The next run reads both records as they were saved.
        ASSERT_TRUE(DataBaseController::LoadLocalUser());
    }
    // Both must hold for the case to be a real one: the delivery is still pending and the saved
    // user already owns the item.
    ASSERT_TRUE(Stored() && Stored()->ItemIsPending);
    EXPECT_EQ(SavedOwned("SECND"), 1u);
    ASSERT_TRUE(Open());
    EXPECT_EQ(h.TextOf(kWindow + "ShippingResultPanel/ShippingResultStatus"), "SUCCESS");
    // A second delivery of the same item would make this count 2. The opening may only close the
    // record and show the result.
    EXPECT_EQ(Owned("SECND"), 1u);
    EXPECT_EQ(SavedOwned("SECND"), 1u);
    ASSERT_TRUE(Stored());
    EXPECT_FALSE(Stored()->ItemIsPending);
}

} // namespace
} // namespace pcw
