/*
 * Fetches web addresses on a background thread and hands each outcome back to the game thread. Get
 * finds or makes the engine's worker, whose Start files the request under a number and queues a
 * transfer; Run drives the transfers, and Answer posts the result, which looks the request up
 * again by that number. The mutex guards the incoming queue and the stop flag, while the map of
 * pending requests is left to the game thread. A scripted client at the end answers from prepared
 * replies without a network.
 */
#include "platform/Http.h"

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/Engine.h"

namespace platform {

bool IsHttpAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

namespace {

// One transfer on the HTTP thread. It knows its request only by number: the request (and the handlers
// it holds) stays on the game thread, so nothing of the game is touched or freed off it.
struct Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    std::string body;
    size_t cap = 0;
    bool overflow = false;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }
};

// libcurl calls this for each piece of the body. With a cap of 10 and 8 bytes held, 2 more fit but
// 3 stop the transfer; the flag lets Finished tell this from other write errors.
size_t OnData(char* ptr, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t len = size * n;
    if (t->body.size() + len > t->cap) {
        t->overflow = true;
        return 0; // stops the transfer
    }
    t->body.append(ptr, len);
    return len;
}

// The engine's HTTP thread: every open transfer runs at once on libcurl's multi interface. As an
// engine system it is destroyed with the engine, which cancels what is still open and joins the thread.
class HttpWorker final : public engine::EngineSystem {
public:
    explicit HttpWorker(engine::Engine& e) : engine_(e), pending_(std::make_shared<Pending>()) {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
        // Started last, because Run uses the multi handle and the other members at once.
        if (multi_) thread_ = std::thread([this] { Run(); });
    }

    // The order matters: set the flag, wake the thread from its poll so that the join needn't wait
    // out the second, and free the multi handle only when the thread no longer uses it.
    ~HttpWorker() override {
        {
            std::lock_guard lock(mu_);
            stop_ = true;
        }
        if (multi_) curl_multi_wakeup(multi_);
        if (thread_.joinable()) thread_.join();
        if (multi_) curl_multi_cleanup(multi_);
        // The requests still open stay unanswered: nothing of the engine is left to run their handlers.
        pending_->clear();
    }

    // Game thread.
    void Start(const std::string& url, double timeoutSeconds, size_t maxBytes, Request<HttpResponse> r) {
        auto t = std::make_unique<Transfer>();
        t->cap = maxBytes;
        t->easy = multi_ ? curl_easy_init() : nullptr;
        if (!t->easy) {
            // Posted rather than failed here, so the caller gets its request back before the
            // failure arrives.
            engine_.Post([r] { r.Fail("no HTTP client"); });
            return;
        }
        CURL* c = t->easy;
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        // The address check in Get sees only the first address; this holds redirects to the same
        // two protocols.
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
        // Keeps libcurl from using signals for time-outs, which is unsafe in a program with
        // several threads.
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
        // The raw pointer stays good while the unique_ptr moves from queue to map, since the
        // Transfer itself doesn't move.
        curl_easy_setopt(c, CURLOPT_WRITEDATA, t.get());
        t->id = nextId_++;
        pending_->emplace(t->id, std::move(r));
        {
            std::lock_guard lock(mu_);
            incoming_.push_back(std::move(t));
        }
        // A wake-up sent before the thread reaches its poll still makes that poll return at once,
        // so a new transfer isn't left waiting.
        curl_multi_wakeup(multi_);
    }

private:
    using Pending = std::unordered_map<uint64_t, Request<HttpResponse>>;

    void Run() {
        // Owns the started transfers by their easy handles. Each must leave the multi handle
        // before its Transfer is destroyed, both on completion and at shutdown.
        std::unordered_map<CURL*, std::unique_ptr<Transfer>> open;
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> added;
            {
                std::lock_guard lock(mu_);
                if (stop_) break;
                // Takes the whole queue in one swap, so the lock isn't held during network work.
                added.swap(incoming_);
            }
            for (auto& t : added) {
                if (curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
                    Answer(t->id, "cannot start the request", {});
                    continue;
                }
                CURL* c = t->easy;
                open.emplace(c, std::move(t));
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                // Handle and result are copied first because removing the handle invalidates the
                // message m points to.
                CURL* c = m->easy_handle;
                const CURLcode rc = m->data.result;
                curl_multi_remove_handle(multi_, c);
                auto it = open.find(c);
                if (it == open.end()) continue;
                Finished(*it->second, rc);
                open.erase(it);
            }
            // Sleeps until there is socket activity, a libcurl timer falls due, a wake-up comes or
            // a second passes.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Shutting down: what is still open is cancelled here, whatever its time-out.
        for (auto& [c, t] : open)
            curl_multi_remove_handle(multi_, c);
    }

