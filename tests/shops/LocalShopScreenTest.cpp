/*
 * Checks the screen of a maker's shop, where the offers in stock stand as models in ten 3D boxes
 * under a row of counters. A test normally fills the stock first and then opens the shop, because
 * the screen shows what it finds. Taps on boxes open an offer's card, and purchases go by the
 * offer's hash, which stays right when boxes move up or the stock is renewed. Results are read
 * from three places: the screen, the live user and shop, and the saved user record.
 */
#include <gtest/gtest.h>

#include "economy/ProductBoxController.h"
#include "items_ui/HWContextMenuController.h"
#include "player/User.h"
#include "shell/LanguageTranslator.h"
#include "shell/RayCastController.h"
#include "tests/shops/ShopsTestSupport.h"
#include "tests/support/World3DDriver.h"

namespace pcw {
namespace {

using namespace std::chrono_literals;
using testing_support::Press3D;
using testing_support::Release3D;

struct ShopScreenTest : shops_test::ShopsFixture {
    ShopScreenTest() { BuildShops(); }

    // Null when the box is not in the scene, as before the shop has been opened.
    ProductBoxController* BoxController(int i) {
        engine::GameObject* o = h.Find(Box(i));
        return o ? o->GetComponent<ProductBoxController>() : nullptr;
    }
    // The model template a box holds ("" when empty).
    std::string ModelIn(int i) {
        // The model on show is the box's first child; a box that cannot be found also gives "".
        engine::GameObject* o = h.Find(Box(i));
        return o && o->childCount() > 0 ? o->Child(0)->name : "";
    }
    ::testing::AssertionResult TapBox(int i) {
        // A press that misses the box returns its own failure text, so ASSERT_TRUE prints the
        // cause. The frame after the release lets the tap take effect.
        if (auto r = Press3D(h, Box(i)); !r) return r;
        Release3D(h);
        h.Frames(1);
        return ::testing::AssertionSuccess();
    }
    std::string Counter(const std::string& label) {
        return h.TextOf("Canvas/Counters/Counter" + label + "/Count");
    }
    // The hashes come in stock order, which is also the order of the boxes: entry 0 belongs to box
    // 0.
    std::vector<std::string> CPUHashes() {
        std::vector<std::string> out;
        for (const auto& o : Shop().cpuProducts)
            out.push_back(o.hardWare.hwHash);
        return out;
    }
    // A toast is under "Canvas" from its call to the end of its clip.
    bool Toast(const std::string& name) { return h.driver().FindAny("Canvas/" + name) != nullptr; }
    void CloseCards() {
        if (engine::GameObject* canvas = h.engine().Find("Canvas"))
            for (const auto& child : canvas->children())
                if (auto* card = child->GetComponent<pcw::HWContextMenuController>()) card->Close();
        // A closing card stays on the canvas for a while, where it would still be counted and
        // could cover a box.
        h.Advance(1);
    }
    // Purchase cards opened over the shop (open or closing).
    std::size_t CardsOpened() {
        std::size_t n = 0;
        if (engine::GameObject* canvas = h.engine().Find("Canvas"))
            for (const auto& child : canvas->children())
                n += child->GetComponent<pcw::HWContextMenuController>() != nullptr;
        return n;
    }
};

// The labels are parts of object names, so their spelling and spaces must match the scene.
const char* kCounters[] = {"PC CASE", "MOTHERBOARD",  "CPU",    "RAM", "VIDEOCARD",
                           "DRIVES",  "POWER SUPPLY", "COOLER", "TG"};

// Two ways to have nothing to sell, a known maker without stock and an unknown maker. Both must
// give the same empty screen, and only the second is logged.
TEST_F(ShopScreenTest, AnEmptyStockOrAMakerWithoutAShopShowsZeroesAndEmptyBoxes) {
    for (const char* maker : {"ASOS", "NOBODY"}) {
        SCOPED_TRACE(maker);
        StockCPUs({});
        OpenShop(maker);
        ASSERT_TRUE(screen());
        for (const char* c : kCounters)
            EXPECT_EQ(Counter(c), "0") << c;
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(ModelIn(i), "");
            EXPECT_FALSE(BoxController(i)->HasAction());
        }
        // The press itself succeeds on an empty box; what must not happen is that a card opens.
        ASSERT_TRUE(TapBox(0));
        EXPECT_EQ(CardsOpened(), 0u);
    }
    EXPECT_GE(h.log().Count("[Local Shops Controller] Shop <NOBODY> NOT FOUND!"), 1u);
}

TEST_F(ShopScreenTest, ABuyTakesOneItemAtThePriceAndTheOtherOffersMoveUp) {
    // The model A1 is there twice, so only the hash can tell which of the two offers was bought.
    StockCPUs({"A1", "A2", "A1"});
    OpenShop();
    EXPECT_EQ(Counter("CPU"), "3");
    EXPECT_EQ(ModelIn(0), "ShopModelCPU1");
    EXPECT_EQ(ModelIn(1), "ShopModelCPU2");
    EXPECT_EQ(ModelIn(2), "ShopModelCPU1");
    EXPECT_EQ(ModelIn(3), "");
    // Copied before the purchase, because the sold offer leaves the list and the others change
    // their places.
    const std::vector<std::string> before = CPUHashes();

    ASSERT_TRUE(TapBox(0));
    EXPECT_EQ(CardsOpened(), 1u) << "a tap on a box opens its offer's card";
    screen()->BuyOffer(before[0]);
    h.Frames(1);
    // 120.50 x 0.85 = 102.425: 0.97 x 102 = 98.94 dollars, to the cent.
    EXPECT_DOUBLE_EQ(user().currency->usd, 401.06);
    EXPECT_NE(saved().find("\"usd\":401.06"), std::string::npos);
    ASSERT_EQ(user().inventory->cpu.size(), 1u);
    const CPU& bought = user().inventory->cpu[0];
    EXPECT_EQ(bought.model, "A1");
    EXPECT_FLOAT_EQ(bought.wear, 100.f);
    EXPECT_EQ(bought.hwHash.size(), 5u);
    EXPECT_NE(bought.hwHash, before[0]) << "the bought item has a hash of its own";
    EXPECT_TRUE(Toast("SuccessPurchaseNotification"));

    // The remaining offers keep their order and each moves up by one, so the last filled box
    // becomes empty and loses its action.
    EXPECT_EQ(CPUHashes(), (std::vector<std::string>{before[1], before[2]}));
    EXPECT_EQ(Counter("CPU"), "2");
    EXPECT_EQ(ModelIn(0), "ShopModelCPU2");
    EXPECT_EQ(ModelIn(1), "ShopModelCPU1");
    EXPECT_EQ(ModelIn(2), "");
    EXPECT_FALSE(BoxController(2)->HasAction());

    // The same card's button again: the offer is gone, nothing more is bought.
    const std::string record = saved();
    // An unknown hash is ignored: no money is taken, no item added and nothing different saved.
    screen()->BuyOffer(before[0]);
    h.Frames(1);
    EXPECT_EQ(user().inventory->cpu.size(), 1u);
    EXPECT_EQ(saved(), record);
    EXPECT_EQ(CPUHashes().size(), 2u);
}

TEST_F(ShopScreenTest, AStockLargerThanTheShelvesShowsWhatFits) {
    // Twelve offers for ten boxes: the counter tells the whole stock, while the last two offers
    // have no box until others are sold.
    StockCPUs(std::vector<std::string>(12, "A2"));
    OpenShop();
    EXPECT_EQ(Counter("CPU"), "12");
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ModelIn(i), "ShopModelCPU2") << i;
        EXPECT_TRUE(BoxController(i)->HasAction());
    }
}

