/*
 * Serves a cloud tree through an HTTP gateway: a background thread runs the transfers, and their
 * results are posted to the engine, where the callbacks run. Reads, changes and watches first pass
 * Hold, which parks them while a token or a claim is being asked for. A watched path is read once,
 * merged into mirror_ and kept current by an event stream, so reads at or below it are answered
 * from memory. Changes wait in a queue and go out one by one. Worker's mutex covers what is handed
 * between the threads; RemoteCloud's own maps and queues have no lock and belong to the engine's
 * thread.
 */
#include "platform/RemoteCloud.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace platform {

namespace {

// Puts a slash before each key, so {"a","b"} becomes "/a/b" and the empty path becomes "/".
// Slashes inside a key are not escaped, so such a key would not survive SplitJoined. The result is
// also the key of watches_.
std::string Join(const std::vector<std::string>& path) {
    std::string out;
    for (const auto& k : path)
        out += "/" + k;
    return out.empty() ? "/" : out;
}

// Undoes Join: "/a/b" and "a/b" both give {"a","b"}, while "/" and "" give no keys. A trailing
// slash adds no key, but a doubled one in the middle gives an empty key.
std::vector<std::string> SplitJoined(const std::string& text) {
    std::vector<std::string> out;
    size_t from = text.empty() || text[0] != '/' ? 0 : 1;
    while (from < text.size()) {
        const size_t slash = text.find('/', from);
        out.push_back(text.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return out;
}

// Percent-encodes a path for use in a query. The slash stays as it is, so the path keeps its
// shape; a dot is encoded, as "%2E".
std::string Escape(const std::string& text) {
    std::string out;
    // Room for the percent sign, two hex digits and the terminating zero.
    char buf[4];
    // The bytes must be unsigned: isalnum is undefined for negative values other than EOF, and a
    // negative char would print more than two hex digits. A two-byte UTF-8 letter C3 A9 comes out
    // as "%C3%A9".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// The gateway's error text, or the status when it gave none.
std::string Why(long status, const std::string& body) {
    std::string why;
    auto members = ParseCloudMembers(body, why);
    if (members && members->count("error")) return members->at("error")->text;
    // Status 0 is what Worker::Run reports for a transfer that failed, whatever the cause.
    return status == 0 ? "the gateway did not answer" : "the gateway answered " + std::to_string(status);
}

// A path counts as a prefix of itself, and the empty path is a prefix of every path, so a watch on
// the root covers the whole tree.
bool IsPrefixOf(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() > b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

} // namespace

// The HTTP thread: requests and event streams, all on one multi handle. Streams reconnect from the
// last event they saw until they are closed.
struct RemoteCloud::Worker {
    // One request or one event stream. Once it is passed to Add it belongs to the HTTP thread, so
    // its fields need no lock and the caller must not touch it again.
    struct Job {
        std::uint64_t id = 0;
        bool stream = false;
        // curl keeps a pointer to body instead of copying it, so body must not change while the
        // easy handle exists. lastId is the last event id seen and outlives a reconnect.
        std::string url, body, lastId;
        bool post = false;
        bool withToken = true;
        std::chrono::steady_clock::time_point heardAt{}; // streams: the last bytes, heartbeats too
        // For a request this gathers the whole reply; for a stream it holds just the tail that
        // does not yet make a complete event.
        std::string received;
        std::function<void(long, std::string)> done; // requests: on the HTTP thread
        std::function<void(std::string)> event;      // streams: each event's data
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::chrono::steady_clock::time_point retryAt{};
    };
    std::string token; // under mu
    // Written from outside the HTTP thread and read by the loop without mu, hence atomic.
    std::atomic<long long> silenceMs{15000};
    CURLM* multi = curl_multi_init();
    std::mutex mu;
    std::deque<std::shared_ptr<Job>> incoming;
    std::vector<std::uint64_t> closing;
    // Keyed by the easy handle because that is what curl's completion message carries.
    std::unordered_map<CURL*, std::shared_ptr<Job>> running;
    std::vector<std::shared_ptr<Job>> waiting; // streams to reconnect
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::function<void()>>> timers; // under mu
    std::uint64_t nextId = 1;
    bool stop = false;
    std::thread thread;

    // The thread starts in the body, not in the initialiser list, so every member that Run uses is
    // already built.
    explicit Worker(std::string t) : token(std::move(t)) {
        thread = std::thread([this] { Run(); });
    }
    // The wakeup spares the join a poll of up to a second. The handles are freed after the join
    // because the thread uses them until then, and the easy handles leave the multi handle before
    // it is cleaned up. Jobs still open are dropped without calling done.
    ~Worker() {
        {
            std::lock_guard lock(mu);
            stop = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        for (auto& [easy, job] : running)
            Drop(*job);
        curl_multi_cleanup(multi);
    }
    // Ids start at 1, which leaves 0 free to mean "no stream" in WatchState. The wakeup makes the
    // loop pick the job up at once instead of at the end of its poll.
    std::uint64_t Add(std::shared_ptr<Job> job) {
        std::uint64_t id;
        {
            std::lock_guard lock(mu);
            id = job->id = nextId++;
            incoming.push_back(std::move(job));
        }
        curl_multi_wakeup(multi);
        return id;
    }
    // Leaves the closing to the HTTP thread, since the handles are used there. Events already
    // posted to the engine can still arrive afterwards, and an unknown id is ignored.
    void Close(std::uint64_t id) {
        {
            std::lock_guard lock(mu);
            closing.push_back(id);
        }
        curl_multi_wakeup(multi);
    }

    // Runs fn on this thread after delay.
    void Later(std::chrono::milliseconds delay, std::function<void()> fn) {
        {
            std::lock_guard lock(mu);
            timers.emplace_back(std::chrono::steady_clock::now() + delay, std::move(fn));
        }
        curl_multi_wakeup(multi);
    }

    // Start builds the header from the token of that moment, so a stream that reconnects later
    // carries the new one, while transfers already running keep the old.
    void SetToken(std::string t) {
        std::lock_guard lock(mu);
        token = std::move(t);
    }

    // curl's write callback, called inside curl_multi_perform on the HTTP thread. Returning a
    // count other than the one received makes curl fail the transfer.
    static size_t OnData(char* ptr, size_t size, size_t n, void* user) {
        auto* job = static_cast<Job*>(user);
        job->received.append(ptr, size * n);
        job->heardAt = std::chrono::steady_clock::now();
        if (job->stream) {
            // Events end with a blank line; each has its id and its data.
            size_t end;
            // Network chunks can cut an event anywhere. If "id: 7\ndata: {}\n" comes first and
            // "\n" later, the first call finds no blank line and keeps the text; the second
            // completes the event. The loop also handles several events in one chunk.
            while ((end = job->received.find("\n\n")) != std::string::npos) {
                const std::string block = job->received.substr(0, end);
                job->received.erase(0, end + 2);
                std::string data;
                size_t from = 0;
                while (from < block.size()) {
                    size_t nl = block.find('\n', from);
                    // The last line of a block has no newline, since the blank line was cut off
                    // with it.
                    if (nl == std::string::npos) nl = block.size();
                    const std::string line = block.substr(from, nl - from);
                    // Kept even when the block has no data, so a reconnect asks for what follows
                    // this id. Lines that start with neither "id: " nor "data: " are skipped, and
                    // several data lines are joined without a separator.
                    if (line.rfind("id: ", 0) == 0) job->lastId = line.substr(4);
                    if (line.rfind("data: ", 0) == 0) data += line.substr(6);
                    from = nl + 1;
                }
                // A block without data, such as a heartbeat, raises no event; its bytes have
                // already refreshed heardAt.
                if (!data.empty()) job->event(std::move(data));
            }
        } else if (job->received.size() > (64u << 20)) {
            // The limit is 64 MiB. The short count fails the transfer, so done gets status 0.
            return 0; // past any reply of the gateway
        }
        return size * n;
    }

    // Makes a fresh easy handle for a first start and for each reconnect alike. Must be called on
    // the HTTP thread without mu held, because it locks mu to read the token.
    void Start(const std::shared_ptr<Job>& job) {
        // Half an event left from a broken connection must not be glued to the first bytes of the
        // new one.
        job->received.clear();
        job->easy = curl_easy_init();
        CURL* e = job->easy;
        curl_easy_setopt(e, CURLOPT_URL, job->url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
        // Keeps curl from using signals for its timeouts, which does not work well in a program
        // with several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 5L);
        curl_easy_setopt(e, CURLOPT_TCP_NODELAY, 1L);
        // A stream is meant to stay open, so it gets no total time limit; the silence check in Run
        // takes that role.
        if (!job->stream) curl_easy_setopt(e, CURLOPT_TIMEOUT, 30L);
        // Without this a stream dropped for silence would still carry its old time and be dropped
        // again as soon as it was restarted.
        job->heardAt = std::chrono::steady_clock::now();
        job->headers = curl_slist_append(nullptr, "Content-Type: application/json");
        if (job->withToken) {
            std::lock_guard lock(mu);
            // curl_slist_append copies the text, so the temporary string may go away.
            job->headers = curl_slist_append(job->headers, ("Authorization: Bearer " + token).c_str());
        }
        if (job->stream && !job->lastId.empty())
            job->headers = curl_slist_append(job->headers, ("Last-Event-ID: " + job->lastId).c_str());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, job->headers);
        if (job->post) {
            // Setting the post fields also turns the request into a POST. The explicit size spares
            // curl from measuring the body up to a zero byte.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, job->body.c_str());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(job->body.size()));
        }
        running[e] = job;
        curl_multi_add_handle(multi, e);
    }
    // The handle leaves the multi handle before it is cleaned up, and the header list is freed
    // last because curl uses it without a copy. The pointers are cleared, so a second call does
    // nothing. Taking the job out of running is left to the caller.
    void Drop(Job& job) {
        if (job.easy) {
            curl_multi_remove_handle(multi, job.easy);
            curl_easy_cleanup(job.easy);
            job.easy = nullptr;
        }
        if (job.headers) curl_slist_free_all(job.headers);
        job.headers = nullptr;
    }

    // Each pass takes over the queued work under mu and then handles it unlocked, so timers and
    // callbacks may call Add, Close or Later without deadlock.
    void Run() {
        for (;;) {
            std::deque<std::shared_ptr<Job>> adds;
            std::vector<std::uint64_t> closes;
            std::vector<std::function<void()>> due;
            bool timing = false;
            {
                std::lock_guard lock(mu);
                // Leaves before the queues are taken, so jobs added just before the stop are not
                // started and get no answer.
                if (stop) return;
                adds.swap(incoming);
                closes.swap(closing);
                const auto at = std::chrono::steady_clock::now();
                for (auto it = timers.begin(); it != timers.end();) {
                    if (it->first <= at) {
                        due.push_back(std::move(it->second));
                        it = timers.erase(it);
                    } else {
                        ++it;
                    }
                }
                timing = !timers.empty();
            }
            for (auto& fn : due)
                fn();
            // Additions go before closes: a stream added and closed between two passes is then
            // found and dropped. The other way round, the close would find nothing and the stream
            // would stay open.
            for (auto& j : adds)
                Start(j);
            for (auto id : closes) {
                for (auto it = running.begin(); it != running.end(); ++it)
                    if (it->second->id == id) {
                        // This copy keeps the job alive after its map entry is erased, until Drop
                        // has freed its handles.
                        auto job = it->second;
                        running.erase(it);
                        Drop(*job);
                        break;
                    }
                // A closed stream may be between two connections; it would reconnect if it stayed
                // here.
                std::erase_if(waiting, [id](const auto& j) { return j->id == id; });
            }
            const auto now = std::chrono::steady_clock::now();
            for (auto it = waiting.begin(); it != waiting.end();) {
                if ((*it)->retryAt <= now) {
                    Start(*it);
                    it = waiting.erase(it);
                } else {
                    ++it;
                }
            }
            // A stream that stopped even its heartbeats is dropped: it comes back from its last event.
            const auto silence = std::chrono::milliseconds(silenceMs.load());
            for (auto it = running.begin(); it != running.end();) {
                auto job = it->second;
                if (job->stream && now - job->heardAt > silence) {
                    it = running.erase(it);
                    Drop(*job);
                    // Due at once, but the waiting list was already handled in this pass, so the
                    // restart happens in the next one.
                    job->retryAt = now;
                    waiting.push_back(job);
                } else {
                    ++it;
                }
            }
            int active = 0;
            curl_multi_perform(multi, &active);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                auto it = running.find(m->easy_handle);
                if (it == running.end()) continue;
                auto job = it->second;
                running.erase(it);
                long status = 0;
                // The result is read before Drop, since removing the handle invalidates the
                // message. A failed transfer leaves status at 0 even if response headers had
                // arrived.
                if (m->data.result == CURLE_OK) curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
                Drop(*job);
                if (job->stream) {
                    // A dropped stream comes back from the last event it saw.
                    job->retryAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
                    waiting.push_back(job);
                } else {
                    job->done(status, std::move(job->received));
                }
            }
            // While a stream waits or a timer is pending the poll ends after at most 50 ms, so a
            // 200 ms retry starts soon after it is due. Otherwise it may sleep for a second, which
            // also bounds how late a silent stream is noticed. Traffic or a wakeup ends it sooner.
            curl_multi_poll(multi, nullptr, 0, waiting.empty() && !timing ? 1000 : 50, nullptr);
        }
    }
};

// The constructor is private, so std::make_shared could not reach it.
std::shared_ptr<RemoteCloud> RemoteCloud::Connect(std::string baseUrl, std::string token) {
    return std::shared_ptr<RemoteCloud>(new RemoteCloud(std::move(baseUrl), std::move(token)));
}

// Engine::Current() is taken here, so the object must be made where the wanted engine is current.
// The worker can be built from token_ because token_ is declared, and so initialised, before it.
// Trailing slashes are cut since targets begin with one.
RemoteCloud::RemoteCloud(std::string baseUrl, std::string token)
    : base_(std::move(baseUrl)), token_(std::move(token)), engine_(&engine::Engine::Current()),
      worker_(std::make_unique<Worker>(token_)) {
    while (!base_.empty() && base_.back() == '/')
        base_.pop_back();
}

RemoteCloud::~RemoteCloud() {
    *alive_ = false;
    // Joins the HTTP thread while the other members still exist. Callbacks already posted to the
    // engine check whether alive_ has expired and then do nothing; this holds if the object is
    // destroyed on the thread that runs them.
    worker_.reset();
}

void RemoteCloud::SetStreamSilence(double seconds) {
    // Never below 1 ms: 0, a negative value or 0.0005 seconds all give 1. The loop reads the new
    // value on its next pass.
    worker_->silenceMs = std::max(1LL, static_cast<long long>(seconds * 1000));
}

namespace {
size_t Collect(char* ptr, size_t size, size_t n, void* user) {
    static_cast<std::string*>(user)->append(ptr, size * n);
    return size * n;
}
} // namespace

// Runs its own transfer on the calling thread for up to 10 seconds, without a Worker, so it works
// before a RemoteCloud exists. The token is returned and not stored. The body and reply are locals
// that outlive the transfer, as curl needs.
std::optional<std::string> RemoteCloud::Register(const std::string& baseUrl, const std::string& hash,
                                                 const std::string& servicesId, std::string& error) {
    CURL* e = curl_easy_init();
    std::string reply;
    engine::JsonWriter w;
    w.Char('{');
    w.String("hash");
    w.Char(':');
    w.String(hash);
    w.Char(',');
    w.String("sid");
    w.Char(':');
    w.String(servicesId);
    w.Char('}');
    const std::string body = w.Finish();
    const std::string url = baseUrl + "/v1/register";
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(e, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    const CURLcode rc = curl_easy_perform(e);
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(e);
    if (rc != CURLE_OK) {
        error = curl_easy_strerror(rc);
        return std::nullopt;
    }
    auto members = ParseCloudMembers(reply, error);
    if (status != 200 || !members || !members->count("token")) {
        // Used when error is still empty: a readable reply with status 409 then gives
        // "registration refused (409)".
        if (error.empty()) error = "registration refused (" + std::to_string(status) + ")";
        return std::nullopt;
    }
    return members->at("token")->text;
}

std::shared_ptr<CloudDatabase> RemoteCloud::ConnectGame(const std::string& url, const std::string& playerHash,
                                                        engine::KeyValueStore& store) {
    auto remote = Connect(url, store.GetString(kTokenKey));
    // A token stored without its owner's hash is taken to be this player's, so it is kept and no
    // new one is asked for.
    if (remote->HasToken()) remote->tokenHash_ = store.GetString(kTokenHashKey, playerHash);
    auto db = CloudDatabase::Create(remote);
    // With an empty services id, so a token asked for here is requested by the hash alone.
    OnPlayerHash(*db, playerHash, "");
    return db;
}

void RemoteCloud::OnPlayerHash(CloudDatabase& db, const std::string& playerHash,
                               const std::string& servicesId) {
    // The cast gives null for another kind of backend, and then nothing happens. With tokenHash_
    // "A" and playerHash "B" a new token is asked for; with a token whose owner is unknown it is
    // kept.
    auto* remote = dynamic_cast<RemoteCloud*>(db.backend().get());
    // A token of another player (a new record, a restored copy) is for the wrong node.
    if (remote && !remote->enrolling_ && !playerHash.empty() &&
        (!remote->HasToken() || (!remote->tokenHash_.empty() && remote->tokenHash_ != playerHash)))
        remote->Enrol(playerHash, servicesId);
}

void RemoteCloud::Enrol(const std::string& playerHash, const std::string& servicesId) {
    if (enrolling_) return;
    // Set before the request goes out: from now on Hold parks reads, changes and watches until the
    // answer below clears it.
    enrolling_ = true;
    engine::JsonWriter w;
    w.Char('{');
    w.String("hash");
    w.Char(':');
    w.String(playerHash);
    if (!servicesId.empty()) {
        w.Char(',');
        w.String("sid");
        w.Char(':');
        w.String(servicesId);
    }
    w.Char('}');
    // A first enrolment goes without an Authorization header, as there is no token to send yet.
    PostJson("/v1/register", w.Finish(), HasToken(),
             [this, playerHash](long status, const std::string& body) {
                 // Cleared before the held functions run, since they pass through Hold again and
                 // would otherwise be parked once more.
                 enrolling_ = false;
                 std::string why;
                 auto members = status == 200 ? ParseCloudMembers(body, why) : std::nullopt;
                 if (members && members->count("token")) {
                     token_ = members->at("token")->text;
                     tokenHash_ = playerHash;
                     // The worker has its own copy, which Start reads; it must be renewed before
                     // the held requests are sent.
                     worker_->SetToken(token_);
                     engine_->store().SetString(kTokenKey, token_);
                     engine_->store().SetString(kTokenHashKey, playerHash);
                     claims_.clear(); // asked for the player before
                 } else {
                     // The reason only: the reply could hold the token.
                     engine::Log::Write("[CLOUD] The gateway gave no token: " +
                                        engine::Excerpt(Why(status, body), 80));
                 }
                 // Moved out first, because a held function may start another enrolment and add to
                 // held_ during the loop. They run after a failure too, with whatever token there
                 // was.
                 auto held = std::move(held_);
                 held_.clear();
                 for (auto& fn : held)
                     fn();
             });
}

// done runs on the engine, not on the HTTP thread. The outer callback touches just its captures,
// and alive is tested after the hop, where it cannot race with a destructor running on that same
// thread.
void RemoteCloud::PostJson(const std::string& target, std::string body, bool withToken,
                           std::function<void(long, const std::string&)> done) {
    auto job = std::make_shared<Worker::Job>();
    job->url = base_ + target;
    job->post = true;
    job->withToken = withToken;
    job->body = std::move(body);
    std::weak_ptr<bool> alive = alive_;
    engine::Engine* e = engine_;
    job->done = [alive, e, done = std::move(done)](long status, std::string text) {
        e->Post([alive, done, status, text = std::move(text)] {
            if (!alive.expired()) done(status, text);
        });
    };
    worker_->Add(std::move(job));
}

// True means fn was taken and the caller must return; false means the caller goes on itself and fn
// is discarded. A path such as {"PlayerSaves","id7","x"} needs a claim for "id7", while
// {"PlayerSaves"} alone needs none.
bool RemoteCloud::Hold(const std::vector<std::string>& path, std::function<void()> fn) {
    if (enrolling_) {
        held_.push_back(std::move(fn));
        return true;
    }
    // The account copies are keyed by the sign-in id, which the gateway binds to this player on claim.
    if (path.size() < 2 || path[0] != "PlayerSaves") return false;
    // The first use of an id makes the entry and sends the claim; later uses join its waiting list
    // until the answer comes.
    auto [it, made] = claims_.try_emplace(path[1]);
    if (it->second.answered) return false;
    it->second.waiting.push_back(std::move(fn));
    if (!made) return true;
    engine::JsonWriter w;
    w.Char('{');
    w.String("sid");
    w.Char(':');
    w.String(path[1]);
    w.Char('}');
    const std::string sid = path[1];
    PostJson("/v1/claim", w.Finish(), true, [this, sid](long status, const std::string& body) {
        ClaimState& c = claims_[sid];
        // Refused, the requests go on and meet the rule's answer.
        if (status != 200) engine::Log::Write("[CLOUD] The sign-in id was not bound: " + Why(status, body));
        // Set before the waiting functions run, because each calls Hold again and must now get
        // false.
        c.answered = true;
        auto waiting = std::move(c.waiting);
        for (auto& fn : waiting)
            fn();
        // Unanswered (the gateway was away): the next use asks again.
        if (status != 200 && status != 403) claims_.erase(sid);
    });
    return true;
}

// The job's defaults make this a GET that carries the token. The answer takes the same way to the
// engine as in PostJson.
void RemoteCloud::Get(const std::string& target, std::function<void(long, const std::string&)> done) {
    auto job = std::make_shared<Worker::Job>();
    job->url = base_ + target;
    std::weak_ptr<bool> alive = alive_;
    engine::Engine* e = engine_;
    job->done = [alive, e, done = std::move(done)](long status, std::string body) {
        e->Post([alive, done, status, body = std::move(body)] {
            if (!alive.expired()) done(status, body);
        });
    };
    worker_->Add(std::move(job));
}

void RemoteCloud::Read(const std::vector<std::string>& path, Reply reply) {
    // Shared because std::function needs a copyable callable, and because the reply must still be
    // at hand here when Hold returns false.
    auto shared = std::make_shared<Reply>(std::move(reply));
    if (Hold(path, [this, path, shared] { Read(path, std::move(*shared)); })) return;
    reply = std::move(*shared);
    // Under a watch that has synced, the reply is called before Read returns, so callers must be
    // ready for that. Under one still syncing, it waits in reads until Sync answers it.
    if (WatchState* w = CoveringWatch(path)) {
        if (w->synced) {
            CloudOutcome out;
            out.value = CloudNodeAt(mirror_, path);
            reply(std::move(out));
        } else {
            w->reads.emplace_back(path, std::move(reply));
        }
        return;
    }
    Get("/v1/read?path=" + Escape(Join(path)),
        [reply = std::move(reply)](long status, const std::string& body) {
            CloudOutcome out;
            std::string why;
            auto members = status == 200 ? ParseCloudMembers(body, why) : std::nullopt;
            if (!members) {
                out.error = Why(status, body);
            } else if (auto it = members->find("value"); it != members->end()) {
                // A good answer without "value" is no error: the outcome keeps its default value.
                out.value = it->second;
            }
            reply(std::move(out));
        });
}

void RemoteCloud::Apply(const CloudChange& change, Reply reply) {
    // Indexed by the numeric value of CloudChange::Kind, so the texts must stay in the order of
    // that enum.
    static const char* kinds[] = {"set", "update", "ifabsent", "cas", "inc"};
    // Builds the body by hand: setting /a to 1 and /b to 2 gives
    // {"kind":"set","writes":[["/a",1],["/b",2]]}.
    std::string body = R"({"kind":")" + std::string(kinds[static_cast<int>(change.kind)]) + R"(","writes":[)";
    for (size_t i = 0; i < change.writes.size(); ++i) {
        engine::JsonWriter w;
        w.String(Join(change.writes[i].first));
        body += (i ? ",[" : "[") + w.Finish() + "," + CloudNodeToJson(change.writes[i].second) + "]";
    }
    body += "]";
    // Pasted in as it is, so expected must already be valid JSON text.
    if (change.kind == CloudChange::Kind::CompareAndSet) body += R"(,"expected":)" + change.expected;
    if (change.kind == CloudChange::Kind::Increment)
        body += R"(,"delta":)" + engine::JsonNumberText(change.delta);
    body += "}";
    auto shared = std::make_shared<std::pair<std::string, Reply>>(std::move(body), std::move(reply));
    // Hold sees the path of the first write only. For a change without writes it is an empty path,
    // which needs no claim.
    const auto& first = change.writes.empty() ? std::vector<std::string>() : change.writes.front().first;
    if (Hold(first, [this, shared] { Queue(std::move(*shared)); })) return;
    Queue(std::move(*shared));
}

void RemoteCloud::Queue(std::pair<std::string, Reply> apply) {
    // One change in flight at a time: the store commits a client's changes in the order it made them.
    applies_.push_back(std::move(apply));
    // A size of 1 means the queue was empty, so no earlier change is in flight. Otherwise the
    // answer to the one before calls SendApply.
    if (applies_.size() == 1 && !enrolling_) SendApply();
}

void RemoteCloud::SendApply() {
    if (applies_.empty() || enrolling_) return;
    auto job = std::make_shared<Worker::Job>();
    job->url = base_ + "/v1/apply";
    job->post = true;
    // A copy: the entry stays at the front until its answer arrives, which is how Queue knows that
    // something is in flight.
    job->body = applies_.front().first;
    std::weak_ptr<bool> alive = alive_;
    engine::Engine* e = engine_;
    job->done = [this, alive, e](long status, std::string text) {
        e->Post([this, alive, status, text = std::move(text)] {
            if (alive.expired()) return;
            CloudOutcome out;
            std::string why;
            auto members = status == 200 ? ParseCloudMembers(text, why) : std::nullopt;
            if (!members) {
                out.error = Why(status, text);
            } else {
                auto applied = members->find("applied");
                // A reply that does not mention "applied" counts as applied.
                out.applied = applied == members->end() || applied->second->boolean;
                if (auto v = members->find("value"); v != members->end()) out.value = v->second;
            }
            // The reply is moved out before pop_front destroys its entry. It is called last, with
            // the queue already advanced, because it may queue another change. A failed change is
            // reported through it and not sent again.
            Reply reply = std::move(applies_.front().second);
            applies_.pop_front();
            SendApply();
            reply(std::move(out));
        });
    };
    worker_->Add(std::move(job));
}

// Does not pass Hold, so it is answered even while a token is being asked for. A failed request or
// a reply without "ms" gives nullopt.
void RemoteCloud::ServerTime(std::function<void(std::optional<std::int64_t>)> reply) {
    Get("/v1/time", [reply = std::move(reply)](long status, const std::string& body) {
        std::string why;
        auto members = status == 200 ? ParseCloudMembers(body, why) : std::nullopt;
        if (!members || !members->count("ms")) {
            reply(std::nullopt);
            return;
        }
        reply(std::strtoll(members->at("ms")->text.c_str(), nullptr, 10));
    });
}

// Ids count up from 1 and are not reused, so a stale id cannot remove a later observer.
int RemoteCloud::Observe(ChangeObserver fn) {
    const int id = nextObserver_++;
    observers_[id] = std::move(fn);
    return id;
}

void RemoteCloud::Unobserve(int id) {
    observers_.erase(id);
}

// Prefers a synced watch: with "/a" still syncing and "/a/b" synced, a read of "/a/b/c" gets the
// second and is answered at once. The pointer holds until that watch is erased.
RemoteCloud::WatchState* RemoteCloud::CoveringWatch(const std::vector<std::string>& path) {
    WatchState* best = nullptr;
    for (auto& [key, w] : watches_)
        if (IsPrefixOf(w.path, path) && (!best || (w.synced && !best->synced))) best = &w;
    return best;
}

void RemoteCloud::Watch(const std::vector<std::string>& path) {
    if (Hold(path, [this, path] { Watch(path); })) return;
    const std::string key = Join(path);
    WatchState& w = watches_[key];
    // Watches of one path share a stream; just the first starts a sync, the others add to the
    // count.
    if (w.count++ > 0) return;
    w.path = path;
    Sync(key, false);
}

void RemoteCloud::Sync(const std::string& key, bool reset) {
    // The state first, then the stream from that revision on: nothing missed, nothing twice.
    Get("/v1/read?path=" + Escape(key), [this, key, reset](long status, const std::string& body) {
        // Looked up again by key, as Unwatch may have removed the watch while the read was under
        // way.
        auto it = watches_.find(key);
        if (it == watches_.end()) return;
        WatchState& w = it->second;
        std::string why;
        auto members = status == 200 ? ParseCloudMembers(body, why) : std::nullopt;
        if (!members && reset) {
            // Read again shortly; the mirror keeps what it had.
            engine::Log::Write("[CLOUD] Cannot read a listened path again: " + Why(status, body));
            std::weak_ptr<bool> alive = alive_;
            // The timer fires on the HTTP thread, so it does no more than post back to the engine,
            // where alive is tested before this is used. The retry repeats every half second or so
            // until a read succeeds or the watch is gone.
            worker_->Later(std::chrono::milliseconds(500), [this, alive, key, e = engine_] {
                e->Post([this, alive, key] {
                    if (!alive.expired()) Sync(key, true);
                });
            });
            return;
        }
        if (!members) {
            engine::Log::Write("[CLOUD] Cannot listen: " + Why(status, body)); // the path can name the player
            auto reads = std::move(w.reads);
            for (auto& [p, reply] : reads) {
                CloudOutcome out;
                out.error = Why(status, body);
                reply(std::move(out));
            }
            watches_.erase(it);
            return;
        }
        // Becomes the stream's first Last-Event-ID, which ties the stream to the state just read.
        const std::string rev = members->count("rev") ? members->at("rev")->text : "0";
        CloudNodePtr value = members->count("value") ? members->at("value") : nullptr;
        // The revision of each node read: the stream can repeat older changes of them.
        if (members->count("nodes"))
            for (const auto& entry : DataSnapshot("", members->at("nodes")).Children()) {
                std::string err;
                // Each entry is a pair of path and revision. The path is still a quoted JSON
                // string, so it is wrapped as {"k":"..."} to let the parser undo its escapes.
                auto pair = ParseCloudMembers("{\"k\":" + entry.Child("0").GetRawJsonValue() + "}", err);
                if (!pair || !pair->count("k")) continue;
                long long& seen = nodeRevs_[pair->at("k")->text];
                // The higher revision wins, since an overlapping watch may already have brought a
                // newer one for this node.
                seen = std::max(seen, std::strtoll(entry.Child("1").GetRawJsonValue().c_str(), nullptr, 10));
            }
        CloudChange set;
        set.writes.emplace_back(w.path, value);
        CloudOutcome ignored;
        CloudNodePtr before = mirror_;
        mirror_ = ApplyCloudChange(mirror_, set, ignored);
        // Set before the waiting reads are answered, so a read made from one of those replies is
        // served from the mirror.
        w.synced = true;
        auto job = std::make_shared<Worker::Job>();
        job->stream = true;
        job->url = base_ + "/v1/events?path=" + Escape(key);
        job->lastId = rev;
        std::weak_ptr<bool> alive = alive_;
        engine::Engine* e = engine_;
        job->event = [this, alive, e, key](std::string data) {
            e->Post([this, alive, key, data = std::move(data)] {
                if (!alive.expired()) OnEvent(key, data);
            });
        };
        w.stream = worker_->Add(std::move(job));
        auto reads = std::move(w.reads);
        for (auto& [p, reply] : reads) {
            CloudOutcome out;
            out.value = CloudNodeAt(mirror_, p);
            reply(std::move(out));
        }
        // After a reset the listeners hear what changed while the log could not tell it.
        if (reset && before != mirror_) {
            // A first sync raises nothing here. The path and the observers are copied because an
            // observer may call Unwatch or Unobserve while the loop runs.
            const std::vector<std::string> scope = w.path;
            auto observers = observers_;
            for (auto& [id, fn] : observers)
                fn(scope, before, mirror_);
        }
    });
}

// The last Unwatch closes the stream; a stream of 0 means none is open at the moment. The mirror
// keeps the old values, but reads no longer use them unless another watch covers the path.
void RemoteCloud::Unwatch(const std::vector<std::string>& path) {
    auto it = watches_.find(Join(path));
    if (it == watches_.end() || --it->second.count > 0) return;
    if (it->second.stream) worker_->Close(it->second.stream);
    watches_.erase(it);
}

void RemoteCloud::OnEvent(const std::string& key, const std::string& data) {
    std::string why;
    auto members = ParseCloudMembers(data, why);
    if (members && members->count("reset")) {
        // The gateway no longer has the changes since this stream's revision: read the path again.
        auto it = watches_.find(key);
        // A stream of 0 means a reset is already being handled, so a repeated one does not start a
        // second read.
        if (it == watches_.end() || !it->second.stream) return;
        worker_->Close(it->second.stream);
        it->second.stream = 0;
        Sync(key, true);
        return;
    }
    if (!members || !members->count("rev") || !members->count("nodes")) return;
    const long long rev = std::strtoll(members->at("rev")->text.c_str(), nullptr, 10);
    CloudChange update;
    update.kind = CloudChange::Kind::Update;
    for (const auto& entry : DataSnapshot("", members->at("nodes")).Children()) {
        const DataSnapshot name = entry.Child("0");
        if (!name.Exists()) continue;
        std::string joined = name.GetRawJsonValue();
        std::string err;
        auto text = ParseCloudMembers("{\"k\":" + joined + "}", err);
        if (!text || !text->count("k")) continue;
        joined = text->at("k")->text;
        // Two streams can carry one commit: a node takes only what is newer than it has.
        long long& seen = nodeRevs_[joined];
        // With 12 on record for a node, a change at 11 or 12 is skipped and one at 13 is taken and
        // recorded.
        if (rev <= seen) continue;
        seen = rev;
        std::string nodeWhy;
        auto doc = ParseCloudJson(entry.Child("1").GetRawJsonValue(), nodeWhy);
        update.writes.emplace_back(SplitJoined(joined), doc ? *doc : nullptr);
    }
    // When every node was a repeat, the observers hear nothing.
    if (update.writes.empty()) return;
    CloudOutcome out;
    CloudNodePtr before = mirror_;
    mirror_ = ApplyCloudChange(mirror_, update, out);
    const auto scope = CloudChangeScope(update);
    // Copied so that an observer may add or remove observers during the loop; one removed
    // meanwhile is still called in this round.
    auto observers = observers_;
    for (auto& [id, fn] : observers)
        fn(scope, before, mirror_);
}

} // namespace platform
