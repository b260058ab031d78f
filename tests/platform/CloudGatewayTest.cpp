// The networked store under load and under failure: run when PCW_CLOUD_URL names a gateway started
// by scripts/cloud-server, which PCW_CLOUD_CONTROL names (to restart and kill its parts).
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/KeyValueStore.h"
#include "platform/CloudDatabase.h"
#include "platform/RemoteCloud.h"
#include "tests/platform/CloudStores.h"
#include "tests/support/Harness.h"

using namespace platform;
using testing_support::Harness;

namespace {

class CloudGatewayTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* url = std::getenv("PCW_CLOUD_URL");
        const char* control = std::getenv("PCW_CLOUD_CONTROL");
        if (!url || !*url) GTEST_SKIP() << "no gateway (PCW_CLOUD_URL)";
        base = url;
        if (control) script = control;
    }
    std::string base, script;
    Harness h;

    std::shared_ptr<CloudDatabase> Player(std::string* token = nullptr, std::string hash = "",
                                          const std::string& at = "") {
        std::string why;
        if (hash.empty()) hash = "player" + cloud_test::UniqueKey();
        auto t = RemoteCloud::Register(at.empty() ? base : at, hash, "", why);
        EXPECT_TRUE(t) << why;
        if (token) *token = t.value_or("");
        return CloudDatabase::Create(RemoteCloud::Connect(at.empty() ? base : at, t.value_or("")));
    }
    bool Settle(const std::function<bool()>& pred, int seconds = 60) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > until) return false;
            h.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void Control(const char* what) {
        ASSERT_FALSE(script.empty()) << "no PCW_CLOUD_CONTROL";
        ASSERT_EQ(std::system((script + " " + what + " >/dev/null").c_str()), 0) << what;
    }
    // One more gateway on the database, offset ports above the first, started with settings
    // (variables of scripts/cloud-server); its address.
    std::string StartGateway(int offset, const std::string& settings = "") {
        EXPECT_FALSE(script.empty()) << "no PCW_CLOUD_CONTROL";
        const std::string port = std::to_string(std::stoi(base.substr(base.rfind(':') + 1)) + offset);
        EXPECT_EQ(std::system(("env PCW_CLOUD_PORT=" + port + " " + settings + " " + script +
                               " start-gateway >/dev/null")
                                  .c_str()),
                  0);
        return base.substr(0, base.rfind(':') + 1) + port;
    }
    void StopGateway(int offset) {
        const std::string port = std::to_string(std::stoi(base.substr(base.rfind(':') + 1)) + offset);
        (void)!std::system(("PCW_CLOUD_PORT=" + port + " " + script + " stop-gateway >/dev/null").c_str());
    }
    // Messages from..to-1 written in turn, each acknowledged before the next; their keys go to `sent`.
    void SendNumbered(DatabaseReference messages, int from, int to, std::vector<std::string>& sent) {
        for (int i = from; i < to; ++i) {
            auto r = messages.Child(std::to_string(i)).SetRawJsonValueIfAbsentAsync(R"({"t":"x"})");
            ASSERT_TRUE(Settle([&] { return r.IsDone(); }));
            ASSERT_TRUE(r.IsCompleted()) << r.error();
            sent.push_back(std::to_string(i));
        }
    }
    void Wait(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        Settle([&] { return std::chrono::steady_clock::now() > until; });
    }
    // A request straight to the gateway: its status (and its body in reply).
    long Post(const std::string& route, const std::string& token, const std::string& body,
              std::string* reply = nullptr, const std::string& at = "") {
        CURL* e = curl_easy_init();
        const std::string url = (at.empty() ? base : at) + route;
        curl_slist* headers = curl_slist_append(nullptr, ("Authorization: Bearer " + token).c_str());
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
        if (!body.empty()) curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.c_str());
        std::string ignored;
        curl_easy_setopt(e, CURLOPT_WRITEDATA, reply ? reply : &ignored);
        curl_easy_setopt(
            e, CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* out) {
                static_cast<std::string*>(out)->append(p, s * n);
                return s * n;
            });
        // A stream is read for a while, a request to its end.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, route.rfind("/v1/events", 0) == 0 ? 1500L : 60000L);
        curl_easy_perform(e);
        long status = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(e);
        return status;
    }
};

