// Mining on the desk by the device clock: the yield at half a cycle, the time the game was closed
// caught up, a clock set back, the withdrawal written back by hash with its bonus offer, and starts
// that never count the same time twice.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

#include "economy/MiningEffects.h"
#include "economy/TableMining.h"
#include "player/CommandRunner.h"
#include "tests/economy/OrdersTestSupport.h"

namespace pcw {
namespace {

struct TableMiningTest : economy_test::OrdersFixture {
    TableMiningTest() {
        for (const char* tag : {"a", "b"}) {
            PC pc = SamplePC(tag);
            for (VideoCard& c : pc.videoCards)
                c.wear = 100;
            user().inventory->pc.push_back(pc);
        }
        user().currency->BTC(0);
    }
    DateTime Now() { return GameDateTime::DeviceNow(); }
    void Later(double s) {
        h.deviceClock().Advance(std::chrono::milliseconds(static_cast<long long>(s * 1000)));
    }
    CommandResult Run(Command&& c) {
        h.Frames(1);
        return CommandRunner::Of(h.engine()).Run(c);
    }
    PC& Owned(const std::string& hash) {
        for (PC& pc : user().inventory->pc)
            if (pc.hwHash == hash) return pc;
        throw std::runtime_error("no PC " + hash);
    }
    MiningController* Panel() {
        engine::GameObject* p = h.engine().Find("Canvas/MiningInfoPanel");
        return p ? p->GetComponent<MiningController>() : nullptr;
    }
    double Btc() { return user().currency->BTC(); }
};

TEST_F(TableMiningTest, HalfACycleWearsEveryCardToHalfWithHalfItsLifesIncome) {
    const float p = 0.5f;
    const float lifeIncome = Owned("PC-a").CalculateMiningPredictions(p).estimatedEarnings;
    ASSERT_GT(lifeIncome, 0);
    ASSERT_TRUE(Run(StartTableMiningCommand("PC-a", p, Now())).done());
    OpenRoom();
    MiningController* panel = Panel();
    ASSERT_TRUE(panel && panel->mining()) << "the room resumes the mining PC";
    Later(Mining::MiningTime(p) / 2);
    h.Advance(1.1);
    for (const VideoCard& c : panel->result.videocards)
        EXPECT_NEAR(c.wear, 50, 0.05);
    EXPECT_NEAR(panel->result.profit, lifeIncome / 2, lifeIncome * 1e-3);
    EXPECT_EQ(Owned("PC-a").videoCards[0].wear, 100) << "nothing is stored while it mines";
}

TEST_F(TableMiningTest, AnHourClosedEqualsAnHourOfTicksAndAClockSetBackPaysNothing) {
    ASSERT_TRUE(Run(StartTableMiningCommand("PC-a", 1, Now())).done());
    const PC start = Owned("PC-a");
    const DateTime begin = Now();
    // Live: a look every minute for an hour.
    PCMiningResult live;
    for (int i = 1; i <= 60; ++i)
        live = start.GetMiningResult(MiningContext::Current(), begin.AddSeconds(60.0 * i));
    Later(3600);
    const double before = Btc();
    WithdrawTableMiningCommand withdraw("PC-a", Now());
    ASSERT_TRUE(Run(std::move(withdraw)).done());
    EXPECT_NEAR(Btc() - before, live.profit, 0.00001 + 1e-9);
    EXPECT_GT(Btc(), before);

    ASSERT_TRUE(Run(StartTableMiningCommand("PC-b", 1, Now())).done());
    h.deviceClock().Advance(-std::chrono::hours(2));
    const double held = Btc();
    ASSERT_TRUE(Run(WithdrawTableMiningCommand("PC-b", Now())).done());
    EXPECT_EQ(Btc(), held) << "a clock set back pays 0";
    for (const VideoCard& c : Owned("PC-b").videoCards)
        EXPECT_EQ(c.wear, 100);
}

TEST_F(TableMiningTest, TheWithdrawalWritesBackByHashAndOffersTheBonusFromTheSmallestAmount) {
    ASSERT_TRUE(Run(StartTableMiningCommand("PC-b", 1, Now())).done());
    OpenRoom();
    MiningController* panel = Panel();
    ASSERT_TRUE(panel);
    // The list shifts while it mines: another PC comes in front of it.
    PC other = SamplePC("c");
    user().inventory->pc.insert(user().inventory->pc.begin(), other);
    Later(600);
    panel->Withdraw();
    panel->Withdraw(); // a double tap
    EXPECT_FALSE(Owned("PC-b").miningInfo.active);
    EXPECT_LT(Owned("PC-b").videoCards[0].wear, 100);
    EXPECT_EQ(Owned("PC-c").videoCards.size(), other.videoCards.size());
    EXPECT_EQ(Owned("PC-c").videoCards[0].wear, other.videoCards[0].wear)
        << "the PC now at its index is untouched";
    EXPECT_EQ(Owned("PC-a").videoCards[0].wear, 100);
    EXPECT_GT(Btc(), 0.00001);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_NEAR(offers[0].BTC, Btc(), 0.00001);

    // A profit below the smallest amount: paid, no offer.
    offers.clear();
    ASSERT_TRUE(Run(StartTableMiningCommand("PC-a", 1, Now())).done());
    OpenRoom();
    Later(0.001);
    Panel()->Withdraw();
    EXPECT_FALSE(Owned("PC-a").miningInfo.active);
    EXPECT_TRUE(offers.empty());
}

// The case shows its work; cards worn out while the game was closed smoke from the first step after
// the catch-up, not in it; the withdrawal takes both effects away.
TEST_F(TableMiningTest, TheMiningCaseWorksThenSmokesOnceACardIsWornAndTheWithdrawalClearsIt) {
    ASSERT_TRUE(Run(StartTableMiningCommand("PC-a", 1, Now())).done());
    Later(Mining::MiningTime(1) * 2);
    OpenRoom();
    MiningController* panel = Panel();
    ASSERT_TRUE(panel && panel->mining());
    engine::GameObject* pcCase = panel->MiningCase();
    ASSERT_TRUE(pcCase);
    engine::GameObject* working = pcCase->Find(MiningEffect::kWorkingName);
    engine::GameObject* smoke = pcCase->Find(MiningEffect::kSmokingName);
    ASSERT_TRUE(working && smoke);
    EXPECT_TRUE(working->activeSelf());
    EXPECT_FALSE(smoke->activeSelf()) << "the catch-up shows no smoke";
    h.Advance(1.1);
    EXPECT_TRUE(smoke->activeSelf()) << "worn-out cards smoke from the first step on";
    const engine::Vector3 before = smoke->Find("Piece0")->transform.localPosition;
    h.Advance(0.3);
    EXPECT_NE(smoke->Find("Piece0")->transform.localPosition.y, before.y) << "the puffs rise";

    panel->Withdraw();
    h.Frames(1);
    EXPECT_FALSE(pcCase->Find(MiningEffect::kWorkingName));
    EXPECT_FALSE(pcCase->Find(MiningEffect::kSmokingName));
}

TEST_F(TableMiningTest, RepeatedOrSecondStartsNeverDoubleTheEarnings) {
    ASSERT_TRUE(Run(StartTableMiningCommand("PC-a", 1, Now())).done());
    const double single = [&] {
        PC copy = Owned("PC-a");
        return static_cast<double>(
            copy.GetMiningResult(MiningContext::Current(), Now().AddSeconds(1200)).profit);
    }();
    Later(600);
    ASSERT_TRUE(Run(StartTableMiningCommand("PC-a", 1, Now())).done())
        << "a second tap pays out and restarts";
    Later(300);
    ASSERT_TRUE(Run(StartTableMiningCommand("PC-b", 1, Now())).done()) << "another PC: the first is paid out";
    EXPECT_FALSE(Owned("PC-a").miningInfo.active);
    EXPECT_TRUE(Owned("PC-b").miningInfo.active);
    Later(300);
    ASSERT_TRUE(Run(WithdrawTableMiningCommand("PC-b", Now())).done());
    // 900 s of one PC and 300 s of its twin: the 1200 s of one, less the three payouts' rounding.
    EXPECT_NEAR(Btc(), single, 3e-5) << "every second counted once";

    // A customer's PC never mines.
    Owned("PC-a").source = HWSourceType::GivenByTask;
    EXPECT_EQ(Run(StartTableMiningCommand("PC-a", 1, Now())).popupKey, "popupErrorMiningAnotherPC");
    EXPECT_FALSE(Owned("PC-a").miningInfo.active);
}

} // namespace
} // namespace pcw
