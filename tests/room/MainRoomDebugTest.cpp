// The main room's developer button and the languages of its labels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "core/JSON.h"
#include "core/PC.h"
#include "core/PCParts.h"
#include "engine/Device.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/ui/InputField.h"
#include "platform/CloudDatabase.h"
#include "player/CommandRunner.h"
#include "player/DataBaseController.h"
#include "player/DeveloperAids.h"
#include "player/RewardCommand.h"
#include "player/User.h"
#include "room/DisassemblePCCommand.h"
#include "room/MainController.h"
#include "room/TableController.h"
#include "room/TestDataBaseController.h"
#include "shell/DebugSettings.h"
#include "shell/LanguagesController.h"
#include "startup/LoadingScene.h"
#include "tests/support/Harness.h"
#include "tests/support/World3DDriver.h"

using namespace pcw;
using testing_support::Harness;

namespace {

constexpr const char* kDebugButton = "Canvas/DebugAddPCButton";

// A new player in the first room, with the game's own catalogue.
class RoomWithCatalogue : public ::testing::Test {
protected:
    RoomWithCatalogue() {
        DataBaseServices services;
        services.cloud = platform::CloudDatabase::Create(std::make_shared<platform::CloudTree>());
        CreateDataBaseHub(DataBaseSettings{}, std::move(services));
        CreateLanguagesController();
        h.Frames(1);
        DataBaseController::SetLocalUser(User("ann", 0));
        DataBaseController::SaveLocalUser();
    }
    void OpenRoom() {
        h.engine().LoadScene(MainController::kBuildIndex);
        h.Frames(3);
    }
    std::vector<PC>& pcs() { return DataBaseController::localUser()->inventory->pc; }
    std::string saved() { return h.engine().store().GetString("User"); }

    Harness h;
};

TEST_F(RoomWithCatalogue, WithTheDebugSettingEachTapOfTheButtonAddsARandomCaseAndSavesNothing) {
    DebugSettings::SetEnabled(true);
    OpenRoom();
    const std::string before = saved();
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(h.Tap(kDebugButton));
        h.Frames(1);
        ASSERT_EQ(pcs().size(), static_cast<size_t>(n));
        EXPECT_TRUE(pcs().back().isCompleted());
        EXPECT_EQ(TableController::pcCases().size(), static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            EXPECT_NE(h.Find(std::to_string(i)), nullptr) << "case " << i;
    }
    EXPECT_NE(pcs()[0].hwHash, pcs()[1].hwHash);
    EXPECT_EQ(saved(), before) << "a developer aid leaves the saved record alone";
}

// The PCs of the debug button, and their parts wherever they go, never reach the store nor the
// account copy, while the player's own changes after them are saved as ever.
TEST_F(RoomWithCatalogue, PCsOfTheDebugButtonNeverReachTheStoreWhateverSavesLater) {
    DebugSettings::SetEnabled(true);
    OpenRoom();
    ASSERT_TRUE(h.Tap(kDebugButton));
    h.Frames(1);
    ASSERT_TRUE(h.Tap(kDebugButton));
    h.Frames(1);
    ASSERT_EQ(pcs().size(), 2u);
    std::vector<std::string> hashes;
    for (const PC& pc : pcs()) {
        hashes.push_back(pc.hwHash);
        ForEachPart(pc, PartOrder::Stored, [&](const auto& part) { hashes.push_back(part.hwHash); });
    }
    const auto leaksInto = [&](const std::string& text) {
        for (const std::string& hash : hashes)
            if (text.find("\"" + hash + "\"") != std::string::npos) return hash;
        return std::string();
    };

    // A change of the player's own, saved with the whole record.
    ASSERT_TRUE(CommandRunner::Current().Run(RewardCommand("Test", {.USD = 10})).done());
    h.Frames(1);
    // One of the aid's PCs taken apart: its parts go to the inventory, then the next save.
    ASSERT_TRUE(CommandRunner::Current().Run(DisassemblePCCommand(pcs()[0].hwHash, 0)).done());
    h.Frames(1);
    ASSERT_EQ(pcs().size(), 1u);
    ASSERT_FALSE(DataBaseController::localUser()->inventory->cpu.empty()) << "the parts are in the inventory";

    std::optional<User> stored = JSON::From<User>(saved());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->currency->USD(), DataBaseController::localUser()->currency->USD());
    EXPECT_TRUE(stored->inventory->pc.empty());
    EXPECT_TRUE(stored->inventory->cpu.empty());
    EXPECT_EQ(leaksInto(saved()), "");
    EXPECT_EQ(leaksInto(DeveloperAids::SavedText(*DataBaseController::localUser())), "")
        << "the account copy is made of the same text";
}

