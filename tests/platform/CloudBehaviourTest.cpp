// One set of behaviour tests for every cloud store: the in-process tree, the tree in an SQLite file,
// and (when PCW_CLOUD_URL names a running gateway) the networked store.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "platform/CloudDatabase.h"
#include "tests/platform/CloudStores.h"
#include "tests/support/Harness.h"

using namespace platform;
using testing_support::Harness;

namespace {

// Each test runs once for each store that cloud_test::Stores() lists, so a test may rely just on
// what all of them promise. Requests and listeners are answered while frames run, which is why the
// tests wait through Settle instead of reading a result straight after the call.
class CloudBehaviourTest : public ::testing::TestWithParam<cloud_test::Store> {
protected:
    // The harness must stay declared before connect: members are initialised in the order of
    // declaration, and open(h) needs a harness that already exists.
    Harness h;
    cloud_test::Connector connect = GetParam().open(h);

    // Each call connects anew, so two clients in one test stand for two separate players on the
    // same store.
    std::shared_ptr<CloudDatabase> Client() { return CloudDatabase::Create(connect()); }
    // A node of this test's own, so that tests sharing one server do not meet.
    DatabaseReference Base(const std::shared_ptr<CloudDatabase>& db) const {
        // The key is new at each call, so two calls give two different nodes. Tests in which
        // several clients share a node make one key themselves and build the path from it for each
        // client.
        return db->Root().Child(cloud_test::kTestRoot).Child(cloud_test::UniqueKey());
    }
    // Runs frames until pred holds; false when it never did.
    bool Settle(const std::function<bool()>& pred, int seconds = 20) {
        // A steady clock is used because it does not jump when the system time is set. The
        // condition is tested before the first frame, so one that already holds costs nothing.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (int frame = 0; !pred(); ++frame) {
            if (std::chrono::steady_clock::now() > until) return false;
            h.Frames(1);
            // A networked store needs real time for its answers, so the loop sleeps a little
            // between frames. The local stores need frames alone, and about 5000 of them without
            // success end the wait long before the seconds run out.
            if (GetParam().remote)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            else if (frame > 5000)
                return false;
        }
        return true;
    }
};

TEST_P(CloudBehaviourTest, ClientsHearEveryWriteInWriteOrderTheirOwnToo) {
    auto a = Client(), b = Client();
    const std::string ns = cloud_test::UniqueKey();
    auto at = [&](const std::shared_ptr<CloudDatabase>& db) {
        return db->Root().Child(cloud_test::kTestRoot).Child(ns).Child("counter");
    };
    std::vector<std::string> heardByB, heardByA;
    at(b).AddValueChangedListener({},
                                  [&](const DataSnapshot& s) { heardByB.push_back(s.GetRawJsonValue()); });
    at(a).AddValueChangedListener({},
                                  [&](const DataSnapshot& s) { heardByA.push_back(s.GetRawJsonValue()); });
    // Both listeners must have their first value before the writing starts. Otherwise a listener
    // could begin at a later number, and "null" would be missing at the head of its list.
    ASSERT_TRUE(Settle([&] { return heardByA.size() == 1 && heardByB.size() == 1; }));
    std::vector<std::string> expect{"null"};
    Request<Unit> last;
    for (int i = 1; i <= 20; ++i) {
        // The twenty writes go out without waiting for one another, so the order heard is the
        // order the store keeps, not one forced by the test. With the leading "null" each list
        // should have 21 entries.
        last = at(a).SetValueAsync(i);
        expect.push_back(std::to_string(i));
    }
    // The wait asks for at least the expected number, so a surplus event shows up as a difference
    // in the lists below and not as a timeout.
    ASSERT_TRUE(Settle([&] { return heardByB.size() >= expect.size() && heardByA.size() >= expect.size(); }));
    EXPECT_TRUE(last.IsCompleted());
    EXPECT_EQ(heardByB, expect) << "every write, in the order it was made";
    EXPECT_EQ(heardByA, expect) << "the writer hears its own writes";
}

