// The gateway on loopback (scripts/cloud-bench starts it): a 2 KB node written and read by 1, 16 and
// 64 clients, each client on its own kept-alive connection, with p50 and p99 per request; the same in
// turns with the gateway's own store in-process (the database alone, one connection a client); the
// latency from a write to its event at another client with 1,000 listeners on distinct nodes; and a
// read-and-compare-and-set transaction on one counter under contention, both ways.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Client.h"
#include "Store.h"

namespace {

using Clock = std::chrono::steady_clock;
using server::Json;

std::string Base() {
    const char* url = std::getenv("PCW_CLOUD_URL");
    return url ? url : "";
}

std::string Database() {
    const char* db = std::getenv("PCW_CLOUD_DB");
    return db ? db : "";
}

double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

size_t Sink(char* ptr, size_t size, size_t n, void* user) {
    static_cast<std::string*>(user)->append(ptr, size * n);
    return size * n;
}

// One kept-alive connection to the gateway. By default a request is written in one send and its
// answer read by its length, as a lean client would: libcurl's own work per request (about 30 us on
// this machine, more than the gateway's HTTP) would count against the gateway. With curl set, libcurl
// makes the same requests, for comparison.
struct Client {
    explicit Client(bool curl = false) : curl(curl) {}
    ~Client() {
        if (fd >= 0) ::close(fd);
        curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }
    long Call(const std::string& url, const std::string* body) {
        reply.clear();
        return curl ? CallCurl(url, body) : CallLean(url.substr(url.find('/', url.find("://") + 3)), body);
    }
    // A new player; later calls carry its token.
    bool Register(const std::string& hash) {
        const std::string body = R"({"hash":")" + hash + R"("})";
        if (Call(Base() + "/v1/register", &body) != 200) return false;
        const size_t at = reply.find("\"token\":\"");
        if (at == std::string::npos) return false;
        token = reply.substr(at + 9, 64);
        headers = curl_slist_append(nullptr, ("Authorization: Bearer " + token).c_str());
        return true;
    }
    bool curl;
    std::string token, reply;

private:
    long CallCurl(const std::string& url, const std::string* body) {
        if (!easy) easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Sink);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
        curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
        if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        if (body) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body->c_str());
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        if (curl_easy_perform(easy) != CURLE_OK) return 0;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }
    bool Connect() {
        const std::string base = Base();
        const size_t hostAt = base.find("://") + 3, colon = base.rfind(':');
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(static_cast<uint16_t>(std::atoi(base.c_str() + colon + 1)));
        if (inet_pton(AF_INET, base.substr(hostAt, colon - hostAt).c_str(), &at.sin_addr) != 1) return false;
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) != 0) {
            Drop();
            return false;
        }
        return true;
    }
    void Drop() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    long CallLean(const std::string& target, const std::string* body) {
        std::string req = (body ? "POST " : "GET ") + target + " HTTP/1.1\r\nHost: bench\r\n";
        if (!token.empty()) req += "Authorization: Bearer " + token + "\r\n";
        if (body)
            req +=
                "Content-Type: application/json\r\nContent-Length: " + std::to_string(body->size()) + "\r\n";
        req += "\r\n";
        if (body) req += *body;
        // A kept-alive connection the gateway closed meanwhile fails before any answer: once more anew.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (fd < 0 && !Connect()) return 0;
            if (::send(fd, req.data(), req.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(req.size())) {
                Drop();
                continue;
            }
            const long status = ReadAnswer();
            if (status > 0) return status;
            Drop();
            if (body) return 0;
        }
        return 0;
    }
    // The status, with the body in reply; 0 when the connection ended first.
    long ReadAnswer() {
        in.clear();
        size_t need = 0, headEnd = 0;
        char chunk[16384];
        while (!need || in.size() < need) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return 0;
            in.append(chunk, static_cast<size_t>(n));
            if (need) continue;
            const size_t end = in.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            headEnd = end + 4;
            std::string head = in.substr(0, end);
            std::transform(head.begin(), head.end(), head.begin(),
                           [](unsigned char ch) { return std::tolower(ch); });
            const size_t length = head.find("\r\ncontent-length:");
            if (length == std::string::npos) return 0;
            need = headEnd + std::strtoul(head.c_str() + length + 17, nullptr, 10);
        }
        reply.assign(in, headEnd, need - headEnd);
        return in.size() > 12 ? std::strtol(in.c_str() + 9, nullptr, 10) : 0;
    }
    int fd = -1;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string in;
};

std::string Node2K(int i) {
    std::string items;
    for (int k = 0; items.size() < 2000; ++k)
        items += (k ? "," : "") + std::string(R"({"hwHash":")") + std::to_string(i) + "-" +
                 std::to_string(k) + R"(","price":12.5})";
    return "[" + items + "]";
}

