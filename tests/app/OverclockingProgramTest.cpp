// Overclocking as a player reaches it: a saved game with PCs, one carried onto the desk, the PC menu's
// overclock button, the CPU slider moved, Apply, Close; the saved PC holds the new clock.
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

namespace {

namespace fs = std::filesystem;

struct OverclockingProgram : ::testing::Test {
    fs::path dir;
    fs::path data;
    std::string err;

    OverclockingProgram() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("pcw-overclock-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir / "data");
        data = dir / "data";
    }
    ~OverclockingProgram() override {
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
        return store ? pcw::JSON::From<pcw::User>(store->GetString("User")) : std::nullopt;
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
        std::optional<pcw::User> u = pcw::JSON::From<pcw::User>(user);
        ASSERT_TRUE(u);
        auto store = engine::OpenSqliteStore(data / "store.db");
        ASSERT_TRUE(store);
        store->SetString("User", user);
        store->SetString("UserHash", u->userHash);
    }
};

TEST_F(OverclockingProgram, TheDesksPCIsOverclockedFromTheRoomAndKeepsTheNewClock) {
    PlayerWithPCs();
    std::optional<pcw::User> before = Saved();
    ASSERT_TRUE(before);
    const pcw::PC old = before->inventory->pc[1];
    const std::string card = "Canvas/OverclockingPanel/";
    ASSERT_EQ(Run("wait 3\n"
                  "drag 1 PCTable\n"
                  "wait 2.5\n"
                  "tap Canvas/PCContextMenu/Info/Actions/OverclockButton\n"
                  "wait 1.5\n"
                  "tap " +
                  card +
                  "CPUFrequencyPanel/Slider/Fill Area/Fill\n"
                  "wait 0.3\n"
                  "tap " +
                  card +
                  "ApplyButton\n"
                  "wait 1\n"
                  "tap Canvas/CloseButton\n"
                  "wait 2\n"),
              0)
        << err.substr(err.size() > 3000 ? err.size() - 3000 : 0);
    std::optional<pcw::User> after = Saved();
    ASSERT_TRUE(after);
    const pcw::PC& pc = after->inventory->pc[1];
    EXPECT_EQ(pc.hwHash, old.hwHash);
    // At the first skill step the slider reaches 12 % below the catalogue clock; the tap went below it.
    const int clock = old.cpu->frequency;
    EXPECT_LT(pc.cpu->frequency, clock);
    EXPECT_GE(pc.cpu->frequency, static_cast<int>(clock * 0.88f));
    EXPECT_EQ(pc.bios->cpuClockMultiplier, pc.cpu->frequency / 100) << "the default BIOS follows the clock";
    EXPECT_EQ(after->inventory->pc[0].cpu->frequency, before->inventory->pc[0].cpu->frequency);
    EXPECT_NE(err.find("[CLOCK RANGE]"), std::string::npos) << "the slider moved";
    EXPECT_EQ(err.find("Missing sprite"), std::string::npos);
}

} // namespace
