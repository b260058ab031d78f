// pcworkshop-load: simulated players against one or more gateways. Each registers, owns a few items
// and four dialogs, chats (each message written if absent at the dialog's next number) and trades
// items with its partners (an offer message, then the partner's trade-accept). One listener per dialog
// watches the messages arrive. At the end every item must be owned exactly once, every acknowledged
// message be stored and have reached its listener; the figures are printed, and any loss exits 1.
#include <utility>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Client.h"
#include "Tree.h"

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using server::ListEntries;
using server::client::Conn;
using server::client::Field;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace client = server::client;

namespace {

struct Options {
    std::vector<std::pair<std::string, std::string>> gateways; // host, port
    int players = 1000;
    int seconds = 300;
    int thinkMs = 1000; // each player's pause between actions, on average
    int workers = 48;
    int itemsEach = 8;
    std::string run;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// What the stores and listeners must hold at the end.
struct Sent {
    std::string text, sender;
    Clock::time_point at; // acknowledged
};

struct Dialog {
    int id = 0;
    int a = 0, b = 0; // the two players
    std::mutex mu;
    int next = 0;          // the next free number as far as this driver knows
    int chatsInFlight = 0; // an offer waits for none, and none start while an offer waits
    bool offerWaiting = false;
    std::map<std::string, Sent> acked;             // key -> message, text messages acknowledged
    std::set<int> stored;                          // the numbers this driver knows stored, for the trimming
    std::set<std::string> trimmed;                 // acknowledged, then deleted as the game trims a dialog
    std::map<std::string, Clock::time_point> seen; // keys that reached the dialog's listener, and when
};

struct PendingOffer {
    int dialog;
    std::string key;
    int from;
};

struct Player {
    int index = 0;
    std::string hash, name, token;
    int gateway = 0;
    Conn* conn = nullptr; // its worker's, during the run
    std::vector<int> dialogs;
    std::mutex mu;
    std::deque<PendingOffer> offers; // offers to this player waiting for an answer
};

struct Figures {
    std::mutex mu;
    std::vector<double> chatMs, offerMs, acceptMs;
    long long chatConflicts = 0, accepted = 0, declined = 0, refused = 0, failures = 0;
};

Json Identity(const Player& p) {
    return Json{{"userName", p.name}, {"userHash", p.hash}, {"avatarId", p.index % 10}};
}

// A message written at its number only if that number is free; the gateway's status (0: no answer).
int PostMessageIfAbsent(Player& p, const Dialog& d, const std::string& key, const Json& message,
                        Json& reply) {
    const Json body{
        {"kind", "ifabsent"},
        {"writes", Json::array({Json::array(
                       {"/Kestrix/Dialogs/" + std::to_string(d.id) + "/messages/" + key, message})})}};
    return p.conn->Post("/v1/apply", body, reply);
}

const char* kKinds[] = {"pcCase", "mb", "cpu", "ram", "vc", "hdd", "ssd", "ps", "cool", "tg"};

class Load {
public:
    explicit Load(Options o) : o_(std::move(o)) {}

    int Run();

private:
    Options o_;
    std::vector<std::unique_ptr<Player>> players_;
    std::vector<std::unique_ptr<Dialog>> dialogs_;
    Figures fig_;
    std::atomic<bool> stop_{false};
    net::io_context listenIo_;
    std::atomic<int> streamsOpen_{0};
    std::vector<std::shared_ptr<client::EventStream>> streams_;

    Dialog& DialogOf(int id) { return *dialogs_[static_cast<size_t>(id - kFirstDialog)]; }
    static constexpr int kFirstDialog = 1000;