// Aids whose change cannot be left out item by item keep the rest of the run in memory.
TEST_F(RoomWithCatalogue, AidsThatCannotBeLeftOutStopTheSavesOfTheRun) {
    DebugSettings::SetEnabled(true);
    OpenRoom();
    ASSERT_TRUE(h.Tap(kDebugButton));
    h.Frames(1);
    const std::string before = saved();
    MainController::Find()->GeneratePC();
    h.Frames(1);
    EXPECT_EQ(
        h.log().Count("[DEVELOPER AIDS] GeneratePC replaced the last PC: the rest of this run is not saved"),
        1u);
    ASSERT_TRUE(CommandRunner::Current().Run(RewardCommand("Test", {.USD = 10})).done());
    h.Frames(1);
    EXPECT_EQ(saved(), before);
}

TEST_F(RoomWithCatalogue, WithoutTheDebugSettingThereIsNoButtonAndTheAidDoesNothing) {
    ASSERT_FALSE(DebugSettings::Enabled());
    OpenRoom();
    EXPECT_EQ(h.driver().FindAny(kDebugButton), nullptr);
    MainController::Find()->AddRandomPC();
    EXPECT_TRUE(pcs().empty());
    EXPECT_EQ(h.log().Count("AddRandomPC is a developer aid"), 1u);
}

// The developer's test-database panel listens on its own database: each change of the typed path
// is appended as JSON and "; ", until the listener is removed; the game's cloud is another one.
TEST_F(RoomWithCatalogue, TheTestDataBasePanelListensToThePathTypedOnItsOwnDatabase) {
    auto testTree = std::make_shared<platform::CloudTree>();
    TestDataBaseController::SetTestDataBase(platform::CloudDatabase::Create(testTree));
    auto other = platform::CloudDatabase::Create(testTree); // another client of the test database
    DebugSettings::SetEnabled(true);
    OpenRoom();
    const std::string panel = "Canvas/TestDataBasePanel/Window/";
    ASSERT_TRUE(h.Tap(std::string("Canvas/") + TestDataBaseController::kOpenButton));
    h.Advance(0.5);

    ASSERT_TRUE(h.Type(panel + "PathInputField", "Kestrix/ Dialogs /d1"));
    ASSERT_TRUE(h.Tap(panel + "AddListenerButton"));
    h.Frames(2);
    EXPECT_EQ(h.TextOf(panel + "Status"), "Listening to /Kestrix/Dialogs/d1");
    EXPECT_EQ(h.TextOf(panel + "OutputBox/Output"), "null; ") << "the value as it is, first";
    other->Root().Child("Kestrix").Child("Dialogs").Child("d1").SetRawJsonValueAsync(R"({"text":"hi"})");
    h.Frames(2);
    EXPECT_EQ(h.TextOf(panel + "OutputBox/Output"), R"(null; {"text":"hi"}; )");
    // The game's own cloud at the same path is not the test database.
    DataBaseController::GetReference().Child("Kestrix").Child("Dialogs").Child("d1").SetRawJsonValueAsync(
        "1");
    h.Frames(2);
    EXPECT_EQ(h.TextOf(panel + "OutputBox/Output"), R"(null; {"text":"hi"}; )");

    ASSERT_TRUE(h.Tap(panel + "RemoveListenerButton"));
    other->Root().Child("Kestrix").Child("Dialogs").Child("d1").SetRawJsonValueAsync("2");
    h.Frames(2);
    EXPECT_EQ(h.TextOf(panel + "OutputBox/Output"), R"(null; {"text":"hi"}; )");
    EXPECT_EQ(h.TextOf(panel + "Status"), "Not listening");

    h.Find(panel + "PathInputField")->GetComponent<engine::InputField>()->SetText("");
    ASSERT_TRUE(h.Type(panel + "PathInputField", "Kestrix/a.b"));
    ASSERT_TRUE(h.Tap(panel + "AddListenerButton"));
    EXPECT_EQ(h.TextOf(panel + "Status"), "Not a path: \"Kestrix/a.b\"");
    ASSERT_TRUE(h.Tap(panel + "CloseButton"));
    h.Advance(0.5);
    EXPECT_EQ(h.Find("Canvas/TestDataBasePanel"), nullptr);
}

TEST_F(RoomWithCatalogue, WithoutTheDebugSettingTheTestDataBasePanelHasNoButtonAndDoesNotOpen) {
    OpenRoom();
    EXPECT_EQ(h.driver().FindAny(std::string("Canvas/") + TestDataBaseController::kOpenButton), nullptr);
    TestDataBaseController::Open();
    h.engine().templates().Instantiate(TestDataBaseController::kTemplate, h.engine().Find("Canvas"));
    h.Frames(2);
    EXPECT_EQ(h.Find("Canvas/TestDataBasePanel"), nullptr);
    EXPECT_EQ(h.log().Count("The test database panel is a developer aid"), 1u);
}

