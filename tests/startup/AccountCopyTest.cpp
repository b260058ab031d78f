// The account copy panel: its buttons after the sign-in and the copy check, upload, download and
// the refusals that keep the player's progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "startup/RestoringController.h"
#include "tests/startup/StartUpTestSupport.h"

namespace pcw {
namespace {

// Drives the account copy panel through taps and frames against a simulated cloud, and reads the
// outcome from button states, labels, clips, the cloud tree and the device store. A test first
// enters the room with a stored record, often places a copy under PlayerSaves and the player's id,
// then opens the panel, which signs in and checks that copy. The order matters, since the buttons
// depend on what the check found when the panel opened. Fault rules on the cloud stand in for lost
// or failed requests, and one test reaches the panel from the loading screen instead.
const std::string kPanel = "Canvas/RestoringPanel/";
const std::string kUpload = kPanel + "UploadButton";
const std::string kDownload = kPanel + "DownloadButton";

// A player in the room who opens the account copy panel.
struct AccountCopy : start_up_test::StartUpFixture {
    User owner;

    // The record is written again after StoreRecord because the consent flag is changed afterwards
    // in memory. With consent already given, the room has no reason to raise its consent panel
    // over the one under test.
    void EnterRoom() {
        owner = StoreRecord("owner", 1);
        owner.accountInfo->privacyPolicyAccepted = true;
        store().SetString("User", JSON::To(owner));
        Start();
        ASSERT_TRUE(AdvanceUntilScene(1));
        h.Advance(3); // the curtain is gone
    }
    void OpenPanel() {
        ASSERT_NE(h.engine().templates().Instantiate(RestoringController::kTemplate, h.Find("Canvas")),
                  nullptr);
        h.Frames(3); // the sign-in, then the copy check
    }
    void PutCopy(const std::string& json) { PutNode({"PlayerSaves", gameServices->id}, json); }
    // The defaults differ from what a restored record ends with: reputation 5 and 40 gems are
    // reset on the way in, while the 4321 dollars must come through.
    User OtherPlayer(int reputation = 5, float gems = 40) {
        User other("elsewhere", 7);
        other.stats->reputation = reputation;
        other.stats->companyGems = gems;
        other.currency->USD(4321);
        return other;
    }

    bool Usable(const std::string& button) {
        engine::GameObject* o = h.Find(button);
        return o && o->GetComponent<engine::Button>()->interactable;
    }
    // Counts as loading when the circle is active and both text and icon are not, so a
    // half-switched button gives false. A child that is not found counts as inactive.
    bool Loading(const std::string& button) {
        auto active = [&](const std::string& child) {
            engine::GameObject* o = h.driver().FindAny(button + "/" + child);
            return o && o->activeSelf();
        };
        return active("LoadingCircle") && !active("Text") && !active("Icon");
    }
    std::string Label(const std::string& button) { return h.TextOf(button + "/Text"); }
    void TapTwice(const std::string& button) {
        ASSERT_TRUE(h.Tap(button));
        ASSERT_TRUE(h.Tap(button));
    }
};

struct CopyCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table capture nothing; the owner is passed
    // in because its record is made only when the test runs EnterRoom.
    std::string (*copy)(const User& owner); // empty text: no copy
    bool usable;
};

struct CopyCheck : AccountCopy, ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyCheck, TheDownloadButtonIsUsableOnlyForTheCopyOfAnotherRecord) {
    EnterRoom();
    if (std::string copy = GetParam().copy(owner); !copy.empty()) PutCopy(copy);
    OpenPanel();
    EXPECT_FALSE(Loading(kUpload));
    EXPECT_FALSE(Loading(kDownload));
    EXPECT_TRUE(Usable(kUpload));
    EXPECT_EQ(Usable(kDownload), GetParam().usable);
}

// Only otherPlayer makes the download usable: samePlayer carries the owner's own hash, and
// noWholeRecord is readable JSON without a hash or the rest of a record. The last lambda turns
// what into the test name, which GoogleTest wants unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Copies, CopyCheck,
    ::testing::Values(
        CopyCase{"none", [](const User&) { return std::string(); }, false},
        CopyCase{"samePlayer", [](const User& o) { return JSON::To(o); }, false},
        CopyCase{"otherPlayer", [](const User&) { return JSON::To(User("elsewhere", 7)); }, true},
        CopyCase{"noWholeRecord", [](const User&) { return std::string(R"({"userName":"x","avatarId":2})"); },
                 false}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.what); });

