// pcworkshop-server: the gateway between players and the cloud store. It holds no game state: it
// checks who a player is and what they may touch, runs each change as one database transaction,
// and streams the changes to listeners as server-sent events, resumable from a revision.
#include <utility>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <poll.h>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <csignal>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <utility>

#include "Claim.h"
#include "Operations.h"
#include "Rules.h"
#include "Store.h"
#include "Text.h"

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using server::Json;
using server::Path;

namespace {

struct Options {
    std::string address = "127.0.0.1";
    unsigned short port = 8787;
    std::string db = "host=127.0.0.1 dbname=postgres";
    int connections = 64; // as many request threads; at 32, 64 writers shared fewer fsyncs
    bool testArea = false;
    double keepChanges = 3600; // seconds of change log kept for resuming streams
    double pruneEvery = 60;
    double heartbeat = 5;    // an idle stream hears a comment this often
    std::string servicesKey; // the game-services provider's public key (PEM file), for signed claims
    std::string audience = "pcworkshop";
};

std::string Hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

std::string Digest(const std::string& token) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(token.data(), token.size(), md, &n, EVP_sha256(), nullptr);
    return Hex(md, n);
}

std::string QueryValue(std::string_view target, std::string_view name) {
    const size_t q = target.find('?');
    if (q == std::string_view::npos) return "";
    std::string_view rest = target.substr(q + 1);
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        if (pair.substr(0, pair.find('=')) == name && pair.find('=') != std::string_view::npos) {
            std::string raw(pair.substr(pair.find('=') + 1)), out;
            for (size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '%' && i + 2 < raw.size()) {
                    out += static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                } else {
                    out += raw[i] == '+' ? ' ' : raw[i];
                }
            }
            return out;
        }
        if (amp == std::string_view::npos) break;
        rest = rest.substr(amp + 1);
    }
    return "";
}

std::string ErrorText(std::string_view why) {
    std::string text = "{\"error\":";
    server::AppendJsonString(text, why);
    return text + '}';
}

// A change's answer; a set's value is null.
std::string ChangeText(const server::Outcome& o) {
    return std::string("{\"applied\":") + (o.applied ? "true" : "false") +
           ",\"rev\":" + std::to_string(o.rev) +
           ",\"value\":" + (o.value.is_null() ? std::string("null") : o.value.dump()) + '}';
}

// The whole HTTP answer, as Beast would write it: the status line, the type, the connection's fate
// where the version does not imply it, the length.
void AnswerText(std::string& out, http::status status, unsigned version, bool keepAlive,
                const std::string& body) {
    out.clear();
    out += "HTTP/";
    out += static_cast<char>('0' + version / 10);
    out += '.';
    out += static_cast<char>('0' + version % 10);
    out += ' ';
    out += std::to_string(static_cast<unsigned>(status));
    out += ' ';
    const auto reason = http::obsolete_reason(status);
    out.append(reason.data(), reason.size());
    out += "\r\nContent-Type: application/json\r\n";
    if (version >= 11 && !keepAlive) out += "Connection: close\r\n";
    if (version < 11 && keepAlive) out += "Connection: keep-alive\r\n";
    out += "Content-Length: ";
    out += std::to_string(body.size());
    out += "\r\n\r\n";
    out += body;
}

// A stream of one listener: the commits at, above or under its path.
struct Stream : std::enable_shared_from_this<Stream> {
    tcp::socket socket;
    Path path;
    long long next = 0; // the first revision not yet sent
    bool catching = true;
    std::vector<server::Commit> buffered;
    std::deque<std::string> out;
    bool writing = false, closed = false;
    bool reset = false;                                  // told to read again: nothing more follows
    bool spokeSinceBeat = false;                         // sent something since the last heartbeat tick
    net::strand<net::io_context::executor_type>& strand; // every stream's work runs on it
    Stream(tcp::socket s, net::strand<net::io_context::executor_type>& on)
        : socket(std::move(s)), strand(on) {}

