// The loading scene as a player meets it: registration, the record from the device or the cloud,
// the failures on the way, and this version's fix-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "room/WorldMapController.h"
#include "startup/GameLoading.h"
#include "startup/Registration.h"
#include "startup/VersionController.h"
#include "tests/startup/StartUpTestSupport.h"

namespace pcw {
namespace {

using start_up_test::StartUpFixture;

// Runs the loading scene to the main room and checks the screen, the device store and the cloud.
// The starting state chooses the path: a stored User record is read from the device, a UserHash
// alone sends the game to the cloud, and an empty store leads to registration. Some failures hold
// the game in scene 0 with a popup and a retry or a choice; the room is scene 1. Tests therefore
// fill the store, the cloud and the fault rules before Start, then advance until the wanted scene.
// The version fix-up stores a key once it has run.
const std::string kPanel = "Canvas/RegistrationPanel/Window/";
const std::string kNickname = kPanel + "NicknameStep/NicknameInputField";
const std::string kNext = kPanel + "NicknameStep/NextButton";
const std::string kPopup = "Canvas/PopupDialog";

std::string Key() {
    return VersionController::KeyOf(engine::Engine::Current().device().ApplicationVersion());
}

struct StartUp : StartUpFixture {
    // The -1 for a missing circle lies outside the alpha range, so a test that expects 0 also
    // proves that the circle exists.
    float LoadingAlpha() {
        engine::GameObject* circle = h.Find("Canvas/LoadingCircle");
        return circle ? circle->GetComponent<engine::CanvasGroup>()->alpha : -1;
    }
    // Types a nickname that is accepted and picks the avatar.
    void Register(const std::string& nickname, int avatar) {
        // Typing appends, so the field must be empty here. The first wait lets the nickname step
        // give way to the avatars, the second follows the pick that ends the registration.
        ASSERT_TRUE(h.Type(kNickname, nickname));
        ASSERT_TRUE(h.Tap(kNext));
        h.Advance(0.6);
        ASSERT_TRUE(h.Tap(kPanel + "AvatarStep/Avatars/Avatar" + std::to_string(avatar)));
        h.Advance(0.4);
    }
};

TEST(NicknameRules, RefusedAndAcceptedNicknames) {
    struct Case {
        std::string nickname;
        bool allowed;
    };
    // Length is counted in characters, from 2 to 20, not in bytes: the umlaut followed by l passes
    // at three bytes, the umlaut alone fails at two. Blanks are refused at the ends but allowed
    // inside, and bytes that are not proper UTF-8 are refused outright.
    const std::vector<Case> cases{
        {"a", false},
        {"ab", true},
        {"a b", true},
        {"Max_01-x", true},
        {"\xc3\x9cl", true}, // two characters, three bytes
        {"\xc3\x9c", false}, // one character, two bytes
        {"%ab", false},
        {"a%b", false},
        {"ab.", false},
        {"  ", false},
        {" ab", false},
        {"ab ", false},
        {"ab\xc2\xa0", false}, // a no-break blank at the end
        {"a\tb", false},
        {"ab\x7f", false},
        {"a\xc2\x85z", false},   // a C1 control character
        {"\xff\xfe", false},     // not UTF-8
        {"\xc0\xaf\x61", false}, // an overlong slash
        {"12345678901234567890", true},
        {"123456789012345678901", false},
        {"\xd0\x98\xd0\xb3\xd0\xbe\xd1\x80\xd1\x8c", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Registration::IsAllowedNickname(c.nickname, Registration::kDefaultNotAllowedSymbols),
                  c.allowed)
            << "\"" << c.nickname << "\"";
    // Each refused symbol of the setting, and each character a cloud key cannot hold, wherever it stands.
    std::string symbols = std::string(Registration::kDefaultNotAllowedSymbols) + "#$[]";
    // Pins the size of the setting, so that a symbol added or dropped shows up here. With the four
    // cloud key characters the loop tries 21 symbols at three places, 63 nicknames of three
    // characters, so that none can fail for its length.
    EXPECT_EQ(Registration::kDefaultNotAllowedSymbols.size(), 17u);
    for (char s : symbols)
        for (const std::string& nickname :
             {std::string(1, s) + "ab", "a" + std::string(1, s) + "b", "ab" + std::string(1, s)})
            EXPECT_FALSE(Registration::IsAllowedNickname(nickname, Registration::kDefaultNotAllowedSymbols))
                << nickname;
    // With an empty setting the @ sign passes, while the full stop and # are still refused: cloud
    // keys are guarded apart from the setting.
    EXPECT_TRUE(Registration::IsAllowedNickname("a@b", "")) << "the setting decides the symbols";
    EXPECT_FALSE(Registration::IsAllowedNickname("a.b", "")) << "a cloud key holds no full stop";
    EXPECT_FALSE(Registration::IsAllowedNickname("a#b", "")) << "whatever it says of cloud keys";
}

TEST_F(StartUp, NewPlayerRegistersAndEntersTheRoomBehindTheCurtain) {
    Start();
    ASSERT_TRUE(h.IsShown("Canvas/RegistrationPanel"));
    EXPECT_EQ(LoadingAlpha(), 0) << "no loading indicator over the registration";
    EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "GameLoadingLogs.log"));