TEST_P(CloudBehaviourTest, TransactionsUnderContentionLoseNoIncrement) {
    // The expected total is 8 x 25 = 200 for a local store and 8 x 20 = 160 for a networked one.
    const int clients = 8, each = GetParam().remote ? 20 : 25;
    const std::string ns = cloud_test::UniqueKey();
    std::vector<std::shared_ptr<CloudDatabase>> dbs;
    int done = 0, failed = 0, attempts = 0;
    // Runs one client's increments as a chain: each finished transaction starts the next with one
    // less to go, and zero counts the client as done. A client thus has one transaction under way
    // at a time, and the contention is between clients.
    std::function<void(int, int)> next = [&](int c, int left) {
        if (left == 0) {
            ++done;
            return;
        }
        auto r = dbs[c]
                     ->Root()
                     .Child(cloud_test::kTestRoot)
                     .Child(ns)
                     .Child("n")
                     .RunTransactionAsync(
                         [](const DataSnapshot& s) {
                             // The store may call this again with a newer value when another
                             // client got in first, so it must work from the snapshot alone and
                             // change nothing outside. A node that does not exist yet counts as 0.
                             const long long n = s.Exists() ? std::stoll(s.GetRawJsonValue()) : 0;
                             return std::optional<std::string>(std::to_string(n + 1));
                         },
                         1000);
        // c and left are copied because this call of next has returned by the time the result
        // arrives.
        r.Then([&, c, left](const DatabaseReference::TransactionResult& t) {
            attempts += t.attempts;
            next(c, left - 1);
        });
        // A failure ends the client's chain, as nothing starts its next transaction. Each client
        // therefore ends in done or in failed, and the wait below can compare their sum with the
        // number of clients.
        r.OnFailure({}, [&](RequestStatus, const std::string&) { ++failed; });
    };
    for (int c = 0; c < clients; ++c) {
        dbs.push_back(Client());
        next(c, each);
    }
    ASSERT_TRUE(Settle([&] { return done + failed == clients; }, 120));
    EXPECT_EQ(failed, 0);
    auto read = dbs[0]->Root().Child(cloud_test::kTestRoot).Child(ns).Child("n").GetValueAsync();
    ASSERT_TRUE(Settle([&] { return read.IsDone(); }));
    EXPECT_EQ(read.value()->GetRawJsonValue(), std::to_string(clients * each));
    // Without a single repeated attempt the right total would prove little, as the clients would
    // simply have taken turns.
    EXPECT_GT(attempts, clients * each) << "the clients did contend";
}

TEST_P(CloudBehaviourTest, ATransactionGivesUpAfterItsAttemptsAndAnAbortWritesNothing) {
    if (GetParam().remote) GTEST_SKIP() << "needs the order of writes within one process";
    auto a = Client(), b = Client();
    auto value = Base(a).Child("v");
    // Another client changes the value between every read and write of the transaction.
    int changes = 0;
    // The function runs after the value was read and before the result is written. By writing
    // through the other client right there, it makes each attempt's reading out of date.
    auto failing = value.RunTransactionAsync(
        [&](const DataSnapshot&) {
            // The path is rebuilt key by key on the other client, because Base would give it a
            // different node.
            auto other = b->Root();
            for (const auto& k : value.path())
                other = other.Child(k);
            other.SetValueAsync(++changes);
            return std::optional<std::string>("\"mine\"");
        },
        3);
    ASSERT_TRUE(Settle([&] { return failing.IsDone(); }));
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_EQ(changes, 3) << "three attempts, then no more";

    // An empty result is the way to abort. The request then completes without a fault, and
    // committed tells that nothing was written.
    auto aborted =
        value.RunTransactionAsync([](const DataSnapshot&) { return std::optional<std::string>(); });
    ASSERT_TRUE(Settle([&] { return aborted.IsDone(); }));
    ASSERT_TRUE(aborted.IsCompleted());
    EXPECT_FALSE(aborted.value()->committed);
    auto read = value.GetValueAsync();
    ASSERT_TRUE(Settle([&] { return read.IsDone(); }));
    // The node still holds the other client's third write: neither the text "mine" nor the abort
    // has touched it.
    EXPECT_EQ(read.value()->GetRawJsonValue(), "3");
}

