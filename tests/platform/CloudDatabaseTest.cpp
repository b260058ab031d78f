/*
 * Exercises the shared cloud tree and its clients, first without a file and then on a SQLite file,
 * and ends with the two HTTP clients. A client turns calls on a path into requests and listener
 * reports against the tree it was created with, so two clients of one tree stand for two players.
 * Outcomes arrive with frames: a test makes its calls, runs frames on a harness, and only then
 * looks at a status, a value or what a listener collected. The file tests let go of a tree and
 * open the same path again to see what was kept.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/CloudDatabase.h"
#include "platform/Http.h"
#include "tests/support/Harness.h"

using namespace platform;
using testing_support::Harness;

namespace {

// Gives each test a fresh tree with two clients on it. Members are destroyed in reverse order, so
// the harness, declared first, is built before the clients and outlives them.
struct CloudTest : ::testing::Test {
    Harness h;
    std::shared_ptr<CloudTree> tree = std::make_shared<CloudTree>();
    std::shared_ptr<CloudDatabase> a = CloudDatabase::Create(tree);
    std::shared_ptr<CloudDatabase> b = CloudDatabase::Create(tree);
};

TEST_F(CloudTest, ClientsOfOneTreeSeeEachOthersWritesThroughListeners) {
    std::vector<std::string> seen;
    // The listener is tied to this object's life, which the end of the test relies on. No handle
    // is kept to remove it by hand.
    auto owner = engine::GameObject::Create("Friends");
    b->Root().Child("Kestrix").Child("Users").Child("u1").Child("friends").AddValueChangedListener(
        owner, [&](const DataSnapshot& s) { seen.push_back(s.GetRawJsonValue()); });
    h.Frames(1);
    ASSERT_EQ(seen, std::vector<std::string>{"null"}) << "the current value is reported first";

    // The write is made at u1, one level above the listener. The outer "friends" is the key the
    // listener watches and the inner one belongs to the value, so the report holds only
    // {"friends":[...]} and no currency.
    a->Root().Child("Kestrix").Child("Users").Child("u1").SetRawJsonValueAsync(
        R"({"friends":{"friends":[{"nickName":"ann"}]},"currency":{"usd":10.5}})");
    h.Frames(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], R"({"friends":[{"nickName":"ann"}]})") << "lists read back as arrays";

    // A change elsewhere in the node does not disturb this listener.
    a->Root().Child("Kestrix").Child("Users").Child("u1").Child("currency").SetValueAsync(3);
    h.Frames(2);
    EXPECT_EQ(seen.size(), 2u);

    // The removal that follows would change the watched value, and a live listener would add a
    // third entry. The frame in between lets the destruction take effect before that write is
    // made.
    engine::Destroy(owner);
    h.Frames(1);
    a->Root().Child("Kestrix").Child("Users").Child("u1").Child("friends").RemoveValueAsync();
    h.Frames(2);
    EXPECT_EQ(seen.size(), 2u) << "a listener goes with its owner";
}

// Two engines are two players on one tree: a write made by one player's game reaches the other's
// listener with the listener's own engine in use, and a listener of an engine that is gone hears
// nothing.
TEST(CloudTwoEnginesTest, AListenerHearsAnotherEnginesWriteWithItsOwnEngineInUse) {
    auto tree = std::make_shared<CloudTree>();
    Harness ann;
    Harness bob;
    // Held in an optional so that this engine can be destroyed in the middle of the test while its
    // client and the tree live on.
    std::optional<Harness> gone(std::in_place);
    std::shared_ptr<CloudDatabase> annClient = CloudDatabase::Create(tree);
    std::shared_ptr<CloudDatabase> bobClient = CloudDatabase::Create(tree);
    std::shared_ptr<CloudDatabase> goneClient = CloudDatabase::Create(tree);
    std::vector<std::string> seen;
    engine::Engine* heardIn = nullptr;
    {
        // The guard makes bob's engine the current one for this block, so both the owner object
        // and the listener are made under it. The block ends before any frame runs, so the engine
        // seen in the callback is not left over from here.
        const auto use = bob.Use();
        bobClient->Root().Child("Kestrix").Child("Users").Child("u1").AddValueChangedListener(
            engine::GameObject::Create("Friends"), [&](const DataSnapshot& s) {
                seen.push_back(s.GetRawJsonValue());
                heardIn = &engine::Engine::Current();
            });
    }
    int goneHeard = 0;
    {
        const auto use = gone->Use();
        goneClient->Root().Child("Kestrix").Child("Users").Child("u1").AddValueChangedListener(
            {}, [&](const DataSnapshot&) { ++goneHeard; });
    }
    bob.Frames(1);
    gone->Frames(1);
    ASSERT_EQ(seen, std::vector<std::string>{"null"});
    EXPECT_EQ(heardIn, &bob.engine());
    EXPECT_EQ(goneHeard, 1);
    gone.reset();

    // Cleared so that the later check can only pass if the second report set it again, and not
    // through the first one.
    heardIn = nullptr;
    {
        const auto use = ann.Use();
        annClient->Root().Child("Kestrix").Child("Users").Child("u1").SetValueAsync(5);
    }
    // Order matters: ann's frames carry the write into the tree, and bob's frame then delivers the
    // report. A listener is served by the frames of its own engine, not by the writer's.
    ann.Frames(2);
    bob.Frames(1);
    ASSERT_EQ(seen, (std::vector<std::string>{"null", "5"}));
    EXPECT_EQ(heardIn, &bob.engine()) << "the writer's engine was in use";
    EXPECT_EQ(goneHeard, 1);
}

TEST_F(CloudTest, AddedChildListenerReportsExistingChildrenThenNewOnes) {
    auto dialogs = a->Root().Child("Kestrix").Child("Dialogs").Child("7");
    dialogs.SetRawJsonValueAsync(R"({"m1":{"text":"hi"},"m2":{"text":"yo"}})");
    // Lets the write land before the listeners are added, so that m1 and m2 count as existing
    // children.
    h.Frames(1);
    std::vector<std::string> added, removed;
    // This handle is kept to end the listener later. The handle of the removal listener below is
    // dropped at once, and that listener still has to hear about m1, so dropping a handle does not
    // unregister.
    auto handle = b->Root().Child("Kestrix").Child("Dialogs").Child("7").AddChildAddedListener(
        {}, [&](const DataSnapshot& s) { added.push_back(s.Key()); });
    b->Root().Child("Kestrix").Child("Dialogs").Child("7").AddChildRemovedListener(
        {}, [&](const DataSnapshot& s) { removed.push_back(s.Key()); });
    h.Frames(1);
    EXPECT_EQ(added, (std::vector<std::string>{"m1", "m2"}));
    // One child comes and one goes within the same frame. Each listener must pick out its own kind
    // of change: m3 is added to the first list without m1 and m2 being repeated, and only m1
    // enters the second.
    dialogs.Child("m3").SetRawJsonValueAsync(R"({"text":"new"})");
    dialogs.Child("m1").RemoveValueAsync();
    h.Frames(1);
    EXPECT_EQ(added, (std::vector<std::string>{"m1", "m2", "m3"}));
    EXPECT_EQ(removed, (std::vector<std::string>{"m1"}));
    handle.Remove();
    dialogs.Child("m4").SetRawJsonValueAsync(R"({"text":"x"})");
    h.Frames(1);
    EXPECT_EQ(added.size(), 3u);
}

TEST_F(CloudTest, FailedOrSilentRequestsRunNoSuccessHandler) {
    // Pairs each scripted fault with the status the request must show. Silence is not an error:
    // the request stays pending for as long as the test watches.
    struct Case {
        const char* what;
        CloudDatabase::Fault fault;
        RequestStatus expect;
    } cases[] = {{"fail", CloudDatabase::Fault::Fail, RequestStatus::Failed},
                 {"cancel", CloudDatabase::Fault::Cancel, RequestStatus::Canceled},
                 {"silence", CloudDatabase::Fault::Silence, RequestStatus::Pending}};
    for (const auto& c : cases) {
        // The rule is asked with the operation and the path, but ignores both here, so the read
        // and the write of this round meet the same fault. Setting it again in the next round
        // replaces it.
        a->SetFaultRule([&](CloudDatabase::Operation, const std::vector<std::string>&) { return c.fault; });
        bool ran = false;
        auto read = a->Root().Child("x").GetValueAsync();
        read.Then([&](const DataSnapshot&) { ran = true; });
        auto write = a->Root().Child("x").SetRawJsonValueAsync("1");
        write.Then([&](const Unit&) { ran = true; });
        // More frames than an undelayed request needs, so that a handler run late would still be
        // caught.
        h.Frames(3);
        EXPECT_FALSE(ran) << c.what;
        EXPECT_EQ(read.status(), c.expect) << c.what;
        EXPECT_FALSE(tree->Get({"x"})) << c.what << ": nothing was written";
    }
}

TEST_F(CloudTest, KeysThatCannotBeKeysFailTheRequest) {
    // Besides the empty key and the punctuation, the list has a control character and a byte that
    // is not valid UTF-8. "a/b" shows that Child takes a single key and does not split it into a
    // path.
    for (const char* key : {"", "a.b", "a$", "a#", "a[", "a]", "a/b", "a\x01", "a\xff"}) {
        auto w = a->Root().Child("Kestrix").Child(key).SetRawJsonValueAsync("1");
        h.Frames(1);
        EXPECT_TRUE(w.IsFaulted()) << "key " << key;
    }
    // Keys inside a written value are held to the same rule as keys in the path, so this fails
    // although "ok" is a good key.
    auto bad = a->Root().Child("ok").SetRawJsonValueAsync(R"({"a.b":1})");
    auto notJson = a->Root().Child("ok").SetRawJsonValueAsync("{nope");
    h.Frames(1);
    EXPECT_TRUE(bad.IsFaulted());
    EXPECT_TRUE(notJson.IsFaulted());
    // A refused write leaves no trace, not even the empty parents on its path, such as "Kestrix".
    EXPECT_EQ(tree->root(), nullptr);
}

TEST_F(CloudTest, ReadTellsAbsentFromPresentAndDelaysAreScripted) {
    a->SetDelayFrames(3);
    auto missing = a->Root().Child("PlayerSaves").Child("p1").GetValueAsync();
    // With a delay of 3 the request is still open after three frames and completes on the fourth.
    // With a delay of 0 it completes on the first.
    h.Frames(3);
    EXPECT_FALSE(missing.IsDone());
    h.Frames(1);
    ASSERT_TRUE(missing.IsCompleted());
    // Reading a path that holds nothing is a success whose snapshot does not exist, not a failure.
    // Callers have to check Exists to tell the two apart.
    EXPECT_FALSE(missing.value()->Exists());
    a->SetDelayFrames(0);
    a->Root().Child("PlayerSaves").Child("p1").SetRawJsonValueAsync(R"({"nickName":"ann","avatar":3})");
    // Issued right after the write with no frame between, yet it must see the new value: requests
    // of one client take effect in the order they were made.
    auto present = a->Root().Child("PlayerSaves").Child("p1").GetValueAsync();
    h.Frames(1);
    ASSERT_TRUE(present.value()->Exists());
    EXPECT_EQ(present.value()->Child("avatar").GetRawJsonValue(), "3");
}

// The embedded cloud's file is opened at the tree's first read or change: a launch that never uses
// the tree opens no second database, and one that does sees and keeps everything as before.
TEST(CloudFileTest, ATreeOpenedOnFirstUseOpensItsFileOnlyThenAndKeepsItAsBefore) {
    Harness h;
    const auto file = h.dataDir() / "cloud.db";
    // SQLite keeps this log beside a database that is open in write-ahead mode and removes it when
    // the last connection closes cleanly. The test uses its presence as the sign that the file is
    // open.
    const auto wal = std::filesystem::path(file.string() + "-wal");
    {
        std::string why;
        auto tree = CloudTree::OpenFile(file);
        tree->Set({"Kestrix", "Users", "u1"}, ParseCloudJson(R"({"n":1})", why).value());
        tree->Flush();
    }
    // The checks below depend on this: a log left over from the first tree would look like a file
    // opened too early.
    ASSERT_FALSE(std::filesystem::exists(wal)) << "a closed tree leaves no log";
    auto tree = CloudTree::OpenFileOnFirstUse(file);
    auto db = CloudDatabase::Create(tree);
    auto users = db->Root().Child("Kestrix").Child("Users");
    // Creating the client and building a path reference must not count as use, and neither must
    // frames that pass with no request.
    h.Frames(2);
    EXPECT_FALSE(std::filesystem::exists(wal)) << "the file was opened before the tree was used";

    auto read = users.Child("u1").GetValueAsync();
    h.Frames(1);
    ASSERT_TRUE(read.IsCompleted());
    EXPECT_EQ(read.value()->GetRawJsonValue(), R"({"n":1})");
    EXPECT_TRUE(std::filesystem::exists(wal));
    users.Child("u2").SetRawJsonValueAsync("2");
    h.Frames(1);
    tree->Flush();
    // The client shares the tree, so both pointers are released before the path is opened again.
    db.reset();
    tree.reset();
    auto reopened = CloudTree::OpenFile(file);
    EXPECT_EQ(CloudNodeToJson(reopened->Get({"Kestrix", "Users"})), R"({"u1":{"n":1},"u2":2})");
}

TEST(CloudFileTest, SqliteTreeSurvivesRestartAndBadFileIsMovedAside) {
    Harness h;
    auto file = h.dataDir() / "cloud.db";
    {
        auto tree = CloudTree::OpenFile(file);
        auto db = CloudDatabase::Create(tree);
        db->Root().Child("Kestrix").Child("Users").Child("u1").SetRawJsonValueAsync(R"({"n":[1,2.5,"x"]})");
        h.Frames(1);
        tree->Flush();
    }
    {
        auto tree = CloudTree::OpenFile(file);
        EXPECT_EQ(CloudNodeToJson(tree->Get({"Kestrix", "Users", "u1"})), R"({"n":[1,2.5,"x"]})");
    }
    // Clears any companions left behind so that only the main file is damaged in this case.
    // Removing a file that is not there is no error.
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fputs("this is not a database at all, just some bytes...........", f);
        std::fclose(f);
    }
    auto tree = CloudTree::OpenFile(file);
    EXPECT_EQ(tree->root(), nullptr);
    EXPECT_EQ(h.log().Count("moved aside"), 1u);
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The second iterator, default-constructed, marks the end of the stream. A file that cannot be
    // opened gives an empty string, so a missing file shows up as a mismatch in the caller's
    // comparison.
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are written
    // out and the file is closed before the function returns.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The one file beside `file` that was set aside, or empty.
std::filesystem::path SetAside(const std::filesystem::path& file) {
    std::filesystem::path found;
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path())) {
        const std::string name = e.path().filename().string();
        // The companions carry the same prefix, so they are skipped by their endings:
        // "cloud.db.corrupt-1" would be taken and "cloud.db.corrupt-1-wal" would not. If several
        // matched, the last one listed would win, and listing order is unspecified.
        if (name.starts_with(file.filename().string() + ".corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            found = e.path();
    }
    return found;
}

// The log beside a file holds its newest commits: a bad file goes aside with it, or the log is lost.
TEST(CloudFileTest, ABadFileGoesAsideWithItsCompanions) {
    Harness h;
    auto file = h.dataDir() / "cloud.db";
    WriteBytes(file, "this is not a database at all, just some bytes...........");
    WriteBytes(file.string() + "-wal", "the newest commits");
    WriteBytes(file.string() + "-shm", "shared index");
    {
        auto tree = CloudTree::OpenFile(file);
        EXPECT_EQ(tree->root(), nullptr);
        // Nothing in the test holds the client after this statement and Flush is not called, yet
        // the value must be in the file once the block has closed the tree.
        CloudDatabase::Create(tree)->Root().Child("fresh").SetValueAsync(1);
        h.Frames(1);
    }
    // One message covers the move of all three files.
    EXPECT_EQ(h.log().Count("moved aside to"), 1u);
    const auto moved = SetAside(file);
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(ReadBytes(moved), "this is not a database at all, just some bytes...........");
    EXPECT_EQ(ReadBytes(moved.string() + "-wal"), "the newest commits");
    EXPECT_TRUE(std::filesystem::exists(moved.string() + "-shm"));
    EXPECT_EQ(CloudNodeToJson(CloudTree::OpenFile(file)->root()), R"({"fresh":1})");
}

TEST(CloudFileTest, ATreeThatDoesNotReadIsSetAsideWithAMessage) {
    Harness h;
    auto file = h.dataDir() / "cloud.db";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // The file is a sound SQLite database whose stored JSON breaks off, so opening it works
        // and only parsing the tree fails. This reaches a different path from a file of plain
        // garbage.
        sqlite3_exec(db,
                     "CREATE TABLE tree(id INTEGER PRIMARY KEY, json TEXT NOT NULL);"
                     "INSERT INTO tree VALUES(1, '{\"Kestrix\":{nope');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    auto tree = CloudTree::OpenFile(file);
    EXPECT_EQ(tree->root(), nullptr);
    EXPECT_EQ(h.log().Count("unreadable tree"), 1u);
    EXPECT_EQ(h.log().Count("moved aside to"), 1u);
    EXPECT_FALSE(SetAside(file).empty());
}

// A number the tree could write but not read back once made the whole file unreadable.
TEST(CloudFileTest, EveryNumberReadsBackAfterARestart) {
    Harness h;
    auto file = h.dataDir() / "cloud.db";
    // Picked at the edges: 2^64, 2^63 and -2^63 lie at or just past the limits of 64-bit integers,
    // followed by huge values, the smallest positive double, a fraction with no exact binary form,
    // and whole or half numbers of many digits.
    const double numbers[] = {1.8446744073709552e19,
                              9.2233720368547758e18,
                              -9.2233720368547758e18,
                              1e300,
                              -1.7976931348623157e308,
                              5e-324,
                              0.1,
                              1e15,
                              123456789012.5};
    {
        auto tree = CloudTree::OpenFile(file);
        auto db = CloudDatabase::Create(tree);
        for (size_t i = 0; i < std::size(numbers); ++i) {
            db->Root().Child("n").Child("set" + std::to_string(i)).SetValueAsync(numbers[i]);
            char text[64];
            // Seventeen significant digits are enough to bring any double back exactly. The form
            // varies with the value: 1e15 becomes 1000000000000000, which reads as an integer,
            // while 2^64 becomes 1.8446744073709552e+19.
            std::snprintf(text, sizeof text, "%.17g", numbers[i]);
            db->Root().Child("n").Child("raw" + std::to_string(i)).SetRawJsonValueAsync(text);
        }
        h.Frames(1);
        tree->Flush();
    }
    auto tree = CloudTree::OpenFile(file);
    EXPECT_EQ(h.log().Count("[CLOUD]"), 0u) << "the file read back";
    for (size_t i = 0; i < std::size(numbers); ++i) {
        for (const char* how : {"set", "raw"}) {
            const std::string key = how + std::to_string(i);
            auto node = tree->Get({"n", key});
            ASSERT_TRUE(node) << key;
            // Compared for exact equality, since a value that has merely come close has lost bits
            // on the way through the file.
            EXPECT_EQ(std::strtod(CloudNodeToJson(node).c_str(), nullptr), numbers[i]) << key;
        }
    }
    // 2^64 is one more than the largest unsigned 64-bit integer. The ".0" keeps the text a
    // floating-point number, so a reader does not try to fit it into an integer.
    EXPECT_EQ(CloudNodeToJson(tree->Get({"n", "set0"})), "18446744073709551616.0");
}

TEST(CloudFileTest, AWriteDeeperThanTheReaderReadsFails) {
    Harness h;
    auto file = h.dataDir() / "cloud.db";
    auto tree = CloudTree::OpenFile(file);
    auto db = CloudDatabase::Create(tree);
    auto at = db->Root();
    // Builds a path 120 keys deep, so that a shallow value is enough to reach the depth limit.
    for (int i = 0; i < 120; ++i)
        at = at.Child("k" + std::to_string(i));
    // Wraps the number 1 in the given count of objects: nested(2) gives {"a":{"a":1}}.
    auto nested = [](int levels) {
        std::string s;
        for (int i = 0; i < levels; ++i)
            s += R"({"a":)";
        return s + "1" + std::string(static_cast<size_t>(levels), '}');
    };
    // The limit applies to path and value together. Here 120 keys and 8 nested objects make 128
    // levels, which is accepted; the same value one key lower makes 129 and is refused.
    auto fits = at.SetRawJsonValueAsync(nested(8));
    auto deeper = at.Child("x").SetRawJsonValueAsync(nested(8));
    h.Frames(1);
    EXPECT_TRUE(fits.IsCompleted());
    EXPECT_TRUE(deeper.IsFaulted());
    tree->Flush();
    std::string why;
    // The deepest tree that was accepted must parse again as a whole, or the file could not be
    // read at the next start.
    EXPECT_TRUE(ParseCloudJson(CloudNodeToJson(tree->root()), why)) << why;
}

// A folder that cannot be made: the tree lives in memory, and nothing is said to be moved aside.
TEST(CloudFileTest, AFolderThatCannotBeWrittenKeepsTheTreeInMemoryAndMovesNothing) {
    Harness h;
    // On Linux, /proc does not let ordinary directories be made, so creating the folder fails
    // whatever rights the test runs with.
    auto tree = CloudTree::OpenFile("/proc/pcw-no-such/cloud.db");
    auto db = CloudDatabase::Create(tree);
    db->Root().Child("a").SetRawJsonValueAsync("1");
    h.Frames(1);
    EXPECT_EQ(CloudNodeToJson(tree->Get({"a"})), "1");
    EXPECT_EQ(h.log().Count("moved aside"), 0u);
    EXPECT_EQ(h.log().Count("the tree is kept in memory"), 1u);
}

TEST(HttpTest, ScriptedClientAnswersFailsAndStaysSilent) {
    Harness h;
    ScriptedHttpClient http;
    http.Answer("http://time.test/a", "2019-05-10-14-03-07");
    http.Fail("http://time.test/b");
    http.Silence("http://time.test/c");
    auto ra = http.Get("http://time.test/a", 5, 1024);
    auto rb = http.Get("http://time.test/b", 5, 1024);
    auto rc = http.Get("http://time.test/c", 5, 1024);
    // Same address as the first request but with a cap of 4 bytes, and the scripted body has 19.
    // One scripted answer thus serves several requests, and the cap is applied to each.
    auto rd = http.Get("http://time.test/a", 5, 4);
    h.Frames(1);
    ASSERT_TRUE(ra.IsCompleted());
    EXPECT_EQ(ra.value()->body, "2019-05-10-14-03-07");
    EXPECT_TRUE(rb.IsFaulted());
    EXPECT_FALSE(rc.IsDone());
    EXPECT_TRUE(rd.IsFaulted()) << "a body over the cap is refused";
}

TEST(HttpTest, CurlClientRefusesOtherSchemes) {
    Harness h;
    CurlHttpClient http;
    // The file scheme is one libcurl itself can support, and this path normally exists on Unix
    // systems, so the failure has to come from the client's own check of the scheme and not from a
    // missing file.
    auto r = http.Get("file:///etc/passwd", 1, 1024);
    h.Frames(1);
    EXPECT_TRUE(r.IsFaulted());
}

} // namespace
