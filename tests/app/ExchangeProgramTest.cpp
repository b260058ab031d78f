// The exchange as a player reaches it: a new player opens it from the room, types more dollars than
// they have, exchanges, and the saved record holds the bitcoin for the whole balance. Then the room
// upgrade: a player with enough dollars buys the next room and is saved in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <sys/wait.h>

#include "core/JSON.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "player/User.h"

namespace {

namespace fs = std::filesystem;

struct ExchangeProgram : ::testing::Test {
    fs::path dir;
    fs::path data;
    std::string err;

    ExchangeProgram() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("pcw-exchange-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        data = dir / "data";
        engine::Log::SetEcho(false);
    }
    ~ExchangeProgram() override {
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
    void Save(const pcw::User& user) {
        auto store = engine::OpenSqliteStore(data / "store.db");
        ASSERT_TRUE(store);
        store->SetString("User", pcw::JSON::To(user));
    }
    void NewPlayer() {
        const std::string reg = "Canvas/RegistrationPanel/Window/";
        ASSERT_EQ(Run("wait 0.5\ntype " + reg + "NicknameStep/NicknameInputField Ann_Exchange\ntap " + reg +
                      "NicknameStep/NextButton\nwait 0.6\ntap " + reg +
                      "AvatarStep/Avatars/Avatar3\nwait 2\n"),
                  0)
            << err;
    }
};

TEST_F(ExchangeProgram, DollarsTypedAboveTheBalanceBuyBitcoinForTheBalance) {
    NewPlayer();
    auto user = Record();
    ASSERT_TRUE(user && user->currency);
    const double usd = user->currency->USD();
    ASSERT_GT(usd, 0);
    const std::string line = "Canvas/ExchangingPanel/Window/USDToBTC/";
    ASSERT_EQ(Run("wait 2\ntap Canvas/MainMenu/ExchangeButton\nwait 0.8\ntype " + line +
                  "USDToBTC_USD 1000000\nwait 0.2\ntap " + line + "ExchangeButton\nwait 1\n"),
              0)
        << err;
    user = Record();
    ASSERT_TRUE(user && user->currency);
    EXPECT_EQ(user->currency->USD(), 0);
    EXPECT_NEAR(user->currency->BTC(), usd * 0.0001, 1e-9);
    EXPECT_NE(err.find("[EXCHANGE] USD to BTC"), std::string::npos);
}

TEST_F(ExchangeProgram, ThePlayerBuysTheNextRoomAndIsSavedInIt) {
    NewPlayer();
    auto user = Record();
    ASSERT_TRUE(user && user->currency && user->property);
    user->currency->USD(20000);
    Save(*user);
    ASSERT_EQ(Run("wait 2\ntap Canvas/MainMenu/RoomUpgradeButton\nwait 1\n"
                  "tap Canvas/UpgradeRoomPanel/Window/Details/BuyButton\nwait 1\n"),
              0)
        << err;
    user = Record();
    ASSERT_TRUE(user && user->property);
    EXPECT_EQ(user->property->roomId, 1);
    EXPECT_EQ(user->property->maxCapacityPC, 4);
    EXPECT_EQ(user->currency->USD(), 5000);
}

} // namespace
