// The program as a new player starts it: the loading scene, a registration typed and tapped by
// script, and the record it leaves in the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/KeyValueStore.h"
#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

struct StartUpProgram : pcw::program_run::ProgramRun {};

const std::string kPanel = "Canvas/RegistrationPanel/Window/";

TEST_F(StartUpProgram, ANewPlayerRegistersByScript) {
    ASSERT_EQ(Run("wait 0.5\n"
                  "type " +
                  kPanel +
                  "NicknameStep/NicknameInputField Scripted\n"
                  "tap " +
                  kPanel +
                  "NicknameStep/NextButton\n"
                  "wait 0.6\n"
                  "tap " +
                  kPanel +
                  "AvatarStep/Avatars/Avatar3\n"
                  "wait 3\n"),
              0)
        << err;
    const std::string user = Stored("User");
    EXPECT_NE(user.find("\"userName\":\"Scripted\""), std::string::npos) << user.substr(0, 200);
    EXPECT_NE(user.find("\"avatarId\":3"), std::string::npos);
    EXPECT_EQ(Stored("UserHash").size(), 25u);
    EXPECT_TRUE(fs::exists(dir / "data" / "GameLoadingLogs.log"));
}

TEST_F(StartUpProgram, ARefusedNicknameHoldsThePanelUnderItsDialog) {
    EXPECT_EQ(Run("wait 0.5\n"
                  "type " +
                  kPanel +
                  "NicknameStep/NicknameInputField a\n"
                  "tap " +
                  kPanel +
                  "NicknameStep/NextButton\n"
                  "wait 0.3\n"
                  "tap " +
                  kPanel + "NicknameStep/NextButton\n"),
              2);
    EXPECT_NE(err.find("run.txt:5: '" + kPanel + "NicknameStep/NextButton' is under the modal panel"),
              std::string::npos)
        << err;
    EXPECT_EQ(Stored("User"), "");
}

// A new player's first steps, the room and the world map ask only for pictures that are drawn: no
// placeholder tile, and the last frame's pictures (the map's buildings and logos) read as images.
TEST_F(StartUpProgram, ANormalStartShowsNoPlaceholderPicture) {
    ASSERT_EQ(Run("wait 0.5\n"
                  "type " +
                      kPanel +
                      "NicknameStep/NicknameInputField Painter\n"
                      "tap " +
                      kPanel +
                      "NicknameStep/NextButton\n"
                      "wait 0.6\n"
                      "tap " +
                      kPanel +
                      "AvatarStep/Avatars/Avatar11\n"
                      "wait 3\n"
                      "tap Canvas/MainMenu/WorldMapButton\n"
                      "wait 1.5\n"
                      "key escape\n"
                      "wait 1.5\n"
                      "tap Canvas/MainMenu/WorldMapButton\n"
                      "wait 1.5\n",
                  "--screenshot " + (dir / "map.png").string()),
              0)
        << err;
    ASSERT_NE(err.find("[HARDWARE DB]"), std::string::npos) << "the game's log goes to stderr";
    EXPECT_EQ(err.find("Missing sprite"), std::string::npos) << err;
    EXPECT_EQ(err.find("Cannot read image"), std::string::npos) << err;
    EXPECT_NE(Stored("User").find("\"avatarId\":11"), std::string::npos) << "the last avatar is one to pick";
    EXPECT_TRUE(fs::exists(dir / "map.png"));
}

// A store file of random bytes: the player is told the name it was kept under before anything else
// (the script's tap on the popup's button fails when no popup shows), then starts anew.
TEST_F(StartUpProgram, AnUnreadableStoreFileIsToldFirst) {
    fs::create_directories(data);
    {
        std::mt19937 rng(11);
        std::string bytes(4096, '\0');
        for (char& b : bytes)
            b = static_cast<char>(rng());
        std::ofstream(data / "store.db", std::ios::binary) << bytes;
    }
    ASSERT_EQ(Run("wait 0.5\n"
                  "tap Canvas/PopupDialog/Window/OkButton\n"
                  "wait 0.5\n"
                  "tap Canvas/ChoicePanel/NewGameButton\n"
                  "wait 0.5\n"
                  "type " +
                  kPanel + "NicknameStep/NicknameInputField Again\n"),
              0)
        << err;
    EXPECT_NE(err.find("[POPUP] ERROR: Your saved game could not be read. It was kept as store.db.corrupt-"),
              std::string::npos)
        << err;
    int keptAside = 0;
    for (const auto& e : fs::directory_iterator(data))
        keptAside += e.path().filename().string().starts_with("store.db.corrupt-") ? 1 : 0;
    EXPECT_EQ(keptAside, 1);
}

// A data folder that cannot be made: the player is told progress will not be saved, the log says
// why, and no file is said to be moved aside.
TEST_F(StartUpProgram, ADataFolderThatCannotBeWrittenIsTold) {
    data = "/proc/pcw-no-such-folder";
    ASSERT_EQ(Run("wait 0.5\n"
                  "tap Canvas/PopupDialog/Window/OkButton\n"
                  "wait 0.5\n"
                  "type " +
                  kPanel + "NicknameStep/NicknameInputField Visitor\n"),
              0)
        << err;
    EXPECT_NE(err.find("[POPUP] WARNING: Your progress will not be saved"), std::string::npos) << err;
    EXPECT_NE(err.find("The data folder /proc/pcw-no-such-folder cannot be written"), std::string::npos)
        << err;
    EXPECT_EQ(err.find("moved aside"), std::string::npos) << err;
}

} // namespace
