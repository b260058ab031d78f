// The main room's developer button and the languages of its labels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/PC.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "platform/CloudDatabase.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "room/MainController.h"
#include "room/TableController.h"
#include "shell/DebugSettings.h"
#include "shell/LanguagesController.h"
#include "tests/support/Harness.h"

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

TEST_F(RoomWithCatalogue, WithoutTheDebugSettingThereIsNoButtonAndTheAidDoesNothing) {
    ASSERT_FALSE(DebugSettings::Enabled());
    OpenRoom();
    EXPECT_EQ(h.driver().FindAny(kDebugButton), nullptr);
    MainController::Find()->AddRandomPC();
    EXPECT_TRUE(pcs().empty());
    EXPECT_EQ(h.log().Count("AddRandomPC is a developer aid"), 1u);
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

} // namespace
