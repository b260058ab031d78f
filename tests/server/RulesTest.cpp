// The gateway's access rules and tree helpers, on their own.
#include <gtest/gtest.h>

#include "Rules.h"
#include "Tree.h"

using namespace server;

namespace {

// EXPECT is used because ASSERT can't stand in a function that returns a value; a path that fails
// to split is reported and the test goes on.
Path P(const char* text) {
    Path p;
    EXPECT_TRUE(SplitPath(text, p)) << text;
    return p;
}

// Each row is one question to Allowed, mostly in pairs that differ in a single thing, so that a
// rule made too wide or too narrow fails one of the two.
TEST(RulesTest, EachPathGrantsWhatItsRuleSays) {
    const Player ann{"annhash", "ann-sid"};
    // This sender carries the hash of the asking player. The forged message names another player,
    // and writing it is refused in both dialogs and company dialogs.
    const Json mine = Json::parse(R"({"sender":{"userName":"ann","userHash":"annhash"},"messageText":"hi"})");
    const Json forged =
        Json::parse(R"({"sender":{"userName":"bob","userHash":"bobhash"},"messageText":"hi"})");
    struct Case {
        const char* path;
        Action action;
        // The data to be written. For a Call it is the operation's name, and a null Write is a
        // removal: a single message may be removed though null has no sender to compare, but the
        // whole messages node may not.
        Json value;
        // Opens the Tests branch and nothing more: Elsewhere stays closed even with it set.
        bool testArea;
        bool allowed;
    } cases[] = {
        {"Kestrix/Users/annhash", Action::Write, 1, false, true},
        {"/Kestrix/Users/annhash/inventory/h1", Action::Write, 1, false, true},
        {"Kestrix/Users/annhash/currency/usd", Action::Add, 1, false, true},
        {"Kestrix/Users/bobhash/friends", Action::Write, 1, false, false},
        {"Kestrix/Users/bobhash/friends", Action::Read, Json(), false, true},
        {"Kestrix/Users", Action::Read, Json(), false, false},
        {"Kestrix/Users", Action::Write, Json(), false, false},
        {"Kestrix", Action::Write, Json(), false, false},
        {"", Action::Read, Json(), false, false},
        {"Kestrix/UserNames/ann", Action::Read, Json(), false, true},
        {"Kestrix/UserNames/ann", Action::Write, 1, false, false},
        {"Kestrix/Dialogs/freeId", Action::Add, 1, false, true},
        {"Kestrix/Dialogs/freeId", Action::Write, 1, false, false},
        {"Kestrix/Dialogs/7/messages/m3", Action::Write, mine, false, true},
        {"Kestrix/Dialogs/7/messages/m3", Action::Write, forged, false, false},
        {"Kestrix/Dialogs/7/messages/m3", Action::Write, Json(), false, true},
        {"Kestrix/Dialogs/7/messages/m3", Action::Write, 5, false, false},
        {"Kestrix/Dialogs/7/messages", Action::Write, Json(), false, false},
        {"Kestrix/Dialogs/7", Action::Read, Json(), false, true},
        {"CompaniesHandler", Action::Read, Json(), false, true},
        {"CompaniesHandler/companies/0/members", Action::Write, 1, false, false},
        {"CompaniesDialogsSystem/c1/m0", Action::Write, mine, false, true},
        {"CompaniesDialogsSystem/c1/m0", Action::Write, forged, false, false},
        {"CompaniesInventoriesSystem/c1/items", Action::Write, 1, false, false},
        {"PlayerSaves/ann-sid/1", Action::Write, 1, false, true},
        {"PlayerSaves/bob-sid/1", Action::Read, Json(), false, false},
        {"Tests/x/y", Action::Write, 1, false, false},
        {"Tests/x/y", Action::Write, 1, true, true},
        {"Elsewhere/x", Action::Read, Json(), true, false},
        {"Kestrix/Dialogs/7/messages/m3", Action::Call, "trade-accept", false, true},
        {"Kestrix/Dialogs/7/messages/m3", Action::Call, "trade", false, false},
        {"Kestrix/Dialogs/7/messages/m3", Action::Call, "", false, false},
        {"Kestrix/Users/bobhash/inventory", Action::Call, "trade-accept", false, false},
    };
    // The action is printed as a number because a scoped enum has no stream output of its own.
    for (const auto& c : cases)
        EXPECT_EQ(Allowed(ann, c.action, P(c.path), c.value, c.testArea), c.allowed)
            << c.path << " action " << static_cast<int>(c.action);
    // A player without a sign-in id owns no account copy, not even one keyed by nothing.
    EXPECT_FALSE(Allowed(Player{"h", ""}, Action::Read, Path{"PlayerSaves", ""}, Json(), false));
    // Only a signed-in player calls an operation.
    EXPECT_FALSE(Allowed(Player{}, Action::Call, P("Kestrix/Dialogs/7/messages/m3"), "trade-accept", false));
}

// An empty key is refused between two slashes and after a trailing one, but a single leading slash
// is accepted, as the rule table uses it. A lone slash is the root, a path without keys.
TEST(RulesTest, PathsWithKeysThatCannotBeKeysAreRefused) {
    Path p;
    for (const char* bad : {"a//b", "a/b.c", "a/$x", "a/#", "a/[0]", "/a/b/"})
        EXPECT_FALSE(SplitPath(bad, p)) << bad;
    EXPECT_TRUE(SplitPath("/", p));
    EXPECT_TRUE(p.empty());
}

// Entry 1 of the list holds only an empty object, so it goes. The others keep their own positions,
// 0 and 2, and are not moved together.
TEST(TreeTest, ListsBecomeKeyedObjectsAndEmptiesGo) {
    EXPECT_EQ(Normalised(Json::parse(R"({"a":[1,{"b":{}},3],"c":{}})")).dump(), R"({"a":{"0":1,"2":3}})");
    Json doc = Json::parse(R"({"x":{"y":1}})");
    // The 1 says where in the path to begin: the document already stands for "n", so only x and y
    // are followed inside it.
    PutAt(doc, {"n", "x", "y"}, 1, Json());
    EXPECT_TRUE(doc.is_null()) << "removing the last leaf removes its parents";
    // Starting from null, the missing parent "a" is made on the way.
    PutAt(doc, {"n", "a", "b"}, 1, 2);
    EXPECT_EQ(At(doc, {"n", "a", "b"}, 1), 2);
}

// 9007199254740993 is 2^53 + 1, which a double can't hold. Summed as doubles it would round to
// ...992 and stay there after adding 1, so whole numbers must be added as integers. A sum that
// comes out whole is written without a fraction: 2.5 + 0.5 gives 3.
TEST(TreeTest, SumsKeepWholeNumbersExact) {
    struct Case {
        const char* start;
        double delta;
        const char* sum; // empty: refused
    } cases[] = {{"null", 5, "5"},  {"9007199254740993", 1, "9007199254740994"},
                 {"2", 0.5, "2.5"}, {"2.5", 0.5, "3"},
                 {"\"x\"", 1, ""},  {"{\"a\":1}", 1, ""}};
    for (const auto& c : cases) {
        // Null counts as zero here, while a string or an object can't be added to and makes AddTo
        // return false.
        Json v = Json::parse(c.start);
        const bool ok = AddTo(v, c.delta);
        EXPECT_EQ(ok, *c.sum != '\0') << c.start;
        if (ok) {
            EXPECT_EQ(v.dump(), c.sum) << c.start;
        }
    }
}

} // namespace