    // A nickname of one character: the native dialog, and the panel stays.
    ASSERT_TRUE(h.Type(kNickname, "a"));
    ASSERT_TRUE(h.Tap(kNext));
    h.Advance(0.3);
    ASSERT_TRUE(h.IsShown(kPopup));
    EXPECT_EQ(h.TextOf(kPopup + "/Window/Title"), "Invalid nickname");
    EXPECT_EQ(
        h.TextOf(kPopup + "/Window/Text"),
        "This nickname cannot be used. Please choose another one.\nA nickname needs at least 2 characters.");
    EXPECT_FALSE(h.Tap(kNext)) << "the dialog is modal";
    ASSERT_TRUE(h.Tap(kPopup + "/Window/OkButton"));
    h.Advance(0.5);
    EXPECT_FALSE(h.IsShown(kPopup));
    EXPECT_TRUE(h.IsShown(kPanel + "NicknameStep"));
    EXPECT_FALSE(h.IsShown(kPanel + "AvatarStep"));

    // The refused a is still in the field, so this makes ab, the shortest nickname allowed.
    ASSERT_TRUE(h.Type(kNickname, "b"));
    ASSERT_TRUE(h.Tap(kNext));
    h.Advance(0.6);
    EXPECT_FALSE(h.IsShown(kPanel + "NicknameStep"));
    ASSERT_TRUE(h.IsShown(kPanel + "AvatarStep"));
    auto* registration = h.Find("Canvas/RegistrationPanel")->GetComponent<Registration>();
    ASSERT_TRUE(registration->registratingUser);
    EXPECT_EQ(registration->registratingUser->avatarId, 0) << "avatar 0 until one is picked";
    EXPECT_FALSE(store().HasKey("User")) << "nothing is stored before the panel closed";

    double roomLoadedAt = -1;
    bool storedBeforeRoom = false;
    h.engine().OnSceneLoaded({}, [&](engine::Scene& s) {
        // Counts the first load of the room alone; later loads must not move the time the clip is
        // measured from. The store is looked at inside the callback, because after
        // AdvanceUntilScene it could no longer be told whether saving came first.
        if (s.buildIndex() != 1 || roomLoadedAt >= 0) return;
        roomLoadedAt = h.engine().time().time;
        storedBeforeRoom = store().HasKey("User");
    });
    ASSERT_TRUE(h.Tap(kPanel + "AvatarStep/Avatars/Avatar3"));
    ASSERT_TRUE(AdvanceUntilScene(1));
    EXPECT_TRUE(storedBeforeRoom);

    std::optional<User> stored = StoredUser();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->userName, "ab");
    EXPECT_EQ(stored->avatarId, 3);
    // The hash must be the same in the store, in the record and in the cloud path, since a later
    // start that has just the hash looks up the node by it.
    ASSERT_EQ(store().GetString("UserHash").size(), 25u);
    EXPECT_EQ(store().GetString("UserHash"), stored->userHash);
    EXPECT_EQ(DataBaseController::GetUserReference().PathText(), "/Kestrix/Users/" + stored->userHash);

