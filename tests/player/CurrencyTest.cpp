/*
 * Checks that a balance stays on its step, 0.01 for dollars and 0.00001 for bitcoin, however the
 * amount arrives. The setters round down but forgive floating-point noise, and withdrawals go
 * through the same rounding, so a float price takes the cents it shows. Expected values are
 * compared with EXPECT_EQ, without a tolerance, so a result must be the very double its decimal
 * literal gives. The stored text has to bring back those same doubles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/JSON.h"
#include "player/Currency.h"

namespace pcw {
namespace {

TEST(CurrencyTest, NewBalanceIs500DollarsAndNoBitcoin) {
    Currency c;
    EXPECT_EQ(c.USD(), 500.0);
    EXPECT_EQ(c.BTC(), 0.0);
}

// Down means towards minus infinity, so -0.001 becomes -0.01 and not 0. A bare floor is not
// enough: 96.03f is slightly below 96.03 and would drop to 96.02.
TEST(CurrencyTest, AssignmentRoundsDownToTheStep) {
    struct Case {
        double value;
        double usd;
    } cases[] = {
        {10.129, 10.12}, {-0.001, -0.01}, {96.03, 96.03},      {1.06, 1.06},  {0.1 + 0.2, 0.3},
        {99.999, 99.99}, {0.0, 0.0},      {-5.0, -5.0},        {1e-9, 0.0},   {123456.785, 123456.78},
        {96.03f, 96.03}, {1.06f, 1.06},   {1234.57f, 1234.57}, {10.5f, 10.5}, {-0.016, -0.02},
    };
    for (const auto& c : cases) {
        Currency money;
        money.USD(c.value);
        EXPECT_EQ(money.USD(), c.usd) << "assigned " << c.value;
    }
    struct BtcCase {
        double value;
        double btc;
    } btcCases[] = {
        {0.123456, 0.12345}, {0.03f, 0.03},         {0.03f + 0.05f, 0.08},
        {1.0, 1.0},          {-0.000001, -0.00001}, {0.000019, 0.00001},
    };
    for (const auto& c : btcCases) {
        Currency money;
        money.BTC(c.value);
        EXPECT_EQ(money.BTC(), c.btc) << "assigned " << c.value;
    }
}

TEST(CurrencyTest, EveryCentFromZeroToAThousandDollarsSurvives) {
    Currency money;
    int lost = 0;
    // Counts the losses instead of asserting in the loop, so a broken rounding gives one failure
    // and not up to 300003.
    for (int cents = 0; cents <= 100000; ++cents) {
        const double exact = cents / 100.0;
        money.USD(exact);
        if (money.USD() != exact) ++lost;
        // Prices and rewards arrive as floats: they mean the same cent.
        money.USD(static_cast<float>(exact));
        if (money.USD() != exact) ++lost;
        // Adding to a balance, as every reward does.
        money.USD(0.0);
        money.USD(money.USD() + exact);
        if (money.USD() != exact) ++lost;
    }
    EXPECT_EQ(lost, 0);
}

TEST(CurrencyTest, BalancesReadBackFromTheStoredText) {
    Currency money;
    money.USD(403.97);
    money.BTC(0.12345);
    const std::string text = JSON::To(money);
    EXPECT_EQ(text, R"({"usd":403.97,"btc":0.12345})");
    auto back = JSON::From<Currency>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->USD(), 403.97);
    EXPECT_EQ(back->BTC(), 0.12345);
    // A save written with single-precision balances.
    auto old = JSON::From<Currency>(R"({"usd":96.03,"btc":0.07})");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->USD(), 96.03);
    // Assigning the balance to itself must not lose a cent, or a loaded save would shrink with
    // each change.
    old->USD(old->USD() + 0.0);
    EXPECT_EQ(old->USD(), 96.03);
    auto plain = JSON::UFrom<Currency>(JSON::UTo(money));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->USD(), 403.97);
}

TEST(CurrencyTest, NonFiniteAssignmentsAreRefused) {
    Currency money;
    // A refused value leaves the starting balance in place; it does not reset it to zero.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        money.USD(bad);
        money.BTC(bad);
        EXPECT_EQ(money.USD(), 500.0);
        EXPECT_EQ(money.BTC(), 0.0);
    }
}

TEST(CurrencyTest, WithdrawPaysOnlyWhatTheBalanceCovers) {
    struct Case {
        double balance;
        double summ;
        bool paid;
        double left;
    } cases[] = {
        {500, 500, true, 0},
        {500, 500.01, false, 500},
        {500, 0, true, 500},
        {100, 96.03f, true, 3.97},
        {0.3, 0.3f, true, 0},
        {500, -10, false, 500},
        {500, std::numeric_limits<double>::quiet_NaN(), false, 500},
        {500, std::numeric_limits<double>::infinity(), false, 500},
        {500, 0.005, true, 499.99},
    };
    // 0.3f is a little more than 0.3 and still counts as covered. Taking 0.005 from 500 leaves
    // 499.995, which rounds down to 499.99, so the player pays a whole cent.
    for (const auto& c : cases) {
        Currency money;
        money.USD(c.balance);
        EXPECT_EQ(money.WithdrawUSD(c.summ), c.paid) << c.balance << " - " << c.summ;
        EXPECT_EQ(money.USD(), c.left) << c.balance << " - " << c.summ;
    }
    Currency btc;
    btc.BTC(0.05);
    EXPECT_FALSE(btc.WithdrawBTC(0.05001));
    EXPECT_FALSE(btc.WithdrawBTC(-1));
    EXPECT_TRUE(btc.WithdrawBTC(0.02f));
    EXPECT_EQ(btc.BTC(), 0.03);
}

} // namespace
} // namespace pcw
