// The gateway on loopback (scripts/cloud-bench starts it): a 2 KB node written and read by 1, 16 and
// 64 clients, each client on its own kept-alive connection, with p50 and p99 per request.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Base() {
    const char* url = std::getenv("PCW_CLOUD_URL");
    return url ? url : "";
}

size_t Sink(char* ptr, size_t size, size_t n, void* user) {
    static_cast<std::string*>(user)->append(ptr, size * n);
    return size * n;
}

struct Client {
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    std::string reply;
    ~Client() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }
    long Call(const std::string& url, const std::string* body) {
        reply.clear();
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
    // A new player; later calls carry its token.
    bool Register(const std::string& hash) {
        const std::string body = R"({"hash":")" + hash + R"("})";
        if (Call(Base() + "/v1/register", &body) != 200) return false;
        const size_t at = reply.find("\"token\":\"");
        if (at == std::string::npos) return false;
        const std::string token = reply.substr(at + 9, 64);
        headers = curl_slist_append(nullptr, ("Authorization: Bearer " + token).c_str());
        return true;
    }
};

std::string Node2K(int i) {
    std::string items;
    for (int k = 0; items.size() < 2000; ++k)
        items += (k ? "," : "") + std::string(R"({"hwHash":")") + std::to_string(i) + "-" +
                 std::to_string(k) + R"(","price":12.5})";
    return "[" + items + "]";
}

// Each client's p50 and p99, averaged over the clients.
void Report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = benchmark::Counter(ms[ms.size() / 2], benchmark::Counter::kAvgThreads);
    state.counters["p99_ms"] = benchmark::Counter(ms[std::min(ms.size() - 1, ms.size() * 99 / 100)],
                                                  benchmark::Counter::kAvgThreads);
}

void BM_WriteNode(benchmark::State& state) {
    if (Base().empty()) {
        state.SkipWithError("PCW_CLOUD_URL names no gateway");
        return;
    }
    static int run = 0;
    Client c;
    const std::string key = "b" +
                            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
                            "t" + std::to_string(state.thread_index()) + "r" + std::to_string(run++);
    if (!c.Register(key)) {
        state.SkipWithError("registration refused");
        return;
    }
    const std::string body = R"({"kind":"set","writes":[["/Tests/bench/)" + key + R"(",{"inventory":)" +
                             Node2K(state.thread_index()) + "}]]}";
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (c.Call(Base() + "/v1/apply", &body) != 200) state.SkipWithError("write refused");
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    Report(state, ms);
}
BENCHMARK(BM_WriteNode)->Threads(1)->Threads(16)->Threads(64)->UseRealTime()->MinTime(2.0);

void BM_ReadNode(benchmark::State& state) {
    if (Base().empty()) {
        state.SkipWithError("PCW_CLOUD_URL names no gateway");
        return;
    }
    static int run = 0;
    Client c;
    const std::string key = "r" +
                            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
                            "t" + std::to_string(state.thread_index()) + "r" + std::to_string(run++);
    const std::string body = R"({"kind":"set","writes":[["/Tests/bench/)" + key + R"(",{"inventory":)" +
                             Node2K(state.thread_index()) + "}]]}";
    if (!c.Register(key) || c.Call(Base() + "/v1/apply", &body) != 200) {
        state.SkipWithError("set-up refused");
        return;
    }
    const std::string url = Base() + "/v1/read?path=/Tests/bench/" + key;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (c.Call(url, nullptr) != 200) state.SkipWithError("read refused");
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    Report(state, ms);
}
BENCHMARK(BM_ReadNode)->Threads(1)->Threads(16)->Threads(64)->UseRealTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
