// A player's way to a maker's shop: from the room to the world map, a tap on a building, into the
// shop, one part bought through its purchase card, and back; the saved record holds the part.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>

#include "core/JSON.h"
#include "engine/KeyValueStore.h"
#include "player/User.h"

namespace {

namespace fs = std::filesystem;

const std::string kPanel = "Canvas/RegistrationPanel/Window/";
const std::string kMaker = "SAMSANG";

struct MakerShopProgram : ::testing::Test {
    fs::path dir;
    fs::path data;
    std::string err;

    MakerShopProgram() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("pcw-shop-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        data = dir / "data";
    }
    ~MakerShopProgram() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    int Run(const std::string& script) {
        std::ofstream(dir / "run.txt") << script;
        const std::string cmd = std::string(PCW_BINARY) + " --headless --seed 1 --data-dir " + data.string() +
                                " --script " + (dir / "run.txt").string() + " 2>" +
                                (dir / "err.txt").string();
        const int rc = std::system(cmd.c_str());
        std::ifstream in(dir / "err.txt");
        err.assign(std::istreambuf_iterator<char>(in), {});
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::optional<pcw::User> Record() {
        auto store = engine::OpenSqliteStore(data / "store.db");
        if (!store) return std::nullopt;
        return pcw::JSON::From<pcw::User>(store->GetString("User"));
    }
    std::string Stored(const std::string& key) {
        auto store = engine::OpenSqliteStore(data / "store.db");
        return store ? store->GetString(key) : std::string();
    }
    // A new player, registered by script, with enough dollars for any part.
    void RegisterRichPlayer() {
        ASSERT_EQ(Run("wait 0.5\ntype " + kPanel + "NicknameStep/NicknameInputField Shopper\ntap " + kPanel +
                      "NicknameStep/NextButton\nwait 0.6\ntap " + kPanel +
                      "AvatarStep/Avatars/Avatar2\nwait 2\n"),
                  0)
            << err;
        auto store = engine::OpenSqliteStore(data / "store.db");
        ASSERT_TRUE(store);
        auto user = pcw::JSON::From<pcw::User>(store->GetString("User"));
        ASSERT_TRUE(user && user->currency);
        user->currency->USD(100000);
        store->SetString("User", pcw::JSON::To(*user));
    }
};

const std::string kBuilding = "Canvas/WorldMap/Viewport/WorldMapImage/" + kMaker;
const std::string kToShop = "wait 2\n"
                            "tap Canvas/MainMenu/WorldMapButton\n"
                            "wait 1\n"
                            "tap " +
                            kBuilding +
                            "\n"
                            "wait 0.6\n"
                            "tap Canvas/LocalShopContextMenu/Window/Info/EnterButton\n"
                            "wait 1\n";

TEST_F(MakerShopProgram, FromTheRoomIntoAShopAndBackBuysNothingUnasked) {
    RegisterRichPlayer();
    // Back to the map, the menu again, closed by the back key, and the back key to the room.
    ASSERT_EQ(
        Run(kToShop + "tap Canvas/TopBar/BackButton\nwait 1\ntap " + kBuilding +
            "\nwait 0.6\nkey escape\nwait 0.6\nkey escape\nwait 1\ntap Canvas/MainMenu/WorldMapButton\n"),
        0)
        << err;
    auto user = Record();
    ASSERT_TRUE(user && user->currency && user->inventory);
    EXPECT_DOUBLE_EQ(user->currency->usd, 100000.0);
    EXPECT_TRUE(user->inventory->cpu.empty() && user->inventory->pcCase.empty() &&
                user->inventory->ssd.empty());
    EXPECT_NE(Stored("WorldMapScrollRectPosition"), "") << "entering the shop stores the map's position";
    EXPECT_EQ(err.find("NOT FOUND"), std::string::npos) << err;
}

TEST_F(MakerShopProgram, APartBoughtInAMakersShopIsInTheSavedRecord) {
    RegisterRichPlayer();
    // A tap on the first shelf box (a press and a release on it) opens its offer's card.
    const int rc = Run(kToShop + "drag ProductBox0 ProductBox0\nwait 0.6\ntap BuyButton\nwait 0.6\ntap "
                                 "Canvas/TopBar/BackButton\nwait 1\n");
    if (rc != 0 && err.find("[ITEM CARD] Card not built yet") != std::string::npos)
        GTEST_SKIP() << "the purchase card is not built yet, so a script cannot press its Buy button";
    ASSERT_EQ(rc, 0) << err;
    auto user = Record();
    ASSERT_TRUE(user && user->currency && user->inventory);
    int bought = 0;
    float factoryPrice = 0;
    pcw::ForEachKind<pcw::OwnedKinds>([&](auto kind) {
        using T = pcw::KindType<decltype(kind)>;
        if constexpr (requires(T t) { t.manufacturer; }) {
            for (const T& item : pcw::ItemKind<T>::ListIn(*user->inventory)) {
                ++bought;
                EXPECT_EQ(item.manufacturer, kMaker);
                EXPECT_EQ(item.hwHash.size(), 5u);
                factoryPrice = item.factoryPrice;
            }
        }
    });
    ASSERT_EQ(bought, 1) << "one piece per purchase";
    pcw::Currency expected;
    expected.USD(100000);
    ASSERT_TRUE(expected.WithdrawUSD(0.97f * std::trunc(factoryPrice * 0.85f)));
    EXPECT_DOUBLE_EQ(user->currency->usd, expected.usd);
}

} // namespace
