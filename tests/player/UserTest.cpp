/*
 * Pins the stored text of the player record and the rules of its smaller parts. Most tests build a
 * record in memory, turn it into JSON and compare exact strings, or read text back and look at the
 * fields. JSON::To and JSON::From carry the whole record, while JSON::UTo and JSON::UFrom are used
 * for the small social records. A record read from partial text has empty sub-records, so
 * ProcessNullFields must run before those are used. Only the ban test starts a harness, because it
 * needs a device clock that it can set.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/EditorHelper.h"
#include "core/JSON.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "tests/player/PlayerTestSupport.h"

namespace pcw {
namespace {

using player_test::MemberOf;
using player_test::TopLevelMembers;

// Compares text, not values, so a renamed key, a changed first value or a number that changes type
// fails here: 1000.0 and 100 are told apart by their decimal point.
TEST(UserTest, NewRecordWritesEveryFieldInOrderWithItsFirstValues) {
    const User ann("ann", 0);
    const std::string json = JSON::To(ann);

    // The keys are gathered in the order they are written and compared as a vector, so a missing,
    // extra or moved member fails as well as a renamed one.
    std::vector<std::string> keys;
    for (auto& [k, v] : TopLevelMembers(json))
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"userHash", "userName", "avatarId", "tutorialPassed", "orders",
                                              "stats", "property", "currency", "inventory", "friends",
                                              "dialogReferences", "accountInfo", "skills", "ownShop",
                                              "miningRoom"}));

    // The hash differs from record to record, so the expected text is built from this record's own
    // hash.
    EXPECT_EQ(MemberOf(json, "userHash"), "\"" + ann.userHash + "\"");
    EXPECT_EQ(MemberOf(json, "userName"), "\"ann\"");
    EXPECT_EQ(MemberOf(json, "avatarId"), "0");
    EXPECT_EQ(MemberOf(json, "tutorialPassed"), "false");
    EXPECT_EQ(MemberOf(json, "orders"), R"({"orders":[],"concurrentOrdersLimit":3})");
    EXPECT_EQ(MemberOf(json, "stats"),
              R"({"userLevel":{"name":"NOVICE","levelOrder":0,"expRequired":1000.0,"rewardRep":100,)"
              R"("rewardUSD":200.0,"rewardBTC":0.03},"exp":0.0,"reputation":100,"companyGems":0.0})");
    EXPECT_EQ(
        MemberOf(json, "property"),
        R"({"roomId":0,"maxCapacityPC":2,"cTree":false,"monitor":{"prefabId":0,"model":"FIRST MONITOR",)"
        R"("frequencyLimit":60,"resolution":"1366x768","diagonal":23,"matrix":"TN + Film",)"
        R"("minimumRequirementUserLevel":0,"price":0.0}})");
    EXPECT_EQ(MemberOf(json, "currency"), R"({"usd":500.0,"btc":0.0})");
    EXPECT_EQ(MemberOf(json, "inventory"),
              R"({"pc":[],"pcCase":[],"mb":[],"cpu":[],"vc":[],"ram":[],"hdd":[],)"
              R"("ssd":[],"ps":[],"cool":[],"tg":[],"os":[],"osP":[]})");
    EXPECT_EQ(MemberOf(json, "friends"), R"({"friends":[],"inputFriends":[],"outputFriends":[]})");
    // A new record is not empty here: it starts with one System entry whose reference is -1. The
    // read-back tests below depend on that entry not being added twice.
    EXPECT_EQ(MemberOf(json, "dialogReferences"),
              R"({"dialogReference":[{"userName":"System","reference":-1}]})");
    EXPECT_EQ(MemberOf(json, "accountInfo"),
              R"({"onlineInfo":{"online":true,"lastActivityTime":null},"banInfo":{"banned":false,)"
              R"("banExpiringTime":"0001-01-01T00:00:00","banReason":null},"privacyPolicyAccepted":false})");
    EXPECT_EQ(MemberOf(json, "skills"),
              R"({"skillsDictionary":{"Spreading":1,"SoftwareInstalling":1,"Overclocking":1,"Mining":1}})");
    EXPECT_EQ(
        MemberOf(json, "ownShop"),
        R"({"status":{"bought":false,"adsLeft":4,"setuped":false},"pcLots":[],"parameters":{"name":"Corvash",)"
        R"("logoId":4,"shopLevel":1,"shopReputation":0,"totalEarnedMoney":0.0,"lotsLimit":5}})");
    EXPECT_EQ(
        MemberOf(json, "miningRoom"),
        R"({"miningPC":[],"status":{"bought":false,"adsLeft":4},"parameters":{"roomLevel":1,"pcLimit":5}})");
}

// Each round reads the text of the round before and writes it again, so a change that builds up
// over saves shows. The System entry is the typical risk: a new record already has one, and a
// reader that appended the stored list to it would give two entries after the first round.
TEST(UserTest, RecordReadsBackAsWrittenAndStaysStableOverRepeatedSaves) {
    User ann("ann", 3);
    ann.skills->SetSkillStep(SkillType::Mining, 7);
    ann.currency->USD(96.03);
    // Non-default values are set in several sub-records, so a reader that dropped them and kept
    // the first values could not pass.
    ann.friends->friends.push_back(MiniUser("h1", "bob", 2));
    std::string text = JSON::To(ann);
    for (int i = 0; i < 3; ++i) {
        auto back = JSON::From<User>(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->dialogReferences->dialogReference.size(), 1u) << "the world chat entry stays single";
        EXPECT_EQ(back->currency->USD(), 96.03);
        EXPECT_EQ(back->skills->GetStep(SkillType::Mining), 7);
        const std::string again = JSON::To(*back);
        ASSERT_EQ(again, text) << "round " << i;
        text = again;
    }
}

// The text leaves out whole sub-records such as property, and also single members inside stats and
// skills. The first kind stays empty until ProcessNullFields fills it; the second already has its
// first value.
TEST(UserTest, EmptyRecordHasNoSubRecordsUntilTheyAreFilledAndPresentOnesStay) {
    auto read = JSON::From<User>(
        R"({"userHash":"H","userName":"ann","avatarId":2,"tutorialPassed":true,)"
        R"("stats":{"exp":300.0,"reputation":7},"skills":{"skillsDictionary":{"Spreading":4}}})");
    ASSERT_TRUE(read);
    // Checked before the fill: an absent sub-record tests as false and must not be dereferenced
    // yet.
    EXPECT_FALSE(read->property);
    EXPECT_FALSE(read->currency);
    ProcessNullFields(*read);
    EXPECT_EQ(read->property->roomId, 0);
    EXPECT_EQ(read->property->maxCapacityPC, 2);
    EXPECT_EQ(read->property->monitor.model, "FIRST MONITOR");
    EXPECT_EQ(read->currency->USD(), 500.0);
    EXPECT_EQ(read->stats->reputation, 7) << "a present sub-record is left as read";
    EXPECT_EQ(read->stats->userLevel.name, "NOVICE") << "members it lacks keep their first values";
    EXPECT_EQ(read->skills->GetStep(SkillType::Spreading), 4);
    EXPECT_EQ(read->skills->GetStep(SkillType::Mining), 1)
        << "a skill missing from the stored object reads at step 1";
    EXPECT_EQ(read->dialogReferences->dialogReference.size(), 1u);
}

// All twenty records have the same name and avatar, so the difference must come from the hash
// generation itself. A set drops duplicates, so twenty entries at the end mean that no hash came
// twice.
TEST(UserTest, NewRecordsGetDifferentPlayerHashesOfTwentyFiveCharacters) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        User u("ann", 0);
        ASSERT_EQ(u.userHash.size(), 25u);
        for (char c : u.userHash)
            EXPECT_NE(EditorHelper::kHashAlphabet.find(c), std::string_view::npos);
        seen.insert(u.userHash);
    }
    EXPECT_EQ(seen.size(), 20u);
}

// The three cases change one field each: avatar 1 against 5 stays equal, hash h1 against h2 does
// not, and ann against Ann shows that the nickname is compared with its letter case.
TEST(MiniUserTest, EqualByNicknameAndHashNotAvatar) {
    struct Case {
        MiniUser a, b;
        bool equal;
    } cases[] = {
        {MiniUser("h1", "ann", 1), MiniUser("h1", "ann", 5), true},
        {MiniUser("h1", "ann", 1), MiniUser("h2", "ann", 1), false},
        {MiniUser("h1", "ann", 1), MiniUser("h1", "Ann", 1), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.ToString() << " vs " << c.b.ToString();
        // The unequal operator is checked on its own, so the two operators cannot drift apart.
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(MiniUserTest, ComesFromTheRecordAndHasItsTextForm) {
    User ann("ann", 4);
    const MiniUser me = ann.ToMiniUser();
    EXPECT_EQ(me.userHash, ann.userHash);
    EXPECT_EQ(me.ToString(), "UserHash: " + ann.userHash + "; UserName: ann; AvatarId: 4");
    // The JSON form puts the name before the hash, the reverse of the order in ToString.
    EXPECT_EQ(JSON::UTo(me), R"({"userName":"ann","userHash":")" + ann.userHash + R"(","avatarId":4})");
}

TEST(SocialRecordsTest, PlainFormsOfFriendsAndDialogReferences) {
    Friends f;
    f.inputFriends.push_back(MiniUser("h", "bob", 1));
    EXPECT_EQ(JSON::UTo(f),
              R"({"friends":[],"inputFriends":[{"userName":"bob","userHash":"h","avatarId":1}],)"
              R"("outputFriends":[]})");
    DialogReferences d;
    // The new object already holds the System entry, so this makes two. Reading back must give
    // exactly these two, with the stored list taking the place of the default one.
    d.dialogReference.emplace_back("bob", 12);
    auto back = JSON::UFrom<DialogReferences>(JSON::UTo(d));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dialogReference,
              (std::vector<DialogReference>{DialogReference("System", -1), DialogReference("bob", 12)}));
}

TEST(AccountInfoTest, BanRunsFromTheDeviceClockAndActivityTimeReadsBack) {
    testing_support::Harness h{testing_support::HarnessOptions{.registerGame = false}};
    // The clock must be set before SetBan, which counts the two hours from it: midnight plus two
    // hours gives 02:00:00Z.
    h.deviceClock().Set(std::chrono::sys_days{std::chrono::year{2024} / 3 / 1});
    BanInfo ban;
    ban.SetBan("spam", std::chrono::hours(2));
    EXPECT_TRUE(ban.banned);
    EXPECT_EQ(ban.banReason, "spam");
    EXPECT_EQ(ban.banExpiringTime.ToIso8601(), "2024-03-01T02:00:00Z");

    OnlineInfo online;
    // With no activity time stored the getter returns nothing, so callers must check before they
    // use the result.
    EXPECT_FALSE(online.GetLastActivityTime());
    online.lastActivityTime = "2024-03-01T10:15:00Z";
    ASSERT_TRUE(online.GetLastActivityTime());
    EXPECT_EQ(online.GetLastActivityTime()->Hour(), 10);
}

} // namespace
} // namespace pcw