    void Send(std::string text, bool beat = false) {
        if (closed) return;
        if (!beat) spokeSinceBeat = true;
        out.push_back(std::move(text));
        if (!writing) Pump();
    }
    void Pump() {
        if (out.empty()) {
            writing = false;
            return;
        }
        writing = true;
        auto self = shared_from_this();
        net::async_write(socket, net::buffer(out.front()),
                         net::bind_executor(strand, [self](beast::error_code ec, size_t) {
                             self->out.pop_front();
                             if (ec) {
                                 self->closed = true;
                                 return;
                             }
                             self->Pump();
                         }));
    }
    // The changes it would need are pruned: the client reads the node again and streams anew.
    void Reset() {
        if (reset) return;
        reset = true;
        Send("event: reset\ndata: {\"reset\":true}\n\n");
    }
    void Deliver(const server::Commit& c) {
        if (reset || c.rev < next) return;
        next = c.rev + 1;
        Json nodes = Json::array();
        for (const auto& [node, doc] : c.nodes)
            if (server::IsPrefix(node, path) || server::IsPrefix(path, node))
                nodes.push_back(Json::array({server::JoinPath(node), doc}));
        if (nodes.empty()) return;
        Send("id: " + std::to_string(next) + "\ndata: " + Json{{"rev", c.rev}, {"nodes", nodes}}.dump() +
             "\n\n");
    }
};

struct Gateway {
    Options options;
    net::io_context io;
    // Requests run on contexts of one thread each (as many as database connections): a request is
    // read, answered and the next one awaited on one thread, with no hand-over between threads. A
    // read within one node goes to the database on the thread's own connection (its lane) and is
    // awaited with the thread's sockets; others block on the pool's connections. A lane keeps one
    // thread talking to one database process, which the scheduler then keeps near it: with 16 and
    // 64 readers that took a fifth to a quarter off a read. The streams, their set, their catching
    // up and the timers are on io, the streams on one strand.
    struct Lane {
        PGconn* c = nullptr;
        std::unique_ptr<net::posix::stream_descriptor> ready; // a copy of its socket, to wait on
        ~Lane() {
            ready.reset();
            if (c) PQfinish(c);
        }
    };
    struct Worker {
        net::io_context io{1};
        std::shared_ptr<Lane> lane; // on io's thread only; empty while a read is on it
        bool made = false;
    };
    std::vector<std::unique_ptr<Worker>> workers;
    std::atomic<unsigned> nextWorker{0};
    net::strand<net::io_context::executor_type> streamsStrand;
    server::Store store;
    // The notifier reads the log after every commit on a connection of its own. From the pool it
    // took the connection a writer had just given back, and the writer's next request went to
    // another server process: a third of a millisecond more a write.
    server::Store logStore{options.db, 1};
    std::mutex tokensMu;
    std::map<std::string, server::Player> tokens; // digest -> player
    // Moves on with every change of tokens, under its lock: a connection's memo of its last token
    // holds while it stands.
    std::atomic<unsigned long long> tokensGeneration{0};
    struct TokenMemo {
        std::string bearer;
        std::optional<server::Player> player;
        unsigned long long generation = 0;
    };
    // On the strand: the streams by the node their path lies in ("" for paths above the nodes), so a
    // commit meets only its own listeners.
    std::multimap<std::string, std::shared_ptr<Stream>> streams;
    unsigned fanOuts = 0;
    long long fanned = 0;

    explicit Gateway(const Options& o)
        : options(o), streamsStrand(net::make_strand(io)), store(o.db, o.connections) {
        for (int i = 0; i < o.connections; ++i)
            workers.push_back(std::make_unique<Worker>());
    }

    server::ClaimKey claimKey;

    // Does the body carry a claim of sid signed by the provider?
    bool Proven(const Json& body, const std::string& sid) const {
        if (!claimKey.loaded() || !body.contains("claim") || !body["claim"].is_string()) return false;
        std::string why;
        const auto proven = claimKey.Verify(body["claim"].get<std::string>(), options.audience,
                                            std::chrono::duration_cast<std::chrono::seconds>(
                                                std::chrono::system_clock::now().time_since_epoch())
                                                .count(),
                                            why);
        return proven && *proven == sid;
    }

