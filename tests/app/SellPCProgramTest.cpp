// Selling the PC on the desk as a player does it: a saved game with two PCs, the first carried onto
// the desk, the PC menu's sell action and the sale; the record left in the data folder.
#include <gtest/gtest.h>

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
#include "tests/core/PCSamples.h"

namespace {

namespace fs = std::filesystem;

struct SellPCProgram : ::testing::Test {
    fs::path dir;
    fs::path data;
    std::string err;

    SellPCProgram() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("pcw-sell-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        data = dir / "data";
    }
    ~SellPCProgram() override {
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

    std::optional<pcw::User> Saved() {
        auto store = engine::OpenSqliteStore(data / "store.db");
        if (!store) return std::nullopt;
        return pcw::JSON::From<pcw::User>(store->GetString("User"));
    }
    void Save(const pcw::User& user) {
        auto store = engine::OpenSqliteStore(data / "store.db");
        ASSERT_TRUE(store);
        store->SetString("User", pcw::JSON::To(user));
    }
};

TEST_F(SellPCProgram, ThePCOnTheDeskIsSoldFromThePCMenu) {
    const std::string reg = "Canvas/RegistrationPanel/Window/";
    ASSERT_EQ(Run("wait 0.5\ntype " + reg + "NicknameStep/NicknameInputField Seller\ntap " + reg +
                  "NicknameStep/NextButton\nwait 0.6\ntap " + reg + "AvatarStep/Avatars/Avatar3\nwait 1\n"),
              0)
        << err;
    std::optional<pcw::User> user = Saved();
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
    user = Saved();
    ASSERT_TRUE(user && user->inventory && user->currency);
    ASSERT_EQ(user->inventory->pc.size(), 1u);
    EXPECT_EQ(user->inventory->pc[0].hwHash, "SALEB");
    EXPECT_NEAR(user->currency->USD(), before + a.GetInstantlyPrice(), 0.011);
}

} // namespace
