// The mining farm as a player lives it: the farm opened from the room's menu and bought, a PC put
// in from the picker, back to the room with the back key; the game started again an hour later,
// the farm's earnings withdrawn, and the saved record checked after each run.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/JSON.h"
#include "engine/Log.h"
#include "player/User.h"
#include "tests/app/ProgramRun.h"

namespace {

struct MiningFarmProgram : pcw::program_run::ProgramRun {
    MiningFarmProgram() { engine::Log::SetEcho(false); }
};

TEST_F(MiningFarmProgram, BoughtFilledAndWithdrawnAnHourLater) {
    Register("Scripted");
    ASSERT_FALSE(HasFatalFailure());
    StartFrom("tests/room/data/three-pcs.user.json");
    auto user = Record();
    ASSERT_TRUE(user && user->currency && user->inventory);
    user->currency->USD(20000);
    const size_t roomPCs = user->inventory->pc.size();
    const std::string first = user->inventory->pc.front().hwHash;
    Save(*user);

    const std::string lots = "Canvas/MainPanel/Lots/Viewport/Content/";
    ASSERT_EQ(Run("wait 3\ntap Canvas/MainMenu/MiningFarmButton\nwait 1.5\n"
                  "tap Canvas/PromotionPanel/BuyButton\nwait 0.5\n"
                  "tap " +
                  lots +
                  "MiningFarmAdd\nwait 0.6\n"
                  "tap Canvas/PCSelectPanel/Window/List/Viewport/Content/PCSelectEntry\nwait 0.6\n"
                  "tap Canvas/PCMinePanel/Window/StartPanel/StartMiningButton\nwait 0.6\n"
                  "key escape\nwait 2\ntap Canvas/MainMenu/MiningFarmButton\nwait 1\n"),
              0)
        << Tail();
    user = Record();
    ASSERT_TRUE(user && user->miningRoom && user->currency);
    EXPECT_TRUE(user->miningRoom->status.bought);
    EXPECT_DOUBLE_EQ(user->currency->USD(), 15000) << "the farm's price, once";
    ASSERT_EQ(user->miningRoom->miningPC.size(), 1u);
    pcw::PC& farmed = user->miningRoom->miningPC[0];
    EXPECT_EQ(farmed.hwHash, first);
    EXPECT_TRUE(farmed.miningInfo.active);
    EXPECT_FLOAT_EQ(farmed.miningInfo.perfomance, 0.5f);
    EXPECT_EQ(user->inventory->pc.size(), roomPCs - 1);
    EXPECT_NE(err.find("[MINING FARM] put in " + first), std::string::npos);

    // The game stays closed for an hour: the record says it as a start an hour earlier.
    const pcw::DateTime start = farmed.miningInfo.startDateTime.ToDateTime();
    farmed.miningInfo.startDateTime = pcw::GameDateTime(start.AddSeconds(-3600));
    const float skill = user->skills ? user->skills->GetSkillAmount(pcw::SkillType::Mining) : 0.0f;
    const pcw::PCMiningResult hour = farmed.GetMiningResult(pcw::BasicMiningContext(skill), start);
    ASSERT_GT(hour.profit, 0.00001f);
    const double before = user->currency->BTC();
    const float wearBefore = farmed.videoCards.at(0).wear; // `farmed` goes with the record read next
    Save(*user);

    ASSERT_EQ(Run("wait 3\ntap Canvas/MainMenu/MiningFarmButton\nwait 1.5\n"
                  "tap Canvas/MainPanel/WithdrawButton\nwait 1.2\nkey escape\nwait 1\n"),
              0)
        << Tail();
    user = Record();
    ASSERT_TRUE(user && user->miningRoom && user->currency);
    // The hour, and the few seconds the runs themselves took.
    EXPECT_GE(user->currency->BTC() - before, hour.profit - 0.00001);
    EXPECT_NEAR(user->currency->BTC() - before, hour.profit, 60 * hour.profitTick + 0.00001);
    ASSERT_EQ(user->miningRoom->miningPC.size(), 1u);
    const pcw::PC& after = user->miningRoom->miningPC[0];
    EXPECT_TRUE(after.miningInfo.active) << "it goes on mining";
    EXPECT_GT(after.miningInfo.startDateTime.ToDateTime().ToUnixMilliseconds(), start.ToUnixMilliseconds())
        << "its clock restarted at the withdrawal";
    EXPECT_LT(after.videoCards.at(0).wear, wearBefore);
    EXPECT_NE(err.find("[MINING FARM] withdrew"), std::string::npos);
}

} // namespace