    // The player a request's token names; memo, when given, spares the digest of a connection's
    // repeated token. With ask false, a token this gateway does not know yet is not looked up.
    std::optional<server::Player> Who(const http::request<http::string_body>& req, bool fresh = false,
                                      TokenMemo* memo = nullptr, bool ask = true) {
        auto it = req.find(http::field::authorization);
        if (it == req.end()) return std::nullopt;
        std::string_view v(it->value().data(), it->value().size());
        if (v.substr(0, 7) != "Bearer ") return std::nullopt;
        const std::string_view bearer = v.substr(7);
        // Read before the tokens: a change from here on voids what is memorised.
        const auto generation = tokensGeneration.load();
        if (memo && !fresh && memo->player && memo->generation == generation && memo->bearer == bearer)
            return memo->player;
        const std::string digest = Digest(std::string(bearer));
        std::optional<server::Player> p;
        if (!fresh) {
            std::lock_guard lock(tokensMu);
            if (auto found = tokens.find(digest); found != tokens.end()) p = found->second;
        }
        if (!p && !ask) return std::nullopt;
        if (!p) {
            p = store.PlayerFor(digest);
            if (p) {
                std::lock_guard lock(tokensMu);
                tokens[digest] = *p;
                ++tokensGeneration;
            }
        }
        if (memo && p) *memo = {std::string(bearer), p, generation};
        return p;
    }

    static std::pair<http::status, std::string> ReadAnswer(const server::TextRead& o) {
        if (o.status != 200) return {http::status::internal_server_error, ErrorText("the store failed")};
        std::string text = "{\"nodes\":[";
        for (size_t i = 0; i < o.nodes.size(); ++i) {
            text += i ? ",[" : "[";
            server::AppendJsonString(text, o.nodes[i].first);
            text += ',' + std::to_string(o.nodes[i].second) + ']';
        }
        text += "],\"rev\":" + std::to_string(o.rev) + ",\"value\":";
        text += o.value;
        text += '}';
        return {http::status::ok, std::move(text)};
    }

