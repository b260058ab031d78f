// The game's loop in play, as far as the orders reach: a registered player waits for a customer,
// accepts the order, and delivers a PC that meets it; the record shows the pay-out, the order gone
// and the PC delivered. Between the runs the test makes the PC, as the workshop and the simulated
// PC would (building or upgrading its parts, setting up its software).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/JSON.h"
#include "core/PC.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "player/User.h"
#include "tests/app/ProgramRun.h"
#include "tests/economy/OrderFulfil.h"
#include "tests/economy/OrderSamples.h"

namespace {

struct OrdersProgram : pcw::program_run::ProgramRun {
    OrdersProgram() { engine::Log::SetEcho(false); }
};

const std::string kPanel = "Canvas/OrdersPanel/Window/MainOrderPanel/";

TEST_F(OrdersProgram, ACustomerIsServedAndPays) {
    // A new player; the first customer comes half a minute into the room.
    ASSERT_NO_FATAL_FAILURE(Register("Ann_Orders", 3, "34"));
    auto user = Record();
    ASSERT_TRUE(user);
    ASSERT_EQ(user->orders->orders.size(), 1u) << err;
    ASSERT_NE(err.find("[ORDERS] a customer arrived"), std::string::npos);
    const pcw::Order order = user->orders->orders.front();

    // The panel from the main menu: accept.
    ASSERT_EQ(
        Run("wait 1.5\ntap Canvas/MainMenu/OrdersButton\nwait 1\ntap " + kPanel + "AcceptButton\nwait 1\n"),
        0)
        << err;
    user = Record();
    ASSERT_TRUE(user && user->orders->orders.front().accepted);

    // The workshop and the simulated PC: the PC that meets the order.
    std::string delivered;
    {
        engine::Engine run; // the catalogue and the random PCs of this process
        ASSERT_TRUE(pcw::order_samples::LoadShippedCatalogue());
        auto& pcs = user->inventory->pc;
        if (order.pcObject) {
            auto brought = std::find_if(pcs.begin(), pcs.end(), [&](const pcw::PC& pc) {
                return pc.hwHash == order.pcObject->hwHash;
            });
            ASSERT_NE(brought, pcs.end()) << "the customer's PC came into the room";
            pcw::Order theirs = order;
            theirs.pcObject = *brought;
            auto pc = pcw::order_fulfil::MeetingPC(theirs);
            ASSERT_TRUE(pc);
            *brought = *pc;
        } else {
            auto pc = pcw::order_fulfil::MeetingPC(order);
            ASSERT_TRUE(pc);
            pcs.push_back(*pc);
        }
        delivered = order.pcObject ? order.pcObject->hwHash : pcs.back().hwHash;
    }
    Save(*user);
    const pcw::User before = *user;

    // Verify: a Create order first chooses the PC.
    std::string choose;
    if (!order.pcObject)
        choose = "tap " + kPanel + "PCPreview\nwait 0.3\ntap " + kPanel +
                 "PCSelectScrollView/Viewport/Content/PCButton" +
                 std::to_string(before.inventory->pc.size() - 1) + "\ntap " + kPanel +
                 "SelectButton\nwait 0.3\n";
    ASSERT_EQ(Run("wait 1.5\ntap Canvas/MainMenu/OrdersButton\nwait 1\n" + choose + "tap " + kPanel +
                  "VerifyButton\nwait 2\n"),
              0)
        << err;
    user = Record();
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->orders->orders.empty()) << "the order is gone";
    EXPECT_EQ(std::count_if(user->inventory->pc.begin(), user->inventory->pc.end(),
                            [&](const pcw::PC& pc) { return pc.hwHash == delivered; }),
              0)
        << "the PC is delivered";
    EXPECT_EQ(user->inventory->pc.size(), before.inventory->pc.size() - 1);
    EXPECT_GE(user->currency->USD() + 0.01, before.currency->USD() + order.reward.USD);
    EXPECT_GE(user->stats->reputation,
              before.stats->reputation + static_cast<int>(std::trunc(order.reward.REP)));
    EXPECT_FLOAT_EQ(user->stats->companyGems, before.stats->companyGems + 0.200001f);
}

} // namespace