TEST_F(AccountCopy, ButtonsWaitInTheirLoadingStateUntilTheAnswers) {
    EnterRoom();
    // Silence leaves requests under PlayerSaves without an answer, while the rest of the cloud
    // works. The panel is created by hand below because OpenPanel would run three frames and skip
    // the state before the sign-in.
    cloud->SetFaultRule([](platform::CloudDatabase::Operation, const std::vector<std::string>& path) {
        return path.front() == "PlayerSaves" ? platform::CloudDatabase::Fault::Silence
                                             : platform::CloudDatabase::Fault::None;
    });
    ASSERT_NE(h.engine().templates().Instantiate(RestoringController::kTemplate, h.Find("Canvas")), nullptr);
    EXPECT_TRUE(Loading(kUpload));
    EXPECT_TRUE(Loading(kDownload));
    EXPECT_FALSE(Usable(kUpload));
    EXPECT_FALSE(Usable(kDownload));
    h.Frames(3);
    // Signed in, but whose copy an upload would replace is not known yet.
    EXPECT_TRUE(Loading(kUpload)) << "the copy check has not answered";
    EXPECT_FALSE(Usable(kUpload));
    EXPECT_TRUE(Loading(kDownload)) << "the copy check has not answered";
    EXPECT_FALSE(Usable(kDownload));
}

TEST_F(AccountCopy, AFailedSignInSaysWhomToWriteToAndLeavesBothButtonsWaiting) {
    EnterRoom();
    gameServices->fail = true;
    OpenPanel();
    h.Advance(0.3);
    ASSERT_TRUE(h.IsShown("Canvas/PopupDialog"));
    const std::string text = h.TextOf("Canvas/PopupDialog/Window/Text");
    // rfind with position 0 can match just at the start, so this is a test for a prefix; the
    // address after it is checked by its @ sign alone.
    EXPECT_EQ(text.rfind("Game services sign-in failed! Please contact the developers: ", 0), 0u) << text;
    EXPECT_NE(text.find("@"), std::string::npos) << "ends with the support address";
    EXPECT_TRUE(Loading(kUpload));
    EXPECT_TRUE(Loading(kDownload));
    EXPECT_FALSE(Usable(kUpload));
}

TEST_F(AccountCopy, UploadKeepsOneCopyAndAsksTwiceBeforeReplacingAnotherPlayersCopy) {
    EnterRoom();
    User other = OtherPlayer();
    PutCopy(JSON::To(other));
    OpenPanel();
    ASSERT_TRUE(Usable(kDownload));

    ASSERT_TRUE(h.Tap(kUpload));
    h.Frames(2);
    EXPECT_EQ(Label(kUpload), "Tap again to replace the other game's copy");
    EXPECT_EQ(JSON::From<User>(Node({"PlayerSaves", gameServices->id}))->userHash, other.userHash)
        << "nothing is written on the first tap";

    ASSERT_TRUE(h.Tap(kUpload));
    h.Frames(3);
    auto copy = JSON::From<User>(Node({"PlayerSaves", gameServices->id}));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->userHash, owner.userHash);
    // Texts are compared so that the whole record counts, not chosen fields. ProcessNullFields
    // first puts back the lists that came out of the cloud as missing, or an empty list would make
    // the texts differ.
    EXPECT_EQ(JSON::To(ProcessNullFields(*copy)), JSON::To(*DataBaseController::localUser()))
        << "the whole record (the cloud keeps no empty list)";
    EXPECT_EQ(h.ClipsPlayed(kUpload).back(), RestoringController::kSuccessClip);
    EXPECT_EQ(Label(kUpload), "Upload copy");
    EXPECT_FALSE(Usable(kDownload)) << "the copy now holds this very record";

    // A second upload of the same player's copy asks nothing and replaces it.
    DataBaseController::localUser()->currency->USD(999);
    // The changed balance is saved before the upload; 999 has to come from the second upload,
    // because the first was finished before it was set.
    DataBaseController::SaveLocalUser();
    ASSERT_TRUE(h.Tap(kUpload));
    h.Frames(3);
    EXPECT_EQ(JSON::From<User>(Node({"PlayerSaves", gameServices->id}))->currency->USD(), 999.0);
    EXPECT_EQ(tree->Get({"PlayerSaves"})->children.size(), 1u) << "one copy per player id";
}