    // A whole request's answer, its status and its JSON text; it may wait for the database.
    std::pair<http::status, std::string> Handle(const http::request<http::string_body>& req,
                                                TokenMemo* memo = nullptr) {
        const std::string_view target(req.target().data(), req.target().size());
        const std::string_view route = target.substr(0, target.find('?'));
        auto bad = [](http::status s, const char* why) { return std::pair{s, ErrorText(why)}; };
        if (route == "/v1/time") {
            using namespace std::chrono;
            return {http::status::ok,
                    Json{{"ms", duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()}}
                        .dump()};
        }
        if (route == "/v1/register" && req.method() == http::verb::post) {
            Json body = Json::parse(req.body(), nullptr, false);
            if (!body.is_object() || !body.contains("hash") || !body["hash"].is_string())
                return bad(http::status::bad_request, "no player hash");
            const std::string hash = body["hash"];
            // A caller already signed in speaks for its account: its sign-in id carries over.
            const auto caller =
                req.find(http::field::authorization) != req.end() ? Who(req, false, memo) : std::nullopt;
            const std::string account = caller ? caller->servicesId : std::string();
            const std::string sid = body.value("sid", account);
            Path check;
            if (!server::SplitPath(hash, check) || check.size() != 1 ||
                (!sid.empty() && (!server::SplitPath(sid, check) || check.size() != 1)))
                return bad(http::status::bad_request, "not a key");
            unsigned char raw[32];
            if (RAND_bytes(raw, sizeof raw) != 1) return bad(http::status::internal_server_error, "no token");
            const std::string token = Hex(raw, sizeof raw);
            bool sidBound = false;
            const bool proven = Proven(body, sid) || (!account.empty() && account == sid);
            if (store.Register(hash, sid, proven, Digest(token), sidBound))
                return {http::status::ok, Json{{"token", token}, {"sid", sidBound}}.dump()};
            // Registered: only the account holding its sign-in id takes it back, with a new token.
            if (account.empty() || !store.Rebind(hash, account, Digest(token)))
                return bad(http::status::conflict, "that player is registered");
            ForgetTokens(hash.c_str());
            return {http::status::ok, Json{{"token", token}, {"sid", true}}.dump()};
        }
        auto player = Who(req, false, memo);
        if (!player) return bad(http::status::unauthorized, "unknown token");
        // The sign-in id of the account copies: free ones go to the first who asks, held ones only
        // with a signed claim.
        if (route == "/v1/claim" && req.method() == http::verb::post) {
            Json body = Json::parse(req.body(), nullptr, false);
            Path check;
            if (!body.is_object() || !body.contains("sid") || !body["sid"].is_string() ||
                !server::SplitPath(body["sid"].get<std::string>(), check) || check.size() != 1)
                return bad(http::status::bad_request, "not a sign-in id");
            const std::string sid = body["sid"];
            if (sid != player->servicesId && !store.Claim(player->hash, sid, Proven(body, sid)))
                return bad(http::status::forbidden, "that sign-in id is another player's");
            std::lock_guard lock(tokensMu);
            for (auto& [digest, p] : tokens)
                if (p.hash == player->hash) p.servicesId = sid;
            ++tokensGeneration;
            return {http::status::ok, Json{{"sid", true}}.dump()};
        }
        // Another gateway may have bound the sign-in id since this one kept the player.
        auto allowed = [&](server::Action action, const Path& path, const Json& value) {
            if (server::Allowed(*player, action, path, value, options.testArea)) return true;
            if (path.empty() || path[0] != "PlayerSaves") return false;
            if (auto again = Who(req, true)) player = again;
            return server::Allowed(*player, action, path, value, options.testArea);
        };
        if (route == "/v1/read") {
            Path path;
            if (!server::SplitPath(QueryValue(target, "path"), path))
                return bad(http::status::bad_request, "bad path");
            if (!allowed(server::Action::Read, path, Json()))
                return bad(http::status::forbidden, "not yours to read");
            // The stored text goes into the answer as it is, with no tree made of it; a node unchanged
            // since this gateway last read it is not written out by the database again.
            return ReadAnswer(store.ReadKept(path));
        }
        if (route == "/v1/apply" && req.method() == http::verb::post) {
            Json body = Json::parse(req.body(), nullptr, false);
            if (!body.is_object() || !body.contains("writes") || !body["writes"].is_array())
                return bad(http::status::bad_request, "not a change");
            server::Change change;
            change.kind = body.value("kind", "set");
            change.expected = body.value("expected", Json());
            change.delta = body.value("delta", 0.0);
            const auto action = change.kind == "inc" ? server::Action::Add : server::Action::Write;
            for (const auto& w : body["writes"]) {
                Path path;
                if (!w.is_array() || w.size() != 2 || !w[0].is_string() ||
                    !server::SplitPath(w[0].get<std::string>(), path))
                    return bad(http::status::bad_request, "bad path");
                if (!allowed(action, path, w[1])) return bad(http::status::forbidden, "not yours to write");
                change.writes.emplace_back(std::move(path), w[1]);
            }
            auto o = store.Apply(change);
            if (o.status != 200)
                return bad(o.status == 400 ? http::status::bad_request : http::status::internal_server_error,
                           o.error.c_str());
            return {http::status::ok, ChangeText(o)};
        }
        if (route == "/v1/call" && req.method() == http::verb::post) {
            Json body = Json::parse(req.body(), nullptr, false);
            Path path;
            if (!body.is_object() || !body.contains("op") || !body["op"].is_string() ||
                !body.contains("path") || !body["path"].is_string() ||
                !server::SplitPath(body["path"].get<std::string>(), path))
                return bad(http::status::bad_request, "not a call");
            if (!server::Allowed(*player, server::Action::Call, path, body["op"], options.testArea))
                return bad(http::status::forbidden, "no such operation here");
            auto o = server::RunOperation(store, *player, body["op"], path, body.value("args", Json()));
            if (o.status != 200) return bad(static_cast<http::status>(o.status), o.error.c_str());
            return {http::status::ok, ChangeText(o)};
        }
        return bad(http::status::not_found, "no such route");
    }