TEST_P(CloudBehaviourTest, WriteIfAbsentHasOneWinner) {
    const std::string ns = cloud_test::UniqueKey();
    std::vector<std::shared_ptr<CloudDatabase>> dbs;
    std::vector<Request<bool>> tries;
    // All six tries are sent before any is waited for, each with its own sender number, so the
    // stored text tells whose write stayed.
    for (int c = 0; c < 6; ++c) {
        dbs.push_back(Client());
        tries.push_back(dbs.back()
                            ->Root()
                            .Child(cloud_test::kTestRoot)
                            .Child(ns)
                            .Child("m7")
                            .SetRawJsonValueIfAbsentAsync(R"({"sender":)" + std::to_string(c) + "}"));
    }
    ASSERT_TRUE(Settle([&] {
        for (auto& t : tries)
            if (!t.IsDone()) return false;
        return true;
    }));
    int winner = -1, wins = 0;
    for (int c = 0; c < 6; ++c) {
        ASSERT_TRUE(tries[c].IsCompleted());
        // Losing is not a failure: the request completes and its value is false. Callers must look
        // at the value, not just at the status.
        if (*tries[c].value()) {
            ++wins;
            winner = c;
        }
    }
    ASSERT_EQ(wins, 1);
    auto read = dbs[0]->Root().Child(cloud_test::kTestRoot).Child(ns).Child("m7").GetValueAsync();
    ASSERT_TRUE(Settle([&] { return read.IsDone(); }));
    // The store must hold the text of the client that was told it won, not merely one of the six.
    EXPECT_EQ(read.value()->GetRawJsonValue(), R"({"sender":)" + std::to_string(winner) + "}");
}

TEST_P(CloudBehaviourTest, AMultiPathUpdateIsOneChangeOrNone) {
    auto a = Client(), b = Client();
    const std::string ns = cloud_test::UniqueKey();
    auto base = [&](const std::shared_ptr<CloudDatabase>& db) {
        return db->Root().Child(cloud_test::kTestRoot).Child(ns);
    };
    auto seed = base(a).SetRawJsonValueAsync(
        R"({"ann":{"inventory":{"h1":{"n":1},"h2":{"n":2}}},"bob":{"inventory":{"h3":{"n":3}}},"offer":{"id":9}})");
    ASSERT_TRUE(Settle([&] { return seed.IsDone(); }));
    std::vector<std::string> heard;
    // The listener sits on the node above all the paths of the update, so an update applied in
    // pieces would be heard as several events, some with the item in both inventories or in
    // neither.
    base(b).AddValueChangedListener({}, [&](const DataSnapshot& s) { heard.push_back(s.GetRawJsonValue()); });
    // The first event is the seeded state. Waiting for it here makes the trade the second.
    ASSERT_TRUE(Settle([&] { return heard.size() == 1; }));

    // A trade: the item changes hands, the offer goes, the result is posted.
    auto trade = base(a).UpdateChildrenAsync({{"ann/inventory/h1", "null"},
                                              {"bob/inventory/h1", R"({"n":1})"},
                                              {"offer", "null"},
                                              {"result", R"({"accepted":true})"}});
    // The request's answer and the listener's event may arrive in either order, so both are
    // awaited.
    ASSERT_TRUE(Settle([&] { return trade.IsDone() && heard.size() >= 2; }));
    ASSERT_TRUE(trade.IsCompleted()) << trade.error();
    ASSERT_EQ(heard.size(), 2u) << "one event for the whole update";
    // The value "null" removes a path: h1 is gone from ann, and offer is gone altogether. The keys
    // come out sorted, which puts h1 before h3 under bob although it was added later.
    EXPECT_EQ(heard[1],
              R"({"ann":{"inventory":{"h2":{"n":2}}},"bob":{"inventory":{"h1":{"n":1},"h3":{"n":3}}},)"
              R"("result":{"accepted":true}})");

    // Each refused update begins with a valid removal of ann's h2. A store that applied the
    // entries one after the other would have lost h2 before it met the bad one, and the read below
    // would show it.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> values;
    } refused[] = {{"a bad key", {{"ann/inventory/h2", "null"}, {"bob/inventory/h.2", "1"}}},
                   {"a path inside another", {{"ann/inventory/h2", "null"}, {"ann/inventory", "1"}}},
                   {"text that is not JSON", {{"ann/inventory/h2", "null"}, {"bob/x", "{nope"}}}};
    for (const auto& c : refused) {
        auto r = base(a).UpdateChildrenAsync(c.values);
        ASSERT_TRUE(Settle([&] { return r.IsDone(); })) << c.what;
        EXPECT_TRUE(r.IsFaulted()) << c.what;
    }
    auto read = base(b).Child("ann").GetValueAsync();
    ASSERT_TRUE(Settle([&] { return read.IsDone(); }));
    EXPECT_EQ(read.value()->GetRawJsonValue(), R"({"inventory":{"h2":{"n":2}}})")
        << "nothing of a refused update";
}