// A key of its own for each thread of each run.
std::string FreshKey(const char* prefix, int thread) {
    static std::atomic<int> run{0};
    return prefix + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007) +
           "t" + std::to_string(thread) + "r" + std::to_string(run++);
}

// Each client's p50 and p99, averaged over the clients.
void Report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = benchmark::Counter(ms[ms.size() / 2], benchmark::Counter::kAvgThreads);
    state.counters["p99_ms"] = benchmark::Counter(ms[std::min(ms.size() - 1, ms.size() * 99 / 100)],
                                                  benchmark::Counter::kAvgThreads);
}

bool NeedGateway(benchmark::State& state) {
    if (!Base().empty()) return true;
    state.SkipWithError("PCW_CLOUD_URL names no gateway");
    return false;
}

// The request that sets a client's own 2 KB node.
std::string SetNodeBody(const std::string& key, int thread) {
    return R"({"kind":"set","writes":[["/Tests/bench/)" + key + R"(",{"inventory":)" + Node2K(thread) +
           "}]]}";
}

// A registered client whose node holds its 2 KB; false, and the run skipped, when the gateway refuses.
bool ClientWithNode(benchmark::State& state, Client& c, const std::string& key) {
    const std::string body = SetNodeBody(key, state.thread_index());
    if (c.Register(key) && c.Call(Base() + "/v1/apply", &body) == 200) return true;
    state.SkipWithError("set-up refused");
    return false;
}

void BM_WriteNode(benchmark::State& state) {
    if (!NeedGateway(state)) return;
    Client c;
    const std::string key = FreshKey("b", state.thread_index());
    if (!c.Register(key)) {
        state.SkipWithError("registration refused");
        return;
    }
    const std::string body = SetNodeBody(key, state.thread_index());
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (c.Call(Base() + "/v1/apply", &body) != 200) state.SkipWithError("write refused");
        ms.push_back(MsSince(t0));
    }
    Report(state, ms);
}
BENCHMARK(BM_WriteNode)->Threads(1)->Threads(16)->Threads(64)->UseRealTime()->MinTime(2.0);

void BM_ReadNode(benchmark::State& state) {
    if (!NeedGateway(state)) return;
    Client c;
    const std::string key = FreshKey("r", state.thread_index());
    if (!ClientWithNode(state, c, key)) return;
    const std::string url = Base() + "/v1/read?path=/Tests/bench/" + key;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (c.Call(url, nullptr) != 200) state.SkipWithError("read refused");
        ms.push_back(MsSince(t0));
    }
    Report(state, ms);
}
BENCHMARK(BM_ReadNode)->Threads(1)->Threads(16)->Threads(64)->UseRealTime()->MinTime(2.0);

// The database alone: the gateway's store in-process, the same transactions and statements, as
// many connections as clients, shared.
server::Store* SharedStore(int clients) {
    static std::mutex mu;
    static std::unique_ptr<server::Store> store;
    static int size = 0;
    std::lock_guard lock(mu);
    if (!store || size != clients) {
        store = std::make_unique<server::Store>(Database(), clients);
        size = clients;
        std::string why;
        if (!store->Open(why)) store.reset();
    }
    return store.get();
}

bool NeedDatabase(benchmark::State& state) {
    if (!Database().empty()) return true;
    state.SkipWithError("PCW_CLOUD_DB names no database");
    return false;
}

server::Change SetNode(const std::string& key, int thread) {
    server::Change change;
    change.kind = "set";
    change.writes.emplace_back(server::Path{"Tests", "bench", key},
                               Json{{"inventory", Json::parse(Node2K(thread))}});
    return change;
}

// The gateway against the database alone, in turns: all clients go through the gateway for a
// quarter of a second, then to the store for the next, and so on, so that both meet the same load
// of the machine. Each turn's requests count for its side; ratio_p50 is gateway over database.
template <class Gateway, class Direct> void Paired(benchmark::State& state, Gateway gateway, Direct direct) {
    using namespace std::chrono;
    static Clock::time_point start;
    if (state.thread_index() == 0) start = Clock::now();
    std::vector<double> ms[2];
    for (auto _ : state) {
        const int side =
            static_cast<int>(duration_cast<milliseconds>(Clock::now() - start).count() / 250 % 2);
        const auto t0 = Clock::now();
        if (!(side == 0 ? gateway() : direct())) {
            state.SkipWithError("a request failed");
            break;
        }
        ms[side].push_back(MsSince(t0));
    }
    for (auto& v : ms)
        std::sort(v.begin(), v.end());
    auto at = [](const std::vector<double>& v, size_t num, size_t den) {
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, v.size() * num / den)];
    };
    const auto avg = benchmark::Counter::kAvgThreads;
    state.counters["gw_p50_ms"] = benchmark::Counter(at(ms[0], 1, 2), avg);
    state.counters["gw_p99_ms"] = benchmark::Counter(at(ms[0], 99, 100), avg);
    state.counters["db_p50_ms"] = benchmark::Counter(at(ms[1], 1, 2), avg);
    state.counters["db_p99_ms"] = benchmark::Counter(at(ms[1], 99, 100), avg);
    state.counters["ratio_p50"] =
        benchmark::Counter(at(ms[1], 1, 2) > 0 ? at(ms[0], 1, 2) / at(ms[1], 1, 2) : 0, avg);
}