    void Listen(std::shared_ptr<Stream> s, long long since) {
        // Registered first, caught up next: a live commit during the catch-up waits in its buffer.
        const size_t depth = server::NodeDepth(s->path);
        streams.emplace(s->path.size() >= depth ? server::JoinPath(s->path, depth) : std::string(), s);
        net::post(io, [this, s, since] {
            long long horizon = 0;
            bool gone = false;
            auto commits = store.CommitsAfter(since, s->path, horizon, 100000, &gone);
            net::post(streamsStrand, [s, since, gone, commits = std::move(commits)] {
                if (gone) s->Reset();
                s->next = since;
                for (const auto& c : commits)
                    s->Deliver(c);
                for (const auto& c : s->buffered)
                    s->Deliver(c);
                s->buffered.clear();
                s->catching = false;
            });
        });
    }

    void FanOut(const std::vector<server::Commit>& commits) {
        auto hand = [](Stream& s, const server::Commit& c) {
            if (s.catching)
                s.buffered.push_back(c);
            else
                s.Deliver(c);
        };
        const auto [wideFrom, wideTo] = streams.equal_range(std::string());
        for (const auto& c : commits) {
            for (const auto& node : c.nodes) {
                const auto [from, to] = streams.equal_range(server::JoinPath(node.first));
                for (auto it = from; it != to; ++it)
                    hand(*it->second, c);
            }
            for (auto it = wideFrom; it != wideTo; ++it)
                hand(*it->second, c);
        }
        // Closed streams leave now and then.
        if (++fanOuts % 256 == 0)
            std::erase_if(streams, [](const auto& entry) { return entry.second->closed; });
    }

    // The kept tokens of the player hash (all for null) go: they are looked up again when used.
    void ForgetTokens(const char* hash) {
        std::lock_guard lock(tokensMu);
        std::erase_if(tokens, [&](const auto& entry) { return !hash || entry.second.hash == hash; });
        ++tokensGeneration;
    }