    // "Flayer" plays two seconds after the room has loaded, on the loader kept across the load.
    double flayerAt = -1;
    for (int i = 0; i < 60 * 4 && flayerAt < 0; ++i) {
        h.Frames(1);
        const auto clips = h.ClipsPlayed(GameLoading::kObjectName);
        if (!clips.empty() && clips.back() == GameLoading::kFlayerClip) flayerAt = h.engine().time().time;
    }
    ASSERT_GE(flayerAt, 0) << "Flayer never played";
    EXPECT_GE(flayerAt - roomLoadedAt, 2.0 - 1e-6);
    // The clip may start at most one and a half frames late, which is 0.025 seconds; the small
    // allowance on the lower bound absorbs rounding in the summed time.
    EXPECT_LT(flayerAt - roomLoadedAt, 2.0 + 1.5 / 60);
    h.Advance(1);
    EXPECT_EQ(h.Find(GameLoading::kObjectName), nullptr) << "the loader goes at the end of its clip";
}

TEST_F(StartUp, AStoredRecordIsReadFromTheDeviceWithoutAskingTheCloud) {
    User user = StoreRecord("dev", 2);
    Start();
    ASSERT_TRUE(AdvanceUntilScene(1));
    EXPECT_EQ(cloud->requestCount(), 0);
    ASSERT_NE(DataBaseController::localUser(), nullptr);
    EXPECT_EQ(DataBaseController::localUser()->userHash, user.userHash);
    EXPECT_EQ(DataBaseController::localUser()->avatarId, 2);
}

TEST_F(StartUp, WithoutInternetTheCloudPathStopsAndOffersARetry) {
    User user("cloudy", 4);
    // The hash is stored without the record, which is what sends the start to the cloud.
    store().SetString("UserHash", user.userHash);
    PutNode({"Kestrix", "Users", user.userHash}, JSON::To(user));
    h.engine().device().SetInternetReachable(false);
    Start();
    ASSERT_TRUE(h.IsShown(kPopup));
    EXPECT_EQ(h.TextOf(kPopup + "/Window/Text"),
              "An internet connection is needed to download your saved game.");
    h.Advance(5);
    EXPECT_EQ(scene(), 0) << "the main room is never loaded";
    // The connection is checked before asking, so no request is even tried.
    EXPECT_EQ(cloud->requestCount(), 0);
    EXPECT_FALSE(store().HasKey(Key())) << "the fix-up has not run, so its key is not stored";

    ASSERT_TRUE(h.Tap(kPopup + "/Window/OkButton"));
    h.Advance(0.5);
    h.engine().device().SetInternetReachable(true);
    ASSERT_TRUE(h.Tap("Canvas/RetryButton"));
    ASSERT_TRUE(AdvanceUntilScene(1));
    EXPECT_EQ(DataBaseController::localUser()->userName, "cloudy");
    EXPECT_EQ(store().GetInt(Key()), 1);
}

struct CloudReadFault : StartUp, ::testing::WithParamInterface<platform::CloudDatabase::Fault> {};

TEST_P(CloudReadFault, ShowsThePopupAndARetryInsteadOfASilentScreen) {
    // No node is put under this hash, so the same start meets first the fault and then, after the
    // retry, a missing record.
    store().SetString("UserHash", "HashWithoutANode");
    const auto fault = GetParam();
    cloud->SetFaultRule(
        [fault](platform::CloudDatabase::Operation, const std::vector<std::string>&) { return fault; });
    Start();
    h.Frames(3);
    ASSERT_TRUE(h.IsShown(kPopup));
    EXPECT_EQ(h.TextOf(kPopup + "/Window/Text"),
              "An internet connection is needed to download your saved game.");
    EXPECT_TRUE(h.IsShown("Canvas/RetryButton"));
    // A failed read must not pass for a missing record: registering now would start a new game
    // over one that may still be in the cloud.
    EXPECT_FALSE(h.IsShown("Canvas/RegistrationPanel"));

    // Once the cloud answers, the missing node leads to a registration with a new hash.
    cloud->SetFaultRule({});
    ASSERT_TRUE(h.Tap(kPopup + "/Window/OkButton"));
    h.Advance(0.5);
    ASSERT_TRUE(h.Tap("Canvas/RetryButton"));
    h.Frames(3);
    EXPECT_FALSE(h.IsShown("Canvas/RetryButton"));
    ASSERT_TRUE(h.IsShown("Canvas/RegistrationPanel"));
    Register("newbie", 1);
    ASSERT_TRUE(AdvanceUntilScene(1));
    // With no node to carry on, the old hash is given up; the test with a partial node shows the
    // other outcome, where the hash stays.
    EXPECT_NE(store().GetString("UserHash"), "HashWithoutANode");
    EXPECT_EQ(store().GetString("UserHash"), DataBaseController::localUser()->userHash);
}

