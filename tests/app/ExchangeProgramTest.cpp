// The exchange as a player reaches it: a new player opens it from the room, types more dollars than
// they have, exchanges, and the saved record holds the bitcoin for the whole balance. Then the room
// upgrade: a player with enough dollars buys the next room and is saved in it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/JSON.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "player/User.h"
#include "tests/app/ProgramRun.h"

namespace {

struct ExchangeProgram : pcw::program_run::ProgramRun {
    ExchangeProgram() { engine::Log::SetEcho(false); }

    void NewPlayer() { Register("Ann_Exchange", 3, "2"); }
};

TEST_F(ExchangeProgram, DollarsTypedAboveTheBalanceBuyBitcoinForTheBalance) {
    NewPlayer();
    auto user = Record();
    ASSERT_TRUE(user && user->currency);
    const double usd = user->currency->USD();
    ASSERT_GT(usd, 0);
    const std::string line = "Canvas/ExchangingPanel/Window/USDToBTC/";
    ASSERT_EQ(Run("wait 2\ntap Canvas/MainMenu/ExchangeButton\nwait 0.8\ntype " + line +
                  "USDToBTC_USD 1000000\nwait 0.2\ntap " + line + "ExchangeButton\nwait 1\n"),
              0)
        << err;
    user = Record();
    ASSERT_TRUE(user && user->currency);
    EXPECT_EQ(user->currency->USD(), 0);
    EXPECT_NEAR(user->currency->BTC(), usd * 0.0001, 1e-9);
    EXPECT_NE(err.find("[EXCHANGE] USD to BTC"), std::string::npos);
}

TEST_F(ExchangeProgram, ThePlayerBuysTheNextRoomAndIsSavedInIt) {
    NewPlayer();
    auto user = Record();
    ASSERT_TRUE(user && user->currency && user->property);
    user->currency->USD(20000);
    Save(*user);
    ASSERT_EQ(Run("wait 2\ntap Canvas/MainMenu/RoomUpgradeButton\nwait 1\n"
                  "tap Canvas/UpgradeRoomPanel/Window/Details/BuyButton\nwait 1\n"),
              0)
        << err;
    user = Record();
    ASSERT_TRUE(user && user->property);
    EXPECT_EQ(user->property->roomId, 1);
    EXPECT_EQ(user->property->maxCapacityPC, 4);
    EXPECT_EQ(user->currency->USD(), 5000);
}

} // namespace