TEST_F(AccountCopy, UntilTheCopyIsCheckedAnUploadCannotReplaceAnotherPlayersCopy) {
    EnterRoom();
    const User other = OtherPlayer();
    PutCopy(JSON::To(other));
    // Only reads are silenced, so a write would still go through. An untouched copy afterwards
    // therefore shows that the panel held the upload back, not the fault rule.
    cloud->SetFaultRule([](platform::CloudDatabase::Operation op, const std::vector<std::string>& path) {
        return op == platform::CloudDatabase::Operation::Read && path.front() == "PlayerSaves"
                   ? platform::CloudDatabase::Fault::Silence
                   : platform::CloudDatabase::Fault::None;
    });
    engine::GameObject* panel =
        h.engine().templates().Instantiate(RestoringController::kTemplate, h.Find("Canvas"));
    ASSERT_NE(panel, nullptr);
    h.Frames(3); // signed in; the check has not answered
    EXPECT_FALSE(h.Tap(kUpload)) << "the upload button is off";
    panel->GetComponent<RestoringController>()->UploadSave(); // a tap that came through anyway
    h.Frames(3);
    EXPECT_EQ(JSON::From<User>(Node({"PlayerSaves", gameServices->id}))->userHash, other.userHash)
        << "the other player's copy is untouched";

    // Once the check answers, the first tap asks, and the status says when the copy is saved.
    cloud->SetFaultRule({});
    // Hiding and showing the panel starts a new check, so the test need not wait for the silenced
    // one.
    panel->SetActive(false);
    panel->SetActive(true);
    h.Frames(3);
    ASSERT_TRUE(Usable(kUpload));
    EXPECT_EQ(h.TextOf(kPanel + "Status"), "");
    ASSERT_TRUE(h.Tap(kUpload));
    h.Frames(3);
    EXPECT_EQ(Label(kUpload), "Tap again to replace the other game's copy");
    EXPECT_EQ(JSON::From<User>(Node({"PlayerSaves", gameServices->id}))->userHash, other.userHash);
    ASSERT_TRUE(h.Tap(kUpload));
    h.Frames(3);
    EXPECT_EQ(JSON::From<User>(Node({"PlayerSaves", gameServices->id}))->userHash, owner.userHash);
    EXPECT_EQ(h.TextOf(kPanel + "Status"), "Your copy is saved in the cloud.");
}

TEST_F(AccountCopy, AFailedUploadPlaysTheErrorClip) {
    EnterRoom();
    OpenPanel();
    // Set after OpenPanel and for writes alone, so the check has finished and found no copy. With
    // nothing to replace, one tap starts the upload.
    cloud->SetFaultRule([](platform::CloudDatabase::Operation op, const std::vector<std::string>&) {
        return op == platform::CloudDatabase::Operation::Write ? platform::CloudDatabase::Fault::Fail
                                                               : platform::CloudDatabase::Fault::None;
    });
    ASSERT_TRUE(h.Tap(kUpload));
    h.Frames(3);
    EXPECT_EQ(h.ClipsPlayed(kUpload).back(), RestoringController::kErrorClip);
    EXPECT_FALSE(Loading(kUpload));
    EXPECT_EQ(tree->Get({"PlayerSaves"}), nullptr);
    EXPECT_EQ(h.TextOf(kPanel + "Status"), "The copy could not be saved. Please try again later.");
}

