// The dark-net market as a player uses it: opened from the room's menu, an offer bought, the game
// closed, and started again once the delivery's time has passed; the part is in the saved record once.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/ItemKinds.h"
#include "core/JSON.h"
#include "engine/KeyValueStore.h"
#include "player/User.h"
#include "shops/DarkNetInfo.h"
#include "tests/app/ProgramRun.h"

namespace {

struct DarkNetProgram : pcw::program_run::ProgramRun {
    // Items bearing the hash, over every kind list of a bundle or the inventory.
    template <class Lists> static size_t Bearing(const Lists& lists, const std::string& hash) {
        size_t n = 0;
        pcw::ForEachKind<pcw::ItemKinds>([&](auto kind) {
            for (const auto& item : pcw::ItemKind<pcw::KindType<decltype(kind)>>::ListIn(lists))
                n += item.hwHash == hash;
        });
        return n;
    }
    static std::string Hash(const pcw::ItemStack& bundle) {
        std::string hash;
        pcw::ForEachKind<pcw::ItemKinds>([&](auto kind) {
            for (const auto& item : pcw::ItemKind<pcw::KindType<decltype(kind)>>::ListIn(bundle))
                hash = item.hwHash;
        });
        return hash;
    }
    std::optional<pcw::DarkNetInfo> Market() { return pcw::JSON::From<pcw::DarkNetInfo>(Stored("DarkNet")); }

    const std::string market = "Canvas/DarkNetPanel/Window/";
    const std::string openAndClose =
        "wait 2\ntap Canvas/MainMenu/DarkNetButton\nwait 1.5\ntap " + market + "CloseButton\nwait 0.6\n";
};

TEST_F(DarkNetProgram, ABoughtPartArrivesOnceAfterTheGameWasClosedPastItsTime) {
    ASSERT_NO_FATAL_FAILURE(Register("DarkBuyer"));
    // Dollars enough for any offer the market may show.
    std::optional<pcw::User> player = Record();
    ASSERT_TRUE(player && player->currency);
    player->currency->USD(100000);
    Save(*player);

    ASSERT_EQ(Run("wait 2\ntap Canvas/MainMenu/DarkNetButton\nwait 1\ntap " + market +
                  "RightPanel/BuyButton\nwait 1\ntap " + market + "CloseButton\nwait 0.6\n"),
              0)
        << Tail();
    std::optional<pcw::DarkNetInfo> bought = Market();
    ASSERT_TRUE(bought);
    ASSERT_TRUE(bought->ItemIsPending) << Tail();
    ASSERT_EQ(bought->pendingItem.ItemsCount(), 1u);
    const std::string hash = Hash(bought->pendingItem);
    EXPECT_EQ(Bearing(bought->availableItems, hash), 0u);
    player = Record();
    ASSERT_TRUE(player && player->currency && player->inventory);
    EXPECT_LT(player->currency->USD(), 100000);
    EXPECT_EQ(Bearing(*player->inventory, hash), 0u);

    // Away longer than the wait: the delivery's dates lie in the past when the game starts again. The
    // roll is the unit tests' matter; this parcel arrives.
    const double away = -3600;
    bought->DestinationStartTime = bought->DestinationStartTime.AddSeconds(away);
    bought->DestinationTime = bought->DestinationTime.AddSeconds(away);
    bought->DestinationCompleted = true;
    {
        auto store = engine::OpenSqliteStore(data / "store.db");
        ASSERT_TRUE(store);
        store->SetString("DarkNet", pcw::JSON::To(*bought));
    }
    ASSERT_EQ(Run(openAndClose), 0) << Tail();
    player = Record();
    ASSERT_TRUE(player && player->inventory);
    EXPECT_EQ(Bearing(*player->inventory, hash), 1u) << Tail();
    std::optional<pcw::DarkNetInfo> after = Market();
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->ItemIsPending);
    EXPECT_EQ(after->pendingItem.ItemsCount(), 0u);

    // Opened again: the offers, and the part still once.
    ASSERT_EQ(Run(openAndClose), 0) << Tail();
    player = Record();
    ASSERT_TRUE(player && player->inventory);
    EXPECT_EQ(Bearing(*player->inventory, hash), 1u);
}

} // namespace