// Both paired cases: the lean client and libcurl, with 1, 16 and 64 clients.
void PairedCases(benchmark::internal::Benchmark* b) {
    b->ArgName("curl")->Arg(0)->Arg(1)->Threads(1)->Threads(16)->Threads(64)->UseRealTime()->MinTime(6.0);
}

// The database alone in the paired cases: the gateway's store in-process, the same transactions and
// statements, on a connection of the client's own, as a client of the database itself would hold
// it. (Taken in turn from a shared pool, the connections cost a database-alone read up to a fifth
// more with 64 clients.) A read takes the stored text as the gateway does, without a tree made of it.
void BM_PairedWriteNode(benchmark::State& state) {
    if (!NeedGateway(state) || !NeedDatabase(state)) return;
    server::Store store(Database(), 1);
    Client c(state.range(0) == 1);
    const std::string key = FreshKey("pw", state.thread_index());
    if (!c.Register(key)) {
        state.SkipWithError("registration refused");
        return;
    }
    const std::string body = SetNodeBody(key, state.thread_index());
    const server::Change change = SetNode(key + "d", state.thread_index());
    Paired(
        state, [&] { return c.Call(Base() + "/v1/apply", &body) == 200; },
        [&] { return store.Apply(change).status == 200; });
}
BENCHMARK(BM_PairedWriteNode)->Apply(PairedCases);

void BM_PairedReadNode(benchmark::State& state) {
    if (!NeedGateway(state) || !NeedDatabase(state)) return;
    server::Store store(Database(), 1);
    Client c(state.range(0) == 1);
    const std::string key = FreshKey("pr", state.thread_index());
    if (!ClientWithNode(state, c, key)) return;
    const std::string url = Base() + "/v1/read?path=/Tests/bench/" + key;
    const server::Path path{"Tests", "bench", key};
    Paired(
        state, [&] { return c.Call(url, nullptr) == 200; },
        [&] { return store.ReadText(path).status == 200; });
}
BENCHMARK(BM_PairedReadNode)->Apply(PairedCases);

// From a write at one client to its event at the listener of that node, with 1,000 listeners on
// distinct nodes open at the gateway; one write at a time.
void BM_ListenerLatency(benchmark::State& state) {
    if (!NeedGateway(state)) return;
    const int listeners = static_cast<int>(state.range(0));
    const std::string url = Base();
    const size_t hostAt = url.find("://") + 3, colon = url.rfind(':');
    const std::string host = url.substr(hostAt, colon - hostAt), port = url.substr(colon + 1);
    Client writer;
    if (!writer.Register(FreshKey("lw", 0))) {
        state.SkipWithError("registration refused");
        return;
    }
    std::mutex mu;
    std::condition_variable cv;
    std::vector<long long> got(static_cast<size_t>(listeners), -1);
    int open = 0;
    boost::asio::io_context io;
    std::vector<std::shared_ptr<server::client::EventStream>> streams;
    const std::string prefix = FreshKey("l", 0);
    for (int i = 0; i < listeners; ++i)
        streams.push_back(server::client::EventStream::Open(
            io, host, port, "/Tests/" + prefix + "/n" + std::to_string(i), writer.token,
            [&](bool ok) {
                std::lock_guard lock(mu);
                open += ok ? 1 : 0;
                cv.notify_all();
            },
            [&, i](const Json& event) {
                for (const auto& node : server::client::Field(event, "nodes")) {
                    const Json seq = server::client::Field(node[1], "seq");
                    if (!seq.is_number()) continue;
                    std::lock_guard lock(mu);
                    got[static_cast<size_t>(i)] = seq.get<long long>();
                    cv.notify_all();
                }
            }));
    auto work = boost::asio::make_work_guard(io);
    std::thread loop([&] { io.run(); });
    {
        std::unique_lock lock(mu);
        if (!cv.wait_for(lock, std::chrono::seconds(60), [&] { return open == listeners; }))
            state.SkipWithError("the listeners did not open");
    }
    std::vector<double> ms;
    long long seq = 0;
    for (auto _ : state) {
        const int i = static_cast<int>(seq % listeners);
        const std::string body = R"({"kind":"set","writes":[["/Tests/)" + prefix + "/n" + std::to_string(i) +
                                 R"(",{"seq":)" + std::to_string(seq) + "}]]}";
        const auto t0 = Clock::now();
        if (writer.Call(url + "/v1/apply", &body) != 200) {
            state.SkipWithError("write refused");
            break;
        }
        std::unique_lock lock(mu);
        if (!cv.wait_for(lock, std::chrono::seconds(10),
                         [&] { return got[static_cast<size_t>(i)] == seq; })) {
            state.SkipWithError("an event did not arrive");
            break;
        }
        ms.push_back(MsSince(t0));
        ++seq;
    }
    work.reset();
    io.stop();
    loop.join();
    Report(state, ms);
}
BENCHMARK(BM_ListenerLatency)->Arg(1000)->UseRealTime()->MinTime(3.0);