    bool SetUp();
    void Listen(Dialog& d, int gateway);
    void Worker(int w);
    void Chat(Player& p, Dialog& d, std::mt19937& rng);
    void Offer(Player& p, Dialog& d, std::mt19937& rng);
    void Accept(Player& p, const PendingOffer& offer);
    int Check();
    std::unique_ptr<Conn> ConnFor(net::io_context& io, const Player& p) {
        const auto& [host, port] = o_.gateways[static_cast<size_t>(p.gateway)];
        return std::make_unique<Conn>(io, host, port, p.token);
    }
    void Failure(const std::string& what) {
        std::lock_guard lock(fig_.mu);
        if (fig_.failures++ < 10) std::cerr << "[LOAD] " << what << "\n";
    }
};

bool Load::SetUp() {
    const int n = o_.players;
    for (int i = 0; i < n; ++i) {
        auto p = std::make_unique<Player>();
        p->index = i;
        p->hash = o_.run + "p" + std::to_string(i);
        p->name = "player" + std::to_string(i);
        p->gateway = i % static_cast<int>(o_.gateways.size());
        players_.push_back(std::move(p));
    }
    // Dialogs with the next player and with one seven places on: four each.
    for (int i = 0; i < n; ++i)
        for (int step : {1, 7}) {
            auto d = std::make_unique<Dialog>();
            d->id = kFirstDialog + static_cast<int>(dialogs_.size());
            d->a = i;
            d->b = (i + step) % n;
            players_[static_cast<size_t>(d->a)]->dialogs.push_back(d->id);
            players_[static_cast<size_t>(d->b)]->dialogs.push_back(d->id);
            dialogs_.push_back(std::move(d));
        }
    // Registered with tokens, then each writes its own node: its items and its dialogs.
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < o_.workers; ++w)
        threads.emplace_back([&, w] {
            net::io_context wio;
            for (int i = w; i < n; i += o_.workers) {
                Player& p = *players_[static_cast<size_t>(i)];
                auto conn = ConnFor(wio, p);
                if (!conn->Register(p.hash, p.hash + "-sid")) {
                    ++failed;
                    continue;
                }
                p.token = conn->token();
                Json inventory = Json::object(),
                     refs = Json::array({{{"userName", "System"}, {"reference", -1}}});
                for (int k = 0; k < o_.itemsEach; ++k)
                    inventory[kKinds[k % 10]].push_back(
                        {{"hwHash", p.hash + "-i" + std::to_string(k)}, {"price", 10 + k}});
                for (int id : p.dialogs) {
                    const Dialog& d = DialogOf(id);
                    const int peer = d.a == i ? d.b : d.a;
                    refs.push_back(
                        {{"userName", players_[static_cast<size_t>(peer)]->name}, {"reference", id}});
                }
                const Json node{{"userName", p.name},
                                {"inventory", inventory},
                                {"dialogReferences", {{"dialogReference", refs}}}};
                const Json body{{"kind", "set"},
                                {"writes", Json::array({Json::array({"/Kestrix/Users/" + p.hash, node})})}};
                Json reply;
                if (conn->Post("/v1/apply", body, reply) != 200) ++failed;
            }
        });
    for (auto& t : threads)
        t.join();
    if (failed) {
        std::cerr << "[LOAD] " << failed << " players could not be registered\n";
        return false;
    }
    return true;
}

// The dialog's listener: server-sent events from the second player's gateway, resumed from the last
// event after a dropped connection.
void Load::Listen(Dialog& d, int gateway) {
    const auto& [host, port] = o_.gateways[static_cast<size_t>(gateway)];
    streams_.push_back(client::EventStream::Open(
        listenIo_, host, port, "/Kestrix/Dialogs/" + std::to_string(d.id),
        players_[static_cast<size_t>(d.b)]->token,
        [this](bool ok) {
            if (ok)
                ++streamsOpen_;
            else
                Failure("a listener was refused");
        },
        [&d](const Json& event) {
            std::lock_guard lock(d.mu);
            for (const auto& node : Field(event, "nodes")) {
                const Json messages = Field(node[1], "messages");
                if (messages.is_object())
                    for (auto it = messages.begin(); it != messages.end(); ++it)
                        d.seen.emplace(it.key(), Clock::now());
            }
        }));
}

void Load::Chat(Player& p, Dialog& d, std::mt19937& rng) {
    int order;
    {
        std::lock_guard lock(d.mu);
        if (d.offerWaiting) return;
        ++d.chatsInFlight;
        order = d.next;
    }
    const std::string text = "hello " + std::to_string(rng() % 100000) + " from " + p.name;
    const Json sender = Identity(p);
    const auto t0 = Clock::now();
    std::string key;
    for (int attempt = 0; attempt < 50 && key.empty(); ++attempt) {
        const std::string k = "m" + std::to_string(order);
        const Json message{{"order", order}, {"sender", sender}, {"messageType", 0}, {"messageText", text}};
        Json reply;
        const int status = PostMessageIfAbsent(p, d, k, message, reply);
        if (status == 0) continue; // no answer: the same number again, which finds it if it was written
        if (status != 200) {
            Failure("a chat write answered " + std::to_string(status));
            break;
        }
        if (reply["applied"] == true || reply["value"] == message) {
            key = k;
            break;
        }
        std::lock_guard lock(fig_.mu);
        ++fig_.chatConflicts;
        ++order;
    }
    const double ms = Ms(Clock::now() - t0);
    int oldest = -1;
    {
        std::lock_guard lock(d.mu);
        --d.chatsInFlight;
        if (key.empty()) return;
        d.next = std::max(d.next, order + 1);
        d.acked[key] = Sent{text, p.hash, Clock::now()};
        d.stored.insert(order);
        // As the game does after a send: past five messages the oldest goes.
        if (d.stored.size() > 5) {
            oldest = *d.stored.begin();
            d.stored.erase(d.stored.begin());
        }
    }
    {
        std::lock_guard f(fig_.mu);
        fig_.chatMs.push_back(ms);
    }
    if (oldest < 0) return;
    const std::string gone = "m" + std::to_string(oldest);
    const Json body{
        {"kind", "set"},
        {"writes", Json::array({Json::array(
                       {"/Kestrix/Dialogs/" + std::to_string(d.id) + "/messages/" + gone, nullptr})})}};
    Json reply;
    if (p.conn->Post("/v1/apply", body, reply) != 200) return Failure("a trim failed");
    std::lock_guard lock(d.mu);
    d.trimmed.insert(gone);
}

void Load::Offer(Player& p, Dialog& d, std::mt19937& rng) {
    {
        std::lock_guard lock(d.mu);
        if (d.offerWaiting || d.chatsInFlight) return;
        d.offerWaiting = true; // no chat starts in this dialog until the answer
    }
    const int peerIndex = d.a == p.index ? d.b : d.a;
    Player& peer = *players_[static_cast<size_t>(peerIndex)];
    auto release = [&] {
        std::lock_guard lock(d.mu);
        d.offerWaiting = false;
    };
    Json mine, theirs;
    const auto t0 = Clock::now();
    if (p.conn->Get("/v1/read?path=/Kestrix/Users/" + p.hash + "/inventory", mine) != 200 ||
        p.conn->Get("/v1/read?path=/Kestrix/Users/" + peer.hash + "/inventory", theirs) != 200) {
        Failure("an inventory read failed");
        return release();
    }
    // One or two of the player's own items, none or one of the partner's.
    Json inItems = Json::object(), outItems = Json::object();
    auto pick = [&](const Json& inventory, Json& into, int count) {
        std::vector<std::pair<std::string, std::string>> all;
        for (const char* kind : kKinds)
            for (const Json& item : ListEntries(Field(Field(inventory, "value"), kind)))
                all.emplace_back(kind, item.value("hwHash", ""));
        std::shuffle(all.begin(), all.end(), rng);
        for (int i = 0; i < count && i < static_cast<int>(all.size()); ++i)
            into[all[static_cast<size_t>(i)].first].push_back(all[static_cast<size_t>(i)].second);
    };
    pick(mine, inItems, 1 + static_cast<int>(rng() % 2));
    pick(theirs, outItems, static_cast<int>(rng() % 2));
    if (inItems.empty() && outItems.empty()) return release();
    int order;
    {
        std::lock_guard lock(d.mu);
        order = d.next;
    }
    std::string key;
    for (int attempt = 0; attempt < 50 && key.empty(); ++attempt) {
        const std::string k = "m" + std::to_string(order);
        const Json message{{"order", order},
                           {"sender", Identity(p)},
                           {"messageType", 2},
                           {"trade", {{"status", 0}, {"inItems", inItems}, {"outItems", outItems}}}};
        Json reply;
        const int status = PostMessageIfAbsent(p, d, k, message, reply);
        if (status == 0) continue;
        if (status != 200) {
            Failure("an offer answered " + std::to_string(status));
            break;
        }
        // The dialog takes no other offer and no chat now: a trade message of this player is this one.
        const Json there = reply["value"];
        if (reply["applied"] == true ||
            (Field(Field(there, "sender"), "userHash") == p.hash && Field(there, "messageType") == 2))
            key = k;
        else
            ++order;
    }
    if (key.empty()) return release();
    {
        std::lock_guard lock(d.mu);
        d.next = std::max(d.next, order + 2); // the answer takes the number after the offer
        d.stored.insert(order);
    }
    {
        std::lock_guard f(fig_.mu);
        fig_.offerMs.push_back(Ms(Clock::now() - t0));
    }
    std::lock_guard lock(peer.mu);
    peer.offers.push_back(PendingOffer{d.id, key, p.index});
}

void Load::Accept(Player& p, const PendingOffer& offer) {
    Dialog& d = DialogOf(offer.dialog);
    const Player& from = *players_[static_cast<size_t>(offer.from)];
    const Json body{
        {"op", "trade-accept"},
        {"path", "/Kestrix/Dialogs/" + std::to_string(d.id) + "/messages/" + offer.key},
        {"args",
         {{"partner", from.hash},
          {"result", {{"sender", Identity(p)}, {"messageType", 2}, {"trade", {{"status", 1}}}}}}}};
    const auto t0 = Clock::now();
    Json reply;
    int status = p.conn->Post("/v1/call", body, reply);
    bool retried = false;
    // No answer: asked again, it finds the offer answered (409) if the first one went through.
    if (status == 0) {
        retried = true;
        status = p.conn->Post("/v1/call", body, reply);
    }
    const double ms = Ms(Clock::now() - t0);
    {
        std::lock_guard f(fig_.mu);
        if (status == 200) {
            fig_.acceptMs.push_back(ms);
            (reply["value"]["accepted"] == true ? fig_.accepted : fig_.declined)++;
        } else {
            ++fig_.refused;
        }
    }
    // Every offer here is waiting and the next number free, so only a retry may find it answered.
    if (status != 200 && !(retried && status == 409))
        Failure("a trade-accept answered " + std::to_string(status) + ": " + Field(reply, "error").dump());
    std::lock_guard lock(d.mu);
    d.offerWaiting = false;
    if (status == 200) {
        // The offer went and its answer stands one number higher.
        const int order = std::atoi(offer.key.c_str() + 1);
        d.stored.erase(order);
        d.stored.insert(order + 1);
    }
}

void Load::Worker(int w) {
    std::mt19937 rng(static_cast<unsigned>(w * 7919 + 17));
    // Each player's kept-alive connection lives on this worker's context, as long as it.
    net::io_context io;
    std::vector<std::unique_ptr<Conn>> conns;
    std::vector<Player*> own;
    for (size_t i = static_cast<size_t>(w); i < players_.size(); i += static_cast<size_t>(o_.workers)) {
        own.push_back(players_[i].get());
        conns.push_back(ConnFor(io, *own.back()));
        own.back()->conn = conns.back().get();
    }
    // Each pass gives every player of this worker one action; a pass takes thinkMs at the least.
    while (!stop_) {
        const auto passEnd = Clock::now() + std::chrono::milliseconds(o_.thinkMs);
        for (Player* p : own) {
            if (stop_) break;
            std::optional<PendingOffer> offer;
            {
                std::lock_guard lock(p->mu);
                if (!p->offers.empty()) {
                    offer = p->offers.front();
                    p->offers.pop_front();
                }
            }
            if (offer) {
                Accept(*p, *offer);
                continue;
            }
            Dialog& d = DialogOf(p->dialogs[rng() % p->dialogs.size()]);
            if (rng() % 10 == 0)
                Offer(*p, d, rng);
            else
                Chat(*p, d, rng);
        }
        std::this_thread::sleep_until(passEnd);
    }
    for (Player* p : own)
        p->conn = nullptr;
}

double Pct(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

int Load::Check() {
    net::io_context io;
    auto conn = ConnFor(io, *players_[0]);
    Conn& c = *conn;
    long long lost = 0, unseen = 0, missing = 0, doubled = 0, strays = 0, messages = 0, trimmed = 0;
    std::vector<double> lag; // from a message's acknowledgement to its event at the listener
    // Every acknowledged message is stored, as it was sent.
    for (auto& dp : dialogs_) {
        Dialog& d = *dp;
        Json reply;
        if (c.Get("/v1/read?path=/Kestrix/Dialogs/" + std::to_string(d.id), reply) != 200) {
            Failure("a dialog could not be read");
            ++lost;
            continue;
        }
        const Json stored = Field(Field(reply, "value"), "messages");
        for (const auto& [key, sent] : d.acked) {
            ++messages;
            const Json m = Field(stored, key.c_str());
            if (d.trimmed.count(key)) {
                ++trimmed;
                if (!m.is_null()) ++lost; // the driver's own delete was acknowledged too
            } else if (Field(m, "messageText") != sent.text ||
                       Field(Field(m, "sender"), "userHash") != sent.sender) {
                ++lost;
            }
            const auto seen = d.seen.find(key);
            if (seen == d.seen.end())
                ++unseen;
            else
                lag.push_back(std::max(0.0, Ms(seen->second - sent.at)));
        }
    }
    // Every item is owned exactly once.
    std::map<std::string, int> owners;
    for (auto& p : players_) {
        Json reply;
        if (c.Get("/v1/read?path=/Kestrix/Users/" + p->hash + "/inventory", reply) != 200) {
            Failure("an inventory could not be read");
            ++missing;
            continue;
        }
        for (const char* kind : kKinds)
            for (const Json& item : ListEntries(Field(Field(reply, "value"), kind)))
                ++owners[Field(item, "hwHash").is_string() ? Field(item, "hwHash").get<std::string>() : ""];
    }
    long long items = 0;
    for (auto& p : players_)
        for (int k = 0; k < o_.itemsEach; ++k) {
            ++items;
            const auto it = owners.find(p->hash + "-i" + std::to_string(k));
            if (it == owners.end())
                ++missing;
            else if (it->second != 1)
                ++doubled;
            if (it != owners.end()) owners.erase(it);
        }
    strays = static_cast<long long>(owners.size());

    const double secs = o_.seconds;
    std::printf("players %d, gateways %zu, %d s\n", o_.players, o_.gateways.size(), o_.seconds);
    std::printf("chat: %lld messages acknowledged (%.0f/s; %lld trimmed since), %lld number conflicts, write "
                "p50 %.2f "
                "ms p99 %.2f ms\n",
                messages, static_cast<double>(messages) / secs, trimmed, fig_.chatConflicts,
                Pct(fig_.chatMs, 0.5), Pct(fig_.chatMs, 0.99));
    std::printf("trades: %zu offers (%.0f/s, two reads and the write p50 %.2f ms), %lld accepted, %lld "
                "declined by the "
                "checks, %lld refused; trade-accept p50 %.2f ms p99 %.2f ms\n",
                fig_.offerMs.size(), static_cast<double>(fig_.offerMs.size()) / secs, Pct(fig_.offerMs, 0.5),
                fig_.accepted, fig_.declined, fig_.refused, Pct(fig_.acceptMs, 0.5),
                Pct(fig_.acceptMs, 0.99));
    std::printf(
        "check: %lld items, %lld missing, %lld owned twice or more, %lld unknown; %lld acknowledged messages "
        "lost, %lld never reached their listener; %lld other failures\n",
        items, missing, doubled, strays, lost, unseen, fig_.failures);
    std::printf("listeners: a message's event %.2f ms after its acknowledgement at p50, %.2f ms at p99\n",
                Pct(lag, 0.5), Pct(lag, 0.99));
    const bool ok =
        !missing && !doubled && !strays && !lost && !unseen && !fig_.failures && fig_.accepted > 0;
    std::printf("%s\n", ok ? "soak: OK" : "soak: FAILED");
    return ok ? 0 : 1;
}

int Load::Run() {
    if (!SetUp()) return 1;
    // The listeners first, each on the gateway of the dialog's second player, all open before the load.
    for (auto& d : dialogs_)
        Listen(*d, d->b % static_cast<int>(o_.gateways.size()));
    std::thread listener([this] { listenIo_.run(); });
    auto guard = net::make_work_guard(listenIo_);
    const auto opened = Clock::now() + std::chrono::seconds(30);
    while (streamsOpen_ < static_cast<int>(dialogs_.size()) && Clock::now() < opened)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (streamsOpen_ < static_cast<int>(dialogs_.size())) {
        std::cerr << "[LOAD] only " << streamsOpen_ << " of " << dialogs_.size() << " listeners opened\n";
        stop_ = true;
        listenIo_.stop();
        listener.join();
        return 1;
    }
    std::printf("%d players registered, %zu dialogs listened to\n", o_.players, dialogs_.size());
    std::fflush(stdout);
    std::vector<std::thread> workers;
    for (int w = 0; w < o_.workers; ++w)
        workers.emplace_back([this, w] { Worker(w); });
    std::this_thread::sleep_for(std::chrono::seconds(o_.seconds));
    stop_ = true;
    for (auto& t : workers)
        t.join();
    // The listeners get a while to catch up with the last writes.
    const auto stopped = Clock::now(), drained = stopped + std::chrono::seconds(20);
    for (long long behind = 1, first = -1; behind && Clock::now() < drained;) {
        behind = 0;
        for (auto& d : dialogs_) {
            std::lock_guard lock(d->mu);
            for (const auto& [key, sent] : d->acked)
                behind += d->seen.count(key) ? 0 : 1;
        }
        if (first < 0) first = behind;
        if (behind) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (!behind || Clock::now() >= drained)
            std::printf("listeners: %lld messages behind at the stop, %lld after %.1f s\n", first, behind,
                        Ms(Clock::now() - stopped) / 1000);
    }
    const int rc = Check();
    listenIo_.stop();
    listener.join();
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    o.run = "L" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 1000000007);
    auto usage = [] {
        std::cerr << "usage: pcworkshop-load --gateway HOST:PORT [--gateway ...] [--players N] [--seconds N] "
                     "[--think-ms N] [--workers N] [--items N]\n";
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string v = argv[++i];
        if (a == "--gateway") {
            const size_t colon = v.rfind(':');
            if (colon == std::string::npos) return usage();
            o.gateways.emplace_back(v.substr(0, colon), v.substr(colon + 1));
        } else if (a == "--players")
            o.players = std::max(2, std::stoi(v));
        else if (a == "--seconds")
            o.seconds = std::max(1, std::stoi(v));
        else if (a == "--think-ms")
            o.thinkMs = std::max(0, std::stoi(v));
        else if (a == "--workers")
            o.workers = std::max(1, std::stoi(v));
        else if (a == "--items")
            o.itemsEach = std::max(1, std::stoi(v));
        else
            return usage();
    }
    if (o.gateways.empty()) return usage();
    o.workers = std::min(o.workers, o.players);
    std::signal(SIGPIPE, SIG_IGN);
    return Load(std::move(o)).Run();
}
