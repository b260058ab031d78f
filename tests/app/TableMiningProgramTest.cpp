// Table mining as a player lives it: the desk's PC started from its menu, the game closed, started
// again an hour later, and the bitcoin withdrawn; the saved balance rose by the hour's yield.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/JSON.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "player/User.h"
#include "tests/app/ProgramRun.h"

namespace {

struct TableMiningProgram : pcw::program_run::ProgramRun {
    TableMiningProgram() { engine::Log::SetEcho(false); }

    // A registered player whose record becomes the saved game with three PCs.
    void PlayerWithPCs() {
        Register("Scripted");
        if (HasFatalFailure()) return;
        StartFrom("tests/room/data/three-pcs.user.json");
    }
};

TEST_F(TableMiningProgram, AnHourAwayIsPaidAtTheWithdrawal) {
    PlayerWithPCs();
    ASSERT_EQ(Run("wait 3\ndrag 1 PCTable\nwait 2.5\ntap Canvas/PCContextMenu/Info/Actions/MiningButton\n"
                  "wait 0.8\ntap Canvas/MiningHandler/Window/StartButton\nwait 1\n"),
              0)
        << err.substr(err.size() > 3000 ? err.size() - 3000 : 0);
    auto user = Record();
    ASSERT_TRUE(user && user->inventory && user->currency);
    pcw::PC* mining = nullptr;
    for (pcw::PC& pc : user->inventory->pc)
        if (pc.miningInfo.active) mining = &pc;
    ASSERT_TRUE(mining) << "the desk's PC mines";
    const std::string hash = mining->hwHash;

    // The game stays closed for an hour: the device clock at the next start is an hour past the
    // start, which the record says as a start an hour earlier.
    const pcw::DateTime start = mining->miningInfo.startDateTime.ToDateTime();
    mining->miningInfo.startDateTime = pcw::GameDateTime(start.AddSeconds(-3600));
    const double before = user->currency->BTC();
    const float skill = user->skills ? user->skills->GetSkillAmount(pcw::SkillType::Mining) : 0.0f;
    const pcw::BasicMiningContext context(skill);
    const pcw::PCMiningResult hour = mining->GetMiningResult(context, start);
    ASSERT_GT(hour.profit, 0.00001f);
    Save(*user);

    ASSERT_EQ(Run("wait 3\ntap Canvas/MiningInfoPanel/WithdrawButton\nwait 1\n"), 0)
        << err.substr(err.size() > 3000 ? err.size() - 3000 : 0);
    user = Record();
    ASSERT_TRUE(user && user->currency);
    // The hour, and the few seconds the runs themselves took.
    EXPECT_NEAR(user->currency->BTC() - before, hour.profit, 60 * hour.profitTick + 0.00001);
    EXPECT_GE(user->currency->BTC() - before, hour.profit - 0.00001);
    for (const pcw::PC& pc : user->inventory->pc)
        if (pc.hwHash == hash) {
            EXPECT_FALSE(pc.miningInfo.active);
        }
    EXPECT_NE(err.find("[MINING] withdrew"), std::string::npos);
}

} // namespace