// Both faults answer the request, one as failed and one as cancelled, and both must end in the
// same popup and retry.
INSTANTIATE_TEST_SUITE_P(FailedAndCancelled, CloudReadFault,
                         ::testing::Values(platform::CloudDatabase::Fault::Fail,
                                           platform::CloudDatabase::Fault::Cancel));

TEST_F(StartUp, ARecordFromTheCloudArrivesWithoutOrdersCustomersPCsOrConsent) {
    User user("traveller", 5);
    user.stats->reputation = 37;
    user.accountInfo->privacyPolicyAccepted = true;
    user.orders->orders.resize(2);
    // The three PCs differ in their source: the first keeps the default, the second is given by a
    // task and the third is bought. Only TASK1 is dropped, so two remain in their old order.
    user.inventory->pc.resize(3);
    user.inventory->pc[0].hwHash = "OWN01";
    user.inventory->pc[1].hwHash = "TASK1";
    user.inventory->pc[1].source = HWSourceType::GivenByTask;
    user.inventory->pc[2].hwHash = "BUY01";
    user.inventory->pc[2].source = HWSourceType::Bought;
    user.currency->USD(1234.5);
    store().SetString("UserHash", user.userHash);
    PutNode({"Kestrix", "Users", user.userHash}, JSON::To(user));

    bool storedBeforeRoom = false;
    h.engine().OnSceneLoaded({}, [&](engine::Scene& s) {
        if (s.buildIndex() == 1) storedBeforeRoom = store().HasKey("User");
    });
    Start();
    ASSERT_TRUE(AdvanceUntilScene(1));
    EXPECT_TRUE(storedBeforeRoom);
    const User* u = DataBaseController::localUser();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->userName, "traveller");
    EXPECT_TRUE(u->orders->orders.empty());
    ASSERT_EQ(u->inventory->pc.size(), 2u);
    EXPECT_EQ(u->inventory->pc[0].hwHash, "OWN01");
    EXPECT_EQ(u->inventory->pc[1].hwHash, "BUY01");
    // Reputation 37 becomes 100 and the consent flag is cleared, while the balance of 1234.5 comes
    // through unchanged.
    EXPECT_EQ(u->stats->reputation, 100);
    EXPECT_FALSE(u->accountInfo->privacyPolicyAccepted);
    EXPECT_EQ(u->currency->USD(), 1234.5);
    EXPECT_EQ(store().GetString("User"), JSON::To(*u));
}

TEST_F(StartUp, ANodeWithoutAWholeRecordRegistersAndKeepsItsHashAndParts) {
    const std::string hash = "KeptHash0123456789abcdefg";
    store().SetString("UserHash", hash);
    // The node has balances, friends and dialog references but no name, hash or stats of the
    // player, so it cannot be taken as a record. The parts that are there must still be carried
    // into the new one.
    PutNode(
        {"Kestrix", "Users", hash},
        R"({"currency":{"usd":77.5,"btc":0.25},"friends":{"friends":[{"userName":"pal","userHash":"P1","avatarId":2}]},)"
        R"("dialogReferences":{"dialogReference":[{"userName":"System","reference":-1},{"userName":"pal","reference":7}]}})");
    Start();
    ASSERT_TRUE(h.IsShown("Canvas/RegistrationPanel"));
    Register("returner", 6);
    ASSERT_TRUE(AdvanceUntilScene(1));
    const User* u = DataBaseController::localUser();
    ASSERT_NE(u, nullptr);
    // The hash is kept so that the new record goes on under the same node as the parts it took
    // over. Name and avatar come from the registration, the balances 77.5 and 0.25 from the node.
    EXPECT_EQ(u->userHash, hash);
    EXPECT_EQ(store().GetString("UserHash"), hash);
    EXPECT_EQ(u->userName, "returner");
    EXPECT_EQ(u->avatarId, 6);
    EXPECT_EQ(u->currency->USD(), 77.5);
    EXPECT_EQ(u->currency->BTC(), 0.25);
    ASSERT_EQ(u->friends->friends.size(), 1u);
    EXPECT_EQ(u->friends->friends[0].userName, "pal");
    ASSERT_EQ(u->dialogReferences->dialogReference.size(), 2u);
    EXPECT_EQ(u->dialogReferences->dialogReference[1].reference, 7);
}

