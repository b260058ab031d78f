// Accepting, verifying and declining orders on the record: what each checks, changes and pays, and
// that an order acted on once is not acted on again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "economy/OrderCommands.h"
#include "player/CommandRunner.h"
#include "tests/economy/OrdersTestSupport.h"

namespace pcw {
namespace {

using economy_test::OrdersFixture;

// Runs the order commands directly on the player's record and compares reputation, money, PCs and
// the saved text before and after. An order is added, accepted, which may bring the customer's PC
// into the inventory, and finally verified for payment or declined for a penalty; both endings
// remove it. Unlike a command run by a tap, Run lets no frame pass, so tests call h.Frames(1)
// between commands on the same order when the second must be judged by the record's state.
struct OrderCommandsTest : OrdersFixture {
    CommandResult Run(Command&& c) { return CommandRunner::Of(h.engine()).Run(c); }
    // The pointer goes into the inventory's list and is no longer valid once a PC is added or
    // removed. Null means the player does not own that PC.
    PC* OwnedPC(const std::string& hash) {
        for (PC& pc : user().inventory->pc)
            if (pc.hwHash == hash) return &pc;
        return nullptr;
    }
};

TEST_F(OrderCommandsTest, AcceptingBringsACopyOfTheCustomersPCWhenTheRoomHasSpace) {
    AddOrders({MakeOrder("UP001", OrderType::Upgrade), MakeOrder("CR001", OrderType::Create)});
    user().property->maxCapacityPC = 1;
    user().inventory->pc.push_back(SamplePC("own"));

    EXPECT_EQ(Run(AcceptOrderCommand("UP001")).popupKey, "popupErrorRoomNotEnoughSpace");
    EXPECT_FALSE(user().orders->orders[0].accepted);
    EXPECT_EQ(user().inventory->pc.size(), 1u);

    // The room is still full here, which a Create order does not mind.
    EXPECT_TRUE(Run(AcceptOrderCommand("CR001")).done()) << "a Create order brings no PC";
    EXPECT_TRUE(user().orders->orders[1].accepted);

    user().property->maxCapacityPC = 3;
    ASSERT_TRUE(Run(AcceptOrderCommand("UP001")).done());
    EXPECT_TRUE(user().orders->orders[0].accepted);
    ASSERT_EQ(user().inventory->pc.size(), 2u);
    PC* brought = OwnedPC("CU-UP001");
    ASSERT_TRUE(brought);
    // Changing the brought PC must not reach the order's PC, because declining later compares the
    // two to find stolen parts.
    brought->pcCase->hwHash = "NEWCASE";
    EXPECT_NE(user().orders->orders[0].pcObject->pcCase->hwHash, "NEWCASE") << "the order keeps its own PC";
    EXPECT_NE(saved().find("\"accepted\":true"), std::string::npos);

    // After a frame the refusal can come from the accepted flag itself, not from two commands in
    // one frame.
    h.Frames(1);
    EXPECT_EQ(Run(AcceptOrderCommand("UP001")).status, CommandStatus::Refused) << "accepted already";
    EXPECT_EQ(user().inventory->pc.size(), 2u);
    EXPECT_EQ(Run(AcceptOrderCommand("GONE1")).status, CommandStatus::Gone);
}

TEST_F(OrderCommandsTest, AnOrderWhoseCustomersPCIsOwnedAlreadyIsRefused) {
    AddOrders({MakeOrder("OP001", OrderType::OptimizeOS)});
    PC same = SamplePC("x");
    // The customer's PC carries this hash, so accepting would put two PCs with the same hash into
    // the inventory, and lookups by hash could not tell them apart.
    same.hwHash = "CU-OP001";
    user().inventory->pc.push_back(same);
    EXPECT_EQ(Run(AcceptOrderCommand("OP001")).status, CommandStatus::Refused);
    EXPECT_EQ(user().inventory->pc.size(), 1u);
    EXPECT_FALSE(user().orders->orders[0].accepted);
}

TEST_F(OrderCommandsTest, VerifyingChecksThePlayersPCInOrderThenPaysOnce) {
    PC mining = SamplePC("m");
    mining.miningInfo.active = true;
    PC small = SamplePC("s");
    small.RAMs.front().sizeOfRAM = MemorySize(4, MemoryUnit::Gb);
    // The second and third PC differ from the first in one point each, mining and the smaller
    // memory, so each refusal has a single cause.
    user().inventory->pc = {SamplePC("ok"), mining, small};
    struct Case {
        const char* pc;
        const char* popup;
    } refused[] = {{"", "popupErrorSelectPCBeforeVerifying"},
                   {"PC-gone", "popupErrorSelectPCBeforeVerifying"},
                   {"PC-m", "popupErrorStopMining"},
                   {"PC-s", "popupErrorCompleteBeforeVerify"}};
    AddOrders({MakeOrder("CR001", OrderType::Create, 300, 212.9f)});
    user().stats->reputation = 100;
    user().stats->companyGems = 1.0f;
    user().currency->USD(500);
    for (const Case& c : refused) {
        EXPECT_EQ(Run(VerifyOrderCommand("CR001", c.pc)).popupKey, c.popup) << c.pc;
        h.Frames(1);
    }
    // Four refusals have left all PCs and the order in place.
    EXPECT_EQ(user().inventory->pc.size(), 3u);
    EXPECT_EQ(Orders(), 1u);

    ASSERT_TRUE(Run(VerifyOrderCommand("CR001", "PC-ok")).done());
    // The reputation's fraction is dropped, so 100 + 212 = 312, while the money is paid in full:
    // 500 + 300 = 800.
    EXPECT_EQ(user().stats->reputation, 312) << "212.9 pays 212";
    EXPECT_FLOAT_EQ(user().stats->companyGems, 1.0f + 0.200001f);
    EXPECT_DOUBLE_EQ(user().currency->USD(), 800.0);
    EXPECT_FLOAT_EQ(user().stats->EXP(), 120.0f);
    EXPECT_EQ(Orders(), 0u);
    // The verified PC goes to the customer; the two that were refused stay.
    EXPECT_FALSE(OwnedPC("PC-ok"));
    EXPECT_EQ(user().inventory->pc.size(), 2u);
    EXPECT_EQ(saved().find("CR001"), std::string::npos);

    h.Frames(1);
    // PC-m is still mining, yet the answer is Gone and not the mining popup: the order is looked
    // up before the PC is checked.
    EXPECT_EQ(Run(VerifyOrderCommand("CR001", "PC-m")).status, CommandStatus::Gone) << "paid once";
    EXPECT_DOUBLE_EQ(user().currency->USD(), 800.0);
}

TEST_F(OrderCommandsTest, DecliningCostsReputationByStateAndStolenParts) {
    struct Case {
        const char* name;
        OrderType type;
        bool accept;
        std::function<void(User&)> edit; // after accepting
        int lost;
        size_t pcsLeft;
    } cases[] = {
        {"not accepted", OrderType::Upgrade, false, nullptr, 30, 1},
        {"accepted create", OrderType::Create, true, nullptr, 150, 1},
        {"accepted upgrade, untouched", OrderType::Upgrade, true, nullptr, 150, 1},
        {"accepted upgrade, new memory (allowed)", OrderType::Upgrade, true,
         [](User& u) { u.inventory->pc.back().RAMs.front().hwHash = "NEWRAM"; }, 150, 1},
        {"accepted upgrade, new case (stolen)", OrderType::Upgrade, true,
         [](User& u) { u.inventory->pc.back().pcCase->hwHash = "NEWCASE"; }, 600, 1},
        {"accepted upgrade, its PC gone", OrderType::Upgrade, true,
         [](User& u) { u.inventory->pc.pop_back(); }, 150, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.Frames(1);
        // The record is reset for every case, since each decline lowers the reputation and may
        // remove a PC.
        user().orders->orders.clear();
        user().inventory->pc = {SamplePC("own")};
        user().stats->reputation = 1000;
        AddOrders({MakeOrder("OR001", c.type, 300, 300)});
        if (c.accept) {
            ASSERT_TRUE(Run(AcceptOrderCommand("OR001")).done());
            h.Frames(1);
        }
        // The edits use the last PC in the inventory, which is the customer's, as accepting
        // appends it.
        if (c.edit) c.edit(user());
        ASSERT_TRUE(Run(DeclineOrderCommand("OR001")).done());
        EXPECT_EQ(user().stats->reputation, 1000 - c.lost);
        EXPECT_EQ(Orders(), 0u);
        EXPECT_EQ(user().inventory->pc.size(), c.pcsLeft) << "the customer takes the PC back";
        EXPECT_TRUE(OwnedPC("PC-own"));
    }
    h.Frames(1);
    EXPECT_EQ(Run(DeclineOrderCommand("OR001")).status, CommandStatus::Gone);
}

// The form without a player sees just the order and cannot compare parts; the one given the player
// looks up the customer's PC in the inventory and adds the factor of four.
TEST_F(OrderCommandsTest, ThePanelsPenaltyLeavesOutTheStolenPartsFactor) {
    Order o = MakeOrder("OR001", OrderType::Upgrade, 300, 300);
    EXPECT_FLOAT_EQ(DeclinePenalty(o), 30.0f);
    o.accepted = true;
    EXPECT_FLOAT_EQ(DeclinePenalty(o), 150.0f);
    // The case is changed on a copy, so the order still holds the original part to compare with.
    PC stolen = *o.pcObject;
    stolen.pcCase->hwHash = "NEWCASE";
    user().inventory->pc = {stolen};
    EXPECT_FLOAT_EQ(DeclinePenalty(user(), o), 600.0f);
}

TEST_F(OrderCommandsTest, ANewOrderJoinsOnlyBelowTheLimit) {
    user().orders->concurrentOrdersLimit = 1;
    EXPECT_TRUE(Run(AddOrderCommand(MakeOrder("A0001", OrderType::Create))).done());
    h.Frames(1);
    // The limit counts orders that are merely waiting, too: the first one was never accepted and
    // still takes the single place.
    EXPECT_EQ(Run(AddOrderCommand(MakeOrder("A0002", OrderType::Create))).status, CommandStatus::Refused);
    EXPECT_EQ(Orders(), 1u);
}

} // namespace
} // namespace pcw
