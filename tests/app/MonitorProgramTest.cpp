// The simulated PC as a player reaches it: a saved game with PCs, one carried onto the desk and run,
// the free system installed by script, the desktop reached, the PC turned off and the panel closed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>

#include "engine/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

struct MonitorProgram : ::testing::Test {
    fs::path dir;
    fs::path data;
    std::string err;

    MonitorProgram() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("pcw-monitor-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        data = dir / "data";
    }
    ~MonitorProgram() override {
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
    std::string Stored(const std::string& key) {
        auto store = engine::OpenSqliteStore(data / "store.db");
        return store ? store->GetString(key) : std::string();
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

TEST_F(MonitorProgram, ThePCOnTheDeskRunsInstallsTheFreeSystemAndKeepsIt) {
    PlayerWithPCs();
    const std::string panel = "Canvas/OSPanel/";
    const std::string screen = panel + "Monitor/Screen/";
    ASSERT_EQ(Run("wait 3\n"
                  "drag 1 PCTable\n"
                  "wait 2.5\n"
                  "tap Canvas/PCContextMenu/Info/Actions/RunButton\n"
                  "wait 0.5\n"
                  "tap " +
                  panel +
                  "Controls/PowerButton\n"
                  "wait 6\n"
                  "tap " +
                  screen +
                  "SelectionOSInstallingStatePanel/InstallLinuxButton\n"
                  "wait 9\n"
                  "tap " +
                  screen +
                  "[LINUX] OSInstallingStep1/MainPanel/InstallButton\n"
                  "wait 60\n"
                  "tap " +
                  panel +
                  "Controls/PowerButton\n"
                  "wait 0.5\n"
                  "tap " +
                  panel +
                  "Controls/CloseButton\n"
                  "wait 1\n"),
              0)
        << err.substr(err.size() > 3000 ? err.size() - 3000 : 0);
    const std::string user = Stored("User");
    EXPECT_NE(user.find("\"osName\":\"LINUX\",\"version\":\"UBUNTU\""), std::string::npos)
        << user.substr(0, 300);
    EXPECT_NE(err.find("[SOFTWARE] [LINUX] OSWorkSpace"), std::string::npos) << "the desktop was reached";
    EXPECT_NE(err.find("[SOFTWARE] Ray casts enabled: True"), std::string::npos);
    EXPECT_EQ(err.find("Missing sprite"), std::string::npos) << "every picture of the panel is drawn";
}

} // namespace
