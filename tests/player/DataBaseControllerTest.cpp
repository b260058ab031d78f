/*
 * Drives the hub that holds the player's record through start, load and save, and compares the
 * key-value store with the record in memory. HubTest supplies the cloud, HTTP and push services;
 * StartHub creates the hub and runs one frame, after which the tests act through the static calls
 * of DataBaseController. A test either puts text under "User" and loads it, or edits the record in
 * place and saves it, then looks at the store, the log and the notices to the player. Two tests
 * swap in another store before the hub starts. The last test needs no hub and checks the local
 * profile id.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CPU.h"
#include "core/HardWareDB.h"
#include "core/JSON.h"
#include "core/Mining.h"
#include "core/PCLot.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "platform/Ads.h"
#include "platform/CloudDatabase.h"
#include "platform/GameServices.h"
#include "platform/Http.h"
#include "platform/Push.h"
#include "player/CommandRunner.h"
#include "player/DataBaseController.h"
#include "player/SaveNotice.h"
#include "player/User.h"
#include "tests/player/PlayerTestSupport.h"

namespace pcw {
namespace {

constexpr const char* kOneCPU = R"({"cpuList":[{"model":"X1","obj":{"manufacturer":"Maker","model":"X1"}}]})";

// A hub on an in-memory cloud, a scripted time service and a one-CPU catalogue.
struct HubTest : player_test::HubFixture {
    std::shared_ptr<platform::CloudTree> tree = std::make_shared<platform::CloudTree>();
    std::shared_ptr<platform::ScriptedHttpClient> http = std::make_shared<platform::ScriptedHttpClient>();
    std::shared_ptr<platform::PushMessaging> pushClient = std::make_shared<platform::PushMessaging>();
    // The settings read this through a callback that captures the fixture, so a test can change
    // the text and the next hub to start sees the new catalogue.
    std::string catalogue = kOneCPU;

    DataBaseSettings Settings() {
        DataBaseSettings s;
        s.timeServiceAddresses = {"https://time.test/a", "https://time.test/b"};
        s.hardwareController = [this] { return std::optional<std::string>(catalogue); };
        return s;
    }
    // The cloud database is created anew for each hub but on the shared tree, so what one hub
    // writes there is there for the next.
    DataBaseServices Services() {
        DataBaseServices s;
        s.cloud = platform::CloudDatabase::Create(tree);
        s.http = http;
        s.push = pushClient;
        return s;
    }
    engine::GameObject* StartHub(DataBaseSettings settings) {
        engine::GameObject* hub = CreateDataBaseHub(std::move(settings), Services());
        // The hub's start work needs a frame; without it a test would act on a hub that has not
        // started.
        h.Frames(1);
        return hub;
    }
    engine::GameObject* StartHub() { return StartHub(Settings()); }
};

TEST_F(HubTest, SettingTheRecordSavesExactlyItsTextAndItsHash) {
    StartHub();
    User ann("ann", 2);
    const std::string expected = JSON::To(ann);
    // The expected text was taken before this call, so a change made to the record on its way into
    // the hub would show as a difference.
    DataBaseController::SetLocalUser(ann);
    EXPECT_EQ(store->GetString("User"), expected);
    EXPECT_EQ(store->GetString("UserHash"), ann.userHash);
    EXPECT_EQ(DataBaseController::userHash(), ann.userHash);
    EXPECT_EQ(DataBaseController::GetUserReference().PathText(), "/Kestrix/Users/" + ann.userHash);

    // localUser() points at the record in use, so an edit through it is what the next save writes.
    DataBaseController::localUser()->currency->USD(12.34);
    DataBaseController::SaveLocalUser();
    EXPECT_EQ(store->GetString("User"), JSON::To(*DataBaseController::localUser()));
}

TEST_F(HubTest, ARecordWithoutPropertyLoadsWithTheFirstRoomAndMonitor) {
    // Leaves out the property, the currency and the level. The load has to fill the first two and
    // work out the level from the 3000 experience, without paying out level-up rewards: the
    // balance stays at the 500 of a new record.
    store->SetString("User", R"({"userHash":"H1","userName":"ann","avatarId":1,"stats":{"exp":3000.0}})");
    StartHub();
    ASSERT_TRUE(DataBaseController::LoadLocalUser());
    User* u = DataBaseController::localUser();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->property->roomId, 0);
    EXPECT_EQ(u->property->maxCapacityPC, 2);
    EXPECT_EQ(u->property->monitor.model, "FIRST MONITOR");
    EXPECT_EQ(u->currency->USD(), 500.0);
    EXPECT_EQ(u->stats->userLevel.name, "SKILLED") << "the level is corrected after the read";
    EXPECT_EQ(u->stats->reputation, 100) << "without rewards";
    EXPECT_NE(store->GetString("User").find("\"property\":{\"roomId\":0"), std::string::npos)
        << "the filled record is written back";
    EXPECT_EQ(DataBaseController::userHash(), "H1");
}

// Covers text cut off in the middle, a JSON null and an empty string. Each load must fail without
// touching the stored text, copy that text under the unreadable key, and leave the record in
// memory as it was.
TEST_F(HubTest, AnUnreadableRecordIsKeptAndNotReplaced) {
    StartHub();
    DataBaseController::SetLocalUser(User("ann", 0));
    const std::string inUse = JSON::To(*DataBaseController::localUser());
    int hooks = 0;
    DataBaseController::OnUnreadableUser([&] { ++hooks; });

    for (std::string bad :
         {std::string(R"({"userHash":"SECRETHASH","userName":"an)"), std::string("null"), std::string("")}) {
        store->SetString("User", bad);
        // Cleared on each pass, so the counts below belong to this load alone.
        h.log().Clear();
        EXPECT_FALSE(DataBaseController::LoadLocalUser()) << bad;
        EXPECT_TRUE(DataBaseController::userUnreadable());
        EXPECT_EQ(store->GetString("User"), bad) << "the stored text is not overwritten";
        EXPECT_EQ(store->GetString(DataBaseController::kUnreadableUserKey), bad);
        EXPECT_EQ(JSON::To(*DataBaseController::localUser()), inUse) << "the record in use stays";
        EXPECT_EQ(h.log().Count("cannot be read"), 1u);
        EXPECT_EQ(h.log().Count("SECRETHASH"), 0u) << "the reader's error line masks the hash";
    }
    EXPECT_EQ(hooks, 3);

    // One good load clears the unreadable state; no restart of the hub is needed.
    store->SetString("User", inUse);
    EXPECT_TRUE(DataBaseController::LoadLocalUser());
    EXPECT_FALSE(DataBaseController::userUnreadable());
}

// A record that is valid JSON but has faulty fields still loads, without the bad items. Saving it
// then overwrites the original text, so that text is first copied under its own key, where the
// lost parts can still be found.
TEST_F(HubTest, ARecordThatReadsOnlyInPartIsKeptAsideBeforeItIsSaved) {
    struct Case {
        const char* what;
        std::string text;
        bool partly;
    };
    const std::string head = R"({"userHash":"H1","userName":"ann","avatarId":1,)";
    const Case cases[] = {
        {"a balance as text", head + R"("currency":{"usd":"123456.78","btc":0.5}})", true},
        {"faulty PCs", head + R"("inventory":{"pc":[0,null,"x"]}})", true},
        {"a null item", head + R"("inventory":{"cpu":[null]}})", true},
        {"a whole record", head + R"("currency":{"usd":12.5},"inventory":{"pc":[]}})", false},
    };
    StartHub();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the copy kept for an earlier case would still be there, and the whole
        // record at the end would fail its HasKey check.
        store->DeleteKey(DataBaseController::kPartlyUnreadableUserKey);
        store->SetString("User", c.text);
        ASSERT_TRUE(DataBaseController::LoadLocalUser());
        User* u = DataBaseController::localUser();
        EXPECT_TRUE(u->inventory->pc.empty()) << "no blank PC";
        EXPECT_TRUE(u->inventory->cpu.empty());
        EXPECT_EQ(DataBaseController::userPartlyUnreadable(), c.partly);
        EXPECT_EQ(store->GetString("User"), JSON::To(*u)) << "the record read is saved";
        if (c.partly) {
            EXPECT_EQ(store->GetString(DataBaseController::kPartlyUnreadableUserKey), c.text);
        } else {
            EXPECT_FALSE(store->HasKey(DataBaseController::kPartlyUnreadableUserKey));
        }
    }
}

TEST_F(HubTest, ARecordTooLongToReadBackIsNotSavedAndThePlayerIsToldOnce) {
    StartHub();
    std::vector<std::string> told;
    SaveNotice::SetTeller(h.engine(), [&](const std::string& key) { told.push_back(key); });
    User ann("", 0);
    // The length with an empty name. Each plain letter adds one byte and needs no escaping, so a
    // name of the cap minus this length makes the text exactly as long as the cap.
    const size_t bare = JSON::To(ann).size();
    // Right at the reader's cap: saved, and it reads back.
    ann.userName.assign(DataBaseController::kMaxRecordBytes - bare, 'a');
    DataBaseController::SetLocalUser(ann);
    const std::string saved = store->GetString("User");
    ASSERT_EQ(saved.size(), DataBaseController::kMaxRecordBytes);
    EXPECT_TRUE(JSON::From<User>(saved, DataBaseController::kMaxRecordBytes));

    // One byte more could never load: the save before it stays.
    h.log().Clear();
    // The passes are one and two bytes over the cap. Both saves are refused and logged, hence the
    // count of 2, but the player hears of it once.
    for (int i = 0; i < 2; ++i) {
        DataBaseController::localUser()->userName += "b";
        DataBaseController::SaveLocalUser();
    }
    EXPECT_TRUE(store->GetString("User") == saved) << "the last save is kept";
    EXPECT_FALSE(JSON::From<User>(JSON::To(*DataBaseController::localUser()))) << "the reader refuses it";
    EXPECT_EQ(told, std::vector<std::string>{SaveNotice::kSaveFailedKey}) << "told once, not per save";
    EXPECT_EQ(h.log().Count("that can be read back; it is not saved"), 2u);
    EXPECT_TRUE(SaveNotice::failing());

    // Small enough again: saved, and the player is told it works again; a later failure is told again.
    DataBaseController::localUser()->userName = "ann";
    DataBaseController::SaveLocalUser();
    const std::string small = store->GetString("User");
    EXPECT_EQ(small, JSON::To(*DataBaseController::localUser()));
    EXPECT_FALSE(SaveNotice::failing());
    EXPECT_EQ(told, (std::vector<std::string>{SaveNotice::kSaveFailedKey, SaveNotice::kSaveWorksAgainKey}));
    // The name alone fills the cap, so the rest of the record puts the text over it. The success
    // in between ended the first failure, so this one is told as new.
    DataBaseController::localUser()->userName.assign(DataBaseController::kMaxRecordBytes, 'c');
    DataBaseController::SaveLocalUser();
    EXPECT_EQ(told.size(), 3u);
    EXPECT_EQ(told.back(), SaveNotice::kSaveFailedKey);
    EXPECT_TRUE(store->GetString("User") == small);
}

// The override counts only when debug is on; then it also replaces the hash in the store. With
// debug off the stored hash stays, even though tempUserHash is set.
TEST_F(HubTest, TheDeveloperHashOverrideNeedsTheDebugSetting) {
    struct Case {
        bool debug;
        const char* hash;
    } cases[] = {{false, "STORED"}, {true, "DEVELOPER"}};
    for (const auto& c : cases) {
        NewRun();
        // Stored before the hub starts, because the hub settles on its hash during the start.
        store->SetString("UserHash", "STORED");
        DataBaseSettings s = Settings();
        s.debug = c.debug;
        s.tempUserHash = "DEVELOPER";
        engine::GameObject* hub = StartHub(s);
        EXPECT_EQ(DataBaseController::userHash(), c.hash) << "debug " << c.debug;
        EXPECT_EQ(store->GetString("UserHash"), c.hash);

        // Whatever the override, a record in the hub brings its own hash.
        store->SetString("User", R"({"userHash":"RECORD","userName":"ann"})");
        ASSERT_TRUE(DataBaseController::LoadLocalUser());
        EXPECT_EQ(DataBaseController::userHash(), "RECORD");
        EXPECT_EQ(store->GetString("UserHash"), "RECORD");
        // Removed at once, so the next case starts with no hub left over from this one.
        engine::DestroyImmediate(hub);
    }
}

TEST_F(HubTest, StartLoadsTheCatalogueAfreshEachTime) {
    // The loading scene creates a hub whenever it is loaded, while the hub already there is kept
    // across scenes. For a moment there are two, and one must go.
    h.engine().scenes().Register(0, "Loading",
                                 [this](engine::Scene&) { CreateDataBaseHub(Settings(), Services()); });
    h.engine().LoadSceneNow(0);
    h.Frames(1);
    EXPECT_EQ(HardWareDB::cpus().size(), 1u);
    EXPECT_EQ(h.engine().FindAllWithTag("DataBase").size(), 1u);

    // The loading scene again: the new hub starts, rebuilds the lists, and removes itself.
    catalogue = R"({"cpuList":[],"ramList":[{"model":"R","obj":{"manufacturer":"M","model":"R"}}]})";
    h.engine().LoadScene(0);
    h.Frames(3);
    EXPECT_EQ(HardWareDB::cpus().size(), 0u) << "an empty list stays empty";
    EXPECT_EQ(HardWareDB::RAMs().size(), 1u);
    // Both hubs carry the tag, so a count of 1 shows that the extra one is gone.
    EXPECT_EQ(h.engine().FindAllWithTag("DataBase").size(), 1u);
    ASSERT_NE(DataBaseController::Instance(), nullptr);
    EXPECT_TRUE(h.engine().IsKeptAcrossScenes(DataBaseController::Instance()->gameObject()));
}

TEST_F(HubTest, StartInitialisesTheAdsAndGameServices) {
    EXPECT_FALSE(platform::Ads::Current().IsInitialized());
    StartHub();
    EXPECT_TRUE(platform::Ads::Current().IsInitialized());
    EXPECT_EQ(h.log().Count("[ADS CONTROLLER] Initialize("), 1u);
    std::string id;
    // The answer arrives in a later frame, so id is still empty until the Frames call below has
    // run.
    DataBaseController::gameServices().SignIn().Then([&](const std::string& v) { id = v; });
    h.Frames(1);
    EXPECT_EQ(id.size(), 24u);
}

TEST_F(HubTest, MiningAndTheOwnShopReadTheRecordInTheHub) {
    StartHub();
    User ann("ann", 0);
    ann.skills->SetSkillStep(SkillType::Mining, 10);
    ann.currency->BTC(0.5);
    ann.ownShop->parameters.shopLevel = 7;
    DataBaseController::SetLocalUser(ann);
    // Step 10 of the mining skill reads as 0.5. The value comes from the record in the hub, not
    // from a copy held by the mining code.
    EXPECT_FLOAT_EQ(MiningContext::Current().GetMiningSkill(), 0.5f);
    EXPECT_EQ(MiningContext::Current().GetBitcoin(), 0.5);
    // The sum 0.5123456 is cut to five decimals, which gives 0.51234.
    MiningContext::Current().SetBitcoin(0.5 + 0.0123456);
    EXPECT_EQ(DataBaseController::localUser()->currency->BTC(), 0.51234) << "through the rounding setter";
    EXPECT_EQ(OwnShopContext::Current().GetShopLevel(), 7);
}

TEST_F(HubTest, PushEventsAreLoggedWithoutTheToken) {
    StartHub();
    pushClient->DeliverToken("tok-123456");
    pushClient->DeliverMessage("sender-7");
    EXPECT_EQ(h.log().Count("Received Registration Token: "), 1u);
    // The arrival is logged, the token itself is not; both counts are needed to show that.
    EXPECT_EQ(h.log().Count("tok-123456"), 0u);
    EXPECT_EQ(h.log().Count("Received a new message from: sender-7"), 1u);
}

TEST_F(HubTest, TheLogNeverHoldsTheRecordOrThePlayerHash) {
    StartHub();
    User ann("ann", 0);
    DataBaseController::SetLocalUser(ann);
    DataBaseController::LoadLocalUser();
    // Enough experience to raise the level of a new player, so the log also covers a command, its
    // save and the level-up.
    CommandRunner::Of(h.engine()).Run(InlineCommand("Experience", {}, [](User& u) { u.stats->EXP(5000); }));
    h.Advance(2);
    for (const std::string& line : h.log().Lines())
        EXPECT_EQ(line.find(ann.userHash), std::string::npos) << line;
}

// A player with `count` CPUs in stock.
User Stocked(int count) {
    User user("ann", 1);
    for (int i = 0; i < count; ++i) {
        CPU cpu;
        // The hash differs for each CPU, while model and price repeat with periods 97 and 13. CPU
        // 100, for example, is model X3 at 10.5 + 9 = 19.5.
        cpu.hwHash = "CPU" + std::to_string(i);
        cpu.manufacturer = "Maker";
        cpu.model = "X" + std::to_string(i % 97);
        cpu.factoryPrice = 10.5f + static_cast<float>(i % 13);
        user.inventory->cpu.push_back(std::move(cpu));
    }
    return user;
}

// Saves write into the block of an earlier one: whatever it held before, the store gets exactly the
// record's text, as the record grows and shrinks.
TEST_F(HubTest, EverySaveStoresExactlyTheRecordsText) {
    // The store is replaced before the reference is taken and before the hub starts. From here on
    // the test must read through memory, as the fixture's own store is no longer the one in use.
    h.engine().SetStore(std::make_unique<engine::MemoryKeyValueStore>());
    engine::KeyValueStore& memory = h.engine().store();
    StartHub();
    DataBaseController::SetLocalUser(Stocked(2000));
    // The jump from 2000 to 300 would show a leftover tail of the longer text, 2500 makes the text
    // outgrow the earlier ones, and 0 gives an empty list.
    for (int count : {2000, 300, 1999, 2500, 0, 2000}) {
        SCOPED_TRACE(count);
        User& user = *DataBaseController::localUser();
        user.inventory->cpu = Stocked(count).inventory->cpu;
        user.currency->USD(count + 0.25);
        DataBaseController::SaveLocalUser();
        EXPECT_TRUE(memory.GetString("User") == JSON::To(user));
    }
}

// A store that can be told its writes fail.
class FailingStore final : public engine::MemoryKeyValueStore {
public:
    // Changes the report only: writes still land in memory. The reason is filled in even while
    // nothing fails, so a caller must go by the returned value; why may be null.
    bool SavesFailing(std::string* why) const override {
        if (why) *why = "disk full";
        return failing;
    }
    bool failing = false;
};

// The hub tells of a failing store once when it starts and once when it stops, however many saves
// fail in between; the record stays in use meanwhile.
TEST_F(HubTest, AFailingStoreIsToldOnceAndAgainWhenItWorks) {
    auto owned = std::make_unique<FailingStore>();
    // Taken before the pointer is moved. The object keeps its address when the engine takes it
    // over, so the test can still flip the flag.
    FailingStore& failing = *owned;
    h.engine().SetStore(std::move(owned));
    StartHub();
    std::vector<std::string> told;
    SaveNotice::SetTeller(h.engine(), [&](const std::string& key) { told.push_back(key); });
    DataBaseController::SetLocalUser(User("ann", 0));
    h.Frames(2);
    EXPECT_TRUE(told.empty());

    failing.failing = true;
    // Five failing saves, each followed by frames in which the hub can ask the store. The balances
    // run from 100 to 104, and the last one must still be in memory.
    for (int i = 0; i < 5; ++i) {
        DataBaseController::localUser()->currency->USD(100 + i);
        DataBaseController::SaveLocalUser();
        h.Frames(3);
    }
    EXPECT_EQ(told, std::vector<std::string>{SaveNotice::kSaveFailedKey});
    EXPECT_TRUE(SaveNotice::failing());
    EXPECT_EQ(DataBaseController::localUser()->currency->USD(), 104);
    EXPECT_EQ(h.log().Count("[SAVE] The store cannot write (disk full)"), 1u);

    failing.failing = false;
    // No save happens here: the hub notices in its frames alone that the store works again.
    h.Frames(3);
    EXPECT_EQ(told, (std::vector<std::string>{SaveNotice::kSaveFailedKey, SaveNotice::kSaveWorksAgainKey}));
    EXPECT_FALSE(SaveNotice::failing());
    DataBaseController::SaveLocalUser();
    h.Frames(3);
    EXPECT_EQ(told.size(), 2u);
}

// Signs in with two separate service objects on one store. The second must find the id the first
// one made and not make its own.
TEST(GameServicesTest, TheLocalProfileIdIsMadeOnceAndKept) {
    testing_support::Harness h{testing_support::HarnessOptions{.registerGame = false}};
    platform::LocalGameServices first;
    std::string id;
    first.SignIn().Then([&](const std::string& v) { id = v; });
    EXPECT_TRUE(id.empty()) << "the answer comes in a later frame";
    h.Frames(1);
    ASSERT_EQ(id.size(), 24u);
    // The cast matters: isalnum is undefined for negative values, which a plain char can hold.
    for (char c : id)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
    EXPECT_TRUE(first.IsSignedIn());

    platform::LocalGameServices later;
    std::string again;
    later.SignIn().Then([&](const std::string& v) { again = v; });
    h.Frames(1);
    EXPECT_EQ(again, id);
    EXPECT_EQ(h.engine().store().GetString(platform::LocalGameServices::kProfileKey), id);
}

} // namespace
} // namespace pcw