TEST_F(ShopScreenTest, AnOfferSweptAwayByARestockCannotBeBoughtFromItsOpenCard) {
    StockCPUs({"A1", "A2"});
    OpenShop();
    ASSERT_TRUE(TapBox(1));
    // The hash is noted before the restock, as the open card would hold it.
    const std::string offer = CPUHashes()[1];
    const std::string record = saved();
    Shop().Restore();
    h.Frames(1);
    EXPECT_TRUE(Toast("ShopRestoredNotification"));
    // Counted after the restock, so the comparison at the end concerns the new stock and not the
    // two offers swept away.
    const std::size_t stock = Shop().OffersCount();
    screen()->BuyOffer(offer);
    h.Frames(1);
    EXPECT_DOUBLE_EQ(user().currency->usd, 500.0);
    EXPECT_TRUE(user().inventory->cpu.empty());
    EXPECT_EQ(saved(), record);
    EXPECT_EQ(Shop().OffersCount(), stock) << "the new stock keeps all its offers";
}

TEST_F(ShopScreenTest, TooFewDollarsShowTheToastAndChangeNothing) {
    // One cent below the price of 98.94 dollars, the closest amount that must still be refused.
    user().currency->USD(98.93);
    StockCPUs({"A1"});
    OpenShop();
    screen()->BuyOffer(CPUHashes()[0]);
    h.Frames(1);
    EXPECT_TRUE(Toast("NoMoneyNotification"));
    EXPECT_DOUBLE_EQ(user().currency->usd, 98.93);
    EXPECT_TRUE(user().inventory->cpu.empty());
    EXPECT_EQ(CPUHashes().size(), 1u);
}

