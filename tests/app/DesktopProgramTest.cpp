// A PC prepared for an order in play: the free system installed, two built-in programs downloaded,
// an owned game installed through its item card, the drivers updated and the trash cleaned; the
// order requirement checks on those hold for the saved PC.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>

#include "core/JSON.h"
#include "core/JsonValue.h"
#include "engine/KeyValueStore.h"
#include "player/User.h"

namespace {

namespace fs = std::filesystem;

struct DesktopProgram : ::testing::Test {
    fs::path dir;
    fs::path data;
    std::string err;

    DesktopProgram() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("pcw-desktop-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        data = dir / "data";
    }
    ~DesktopProgram() override {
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
    // A registered player whose record is the saved game with three PCs and one owned game.
    void PlayerWithPCsAndAGame() {
        const std::string reg = "Canvas/RegistrationPanel/Window/";
        ASSERT_EQ(Run("wait 0.5\ntype " + reg + "NicknameStep/NicknameInputField Scripted\ntap " + reg +
                      "NicknameStep/NextButton\nwait 0.6\ntap " + reg +
                      "AvatarStep/Avatars/Avatar3\nwait 1\n"),
                  0)
            << err;
        std::ifstream in(fs::path(PCW_SOURCE_ASSETS).parent_path() / "tests/room/data/three-pcs.user.json");
        std::string user(std::istreambuf_iterator<char>(in), {});
        const size_t osP = user.find("\"osP\": []");
        ASSERT_NE(osP, std::string::npos);
        user.replace(
            osP, 9,
            "\"osP\": [{\"hwHash\":\"GAME1\",\"iconIndex\":0,\"rarity\":1,\"rating\":4.0,"
            "\"factoryPrice\":20.0,\"programName\":\"MINECRAFT\",\"version\":\"1.20\",\"licDuration\":0}]");
        const size_t at = user.find("\"userHash\"");
        const size_t open = user.find('"', user.find(':', at) + 1);
        const std::string hash = user.substr(open + 1, user.find('"', open + 1) - open - 1);
        auto store = engine::OpenSqliteStore(data / "store.db");
        ASSERT_TRUE(store);
        store->SetString("User", user);
        store->SetString("UserHash", hash);
    }
};

TEST_F(DesktopProgram, APCPreparedInPlayMeetsTheSoftwareRequirements) {
    PlayerWithPCsAndAGame();
    const std::string panel = "Canvas/OSPanel/";
    const std::string screen = panel + "Monitor/Screen/";
    const std::string d = screen + "[LINUX] OSWorkSpace/";
    const std::string installer = d + "WorkSpace/ProgramsInstallerPanel/";
    const std::string internet = installer + "InternetPrograms/Scroll View/Viewport/Content/";
    const std::string tiles = d + "WorkSpace/ProgramTilesContent/";
    std::string script = "wait 3\ndrag 1 PCTable\nwait 2.5\ntap Canvas/PCContextMenu/Info/Actions/RunButton\n"
                         "wait 0.5\ntap " +
                         panel + "Controls/PowerButton\nwait 6\ntap " + screen +
                         "SelectionOSInstallingStatePanel/InstallLinuxButton\nwait 9\ntap " + screen +
                         "[LINUX] OSInstallingStep1/MainPanel/InstallButton\nwait 60\n";
    script += "tap " + d + "TopBar/InstallProgramsButton\nwait 0.3\n";
    script += "tap " + internet + "DRIVERPACK/MainPanel/DownloadButton\nwait 14\n";
    script += "tap " + installer + "InternetButton\ntap " + internet +
              "CCLEANER/MainPanel/DownloadButton\nwait 14\n";
    // The owned game, through its item card: the installer shows the inventory after an install.
    script += "tap " + installer +
              "InventoryPrograms/Scroll View/Viewport/Content/HWButton\nwait 1\n"
              "tap Canvas/HWContextMenu/HWContextMenuPanel/SelectButton\nwait 11\n";
    script += "tap " + installer + "TitleBar/CloseButton\n";
    script += "tap " + tiles + "DRIVERPACK\nwait 0.3\ntap " + d +
              "WorkSpace/DRIVERPACK/MainPanel/SearchButton\nwait 9\n";
    script += "tap " + d + "WorkSpace/DRIVERPACK/TitleBar/CloseButton\ntap " + tiles + "CCLEANER\nwait 0.3\n";
    script += "tap " + d + "WorkSpace/CCLEANER/SearchButton\nwait 5\ntap " + d +
              "WorkSpace/CCLEANER/ClearButton\nwait 5\n";
    script +=
        "tap " + panel + "Controls/PowerButton\nwait 0.5\ntap " + panel + "Controls/CloseButton\nwait 1\n";
    ASSERT_EQ(Run(script), 0) << err.substr(err.size() > 3000 ? err.size() - 3000 : 0);

    const std::optional<pcw::User> user = pcw::JSON::From<pcw::User>(Stored("User"));
    ASSERT_TRUE(user && user->inventory);
    const pcw::PC* prepared = nullptr;
    for (const pcw::PC& pc : user->inventory->pc)
        if (pc.softWare.os.osName == "LINUX") prepared = &pc;
    ASSERT_TRUE(prepared) << "the system was installed";
    using T = pcw::PCRequirementType;
    EXPECT_TRUE(prepared->CheckRequirement(T::InstallOS, pcw::JsonValue("\"LINUX\"")));
    EXPECT_TRUE(prepared->CheckRequirement(T::Drivers, pcw::JsonValue("true")));
    EXPECT_TRUE(prepared->CheckRequirement(T::TrashFiles, pcw::JsonValue("true")));
    EXPECT_TRUE(prepared->CheckRequirement(T::Games, pcw::JsonValue("\"MINECRAFT\"")));
    ASSERT_EQ(prepared->softWare.programs.size(), 3u);
    EXPECT_EQ(prepared->softWare.programs[0].programName, "DRIVERPACK");
    EXPECT_EQ(prepared->softWare.programs[1].programName, "CCLEANER");
    EXPECT_EQ(prepared->softWare.programs[2].hwHash, "GAME1");
    EXPECT_TRUE(user->inventory->osP.empty()) << "the game's item left the inventory";
    EXPECT_EQ(err.find("Missing sprite"), std::string::npos) << "every picture of the desktop is drawn";
}

} // namespace