TEST_P(CloudBehaviourTest, IncrementsAddInTheStoreAndKeepWholeNumbersExact) {
    auto a = Client(), b = Client();
    auto total = Base(a).Child("total");
    // Both increments go out in this order without a wait. The missing node counts as 0, so the
    // first answer is 5 and the second 5 + 2.5 = 7.5: each request gets the sum right after its
    // own step.
    std::vector<Request<DataSnapshot>> sums{total.IncrementAsync(5), total.IncrementAsync(2.5)};
    auto big = Base(b).Child("freeId");
    // This is 2^53 + 1, the first whole number a double cannot hold. A store that calculated in
    // doubles would round it to 9007199254740992 and still be there after adding 1.
    auto seed = big.SetRawJsonValueAsync("9007199254740993");
    ASSERT_TRUE(Settle([&] { return seed.IsDone(); }));
    sums.push_back(big.IncrementAsync(1));
    auto text = Base(a).Child("name");
    text.SetRawJsonValueAsync("\"ann\"");
    // Sent without waiting for the write before it: the increment must meet the text "ann", not an
    // empty node, or it would succeed with 1.
    sums.push_back(text.IncrementAsync(1));
    ASSERT_TRUE(Settle([&] {
        for (auto& s : sums)
            if (!s.IsDone()) return false;
        return true;
    }));
    EXPECT_EQ(sums[0].value()->GetRawJsonValue(), "5");
    EXPECT_EQ(sums[1].value()->GetRawJsonValue(), "7.5");
    EXPECT_EQ(sums[2].value()->GetRawJsonValue(), "9007199254740994") << "beyond a double's whole numbers";
    EXPECT_TRUE(sums[3].IsFaulted()) << "text is not a number";
}

// What is read is what was written, from inside a node, at it and above it (the networked store
// passes its stored text on: numbers past 64 bits, escapes and sub-paths must read as the trees do).
TEST_P(CloudBehaviourTest, AValueReadsBackAsWrittenFromInsideAtAndAboveItsNode) {
    auto a = Client(), b = Client();
    const std::string ns = cloud_test::UniqueKey();
    // Walks down from the test's node, one key at a time. An empty list gives the test's node
    // itself, which lies above everything written here.
    auto at = [&](const std::shared_ptr<CloudDatabase>& db, const std::vector<std::string>& keys) {
        auto ref = db->Root().Child(cloud_test::kTestRoot).Child(ns);
        for (const auto& k : keys)
            ref = ref.Child(k);
        return ref;
    };
    auto seed = at(a, {"node"})
                    .SetRawJsonValueAsync(
                        R"({"s":"a \"quote\", a \\ and\nline \u00e9","n":{"big":1e20,"tiny":1.5e-7,)"
                        R"("max":18446744073709551615,"min":-9223372036854775808,"f":-12.5},)"
                        R"("list":["x","y"],"deep":{"er":{"est":true}}})");
    auto other = at(a, {"other"}).SetRawJsonValueAsync("7");
    ASSERT_TRUE(Settle([&] { return seed.IsDone() && other.IsDone(); }));
    ASSERT_TRUE(seed.IsCompleted() && other.IsCompleted());
    const std::string n = R"({"big":1e+20,"f":-12.5,"max":18446744073709551615,"min":-9223372036854775808,)"
                          R"("tiny":1.5e-07})";
    const std::string s = R"("a \"quote\", a \\ and\nline é")";
    const std::string node =
        R"({"deep":{"er":{"est":true}},"list":["x","y"],"n":)" + n + R"(,"s":)" + s + "}";
    // The paths cover a list element by its index, a key looked for inside a text and a node that
    // was not written. The last two read as "null" and do not fail.
    struct Case {
        std::vector<std::string> keys;
        std::string read;
    } cases[] = {
        {{"node", "n"}, n},
        {{"node", "n", "big"}, "1e+20"},
        {{"node", "s"}, s},
        {{"node", "deep", "er"}, R"({"est":true})"},
        {{"node", "list"}, R"(["x","y"])"},
        {{"node", "list", "1"}, R"("y")"},
        {{"node", "missing"}, "null"},
        {{"node", "s", "inside"}, "null"},
        {{"node"}, node},
        {{}, R"({"node":)" + node + R"(,"other":7})"},
        {{"absent", "x"}, "null"},
    };
    std::vector<Request<DataSnapshot>> reads;
    // The reads go through the client that did not write, so they cannot be answered from the
    // writer's own copy. They are sent together and matched to their cases by position.
    for (const auto& c : cases)
        reads.push_back(at(b, c.keys).GetValueAsync());
    ASSERT_TRUE(Settle([&] {
        for (auto& r : reads)
            if (!r.IsDone()) return false;
        return true;
    }));
    for (size_t i = 0; i < reads.size(); ++i) {
        ASSERT_TRUE(reads[i].IsCompleted()) << cases[i].read;
        EXPECT_EQ(reads[i].value()->GetRawJsonValue(), cases[i].read)
            << "at " << cases[i].keys.size() << " keys";
    }
}

