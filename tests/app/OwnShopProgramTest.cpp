// The own shop as a player runs it: opened from the room's menu, bought for dollars, named, a PC of
// the room listed at a price nobody pays; the game closed, started again, the listing repriced to
// the PC's value and the buyer left to come by; the saved record after each run.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Log.h"
#include "player/User.h"
#include "shell/NumberText.h"
#include "tests/app/ProgramRun.h"
#include "tests/core/PCSamples.h"

namespace {

constexpr const char* kShop = "tap Canvas/MainMenu/OwnShopButton\nwait 1.5\n";

struct OwnShopProgram : pcw::program_run::ProgramRun {
    OwnShopProgram() { engine::Log::SetEcho(false); }
};

TEST_F(OwnShopProgram, UnlockListComeBackLaterAndTheBuyerPays) {
    ASSERT_NO_FATAL_FAILURE(Register("Owner"));
    std::optional<pcw::User> user = Record();
    ASSERT_TRUE(user && user->inventory && user->currency && user->ownShop);
    pcw::PC pc = pcw::pc_samples::FullPC(), other = pcw::pc_samples::FullPC();
    pc.hwHash = "SHOPPC";
    other.hwHash = "KEPTPC";
    user->inventory->pc = {pc, other};
    user->currency->USD(30000);
    Save(*user);
    const float value = pc.GetInstantlyPrice();
    ASSERT_GT(value, 1.0f);
    const std::string set = "Canvas/SetupPanel/";
    const std::string high = pcw::FixedText(value * 100, 2);

    ASSERT_EQ(
        Run("wait 3\n" + std::string(kShop) + "tap Canvas/PromotionPanel/BuyButton\nwait 0.5\n" + "type " +
            set + "ShopNameInputField <b>Ann's</b> PCs\ntap " + set + "LogosGrid/2\ntap " + set +
            "StartButton\nwait 0.5\ntap Canvas/MainPanel/SellButton\nwait 0.8\n"
            "tap Canvas/PCSelectPanel/Window/List/Viewport/Content/PCSelectEntry\nwait 0.8\n"
            "type Canvas/PCSellPanel/Window/PriceInputField " +
            high + "\ntap Canvas/PCSellPanel/Window/SellButton\nwait 1\ntap Canvas/BackButton\nwait 1\n"),
        0)
        << Tail();
    user = Record();
    ASSERT_TRUE(user && user->ownShop && user->inventory && user->currency);
    const pcw::OwnShop& shop = *user->ownShop;
    EXPECT_TRUE(shop.status.bought);
    EXPECT_TRUE(shop.status.setuped);
    EXPECT_EQ(shop.parameters.name, "Ann's PCs");
    EXPECT_EQ(shop.parameters.logoId, 2);
    EXPECT_NEAR(user->currency->USD(), 30000 - 25000, 0.011);
    ASSERT_EQ(shop.pcLots.size(), 1u);
    EXPECT_EQ(shop.pcLots[0].obj.hwHash, "SHOPPC");
    EXPECT_NEAR(shop.pcLots[0].price, value * 100, 0.011);
    ASSERT_EQ(user->inventory->pc.size(), 1u);
    EXPECT_EQ(user->inventory->pc[0].hwHash, "KEPTPC");

    // Later: the listing at the PC's own value is a certain sale at the buyer's next look.
    std::string clear = "tap Canvas/PCSellPanel/Window/PriceInputField\n";
    for (size_t i = 0; i < high.size(); ++i)
        clear += "key backspace\n";
    ASSERT_EQ(Run("wait 3\n" + std::string(kShop) +
                  "tap Canvas/MainPanel/LotsPanel/OwnShopLotEntry/Lot\nwait 0.8\n" + clear +
                  "type Canvas/PCSellPanel/Window/PriceInputField " + pcw::FixedText(value, 2) +
                  "\ntap Canvas/PCSellPanel/Window/EditButton\nwait 25\n"),
              0)
        << Tail();
    user = Record();
    ASSERT_TRUE(user && user->ownShop && user->currency);
    EXPECT_TRUE(user->ownShop->pcLots.empty());
    const double paid = std::stod(pcw::FixedText(value, 2));
    EXPECT_NEAR(user->currency->USD(), 5000 + paid, 0.011);
    EXPECT_NEAR(user->ownShop->parameters.totalEarnedMoney, paid, 0.011);
    EXPECT_NE(err.find("[OWN SHOP] A listed PC was sold"), std::string::npos);
}

} // namespace