    // LISTENs for commits and hands every new one to the streams, in revision order.
    void Notifier(std::atomic<bool>& stop) {
        fanned = store.Horizon();
        PGconn* c = nullptr;
        while (!stop) {
            if (!c || PQstatus(c) != CONNECTION_OK) {
                if (c) PQfinish(c);
                c = PQconnectdb(store.conninfo().c_str());
                if (PQstatus(c) == CONNECTION_OK) {
                    PQclear(PQexec(c, "LISTEN cloud; LISTEN cloud_tokens"));
                    // A token taken back while this was away is looked up again, as are all.
                    ForgetTokens(nullptr);
                } else
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            // A missed NOTIFY costs at most the poll's wait: the log is read by revision anyway.
            pollfd fd{PQsocket(c), POLLIN, 0};
            poll(&fd, 1, 250);
            PQconsumeInput(c);
            while (PGnotify* n = PQnotifies(c)) {
                // A player taken back through another gateway: its old token stops here too.
                if (std::string_view(n->relname) == "cloud_tokens") ForgetTokens(n->extra);
                PQfreemem(n);
            }
            long long horizon = fanned;
            bool gone = false;
            auto commits = logStore.CommitsAfter(fanned, {}, horizon, 1000, &gone);
            if (gone) {
                // Fallen behind the pruned log: every stream must read again.
                fanned = horizon;
                net::post(streamsStrand, [this] {
                    for (const auto& [node, s] : streams)
                        s->Reset();
                });
                continue;
            }
            fanned = std::max(fanned, horizon);
            if (commits.empty()) continue;
            net::post(streamsStrand, [this, commits = std::move(commits)] { FanOut(commits); });
        }
        if (c) PQfinish(c);
    }

    // A kept-alive connection: its buffers serve each request on it in turn.
    struct Connection {
        tcp::socket socket;
        Worker& worker;
        beast::flat_buffer buffer;
        http::request<http::string_body> req;
        std::string reply;
        TokenMemo token;
        Connection(tcp::socket s, Worker& w) : socket(std::move(s)), worker(w) {}
    };

    void Session(tcp::socket socket, Worker& worker) {
        Next(std::make_shared<Connection>(std::move(socket), worker));
    }

    void Next(std::shared_ptr<Connection> conn) {
        conn->req = {};
        http::async_read(conn->socket, conn->buffer, conn->req, [this, conn](beast::error_code ec, size_t) {
            if (ec) return;
            const auto& req = conn->req;
            const std::string_view target(req.target().data(), req.target().size());
            const std::string_view route = target.substr(0, target.find('?'));
            if (route == "/v1/events") {
                // A stream lives on io: its socket moves there from this request's thread.
                auto sock = std::make_shared<tcp::socket>(io);
                const auto protocol = conn->socket.local_endpoint(ec).protocol();
                const auto fd = conn->socket.release(ec);
                if (ec) return;
                sock->assign(protocol, fd, ec);
                if (ec) return;
                StartStream(sock, std::make_shared<http::request<http::string_body>>(std::move(conn->req)));
                return;
            }
            if (route == "/v1/read" && ReadHere(conn)) return;
            std::pair<http::status, std::string> answer{http::status::internal_server_error,
                                                        ErrorText("failed")};
            try {
                answer = Handle(req, &conn->token);
            } catch (const std::exception&) {
                answer = {http::status::bad_request, ErrorText("bad request")};
            }
            Reply(std::move(conn), answer);
        });
    }

    // Written at once from this thread, header and body in one send: the kernel takes a small answer
    // whole.
    void Reply(std::shared_ptr<Connection> conn, const std::pair<http::status, std::string>& answer) {
        const bool keepAlive = conn->req.keep_alive();
        AnswerText(conn->reply, answer.first, conn->req.version(), keepAlive, answer.second);
        beast::error_code ec;
        net::write(conn->socket, net::buffer(conn->reply), ec);
        if (!ec && keepAlive) Next(std::move(conn));
    }

    // A read within one node by a player this gateway knows, on this thread's lane: false leaves
    // the request to Handle (refusals too, which it answers with their reasons), as when the lane is
    // busy with another connection's read.
    bool ReadHere(const std::shared_ptr<Connection>& conn) {
        const auto& req = conn->req;
        const std::string_view target(req.target().data(), req.target().size());
        auto player = Who(req, false, &conn->token, false);
        Path path;
        if (!player || !server::SplitPath(QueryValue(target, "path"), path) ||
            path.size() < server::NodeDepth(path) ||
            !server::Allowed(*player, server::Action::Read, path, Json(), options.testArea))
            return false;
        std::shared_ptr<Lane> lane = TakeLane(conn->worker);
        if (!lane) return false;
        auto read = std::make_shared<server::Store::KeptRead>();
        if (!store.SendKept(lane->c, path, *read)) {
            Renew(*lane);
            conn->worker.lane = std::move(lane);
            return false;
        }
        AwaitRead(conn, std::move(lane), std::move(path), std::move(read), nullptr);
        return true;
    }

    void AwaitRead(std::shared_ptr<Connection> conn, std::shared_ptr<Lane> lane, Path path,
                   std::shared_ptr<server::Store::KeptRead> read, PGresult* first) {
        Lane& l = *lane;
        l.ready->async_wait(net::posix::stream_descriptor::wait_read,
                            [this, conn, lane = std::move(lane), path = std::move(path),
                             read = std::move(read), first](beast::error_code ec) mutable {
                                bool failed = ec || !PQconsumeInput(lane->c);
                                // The statement's one result, then its end; until both are in, the wait goes
                                // on.
                                while (!failed && !PQisBusy(lane->c)) {
                                    PGresult* r = PQgetResult(lane->c);
                                    if (!r) break;
                                    if (first)
                                        PQclear(r);
                                    else
                                        first = r;
                                }
                                if (!failed && PQisBusy(lane->c)) {
                                    AwaitRead(std::move(conn), std::move(lane), std::move(path),
                                              std::move(read), first);
                                    return;
                                }
                                if (failed) {
                                    PQclear(first);
                                    first = nullptr;
                                    Renew(*lane);
                                }
                                server::TextRead o = store.FinishKept(*read, first);
                                conn->worker.lane = std::move(lane);
                                // Another revision's text took the kept one's place meanwhile: read whole, as
                                // rarely.
                                if (o.status == 0) o = store.ReadText(path);
                                Reply(std::move(conn), ReadAnswer(o));
                            });
    }

    // The worker's lane, made at its first read; none while it is busy or the database cannot be
    // reached.
    std::shared_ptr<Lane> TakeLane(Worker& w) {
        if (!w.made) {
            w.lane = std::make_shared<Lane>();
            w.lane->c = PQconnectdb(store.conninfo().c_str());
            w.made = true;
        }
        if (!w.lane) return nullptr;
        Lane& lane = *w.lane;
        if (store.Refresh(lane.c)) lane.ready.reset();
        if (PQstatus(lane.c) != CONNECTION_OK) return nullptr;
        if (!lane.ready) {
            const int copy = ::dup(PQsocket(lane.c));
            if (copy < 0) return nullptr;
            auto ready = std::make_unique<net::posix::stream_descriptor>(w.io);
            beast::error_code ec;
            ready->assign(copy, ec);
            if (ec) {
                ::close(copy);
                return nullptr;
            }
            lane.ready = std::move(ready);
        }
        return std::move(w.lane);
    }

    // A connection made anew holds no prepared statement, and its socket is another.
    void Renew(Lane& lane) {
        lane.ready.reset();
        PQreset(lane.c);
        store.Forget(lane.c);
    }

    void StartStream(std::shared_ptr<tcp::socket> sock,
                     std::shared_ptr<http::request<http::string_body>> req) {
        net::post(io, [this, sock, req] {
            const std::string_view target(req->target().data(), req->target().size());
            auto player = Who(*req);
            Path path;
            const char* refusal = nullptr;
            if (!player)
                refusal = "401 Unauthorized";
            else if (!server::SplitPath(QueryValue(target, "path"), path))
                refusal = "400 Bad Request";
            else if (!server::Allowed(*player, server::Action::Read, path, Json(), options.testArea))
                refusal = "403 Forbidden";
            long long since = 0;
            std::string from = QueryValue(target, "since");
            if (auto id = req->find("Last-Event-ID"); id != req->end()) from = std::string(id->value());
            if (!refusal) since = from.empty() ? store.Horizon() : std::atoll(from.c_str());
            net::post(streamsStrand, [this, sock, path, since, refusal] {
                auto s = std::make_shared<Stream>(std::move(*sock), streamsStrand);
                if (refusal) {
                    s->Send(std::string("HTTP/1.1 ") + refusal +
                            "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    return;
                }
                s->path = path;
                s->Send(
                    "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-cache\r\n\r\n");
                Listen(s, since);
            });
        });
    }

    // On the streams' strand: a comment line keeps idle streams proving they are alive.
    void Heartbeat(const std::shared_ptr<net::steady_timer>& timer) {
        const auto every = std::chrono::milliseconds(static_cast<long long>(options.heartbeat * 1000));
        timer->expires_after(every);
        timer->async_wait(net::bind_executor(streamsStrand, [this, timer](beast::error_code ec) {
            if (ec) return;
            for (const auto& [node, s] : streams) {
                if (!s->spokeSinceBeat) s->Send(":\n\n", true);
                s->spokeSinceBeat = false;
            }
            Heartbeat(timer);
        }));
    }

    // The change log keeps a window for resuming streams; older rows go on a timer.
    void Prune(const std::shared_ptr<net::steady_timer>& timer) {
        timer->expires_after(std::chrono::milliseconds(static_cast<long long>(options.pruneEvery * 1000)));
        timer->async_wait([this, timer](beast::error_code ec) {
            if (ec) return;
            net::post(io, [this] {
                if (store.Prune(options.keepChanges) < 0) std::cerr << "[GATEWAY] pruning the log failed\n";
            });
            Prune(timer);
        });
    }

    void Accept(tcp::acceptor& acceptor) {
        // Each connection goes to the next request thread in turn.
        Worker& worker = *workers[nextWorker++ % workers.size()];
        auto socket = std::make_shared<tcp::socket>(worker.io);
        acceptor.async_accept(*socket, [this, &acceptor, socket, &worker](beast::error_code ec) {
            if (!ec) {
                socket->set_option(tcp::no_delay(true), ec);
                Session(std::move(*socket), worker);
            }
            Accept(acceptor);
        });
    }
};

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--port")
            o.port = static_cast<unsigned short>(std::stoi(next()));
        else if (a == "--address")
            o.address = next();
        else if (a == "--db")
            o.db = next();
        else if (a == "--connections")
            o.connections = std::max(1, std::stoi(next()));
        else if (a == "--test-area")
            o.testArea = true;
        else if (a == "--keep-changes")
            o.keepChanges = std::max(0.0, std::stod(next()));
        else if (a == "--prune-every")
            o.pruneEvery = std::max(0.05, std::stod(next()));
        else if (a == "--heartbeat")
            o.heartbeat = std::max(0.05, std::stod(next()));
        else if (a == "--services-key")
            o.servicesKey = next();
        else if (a == "--services-audience")
            o.audience = next();
        else {
            std::cerr << "usage: pcworkshop-server [--address A] [--port N] [--db CONNINFO] [--connections "
                         "N] [--test-area] [--keep-changes S] [--prune-every S] [--heartbeat S] "
                         "[--services-key PEM] [--services-audience A]\n";
            return 2;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    Gateway g(o);
    std::string why;
    if (!g.store.Open(why)) {
        std::cerr << "[GATEWAY] the database cannot be reached: " << why << "\n";
        return 1;
    }
    if (!o.servicesKey.empty()) {
        std::ifstream file(o.servicesKey);
        const std::string pem((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!g.claimKey.Load(pem, why)) {
            std::cerr << "[GATEWAY] --services-key " << o.servicesKey << ": " << why << "\n";
            return 1;
        }
    }
    // Pruned before the first stream resumes, so none resumes from what is about to go.
    if (g.store.Prune(o.keepChanges) < 0) std::cerr << "[GATEWAY] pruning the log failed\n";
    tcp::acceptor acceptor(g.io);
    beast::error_code ec;
    tcp::endpoint at(net::ip::make_address(o.address), o.port);
    acceptor.open(at.protocol(), ec);
    acceptor.set_option(net::socket_base::reuse_address(true), ec);
    acceptor.bind(at, ec);
    if (ec) {
        std::cerr << "[GATEWAY] cannot listen on " << o.address << ":" << o.port << ": " << ec.message()
                  << "\n";
        return 1;
    }
    acceptor.listen(net::socket_base::max_listen_connections, ec);
    g.Accept(acceptor);
    auto heartbeat = std::make_shared<net::steady_timer>(g.io);
    auto pruning = std::make_shared<net::steady_timer>(g.io);
    g.Heartbeat(heartbeat);
    g.Prune(pruning);
    std::atomic<bool> stop{false};
    std::thread notifier([&] { g.Notifier(stop); });
    net::signal_set signals(g.io, SIGINT, SIGTERM);
    signals.async_wait([&](beast::error_code, int) {
        g.io.stop();
        for (auto& w : g.workers)
            w->io.stop();
    });
    std::cout << "[GATEWAY] listening on " << o.address << ":" << o.port << std::endl;
    std::vector<std::thread> runners;
    for (auto& w : g.workers)
        runners.emplace_back([&w] {
            auto work = net::make_work_guard(w->io);
            w->io.run();
        });
    // The streams' catching up and first looks block on the database too.
    for (int i = 1; i < std::max(4, o.connections / 4); ++i)
        runners.emplace_back([&] { g.io.run(); });
    g.io.run();
    for (auto& t : runners)
        t.join();
    stop = true;
    notifier.join();
    return 0;
}
