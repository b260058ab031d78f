// Dollars into bitcoin and back: the amounts received for typed amounts and balances, bad input that
// changes nothing, and the panel as the player uses it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "economy/Exchange.h"
#include "economy/ExchangingController.h"
#include "player/CommandRunner.h"
#include "tests/economy/OrdersTestSupport.h"

namespace pcw {
namespace {

// Checks the currency exchange at three levels: ExchangeCommand run against the player's record,
// the text helpers that fill the input and output fields, and the panel in a running scene. The
// rates are fixed here, so a dollar buys 0.0001 BTC and one BTC brings 9000 dollars. An amount is
// clamped to the balance held, and what is received is floored, to five decimals for BTC. The
// command tests set both balances before each exchange, because the record keeps whatever the
// previous case left behind.
const ExchangeRates kRates{0.0001, 9000};

struct ExchangeTest : economy_test::OrdersFixture {
    void Balances(double usd, double btc) {
        user().currency->USD(usd);
        user().currency->BTC(btc);
    }
    CommandResult Run(ExchangeDirection d, double typed) {
        h.Frames(1); // a new frame: the key of the last exchange is free again
        return CommandRunner::Of(h.engine()).Run(ExchangeCommand(d, typed, kRates));
    }
};

TEST_F(ExchangeTest, TheAmountReceivedIsTheFloorOfTheClampedAmountGiven) {
    struct Case {
        ExchangeDirection d;
        double typed, usd, btc;
        double usdAfter, btcAfter;
    };
    const auto toBTC = ExchangeDirection::USDToBTC, toUSD = ExchangeDirection::BTCToUSD;
    // In the third case all of the 0.19 dollars leaves the balance although the BTC received is
    // cut, so the lost fraction is not given back. In the clamped BTC case 2 is typed against 0.5
    // held: 0.5 * 9000 = 4500, and the 10 dollars already there make 4510.
    const Case cases[] = {
        {toBTC, 100, 400, 0, 300, 0.01},        {toBTC, 1000, 400, 0, 0, 0.04}, // clamped to the balance
        {toBTC, 0.19, 400, 0, 399.81, 0.00001},                                 // 0.000019 floors to 0.00001
        {toBTC, 1.06, 1.06, 0, 0, 0.0001},                                      // an exact cent survives
        {toUSD, 0.01, 0, 0.5, 90, 0.49},        {toUSD, 2, 10, 0.5, 4510, 0},   // clamped
        {toUSD, 0.00001, 0, 0.00001, 0.09, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typed) + (c.d == toBTC ? " USD" : " BTC"));
        Balances(c.usd, c.btc);
        ASSERT_TRUE(Run(c.d, c.typed).done());
        // The tolerances absorb the rounding of doubles but are far smaller than a cent or 0.00001
        // BTC, so losing one step of either currency still fails.
        EXPECT_NEAR(user().currency->USD(), c.usdAfter, 1e-9);
        EXPECT_NEAR(user().currency->BTC(), c.btcAfter, 1e-12);
    }
}

TEST_F(ExchangeTest, BadInputChangesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The last value is positive and affordable, yet 0.05 * 0.0001 = 0.000005 BTC floors to zero.
    // It is refused like the others, so no dollars are taken for nothing.
    for (double typed : {nan, inf, -inf, -5.0, 0.0, 0.05}) {
        SCOPED_TRACE(typed);
        Balances(400, 0.1);
        const std::string before = saved();
        const CommandResult r = Run(ExchangeDirection::USDToBTC, typed);
        EXPECT_EQ(r.popupKey, ExchangeCommand::kRefusal);
        EXPECT_EQ(user().currency->USD(), 400);
        EXPECT_EQ(user().currency->BTC(), 0.1);
        EXPECT_EQ(saved(), before);
    }
    Balances(0, 0);
    EXPECT_EQ(Run(ExchangeDirection::BTCToUSD, 1).status, CommandStatus::Refused) << "no balance";
    // The whole text has to be a finite number: digits followed by letters are not read as 12, and
    // "nan" does not pass as a value.
    EXPECT_FALSE(exchange::ParseAmount("").has_value());
    EXPECT_FALSE(exchange::ParseAmount("12abc").has_value());
    EXPECT_FALSE(exchange::ParseAmount("nan").has_value());
}

TEST_F(ExchangeTest, TheTextsFollowTheInputAndTheBalance) {
    const auto toBTC = ExchangeDirection::USDToBTC, toUSD = ExchangeDirection::BTCToUSD;
    EXPECT_EQ(exchange::OutputText(toBTC, "1000", 400, kRates), "0.04000");
    EXPECT_EQ(exchange::OutputText(toBTC, "-3", 400, kRates), "0.00000");
    EXPECT_EQ(exchange::OutputText(toBTC, "0.05", 400, kRates), "0.00000") << "never rounded up";
    EXPECT_EQ(exchange::OutputText(toBTC, "", 400, kRates), "");
    // The typed BTC is cut to five decimals before the rate is applied: 0.12345 * 9000 = 1111.05,
    // while the uncut amount would have shown 1111.10.
    EXPECT_EQ(exchange::OutputText(toUSD, "0.123456", 1, kRates), "1111.05");
    EXPECT_EQ(exchange::ClampedInputText(toBTC, "1000", 400), "400.00");
    EXPECT_EQ(exchange::ClampedInputText(toBTC, "-2", 400), "0.00");
    EXPECT_EQ(exchange::ClampedInputText(toUSD, "3", 0.5), "0.50000");
    EXPECT_EQ(exchange::ClampedInputText(toUSD, "", 0.5), "");
}

TEST_F(ExchangeTest, ThePanelClampsWhileTypingExchangesOnceAndCloses) {
    Balances(400, 0);
    OpenRoom();
    ASSERT_TRUE(h.Tap("Canvas/MainMenu/ExchangeButton"));
    h.Frames(2);
    const std::string line = "Canvas/ExchangingPanel/Window/USDToBTC/";
    auto* panel = h.Find("Canvas/ExchangingPanel")->GetComponent<ExchangingController>();
    // The rates have to be replaced before anything is typed, as the output text is worked out
    // from them.
    panel->rates = kRates;
    ASSERT_TRUE(h.Type(line + "USDToBTC_USD", "1000"));
    h.Frames(1);
    EXPECT_EQ(h.TextOf(line + "USDToBTC_USD/Text"), "400.00");
    EXPECT_EQ(h.TextOf(line + "USDToBTC_BTC/Text"), "0.04000");

    panel->ExchangeUSDToBTC();
    panel->ExchangeUSDToBTC(); // a double tap
    EXPECT_EQ(user().currency->USD(), 0);
    EXPECT_NEAR(user().currency->BTC(), 0.04, 1e-12);
    EXPECT_NE(saved().find("\"btc\":0.04"), std::string::npos);
    h.Advance(1);
    EXPECT_FALSE(h.Find("Canvas/ExchangingPanel")) << "the panel closed";

    // Reopening shows that the old input does not survive the closing, so the tap below exchanges
    // nothing and leaves the BTC as it was.
    ASSERT_TRUE(h.Tap("Canvas/MainMenu/ExchangeButton"));
    h.Frames(2);
    EXPECT_EQ(h.TextOf(line + "USDToBTC_USD/Text"), "") << "opened again, empty";
    ASSERT_TRUE(h.Tap(line + "ExchangeButton"));
    h.Frames(1);
    EXPECT_TRUE(h.Find("Canvas/PopupDialog")) << "nothing typed: insufficient funds";
    EXPECT_NEAR(user().currency->BTC(), 0.04, 1e-12);
}

} // namespace
} // namespace pcw