TEST_F(StartUp, AnUnreadableRecordIsKeptAndThePlayerChoosesANewGame) {
    // Cut off right after a colon, so no JSON value can be read from it. The hash stored next to
    // it does not send the start to the cloud; the player is asked instead.
    const std::string bad = R"({"userHash":"H","userName":)";
    store().SetString("User", bad);
    store().SetString("UserHash", "H");
    Start();
    ASSERT_TRUE(h.IsShown(kPopup));
    EXPECT_EQ(h.TextOf(kPopup + "/Window/Text"),
              "Your saved game could not be read. A copy of it has been kept on this device.");
    EXPECT_EQ(store().GetString(DataBaseController::kUnreadableUserKey), bad);
    EXPECT_EQ(store().GetString("User"), bad) << "nothing overwrites it before the player chose";
    h.Advance(3);
    EXPECT_EQ(scene(), 0);
    EXPECT_EQ(store().GetString("User"), bad);

    ASSERT_TRUE(h.Tap(kPopup + "/Window/OkButton"));
    h.Advance(0.5);
    ASSERT_TRUE(h.Tap("Canvas/ChoicePanel/NewGameButton"));
    h.Frames(2);
    Register("fresh", 2);
    ASSERT_TRUE(AdvanceUntilScene(1));
    EXPECT_EQ(StoredUser()->userName, "fresh");
    // By now User holds the new game, and the old text has to survive under its separate key.
    EXPECT_EQ(store().GetString(DataBaseController::kUnreadableUserKey), bad);
}

TEST_F(StartUp, ARecordThatReadsInPartIsKeptAsideAndThePlayerIsToldInTheRoom) {
    User user = StoreRecord("partly", 1);
    std::string text = JSON::To(user);
    const std::string usd = "\"usd\":500.0";
    // Without a match, find gives npos and the replace below would throw, so a change in how
    // balances are written is caught here first.
    ASSERT_NE(text.find(usd), std::string::npos);
    // The balance becomes a quoted text where a number belongs, so the JSON still parses but this
    // field does not. That is what separates this path from the unreadable record, which stops the
    // start.
    text.replace(text.find(usd), usd.size(), "\"usd\":\"123456.78\"");
    store().SetString("User", text);
    Start();
    ASSERT_TRUE(AdvanceUntilScene(1));
    EXPECT_EQ(store().GetString(DataBaseController::kPartlyUnreadableUserKey), text);
    EXPECT_NE(store().GetString("User"), text) << "the record read is saved after the copy";
    h.Advance(3); // the curtain lifts
    ASSERT_TRUE(h.IsShown(kPopup));
    EXPECT_EQ(h.TextOf(kPopup + "/Window/Text"),
              "Part of your saved game could not be read and was reset. A copy of the saved game as it "
              "was has been kept on this device.");
    ASSERT_TRUE(h.Tap(kPopup + "/Window/OkButton"));
    h.Advance(0.5);
    EXPECT_FALSE(h.IsShown(kPopup));

    // The next start reads the saved record whole and says nothing.
    Start();
    ASSERT_TRUE(AdvanceUntilScene(1));
    h.Advance(3);
    EXPECT_FALSE(h.IsShown(kPopup));
    EXPECT_EQ(store().GetString(DataBaseController::kPartlyUnreadableUserKey), text);
}