// A read answered from a gateway's kept copy of a node still sees every acknowledged write, made on
// the same kept-alive connection or through another gateway, and its answer reads as a fresh one.
TEST_F(CloudGatewayTest, AReadSeesEveryAcknowledgedWriteOnItsConnectionOrThroughAnotherGateway) {
    std::string token;
    Player(&token);
    const std::string other = StartGateway(1);
    const std::string node = "/" + std::string(cloud_test::kTestRoot) + "/" + cloud_test::UniqueKey() + "/n";
    // Each request of this connection goes over one socket, to the first gateway.
    std::unique_ptr<CURL, void (*)(CURL*)> kept(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> bearer(
        curl_slist_append(nullptr, ("Authorization: Bearer " + token).c_str()), curl_slist_free_all);
    auto onKept = [&](const std::string& route, const std::string& body, std::string& reply) {
        reply.clear();
        curl_easy_setopt(kept.get(), CURLOPT_URL, (base + route).c_str());
        curl_easy_setopt(kept.get(), CURLOPT_HTTPHEADER, bearer.get());
        if (body.empty())
            curl_easy_setopt(kept.get(), CURLOPT_HTTPGET, 1L);
        else
            curl_easy_setopt(kept.get(), CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(kept.get(), CURLOPT_WRITEDATA, &reply);
        curl_easy_setopt(
            kept.get(), CURLOPT_WRITEFUNCTION, +[](char* p, size_t s, size_t n, void* out) {
                static_cast<std::string*>(out)->append(p, s * n);
                return s * n;
            });
        long status = 0;
        curl_easy_perform(kept.get());
        curl_easy_getinfo(kept.get(), CURLINFO_RESPONSE_CODE, &status);
        return status;
    };
    // The answer without its horizon, which moves with every transaction of the database.
    auto withoutHorizon = [](std::string answer) {
        const size_t at = answer.find("\"rev\":");
        if (at == std::string::npos) return answer;
        return answer.erase(at, answer.find_first_not_of("0123456789", at + 6) - at);
    };
    enum Via { kKept, kOther };
    struct Step {
        Via via;
        const char* write;       // the path set (below the node, "" for the node itself), or none
        const char* written;     // its value
        const char* reads[3][2]; // a path below the node and its value, read through the first gateway
    } steps[] = {
        {kKept, nullptr, nullptr, {{"", "null"}, {"/b/c", "null"}}},
        {kKept, "", R"({"a":1,"b":{"c":"x"}})", {{"", R"({"a":1,"b":{"c":"x"}})"}, {"/b/c", R"("x")"}}},
        {kOther, "/b/c", R"("y")", {{"/b/c", R"("y")"}, {"", R"({"a":1,"b":{"c":"y"}})"}}},
        // A sibling written: the node moved, the value read did not.
        {kOther, "/a", "2", {{"/b/c", R"("y")"}, {"/a", "2"}, {"/b", R"({"c":"y"})"}}},
        {kKept, "", "null", {{"", "null"}, {"/b/c", "null"}}},
        // Back as it was before: still read anew, not from the copy kept of that content.
        {kOther, "", R"({"a":1,"b":{"c":"x"}})", {{"/b/c", R"("x")"}, {"", R"({"a":1,"b":{"c":"x"}})"}}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        std::string reply;
        if (step.write) {
            const std::string body = std::string(R"({"kind":"set","writes":[[")") + node + step.write +
                                     "\"," + step.written + "]]}";
            const long status = step.via == kKept ? onKept("/v1/apply", body, reply)
                                                  : Post("/v1/apply", token, body, &reply, other);
            ASSERT_EQ(status, 200) << "step " << i << ": " << reply;
        }
        for (const auto& [below, value] : step.reads) {
            if (!below) break;
            const std::string route = "/v1/read?path=" + node + below;
            std::string first, again, fresh;
            ASSERT_EQ(onKept(route, "", first), 200) << "step " << i << " " << below;
            EXPECT_NE(first.find(std::string(",\"value\":") + value + "}"), std::string::npos)
                << "step " << i << " " << below << ": " << first;
            // Read again, it comes from the kept copy; the other gateway reads it anew (each step wrote).
            ASSERT_EQ(onKept(route, "", again), 200);
            ASSERT_EQ(Post(route, token, "", &fresh, other), 200);
            EXPECT_EQ(withoutHorizon(again), withoutHorizon(first)) << "step " << i << " " << below;
            EXPECT_EQ(withoutHorizon(fresh), withoutHorizon(first)) << "step " << i << " " << below;
        }
    }
    long connects = 0;
    curl_easy_getinfo(kept.get(), CURLINFO_NUM_CONNECTS, &connects);
    EXPECT_EQ(connects, 0) << "the last request went over the connection kept alive";
    StopGateway(1);
}

TEST_F(CloudGatewayTest, APlayerWritesOnlyTheirOwnNodeAndATokenCannotBeForged) {
    std::string ann, bob;
    Player(&ann, "ann" + cloud_test::UniqueKey());
    const std::string bobHash = "bob" + cloud_test::UniqueKey();
    Player(&bob, bobHash);
    const std::string own =
        R"({"kind":"set","writes":[["/Kestrix/Users/)" + bobHash + R"(/inventory",{"h1":1}]]})";
    EXPECT_EQ(Post("/v1/apply", bob, own), 200);
    EXPECT_EQ(Post("/v1/apply", ann, own), 403) << "another player's node";
    std::string forged = bob;
    forged[0] = forged[0] == 'a' ? 'b' : 'a';
    EXPECT_EQ(Post("/v1/apply", forged, own), 401);
    EXPECT_EQ(Post("/v1/apply", "", own), 401);
    EXPECT_EQ(Post("/v1/register", "", R"({"hash":")" + bobHash + R"("})"), 409)
        << "a hash is registered once";
    // Reads within a node take a quicker way through the gateway: the same refusals hold there.
    const std::string bobs = "/v1/read?path=/Kestrix/Users/" + bobHash + "/inventory";
    const struct {
        std::string token, route;
        long status;
    } reads[] = {
        {bob, bobs, 200},
        {ann, bobs, 200},
        {forged, bobs, 401},
        {"", bobs, 401},
        {bob, "/v1/read?path=/PlayerSaves/" + bobHash + "/x", 403},
        {bob, "/v1/read?path=/Nowhere/x/y", 403},
    };
    for (const auto& r : reads) {
        std::string reply;
        EXPECT_EQ(Post(r.route, r.token, "", &reply), r.status) << r.route;
        if (r.status == 200) {
            EXPECT_NE(reply.find(R"("value":{"h1":1})"), std::string::npos) << reply;
        }
    }
}

// Two gateways on one database: each hears the other's players, in the order they wrote.
TEST_F(CloudGatewayTest, TwoGatewaysServeOneDatabase) {
    const std::string other = StartGateway(1);
    auto ann = Player(), bob = Player(nullptr, "", other);
    const std::string ns = cloud_test::UniqueKey();
    auto chat = [&](const std::shared_ptr<CloudDatabase>& db) {
        return db->Root().Child(cloud_test::kTestRoot).Child(ns).Child("messages");
    };
    std::vector<std::string> annHeard, bobHeard;
    chat(ann).AddChildAddedListener({}, [&](const DataSnapshot& s) { annHeard.push_back(s.Key()); });
    chat(bob).AddChildAddedListener({}, [&](const DataSnapshot& s) { bobHeard.push_back(s.Key()); });
    h.Frames(30);
    std::vector<std::string> expect;
    for (int i = 0; i < 10; ++i) {
        auto& writer = i % 2 ? bob : ann;
        auto r = chat(writer).Child("m" + std::to_string(i)).SetRawJsonValueIfAbsentAsync(R"({"t":"x"})");
        ASSERT_TRUE(Settle([&] { return r.IsDone(); }));
        ASSERT_TRUE(r.IsCompleted()) << r.error();
        expect.push_back("m" + std::to_string(i));
    }
    ASSERT_TRUE(Settle([&] { return annHeard.size() >= 10 && bobHeard.size() >= 10; }));
    EXPECT_EQ(annHeard, expect);
    EXPECT_EQ(bobHeard, expect);
}

// Many players add to one total at once; the store loses none of it.
TEST_F(CloudGatewayTest, SixtyFourClientsIncrementingOneCounterLoseNothing) {
    const int clients = 64, each = 250;
    const std::string ns = cloud_test::UniqueKey();
    std::vector<std::shared_ptr<CloudDatabase>> dbs;
    int done = 0, failed = 0;
    std::function<void(int, int)> next = [&](int c, int left) {
        if (left == 0) {
            ++done;
            return;
        }
        auto r = dbs[c]->Root().Child(cloud_test::kTestRoot).Child(ns).Child("total").IncrementAsync(1);
        r.Then([&, c, left](const DataSnapshot&) { next(c, left - 1); });
        r.OnFailure({}, [&](RequestStatus, const std::string&) { ++failed; });
    };
    for (int c = 0; c < clients; ++c) {
        dbs.push_back(Player());
        next(c, each);
    }
    ASSERT_TRUE(Settle([&] { return done + failed == clients; }, 240));
    EXPECT_EQ(failed, 0);
    auto read = dbs[0]->Root().Child(cloud_test::kTestRoot).Child(ns).Child("total").GetValueAsync();
    ASSERT_TRUE(Settle([&] { return read.IsDone(); }));
    EXPECT_EQ(read.value()->GetRawJsonValue(), std::to_string(clients * each));
}

// The gateway killed and started again: the listener's stream comes back from the last event it saw,
// hearing every write once, and nothing acknowledged is lost.
TEST_F(CloudGatewayTest, AListenerResumesAfterTheGatewayRestartsAndAcknowledgedWritesStay) {
    auto writer = Player(), listener = Player();
    const std::string ns = cloud_test::UniqueKey();
    auto chat = [&](const std::shared_ptr<CloudDatabase>& db) {
        return db->Root().Child(cloud_test::kTestRoot).Child(ns).Child("messages");
    };
    std::vector<std::string> heard;
    chat(listener).AddChildAddedListener({}, [&](const DataSnapshot& s) { heard.push_back(s.Key()); });
    ASSERT_TRUE(Settle([&] { return true; }));
    h.Frames(30);
    std::vector<std::string> expect;
    auto send = [&](int from, int to) { SendNumbered(chat(writer), from, to, expect); };
    send(0, 5);
    ASSERT_TRUE(Settle([&] { return heard.size() == 5; }));
    Control("restart-gateway");
    send(5, 10);
    ASSERT_TRUE(Settle([&] { return heard.size() >= 10; }));
    h.Frames(60);
    EXPECT_EQ(heard, expect) << "each once, in order";
}

// The database killed outright during multi-path updates: after its restart each update is there
// whole or not at all.
TEST_F(CloudGatewayTest, AMultiPathUpdateIsWholeOrAbsentAfterTheDatabaseIsKilled) {
    auto db = Player();
    const std::string ns = cloud_test::UniqueKey();
    auto base = db->Root().Child(cloud_test::kTestRoot).Child(ns);
    std::vector<Request<Unit>> trades;
    for (int i = 0; i < 200; ++i)
        trades.push_back(
            base.UpdateChildrenAsync({{"ann/" + std::to_string(i), "null"},
                                      {"bob/" + std::to_string(i), R"({"item":)" + std::to_string(i) + "}"},
                                      {"log/" + std::to_string(i), "true"}}));
    // Some go through, then the database dies under the rest.
    ASSERT_TRUE(Settle([&] { return trades[20].IsDone(); }));
    Control("kill-db");
    Control("start-db");
    ASSERT_TRUE(Settle(
        [&] {
            for (auto& t : trades)
                if (!t.IsDone()) return false;
            return true;
        },
        120));
    int acknowledged = 0;
    for (auto& t : trades)
        acknowledged += t.IsCompleted();
    EXPECT_GE(acknowledged, 21);
    Request<DataSnapshot> read;
    // The gateway's pooled connections come back on their next use.
    for (int attempt = 0; attempt < 20; ++attempt) {
        read = base.GetValueAsync();
        ASSERT_TRUE(Settle([&] { return read.IsDone(); }));
        if (read.IsCompleted()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(read.IsCompleted());
    for (int i = 0; i < 200; ++i) {
        const std::string k = std::to_string(i);
        const bool moved = read.value()->Child("bob").HasChild(k);
        EXPECT_EQ(read.value()->Child("log").HasChild(k), moved) << "update " << i;
        if (trades[static_cast<size_t>(i)].IsCompleted()) {
            EXPECT_TRUE(moved) << "acknowledged update " << i;
        }
    }
}

// A gateway keeping half a second of log: a listener that comes back after longer is told to read
// again, and hears what it missed as changes (added and removed), each once, none skipped.
TEST_F(CloudGatewayTest, AListenerOlderThanTheKeptLogReadsAgainAndMissesNothing) {
    const std::string settings = "PCW_CLOUD_KEEP=0.5 PCW_CLOUD_PRUNE_EVERY=0.2";
    const std::string shortLog = StartGateway(2, settings);
    auto writer = Player(), listener = Player(nullptr, "", shortLog);
    const std::string ns = cloud_test::UniqueKey();
    auto chat = [&](const std::shared_ptr<CloudDatabase>& db) {
        return db->Root().Child(cloud_test::kTestRoot).Child(ns).Child("messages");
    };
    std::vector<std::string> added, removed;
    chat(listener).AddChildAddedListener({}, [&](const DataSnapshot& s) { added.push_back(s.Key()); });
    chat(listener).AddChildRemovedListener({}, [&](const DataSnapshot& s) { removed.push_back(s.Key()); });
    Wait(0.5);
    std::vector<std::string> expect;
    auto send = [&](int from, int to) { SendNumbered(chat(writer), from, to, expect); };
    send(0, 5);
    ASSERT_TRUE(Settle([&] { return added.size() == 5; }));
    StopGateway(2);
    send(5, 10);
    auto gone = chat(writer).Child("0").RemoveValueAsync();
    ASSERT_TRUE(Settle([&] { return gone.IsDone(); }));
    Wait(1.5); // every change since the listener's last event is out of the log
    StartGateway(2, settings);
    ASSERT_TRUE(Settle([&] { return added.size() >= 10 && !removed.empty(); }, 30));
    Wait(1);
    StopGateway(2);
    EXPECT_EQ(added, expect) << "each once, in order";
    EXPECT_EQ(removed, std::vector<std::string>{"0"});
}

// An idle stream hears a comment line every heartbeat, so that a client can tell it from a dead one.
TEST_F(CloudGatewayTest, AnIdleStreamHearsHeartbeats) {
    std::string token;
    Player(&token);
    const std::string beating = StartGateway(3, "PCW_CLOUD_HEARTBEAT=0.2");
    std::string stream;
    Post("/v1/events?path=/" + std::string(cloud_test::kTestRoot) + "/" + cloud_test::UniqueKey(), token, "",
         &stream, beating);
    StopGateway(3);
    size_t beats = 0;
    for (size_t at = stream.find("\n:\n"); at != std::string::npos; at = stream.find("\n:\n", at + 1))
        ++beats;
    EXPECT_GE(beats, 3u) << stream;
    EXPECT_EQ(stream.find("data:"), std::string::npos) << "nothing happened there";
}

// A player whose hash is made during the run gets a token at once; what they write meanwhile waits
// for it, the store keeps it, and the log never shows it.
TEST_F(CloudGatewayTest, APlayerMadeDuringTheRunGetsTheirTokenAtOnce) {
    auto remote = RemoteCloud::Connect(base, "");
    auto db = CloudDatabase::Create(remote);
    const std::string hash = "late" + cloud_test::UniqueKey();
    RemoteCloud::OnPlayerHash(*db, hash, "");
    auto write = db->Root().Child("Kestrix").Child("Users").Child(hash).Child("stats").SetRawJsonValueAsync(
        R"({"level":1})");
    ASSERT_TRUE(Settle([&] { return write.IsDone(); }));
    EXPECT_TRUE(write.IsCompleted()) << write.error();
    const std::string token = h.engine().store().GetString(RemoteCloud::kTokenKey);
    ASSERT_EQ(token.size(), 64u);
    EXPECT_TRUE(remote->HasToken());
    const std::string own = R"({"kind":"set","writes":[["/Kestrix/Users/)" + hash + R"(/stats/level",2]]})";
    EXPECT_EQ(Post("/v1/apply", token, own), 200) << "the kept token is the player's";
    for (const auto& line : h.log().Lines())
        EXPECT_EQ(line.find(token), std::string::npos) << line;
}

// The account copy of a sign-in id: the first player to use it binds it, then only they read and
// write it (through any gateway); another player cannot take it, at registration or later.
TEST_F(CloudGatewayTest, AnAccountCopyIsOnlyItsSignedInPlayers) {
    std::string annToken;
    auto ann = Player(&annToken), bob = Player();
    const std::string sid = "sid" + cloud_test::UniqueKey();
    auto copy = [&](const std::shared_ptr<CloudDatabase>& db) {
        return db->Root().Child("PlayerSaves").Child(sid);
    };
    auto upload = copy(ann).SetRawJsonValueAsync(R"({"userHash":"annhash","stats":{"level":3}})");
    ASSERT_TRUE(Settle([&] { return upload.IsDone(); }));
    ASSERT_TRUE(upload.IsCompleted()) << upload.error();

    // Restored by a new client of the same player, through another gateway.
    auto again = CloudDatabase::Create(RemoteCloud::Connect(StartGateway(1), annToken));
    auto restore = copy(again).GetValueAsync();
    ASSERT_TRUE(Settle([&] { return restore.IsDone(); }));
    ASSERT_TRUE(restore.IsCompleted()) << restore.error();
    EXPECT_EQ(restore.value()->Child("stats").Child("level").GetRawJsonValue(), "3");

    auto peek = copy(bob).GetValueAsync();
    auto overwrite = copy(bob).SetRawJsonValueAsync(R"({"userHash":"bobhash"})");
    ASSERT_TRUE(Settle([&] { return peek.IsDone() && overwrite.IsDone(); }));
    EXPECT_FALSE(peek.IsCompleted()) << "another player's copy";
    EXPECT_FALSE(overwrite.IsCompleted());

    std::string reply;
    const std::string carolHash = "carol" + cloud_test::UniqueKey();
    ASSERT_EQ(Post("/v1/register", "", R"({"hash":")" + carolHash + R"(","sid":")" + sid + R"("})", &reply),
              200);
    EXPECT_NE(reply.find(R"("sid":false)"), std::string::npos) << "a held id is not bound at registration";
    EXPECT_EQ(Post("/v1/claim", "", R"({"sid":")" + sid + R"("})"), 401);

    auto still = copy(ann).GetValueAsync();
    ASSERT_TRUE(Settle([&] { return still.IsDone(); }));
    ASSERT_TRUE(still.IsCompleted());
    EXPECT_EQ(still.value()->Child("userHash").GetRawJsonValue(), R"("annhash")");
}

// One sign-in id, two players on one install: a record made anew after the first was lost, then the
// first restored from its copy. Each gets a token for its own node; only the account takes a player back.
TEST_F(CloudGatewayTest, APlayerOfTheSameSignInIdIsTakenBackByItsAccountOnly) {
    const std::string annHash = "ann" + cloud_test::UniqueKey(), sid = "sid" + cloud_test::UniqueKey();
    std::string annToken;
    auto ann = Player(&annToken, annHash);
    auto upload = ann->Root()
                      .Child("PlayerSaves")
                      .Child(sid)
                      .SetRawJsonValueAsync(R"({"userHash":")" + annHash + R"("})");
    ASSERT_TRUE(Settle([&] { return upload.IsDone(); }));
    ASSERT_TRUE(upload.IsCompleted()) << upload.error();

    auto& store = h.engine().store();
    store.SetString(RemoteCloud::kTokenKey, annToken);
    auto db = RemoteCloud::ConnectGame(base, annHash, store);
    auto stats = [&](const std::string& hash) {
        return db->Root().Child("Kestrix").Child("Users").Child(hash).Child("stats");
    };
    const std::string newHash = "new" + cloud_test::UniqueKey();
    RemoteCloud::OnPlayerHash(*db, newHash, "");
    auto fresh = stats(newHash).SetRawJsonValueAsync(R"({"level":1})");
    auto copy = db->Root().Child("PlayerSaves").Child(sid).GetValueAsync();
    ASSERT_TRUE(Settle([&] { return fresh.IsDone() && copy.IsDone(); }));
    EXPECT_TRUE(fresh.IsCompleted()) << fresh.error();
    EXPECT_EQ(store.GetString(RemoteCloud::kTokenHashKey), newHash);
    ASSERT_TRUE(copy.IsCompleted()) << "the new player is of the same account: " << copy.error();

    // Another gateway keeps the old token while it is good, and so does a kept-alive connection.
    const std::string other = StartGateway(1);
    const std::string annWrite =
        R"({"kind":"set","writes":[["/Kestrix/Users/)" + annHash + R"(/stats/level",3]]})";
    EXPECT_EQ(Post("/v1/apply", annToken, annWrite, nullptr, other), 200);
    std::unique_ptr<CURL, void (*)(CURL*)> kept(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> bearer(
        curl_slist_append(nullptr, ("Authorization: Bearer " + annToken).c_str()), curl_slist_free_all);
    auto keptWrite = [&] {
        curl_easy_setopt(kept.get(), CURLOPT_URL, (base + "/v1/apply").c_str());
        curl_easy_setopt(kept.get(), CURLOPT_HTTPHEADER, bearer.get());
        curl_easy_setopt(kept.get(), CURLOPT_POSTFIELDS, annWrite.c_str());
        curl_easy_setopt(
            kept.get(), CURLOPT_WRITEFUNCTION, +[](char*, size_t s, size_t n, void*) { return s * n; });
        long status = 0, connects = 0;
        curl_easy_perform(kept.get());
        curl_easy_getinfo(kept.get(), CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(kept.get(), CURLINFO_NUM_CONNECTS, &connects);
        return std::pair{status, connects};
    };
    EXPECT_EQ(keptWrite().first, 200);

    RemoteCloud::OnPlayerHash(*db, annHash, ""); // the copy restored
    auto back = stats(annHash).SetRawJsonValueAsync(R"({"level":2})");
    ASSERT_TRUE(Settle([&] { return back.IsDone(); }));
    EXPECT_TRUE(back.IsCompleted()) << back.error();
    EXPECT_EQ(store.GetString(RemoteCloud::kTokenHashKey), annHash);
    EXPECT_EQ(Post("/v1/apply", store.GetString(RemoteCloud::kTokenKey), annWrite), 200);
    EXPECT_EQ(Post("/v1/apply", annToken, annWrite), 401) << "the token it replaced";
    EXPECT_EQ(keptWrite(), std::pair(401L, 0L)) << "on the connection that used it, kept alive";
    EXPECT_TRUE(Settle([&] { return Post("/v1/apply", annToken, annWrite, nullptr, other) == 401; }, 5))
        << "the other gateway dropped the token it kept";
    StopGateway(1);

    std::string bob;
    Player(&bob);
    ASSERT_EQ(Post("/v1/claim", bob, R"({"sid":"bob)" + sid + R"("})"), 200);
    EXPECT_EQ(Post("/v1/register", bob, R"({"hash":")" + annHash + R"("})"), 409) << "another account";
    EXPECT_EQ(Post("/v1/register", bob, R"({"hash":")" + annHash + R"(","sid":")" + sid + R"("})"), 409);
}

} // namespace