TEST_F(ShopScreenTest, ABoxRunsItsOneActionOncePerPressAndNotWhileTapsAreOff) {
    OpenShop();
    // The box outlives the cards, so this pointer stays good while the shop is open.
    ProductBoxController* box = BoxController(0);
    int first = 0, second = 0;
    ASSERT_TRUE(TapBox(0)) << "an empty box ignores the tap";
    CloseCards(); // the offer's card, which would cover the box
    // A box holds a single action, and setting another replaces it. Were both kept, one tap would
    // raise both counters.
    box->OnMouseClick([&] { ++first; });
    box->OnMouseClick([&] { ++second; });
    ASSERT_TRUE(TapBox(0));
    EXPECT_EQ(first, 0) << "the second action replaced the first";
    EXPECT_EQ(second, 1);

    // A press that ends while a modal panel holds taps off does nothing; the next tap works.
    ASSERT_TRUE(Press3D(h, Box(0)));
    // Taps are switched off between press and release, so the check has to be made when the press
    // ends and not only when it starts.
    RayCastController::DisableRayCasts();
    box->Release();
    Release3D(h);
    h.Frames(1);
    EXPECT_EQ(second, 1);
    // The switch is shared by the whole scene and must be turned on again, or the next tap would
    // do nothing either.
    RayCastController::EnableRayCasts();
    ASSERT_TRUE(TapBox(0));
    EXPECT_EQ(second, 2);
}

// A restock needs both a connection and an ad watched to its end; each of the other two cases
// lacks one of them.
TEST_F(ShopScreenTest, TheAdRestockRenewsTheStockOnlyForAWatchedAdWithInternet) {
    struct Case {
        bool internet;
        platform::ScriptedAds::ShowOutcome outcome;
        bool restocked;
    } cases[] = {
        {true, platform::ScriptedAds::ShowOutcome::Completed, true},
        {true, platform::ScriptedAds::ShowOutcome::Canceled, false},
        {false, platform::ScriptedAds::ShowOutcome::Completed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.internet << " " << static_cast<int>(c.outcome));
        StockCPUs({"A1", "A2"});
        OpenShop();
        const auto before = CPUHashes();
        const auto period = Shop().lastRestoringTime;
        // The counter of shows keeps growing over the rounds, so each round compares with its own
        // starting value.
        const int shows = ads.shows;
        ads.showOutcome = c.outcome;
        h.engine().device().SetInternetReachable(c.internet);
        ASSERT_TRUE(h.Tap("Canvas/TopBar/RestorePanel/RestoreButton"));
        h.Advance(1);
        // New offers have new hashes, so a changed list is the sign of a restock even if the same
        // models return.
        EXPECT_EQ(CPUHashes() != before, c.restocked);
        EXPECT_EQ(Toast("ShopRestoredNotification"), c.restocked);
        EXPECT_EQ(Shop().lastRestoringTime, period) << "the ad never restarts the period";
        // Without internet no show is even tried; the player gets the dialog instead.
        EXPECT_EQ(ads.shows - shows, c.internet ? 1 : 0);
        if (!c.internet) {
            EXPECT_EQ(h.TextOf("Canvas/PopupDialog/Window/Text"),
                      LanguageTranslator::TranslateByKey("noInternetError"));
        }
        // Each round must leave the connection on and the dialog closed, since the next one starts
        // from the same screen.
        h.engine().device().SetInternetReachable(true);
        if (h.IsShown("Canvas/PopupDialog")) {
            ASSERT_TRUE(h.Tap("Canvas/PopupDialog/Window/OkButton"));
        }
        h.Advance(1);
        // This tap starts the restock once more, so the second after it lets that end before the
        // next round fills the stock.
        EXPECT_TRUE(h.Tap("Canvas/TopBar/RestorePanel/RestoreButton")) << "the button is usable again";
        h.Advance(1);
    }
}

TEST_F(ShopScreenTest, TheClockCountsDownAndLeavingInAnyWayUnhooksTheScreen) {
    OpenShop();
    h.deviceClock().Advance(125s);
    h.Advance(0.6);
    // The maker's period is 15 minutes.
    EXPECT_EQ(h.TextOf("Canvas/TopBar/RestorePanel/TimeCounter"), "12:55");

    // The action is how a restock reaches the open screen. It must be there while the screen is up
    // and gone once it has been left.
    EXPECT_TRUE(Shop().restoreAction);
    ASSERT_TRUE(h.Key("escape"));
    h.Frames(2);
    EXPECT_EQ(h.engine().activeScene().buildIndex(), 5);
    EXPECT_FALSE(Shop().restoreAction);

    OpenShop();
    EXPECT_TRUE(Shop().restoreAction);
    ASSERT_TRUE(h.Tap("Canvas/TopBar/BackButton"));
    h.Frames(2);
    EXPECT_EQ(h.engine().activeScene().buildIndex(), 5);
    EXPECT_FALSE(Shop().restoreAction);

    // A toast that loads the room takes the screen away without its back button.
    OpenShop();
    // The scene is replaced directly here, so the clean-up cannot depend on the back button or the
    // escape key.
    OpenRoom();
    EXPECT_FALSE(Shop().restoreAction);
    // The shop lives on after its screen and may restock at any time. An action left behind would
    // call into a screen that no longer exists.
    Shop().Restore();
    h.Frames(1);
    EXPECT_FALSE(Toast("ShopRestoredNotification"));
}

} // namespace
} // namespace pcw