// A run started at another scene (--scene N) meets the stored record there, as the room does
// after the loading scene; a later load of the loading scene goes to the room again.
TEST_F(StartUp, ARunStartedAtAnotherSceneLoadsTheRecordFirst) {
    // A balance other than the 500 that StoreRecord gives shows that the scene got this very
    // record and not a fresh one.
    User stored = StoreRecord("direct", 4);
    stored.currency->USD(1234.5);
    store().SetString("User", JSON::To(stored));
    ASSERT_TRUE(StartThroughLoadingScene(h.engine(), 1));
    ASSERT_TRUE(AdvanceUntilScene(1));
    h.Frames(2);
    ASSERT_NE(DataBaseController::localUser(), nullptr);
    EXPECT_EQ(DataBaseController::localUser()->userName, "direct");
    EXPECT_EQ(DataBaseController::localUser()->currency->USD(), 1234.5);
    EXPECT_EQ(h.TextOf("Canvas/Header/Nickname"), "direct");

    // Restart begins a new run, so the loading scene has to be set up again before a record is
    // stored for it.
    h.Restart();
    start_up_test::SetUpLoadingScene(cloud, gameServices);
    StoreRecord("mapper", 2);
    ASSERT_TRUE(StartThroughLoadingScene(h.engine(), WorldMapController::kBuildIndex));
    ASSERT_TRUE(AdvanceUntilScene(WorldMapController::kBuildIndex));
    ASSERT_NE(DataBaseController::localUser(), nullptr);
    EXPECT_EQ(DataBaseController::localUser()->userName, "mapper");
    h.Advance(3);
    h.engine().LoadScene(kLoadingScene);
    EXPECT_TRUE(AdvanceUntilScene(1)) << "the hand-over is for the first load only";

    EXPECT_FALSE(StartThroughLoadingScene(h.engine(), 77));
}

