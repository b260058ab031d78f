// The ad bonus panel: the rows it shows for a reward, the second pay-out for a watched ad, once, and
// what a cancelled ad or a missing network leave.
#include <gtest/gtest.h>

#include <string>

#include "economy/RewardStack.h"
#include "engine/ui/Selectable.h"
#include "events/BonusController.h"
#include "tests/room/RoomTestSupport.h"

namespace pcw {
namespace {

// Offers a reward in the opened main room, works the panel that appears through its scene paths,
// and checks rows, balances and the saved text. Offer moves the clock half a second on before
// anything is tapped. Row and GetUsable look the panel up again on each call, so they hold no
// pointer to a panel that has closed.
const std::string kPanel = "Canvas/BonusPanel/Window/";

struct BonusPanelTest : room_test::RoomFixture {
    BonusPanelTest() { OpenRoom(); }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void Offer(const RewardStack& reward) {
        ASSERT_TRUE(BonusOffers::Offer(reward));
        h.Advance(0.5);
    }
    bool Row(const char* name) { return h.IsShown(kPanel + "Rows/" + name); }
    // Gives false for a missing button as well as a disabled one.
    bool GetUsable() {
        engine::GameObject* o = h.Find(kPanel + "GetButton");
        return o && o->GetComponent<engine::Button>()->interactable;
    }
};

TEST_F(BonusPanelTest, ShowsOnlyThePartsOfTheReward) {
    // The reward's numbers stand in the order of the flags: experience, reputation, dollars,
    // bitcoin. A zero part must have no visible row.
    struct Case {
        RewardStack reward;
        bool exp, rep, usd, btc;
    } cases[] = {{{100, 150, 300, 0}, true, true, true, false},
                 {{0, 0, 0, 0.00042f}, false, false, false, true}};
    for (const Case& c : cases) {
        Offer(c.reward);
        EXPECT_EQ(Row("EXPComponent"), c.exp);
        EXPECT_EQ(Row("REPComponent"), c.rep);
        EXPECT_EQ(Row("USDComponent"), c.usd);
        EXPECT_EQ(Row("BTCComponent"), c.btc);
        // Each panel is closed before the next offer, so the rows looked up belong to the current
        // reward.
        ASSERT_TRUE(h.Tap(kPanel + "CloseButton"));
        h.Advance(1);
    }
    Offer({100, 150, 300, 0});
    EXPECT_EQ(h.TextOf(kPanel + "Rows/USDComponent/Text"), "300.00");
    EXPECT_EQ(h.TextOf(kPanel + "Rows/EXPComponent/Text"), "100");
    ASSERT_TRUE(h.Tap(kPanel + "CloseButton"));
    h.Advance(1);
    Offer({0, 0, 0, 0.00042f});
    EXPECT_EQ(h.TextOf(kPanel + "Rows/BTCComponent/Text"), "0.00042");
}

TEST_F(BonusPanelTest, AWatchedAdPaysTheRewardOnceMore) {
    user().currency->USD(1000);
    user().stats->reputation = 100;
    Offer({100, 150, 300, 0});
    ASSERT_TRUE(h.Tap(kPanel + "GetButton"));
    h.Advance(8);
    // The offer itself pays nothing here: 1000 + 300 = 1300 and reputation 100 + 150 = 250, a
    // single share of each part.
    EXPECT_DOUBLE_EQ(user().currency->USD(), 1300.0);
    EXPECT_FLOAT_EQ(user().stats->EXP(), 100.0f);
    EXPECT_EQ(user().stats->reputation, 250);
    // The stored text is searched too, because a pay-out kept only in memory would pass the checks
    // above.
    EXPECT_NE(saved().find("\"reputation\":250"), std::string::npos);
    EXPECT_FALSE(h.Find("Canvas/BonusPanel")) << "the panel closes";
}

TEST_F(BonusPanelTest, ACancelledAdSpendsTheOfferAndNoNetworkLeavesItUsable) {
    user().currency->USD(1000);
    h.engine().device().SetInternetReachable(false);
    Offer({0, 0, 300, 0});
    ASSERT_TRUE(h.Tap(kPanel + "GetButton"));
    h.Frames(1);
    EXPECT_EQ(h.log().Count("[POPUP] ERROR:"), 1u);
    EXPECT_TRUE(GetUsable());
    // The error popup is dismissed before the same offer is tried again.
    ASSERT_TRUE(h.Tap("Canvas/PopupDialog/Window/OkButton"));
    h.Advance(0.5);

    h.engine().device().SetInternetReachable(true);
    ads.showOutcome = platform::ScriptedAds::ShowOutcome::Canceled;
    ASSERT_TRUE(h.Tap(kPanel + "GetButton"));
    h.Advance(8);
    EXPECT_DOUBLE_EQ(user().currency->USD(), 1000.0);
    EXPECT_FALSE(GetUsable()) << "the offer is spent";
    // The circle sits under the button, so finding it also shows that the button still exists and
    // is merely disabled.
    EXPECT_TRUE(h.IsShown(kPanel + "GetButton/LoadingCircle"));
    ASSERT_TRUE(h.Tap(kPanel + "CloseButton"));
    h.Advance(1);
    EXPECT_FALSE(h.Find("Canvas/BonusPanel"));
    EXPECT_DOUBLE_EQ(user().currency->USD(), 1000.0);
}

} // namespace
} // namespace pcw