TEST_P(CloudBehaviourTest, TheServerTimeIsTheStoresClock) {
    auto a = Client();
    auto t = a->ServerTimeAsync();
    ASSERT_TRUE(Settle([&] { return t.IsDone(); }));
    ASSERT_TRUE(t.IsCompleted());
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // Times are in milliseconds, so this allows a minute either way: a networked store may run on
    // a machine whose clock differs a little from this one.
    EXPECT_LT(std::llabs(*t.value() - now), 60'000);
}

TEST_P(CloudBehaviourTest, ChildListenersReplayInKeyOrderReportRemovalsWithTheirValueAndDetach) {
    auto a = Client(), b = Client();
    const std::string ns = cloud_test::UniqueKey();
    auto messages = [&](const std::shared_ptr<CloudDatabase>& db) {
        return db->Root().Child(cloud_test::kTestRoot).Child(ns).Child("messages");
    };
    // The keys are written out of order on purpose, so the order heard below must come from the
    // store.
    auto seed = messages(a).SetRawJsonValueAsync(
        R"({"1000":{"t":"c"},"m2":{"t":"e"},"101":{"t":"b"},"m10":{"t":"d"},"100":{"t":"a"}})");
    ASSERT_TRUE(Settle([&] { return seed.IsDone(); }));
    std::vector<std::string> added, removed, stillAdded;
    auto handle =
        messages(b).AddChildAddedListener({}, [&](const DataSnapshot& s) { added.push_back(s.Key()); });
    // This second listener stays attached to the end. It shows that the last write was delivered
    // at a time when the detached one stayed quiet.
    messages(b).AddChildAddedListener({}, [&](const DataSnapshot& s) { stillAdded.push_back(s.Key()); });
    messages(b).AddChildRemovedListener(
        {}, [&](const DataSnapshot& s) { removed.push_back(s.Key() + "=" + s.GetRawJsonValue()); });
    ASSERT_TRUE(Settle([&] { return added.size() == 5 && stillAdded.size() == 5; }));
    // Keys that are whole numbers come first, by value, and the rest follow as text. Plain text
    // order would put "1000" before "101", and number order inside names would put "m2" before
    // "m10".
    EXPECT_EQ(added, (std::vector<std::string>{"100", "101", "1000", "m10", "m2"}));

    auto add = messages(a).Child("99").SetRawJsonValueAsync(R"({"t":"z"})");
    auto remove = messages(a).Child("101").RemoveValueAsync();
    ASSERT_TRUE(
        Settle([&] { return add.IsDone() && remove.IsDone() && removed.size() == 1 && added.size() == 6; }));
    // Key order applies to the replay of what is already there. A child added later is reported
    // when it arrives, so "99" comes last although it sorts before "100".
    EXPECT_EQ(added.back(), "99");
    EXPECT_EQ(removed, std::vector<std::string>{R"(101={"t":"b"})"}) << "a removal carries what was there";

    handle.Remove();
    auto after = messages(a).Child("2000").SetRawJsonValueAsync(R"({"t":"y"})");
    // Seven are the five replayed children, "99" and "2000". Waiting for the attached listener
    // gives the detached one the same chance to hear the write before its count is checked.
    ASSERT_TRUE(Settle([&] { return after.IsDone() && stillAdded.size() == 7; }));
    EXPECT_EQ(added.size(), 6u) << "a detached listener hears no more";
}

// The store's name becomes part of each test's name, so a failure tells which store it happened
// on.
INSTANTIATE_TEST_SUITE_P(Stores, CloudBehaviourTest, ::testing::ValuesIn(cloud_test::Stores()),
                         [](const auto& info) { return info.param.name; });

} // namespace