    // Overflow is tested first, since stopping the transfer also makes rc an error and would hide
    // the real reason. Redirects are followed, so the status is that of the last response: 204
    // succeeds, 404 fails.
    void Finished(Transfer& t, CURLcode rc) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (t.overflow)
            Answer(t.id, "the answer is larger than allowed", {});
        else if (rc != CURLE_OK)
            Answer(t.id, curl_easy_strerror(rc), {});
        else if (status < 200 || status > 299)
            Answer(t.id, "HTTP status " + std::to_string(status), {});
        else
            Answer(t.id, "", HttpResponse{status, std::move(t.body)});
    }

    // HTTP thread: hands the outcome to the game thread. Nothing is posted once shutting down has begun.
    void Answer(uint64_t id, std::string error, HttpResponse response) {
        std::weak_ptr<Pending> pending = pending_;
        // Held across the Post, so the destructor can't set the flag between the test and the
        // posting.
        std::lock_guard lock(mu_);
        if (stop_) return;
        engine_.Post([pending, id, error = std::move(error), response = std::move(response)]() mutable {
            auto map = pending.lock();
            if (!map) return;
            auto it = map->find(id);
            if (it == map->end()) return;
            // Taken out of the map before it is answered, because a handler may start another
            // fetch and so change the map.
            Request<HttpResponse> r = std::move(it->second);
            map->erase(it);
            if (error.empty())
                r.Complete(std::move(response));
            else
                r.Fail(std::move(error));
        });
    }

    engine::Engine& engine_;
    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::mutex mu_;
    bool stop_ = false;
    std::vector<std::unique_ptr<Transfer>> incoming_;
    // Game thread only.
    std::shared_ptr<Pending> pending_;
    uint64_t nextId_ = 1;
};

} // namespace

Request<HttpResponse> CurlHttpClient::Get(const std::string& url, double timeoutSeconds, size_t maxBytes) {
    Request<HttpResponse> r;
    if (!engine::Engine::HasCurrent()) {
        r.Fail("no engine to answer on");
        return r;
    }
    engine::Engine& e = engine::Engine::Current();
    if (!IsHttpAddress(url)) {
        e.Post([r] { r.Fail("only http and https addresses are fetched"); });
        return r;
    }
    auto* worker = e.GetSystem<HttpWorker>();
    // The worker and its thread are made on an engine's first fetch and reused after that.
    if (!worker) worker = e.AddSystem(std::make_unique<HttpWorker>(e));
    worker->Start(url, timeoutSeconds, maxBytes, r);
    return r;
}

Request<HttpResponse> ScriptedHttpClient::Get(const std::string& url, double, size_t maxBytes) {
    Request<HttpResponse> r;
    requested_.push_back(url);
    auto& e = engine::Engine::Current();
    // A computed body wins over a fixed reply for the same address. The function runs now, during
    // Get, and only its result waits for the post.
    if (auto d = dynamic_.find(url); d != dynamic_.end()) {
        std::string body = d->second();
        e.Post([r, body] { r.Complete(HttpResponse{200, body}); });
        return r;
    }
    auto it = replies_.find(url);
    // An address with no script fails just like one scripted to fail.
    if (it == replies_.end() || it->second.kind == Reply::Kind::Fail) {
        e.Post([r] { r.Fail("request failed"); });
        return r;
    }
    // The request is returned but never completed, as with a server that doesn't answer; the
    // time-out isn't simulated.
    if (it->second.kind == Reply::Kind::Silence) return r;
    if (it->second.body.size() > maxBytes) {
        e.Post([r] { r.Fail("the answer is larger than allowed"); });
        return r;
    }
    HttpResponse resp{it->second.status, it->second.body};
    e.Post([r, resp] { r.Complete(resp); });
    return r;
}

} // namespace platform