TEST(TestDataBasePath, KeysOfATypedPath) {
    struct Case {
        std::string typed;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"Kestrix", {"Kestrix"}},
        {"Kestrix/Users/abc", {"Kestrix", "Users", "abc"}},
        {" Kestrix / Users ", {"Kestrix", "Users"}},
        {"", {}},
        {"Kestrix//Users", {}},
        {"Kestrix/", {}},
        {"a.b", {}},
        {"a/$b", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TestDataBaseController::PathKeys(c.typed), c.keys) << c.typed;
}

TEST_F(RoomWithCatalogue, TheRoomLabelsFollowTheLanguage) {
    struct Case {
        engine::SystemLanguage language;
        const char* subtitle;
        const char* worldMap;
        const char* back;
        const char* condition;
    };
    const Case cases[] = {
        {engine::SystemLanguage::English, "PC workshop", "World map", "Back to room", "Condition"},
        {engine::SystemLanguage::German, "PC-Werkstatt", "Weltkarte", "Zurück zum Raum", "Zustand"},
        {engine::SystemLanguage::Spanish, "Taller de PC", "Mapa mundial", "Volver a la sala", "Estado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::LanguageName(c.language));
        h.engine().device().SetLanguage(c.language);
        // The languages controller reads the device language when it starts.
        h.engine().scenes().Register(90, "Languages", [](engine::Scene&) { CreateLanguagesController(); });
        h.engine().LoadScene(90);
        h.Frames(2);
        OpenRoom();
        EXPECT_EQ(h.TextOf("Canvas/Header/Subtitle"), c.subtitle);
        EXPECT_EQ(h.TextOf("Canvas/MainMenu/WorldMapButton/Text"), c.worldMap);
        EXPECT_EQ(h.TextOf("Canvas/PCContextMenu/Info/Actions/BackButton/Text"), c.back);
        EXPECT_EQ(h.TextOf("Canvas/PCContextMenu/Info/Details/WearIndicator/Label"), c.condition);
    }
}

// The saved game the room's screenshot starts from (scripts/screenshots): a player with three
// complete PCs of the catalogue, met in the room through the normal loading, no developer aid on.
TEST(RoomFixtureSave, ThreePCsOfASavedGameStandInTheRoom) {
    Harness h;
    LoadingSceneHubSetup().services.cloud =
        platform::CloudDatabase::Create(std::make_shared<platform::CloudTree>());
    std::ifstream in(std::filesystem::path(PCW_SOURCE_ASSETS).parent_path() /
                     "tests/room/data/three-pcs.user.json");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const std::optional<User> fixture = JSON::From<User>(text);
    ASSERT_TRUE(fixture);
    h.engine().store().SetString("User", text);
    h.engine().store().SetString("UserHash", fixture->userHash);
    h.engine().LoadSceneNow(kLoadingScene);
    for (int i = 0; i < 300 && h.engine().activeScene().buildIndex() != MainController::kBuildIndex; ++i)
        h.Frames(1);
    ASSERT_EQ(h.engine().activeScene().buildIndex(), MainController::kBuildIndex);
    h.Frames(2);
    EXPECT_EQ(h.log().Count("[DATABASE]"), 0u) << "the record reads cleanly";
    const std::vector<PC>& owned = DataBaseController::localUser()->inventory->pc;
    ASSERT_EQ(owned.size(), 3u);
    for (const PC& pc : owned) {
        EXPECT_TRUE(pc.isCompleted()) << pc.hwHash;
        EXPECT_TRUE(pc.GetBuildingExceptions().empty()) << pc.hwHash;
    }
    EXPECT_EQ(TableController::pcCases().size(), 3u);
    EXPECT_EQ(h.driver().FindAny(kDebugButton), nullptr);

    // Once the cases have settled nothing moves, so the window can stop drawing: two frames a few
    // seconds in give the same picture, in the room and with a case carried onto the desk.
    const auto expectRest = [&](const char* where) {
        h.Frames(600);
        engine::DrawList before, after;
        h.engine().BuildDrawList(before);
        h.Frames(1);
        h.engine().BuildDrawList(after);
        EXPECT_TRUE(before == after) << where << ": the picture still changes";
    };
    expectRest("the room");
    ASSERT_TRUE(testing_support::Press3D(h, "1"));
    ASSERT_TRUE(testing_support::Drag3D(h, "PCTable", 20));
    testing_support::Release3D(h);
    h.Frames(1);
    EXPECT_EQ(MainController::ActivePCIndex(), 1);
    expectRest("a case on the desk");
}

} // namespace
