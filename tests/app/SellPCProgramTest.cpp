// Selling the PC on the desk as a player does it: a saved game with two PCs, the first carried onto
// the desk, the PC menu's sell action and the sale; the record left in the data folder.
#include <gtest/gtest.h>

#include <string>

#include "core/JSON.h"
#include "engine/KeyValueStore.h"
#include "player/User.h"
#include "tests/app/ProgramRun.h"
#include "tests/core/PCSamples.h"

namespace {

struct SellPCProgram : pcw::program_run::ProgramRun {};

TEST_F(SellPCProgram, ThePCOnTheDeskIsSoldFromThePCMenu) {
    ASSERT_NO_FATAL_FAILURE(Register("Seller"));
    std::optional<pcw::User> user = Record();
    ASSERT_TRUE(user && user->inventory && user->currency);
    pcw::PC a = pcw::pc_samples::FullPC(), b = pcw::pc_samples::FullPC();
    a.hwHash = "SALEA";
    b.hwHash = "SALEB";
    user->inventory->pc = {a, b};
    const double before = user->currency->USD();
    Save(*user);

    ASSERT_EQ(
        Run("wait 3\ndrag 0 PCTable\nwait 2.5\ntap Canvas/PCContextMenu/Info/Actions/SellButton\nwait 0.6\n"
            "tap Canvas/SellPCPanel/Window/SellButton\nwait 1\n"),
        0)
        << err;
    user = Record();
    ASSERT_TRUE(user && user->inventory && user->currency);
    ASSERT_EQ(user->inventory->pc.size(), 1u);
    EXPECT_EQ(user->inventory->pc[0].hwHash, "SALEB");
    EXPECT_NEAR(user->currency->USD(), before + a.GetInstantlyPrice(), 0.011);
}

} // namespace
