#pragma once
// HTTP GET for the game: runs off the game thread, completes on it.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Request.h"

namespace platform {

struct HttpResponse {
    long status = 0;
    std::string body;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Fails on a transport error, a time-out, a status outside 200-299, or a body over maxBytes.
    virtual Request<HttpResponse> Get(const std::string& url, double timeoutSeconds = 10,
                                      size_t maxBytes = 1 << 20) = 0;
};

// libcurl; only http and https addresses are fetched. Every request of an engine runs on that
// engine's one HTTP thread (libcurl's multi interface, all transfers at once), which belongs to the
// engine: when the engine shuts down, the transfers still open are cancelled, their requests stay
// unanswered and the thread is joined. The client itself holds nothing, so it may outlive engines.
class CurlHttpClient final : public HttpClient {
public:
    Request<HttpResponse> Get(const std::string& url, double timeoutSeconds, size_t maxBytes) override;
};

// Answers from a script: a body, a failure, or silence, by address. Records what was asked.
class ScriptedHttpClient final : public HttpClient {
public:
    struct Reply {
        enum class Kind { Body, Fail, Silence } kind = Kind::Body;
        std::string body;
        long status = 200;
    };
    void Answer(const std::string& url, std::string body) {
        replies_[url] = {Reply::Kind::Body, std::move(body)};
    }
    void Fail(const std::string& url) { replies_[url] = {Reply::Kind::Fail, {}}; }
    void Silence(const std::string& url) { replies_[url] = {Reply::Kind::Silence, {}}; }
    // Computes the body when asked (a clock service, say).
    void AnswerWith(const std::string& url, std::function<std::string()> fn) {
        dynamic_[url] = std::move(fn);
    }
    const std::vector<std::string>& requested() const { return requested_; }

    Request<HttpResponse> Get(const std::string& url, double timeoutSeconds, size_t maxBytes) override;

private:
    std::map<std::string, Reply> replies_;
    std::map<std::string, std::function<std::string()>> dynamic_;
    std::vector<std::string> requested_;
};

bool IsHttpAddress(const std::string& url);

} // namespace platform
