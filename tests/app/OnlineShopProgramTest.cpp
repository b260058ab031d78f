// The online shop as a player uses it: a new player opens the shop from the room's menu, picks a
// category, buys two pieces of a part on its purchase card and comes back; the record left in the data
// folder.
#include <gtest/gtest.h>

#include <string>

#include "core/HDD.h"
#include "core/HWValueTypes.h"
#include "core/JSON.h"
#include "engine/KeyValueStore.h"
#include "player/User.h"
#include "tests/app/ProgramRun.h"

namespace {

struct OnlineShopProgram : pcw::program_run::ProgramRun {};

TEST_F(OnlineShopProgram, ThePlayerBuysTwoPiecesOfAPartAndComesBack) {
    ASSERT_NO_FATAL_FAILURE(Register("Shopper"));
    const std::optional<pcw::User> before = Record();
    ASSERT_TRUE(before && before->currency && before->inventory);

    const std::string shop = "Canvas/OnlineShopPanel/Window/";
    const std::string card = "Canvas/HWContextMenu/HWContextMenuPanel/";
    ASSERT_EQ(Run("wait 2\ntap Canvas/MainMenu/OnlineShopButton\nwait 0.6\ntap " + shop +
                  "Categories/DRIVES\nwait 0.5\ntap " + shop +
                  "Screen/Viewport/Content/HWButton\nwait 0.6\ntap " + card + "Quantity/Plus\ntap " + card +
                  "BuyButton\nwait 0.6\ntap " + shop + "CloseButton\nwait 0.6\n"),
              0)
        << err;
    const std::optional<pcw::User> after = Record();
    ASSERT_TRUE(after && after->currency && after->inventory);
    const std::vector<pcw::HDD>& disks = after->inventory->hdd;
    ASSERT_EQ(disks.size(), before->inventory->hdd.size() + 2);
    const pcw::HDD& bought = disks.back();
    EXPECT_NE(bought.hwHash, disks[disks.size() - 2].hwHash);
    EXPECT_EQ(bought.model, disks[disks.size() - 2].model);
    // Two at 0.97 times the whole-dollar factory price.
    const float unit = pcw::HWProduct<pcw::HDD>(bought.factoryPrice, bought).price;
    EXPECT_NEAR(before->currency->USD() - after->currency->USD(), 2 * static_cast<double>(unit), 0.005);
}

} // namespace