// Every client adds one to the same counter by reading it and writing the sum only if it is unchanged
// (retried until it lands): committed transactions a second, and the retries each one cost.
template <class Attempt> void Contend(benchmark::State& state, Attempt attempt) {
    long long retries = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        int tries = 0;
        for (;; ++tries) {
            const int r = attempt();
            if (r < 0) {
                state.SkipWithError("the transaction failed");
                break;
            }
            if (r == 1 || tries > 10000) break;
        }
        retries += tries;
        ms.push_back(MsSince(t0));
    }
    state.counters["commits"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["retries"] =
        benchmark::Counter(static_cast<double>(retries), benchmark::Counter::kAvgIterations);
    Report(state, ms);
}

std::string CounterPath() {
    static const std::string key = FreshKey("c", 0);
    return "/Tests/bench/" + key;
}

void BM_TransactionContention(benchmark::State& state) {
    if (!NeedGateway(state)) return;
    Client c;
    if (!c.Register(FreshKey("tc", state.thread_index()))) {
        state.SkipWithError("registration refused");
        return;
    }
    const std::string read = Base() + "/v1/read?path=" + CounterPath(), apply = Base() + "/v1/apply";
    Contend(state, [&] {
        if (c.Call(read, nullptr) != 200) return -1;
        const Json value = Json::parse(c.reply)["value"];
        const long long n = value.is_number() ? value.get<long long>() : 0;
        const std::string body = Json{{"kind", "cas"},
                                      {"expected", value},
                                      {"writes", Json::array({Json::array({CounterPath(), n + 1})})}}
                                     .dump();
        if (c.Call(apply, &body) != 200) return -1;
        return Json::parse(c.reply)["applied"] == true ? 1 : 0;
    });
}
BENCHMARK(BM_TransactionContention)->Threads(16)->Threads(64)->UseRealTime()->MinTime(3.0);

// The same counter raised by the server's own increment: one request a commit, no retries.
void BM_IncrementContention(benchmark::State& state) {
    if (!NeedGateway(state)) return;
    Client c;
    if (!c.Register(FreshKey("ic", state.thread_index()))) {
        state.SkipWithError("registration refused");
        return;
    }
    const std::string apply = Base() + "/v1/apply";
    const std::string body =
        Json{{"kind", "inc"}, {"delta", 1}, {"writes", Json::array({Json::array({CounterPath() + "i", 0})})}}
            .dump();
    Contend(state, [&] { return c.Call(apply, &body) == 200 ? 1 : -1; });
}
BENCHMARK(BM_IncrementContention)->Threads(16)->Threads(64)->UseRealTime()->MinTime(3.0);

void BM_StoreTransactionContention(benchmark::State& state) {
    if (!NeedDatabase(state)) return;
    static server::Store* store = nullptr;
    if (state.thread_index() == 0) store = SharedStore(state.threads());
    server::Path path;
    server::SplitPath(CounterPath() + "s", path);
    Contend(state, [&] {
        if (!store) return -1;
        const server::Outcome read = store->Read(path);
        if (read.status != 200) return -1;
        server::Change change;
        change.kind = "cas";
        change.expected = read.value;
        change.writes.emplace_back(path, (read.value.is_number() ? read.value.get<long long>() : 0) + 1);
        const server::Outcome o = store->Apply(change);
        return o.status != 200 ? -1 : o.applied ? 1 : 0;
    });
}
BENCHMARK(BM_StoreTransactionContention)->Threads(16)->Threads(64)->UseRealTime()->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
