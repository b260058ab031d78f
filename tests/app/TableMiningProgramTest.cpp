// Table mining as a player lives it: the desk's PC started from its menu, the game closed, started
// again an hour later, and the bitcoin withdrawn; the saved balance rose by the hour's yield.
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

struct TableMiningProgram : ::testing::Test {
    fs::path dir;
    fs::path data;
    std::string err;

    TableMiningProgram() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("pcw-mining-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        data = dir / "data";
        engine::Log::SetEcho(false);
    }
    ~TableMiningProgram() override {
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
    // A registered player whose record becomes the saved game with three PCs.
    void PlayerWithPCs() {
        const std::string reg = "Canvas/RegistrationPanel/Window/";
        ASSERT_EQ(Run("wait 0.5\ntype " + reg + "NicknameStep/NicknameInputField Scripted\ntap " + reg +
                      "NicknameStep/NextButton\nwait 0.6\ntap " + reg +
                      "AvatarStep/Avatars/Avatar3\nwait 1\n"),
                  0)
            << err;
        std::ifstream in(fs::path(PCW_SOURCE_ASSETS).parent_path() / "tests/room/data/three-pcs.user.json");
        std::string user(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(user.empty());
        const size_t at = user.find("\"userHash\"");
        const size_t open = user.find('"', user.find(':', at) + 1);
        const std::string hash = user.substr(open + 1, user.find('"', open + 1) - open - 1);
        auto store = engine::OpenSqliteStore(data / "store.db");
        ASSERT_TRUE(store);
        store->SetString("User", user);
        store->SetString("UserHash", hash);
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