// A store file that is not a readable store (random bytes, cut short) is set aside by the store; the
// player hears of it, with the name it was kept under, before any registration, and may restore.
TEST_F(StartUp, AStoreFileThatCannotBeReadIsToldWithItsNameAndTheRestoreIsOffered) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;
    };
    const std::vector<Case> cases = {
        {"random bytes",
         [](const std::filesystem::path& f) {
             std::mt19937 rng(3);
             std::string bytes(8192, '\0');
             for (char& b : bytes)
                 b = static_cast<char>(rng());
             std::ofstream(f, std::ios::binary) << bytes;
         }},
        {"cut short",
         [](const std::filesystem::path& f) {
             {
                 // The inner block closes the store before its file is cut. The filler of 200
                 // values of 600 characters, about 120,000 in all, makes the file large enough
                 // that cutting it in half removes real content.
                 auto full = engine::OpenSqliteStore(f);
                 for (int i = 0; i < 200; ++i)
                     full->SetString("Filler" + std::to_string(i), std::string(600, 'x'));
                 full->SetString("User", JSON::To(User("lost", 1)));
             }
             std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.Restart();
        start_up_test::SetUpLoadingScene(cloud, gameServices);
        const std::filesystem::path file = h.dataDir() / "store.db";
        c.spoil(file);
        // Opening is what moves the damaged file out of the way, so the file must be spoiled
        // before this line and opening() asked after it.
        h.engine().SetStore(engine::OpenSqliteStore(file));
        const std::filesystem::path keptAs = h.engine().store().opening().setAside;
        ASSERT_FALSE(keptAs.empty());
        ASSERT_TRUE(std::filesystem::exists(keptAs));

        Start();
        ASSERT_TRUE(h.IsShown(kPopup));
        EXPECT_EQ(h.TextOf(kPopup + "/Window/Text"),
                  "Your saved game could not be read. It was kept as " + keptAs.filename().string() +
                      ". You can restore your cloud copy or start a new game.");
        EXPECT_FALSE(h.IsShown("Canvas/RegistrationPanel")) << "nothing starts before the player chose";
        ASSERT_TRUE(h.Tap(kPopup + "/Window/OkButton"));
        h.Advance(0.5);
        ASSERT_TRUE(h.Tap("Canvas/ChoicePanel/RestoreButton"));
        h.Frames(2);
        EXPECT_TRUE(h.IsShown("Canvas/RestorePanelWindow/RestoringPanel"));
        // Looking into the restore and closing it must not use up the choice: the new game button
        // has to work afterwards.
        ASSERT_TRUE(h.Tap("Canvas/RestorePanelWindow/CloseButton"));
        h.Frames(1);
        ASSERT_TRUE(h.Tap("Canvas/ChoicePanel/NewGameButton"));
        h.Frames(2);
        Register("anew", 2);
        ASSERT_TRUE(AdvanceUntilScene(1));
        EXPECT_EQ(StoredUser()->userName, "anew");
        EXPECT_TRUE(std::filesystem::exists(keptAs)) << "the unreadable file stays where the player was told";
    }
}

// A store that keeps nothing (the data folder cannot be written) is told to the player and logged,
// and the game goes on.
TEST_F(StartUp, AStoreKeptOnlyInMemoryTellsThatProgressWillNotBeSaved) {
    auto memory = std::make_unique<engine::MemoryKeyValueStore>();
    // Sets by hand what a failed opening would report. It has to happen before the move, which
    // leaves memory empty.
    memory->SetOpening(
        {.setAside = {}, .inMemoryOnly = true, .why = "cannot open: unable to open database file"});
    h.engine().SetStore(std::move(memory));
    Start();
    ASSERT_TRUE(h.IsShown(kPopup));
    EXPECT_EQ(h.TextOf(kPopup + "/Window/Text"),
              "Your progress will not be saved: the game's data folder cannot be written. You can play, but "
              "nothing is kept when you quit.");
    EXPECT_EQ(h.log().Count("cannot be written (cannot open: unable to open database file); this run's "
                            "progress will not be saved"),
              1u);
    // Nothing was set aside here, so the messages about a damaged file must not appear along with
    // this one.
    EXPECT_EQ(h.log().Count("moved aside"), 0u);
    EXPECT_EQ(h.log().Count("kept as"), 0u);
    ASSERT_TRUE(h.Tap(kPopup + "/Window/OkButton"));
    h.Advance(0.5);
    Register("ephemeral", 1);
    ASSERT_TRUE(AdvanceUntilScene(1));
    EXPECT_EQ(DataBaseController::localUser()->userName, "ephemeral");
}

TEST_F(StartUp, TheVersionFixUpRunsOnceAtTheFirstStartOfAVersion) {
    User user = StoreRecord("miner", 1);
    // A negative balance is what the fix-up resets to 0, which makes it visible whether it ran.
    user.currency->BTC(-0.5);
    store().SetString("User", JSON::To(user));
    const std::string version = h.engine().device().ApplicationVersion();
    const std::string prefix = "[Version Controller] Key [ Version_Injection_" + version + " ] ";

    Start();
    EXPECT_EQ(h.log().Count(prefix + "Exists: False"), 1u);
    ASSERT_TRUE(AdvanceUntilScene(1));
    EXPECT_EQ(h.log().Count(prefix + "Injection complete"), 1u);
    EXPECT_EQ(DataBaseController::localUser()->currency->BTC(), 0.0);
    EXPECT_EQ(StoredUser()->currency->BTC(), 0.0) << "saved after the fix-up";
    EXPECT_EQ(store().GetInt(Key()), 1);

    // The second start of the same version: the line ends in True and the balance is not looked at.
    h.Advance(3);
    // The negative balance is put back so that a second run of the fix-up would show, and the log
    // is cleared so that the counts below start from zero.
    store().SetString("User", JSON::To(user));
    h.log().Clear();
    // Loading the scene again stands for a second start; the key in the store is still there, so
    // the fix-up is passed over and -0.5 stays.
    h.engine().LoadSceneNow(pcw::kLoadingScene);
    h.Frames(2);
    EXPECT_EQ(h.log().Count(prefix + "Exists: True"), 1u);
    ASSERT_TRUE(AdvanceUntilScene(1));
    EXPECT_EQ(h.log().Count(prefix + "Injection complete"), 0u);
    EXPECT_EQ(DataBaseController::localUser()->currency->BTC(), -0.5);
}

} // namespace
} // namespace pcw
