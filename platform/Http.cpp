#include "platform/Http.h"

#include <curl/curl.h>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace platform {

bool IsHttpAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

namespace {
struct Body {
    std::string data;
    size_t cap = 0;
    bool overflow = false;
};

size_t OnData(char* ptr, size_t size, size_t n, void* user) {
    auto* b = static_cast<Body*>(user);
    size_t len = size * n;
    if (b->data.size() + len > b->cap) {
        b->overflow = true;
        return 0; // stops the transfer
    }
    b->data.append(ptr, len);
    return len;
}
} // namespace

CurlHttpClient::CurlHttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

CurlHttpClient::~CurlHttpClient() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mu_);
        workers.swap(workers_);
    }
    for (auto& t : workers)
        if (t.joinable()) t.join();
}

Request<HttpResponse> CurlHttpClient::Get(const std::string& url, double timeoutSeconds, size_t maxBytes) {
    Request<HttpResponse> r;
    engine::Engine* e = &engine::Engine::Current();
    if (!IsHttpAddress(url)) {
        e->Post([r] { r.Fail("only http and https addresses are fetched"); });
        return r;
    }
    std::lock_guard lock(mu_);
    workers_.emplace_back([r, e, url, timeoutSeconds, maxBytes] {
        CURL* c = curl_easy_init();
        if (!c) {
            e->Post([r] { r.Fail("no HTTP client"); });
            return;
        }
        Body body;
        body.cap = maxBytes;
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
        CURLcode rc = curl_easy_perform(c);
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(c);
        if (body.overflow) {
            e->Post([r] { r.Fail("the answer is larger than allowed"); });
        } else if (rc != CURLE_OK) {
            std::string why = curl_easy_strerror(rc);
            e->Post([r, why] { r.Fail(why); });
        } else if (status < 200 || status > 299) {
            e->Post([r, status] { r.Fail("HTTP status " + std::to_string(status)); });
        } else {
            HttpResponse resp{status, std::move(body.data)};
            e->Post([r, resp] { r.Complete(resp); });
        }
    });
    return r;
}

Request<HttpResponse> ScriptedHttpClient::Get(const std::string& url, double, size_t maxBytes) {
    Request<HttpResponse> r;
    requested_.push_back(url);
    auto& e = engine::Engine::Current();
    if (auto d = dynamic_.find(url); d != dynamic_.end()) {
        std::string body = d->second();
        e.Post([r, body] { r.Complete(HttpResponse{200, body}); });
        return r;
    }
    auto it = replies_.find(url);
    if (it == replies_.end() || it->second.kind == Reply::Kind::Fail) {
        e.Post([r] { r.Fail("request failed"); });
        return r;
    }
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