TEST_F(AccountCopy, DownloadReplacesTheRecordAfterASecondTapAndRestarts) {
    EnterRoom();
    User other = OtherPlayer(5, 40);
    PutCopy(JSON::To(other));
    const std::string before = store().GetString("User");
    OpenPanel();
    ASSERT_TRUE(Usable(kDownload));

    ASSERT_TRUE(h.Tap(kDownload));
    h.Frames(3);
    EXPECT_EQ(Label(kDownload), "Tap again to replace your progress here");
    EXPECT_EQ(DataBaseController::localUser()->userHash, owner.userHash)
        << "nothing replaced on the first tap";

    ASSERT_TRUE(h.Tap(kDownload));
    ASSERT_TRUE(AdvanceUntilScene(0, 1));
    EXPECT_EQ(store().GetString(RestoringController::kBackupKey), before) << "the replaced record is kept";
    ASSERT_TRUE(AdvanceUntilScene(1));
    const User* u = DataBaseController::localUser();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->userHash, other.userHash);
    EXPECT_EQ(u->userName, "elsewhere");
    // A downloaded record is not taken over unchanged: reputation 5 becomes 100 and 40 gems become
    // 0, while the balance stays 4321.
    EXPECT_EQ(u->stats->reputation, 100);
    EXPECT_EQ(u->stats->companyGems, 0.0f);
    EXPECT_EQ(u->currency->USD(), 4321.0);
    EXPECT_EQ(store().GetString("UserHash"), other.userHash);
    EXPECT_EQ(StoredUser()->stats->reputation, 100);
}

struct BadCopy : AccountCopy, ::testing::WithParamInterface<const char*> {};

// A good copy is needed when the panel opens, or the download button would be off. Swapping it
// afterwards shows that the download judges what it fetches itself rather than relying on the
// earlier check.
TEST_P(BadCopy, IsRefusedAndNothingIsReplaced) {
    EnterRoom();
    PutCopy(JSON::To(OtherPlayer()));
    OpenPanel();
    ASSERT_TRUE(Usable(kDownload));
    PutCopy(GetParam()); // the copy changes after the check
    const std::string before = store().GetString("User");
    TapTwice(kDownload);
    h.Frames(3);
    EXPECT_EQ(h.ClipsPlayed(kDownload).back(), RestoringController::kErrorClip);
    EXPECT_EQ(scene(), 1);
    EXPECT_EQ(store().GetString("User"), before);
    EXPECT_FALSE(store().HasKey(RestoringController::kBackupKey));
    EXPECT_EQ(DataBaseController::localUser()->userHash, owner.userHash);
}

// Each text is valid JSON but not a whole record: a name alone, a bare string, a record without
// stats and currency, and one without a name and inventory.
INSTANTIATE_TEST_SUITE_P(
    Copies, BadCopy,
    ::testing::Values(R"({"userName":"x"})", R"("just a text")",
                      R"({"userHash":"H","userName":"x","inventory":{}})",
                      R"({"userHash":"H","stats":{"reputation":3},"currency":{"usd":1}})"));

// Starts without EnterRoom, since a broken record stops the game at the loading screen. The popup
// has to be closed before the choice panel is tapped, and the copy panel sits under another parent
// there, so its paths differ from kPanel.
TEST_F(AccountCopy, AnUnreadableRecordCanBeReplacedByTheAccountCopyFromTheLoadingScreen) {
    User other = OtherPlayer();
    PutCopy(JSON::To(other));
    const std::string bad = "{broken";
    store().SetString("User", bad);
    Start();
    h.Advance(0.3);
    ASSERT_TRUE(h.Tap("Canvas/PopupDialog/Window/OkButton"));
    h.Advance(0.5);
    ASSERT_TRUE(h.Tap("Canvas/ChoicePanel/RestoreButton"));
    h.Frames(3);
    const std::string panel = "Canvas/RestorePanelWindow/RestoringPanel/";
    EXPECT_FALSE(Usable(panel + "UploadButton")) << "no record to upload";
    ASSERT_TRUE(Usable(panel + "DownloadButton"));
    TapTwice(panel + "DownloadButton");
    ASSERT_TRUE(AdvanceUntilScene(0, 1));
    EXPECT_EQ(store().GetString(RestoringController::kBackupKey), bad);
    ASSERT_TRUE(AdvanceUntilScene(1));
    EXPECT_EQ(DataBaseController::localUser()->userHash, other.userHash);
}

} // namespace
} // namespace pcw
