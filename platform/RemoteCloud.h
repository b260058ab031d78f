#pragma once
// The cloud tree behind the gateway (server/): requests over HTTP, listeners over server-sent
// events that resume from the last revision seen. One HTTP thread per store (libcurl's multi
// interface); answers and events reach the game thread of the engine that made it.
//
// A stream silent for longer than a few of the gateway's heartbeats is taken as dropped and resumed;
// one told to reset (its revision is older than the gateway's log) reads its path again and raises
// the difference as changes. Requests made while the token is asked for wait for it. The account
// copies' key (PlayerSaves/<sign-in id>) is claimed for this player before its first use.
//
//   auto token = RemoteCloud::Register("http://127.0.0.1:8787", hash, servicesId);  // once, kept
//   auto db = CloudDatabase::Create(RemoteCloud::Connect("http://127.0.0.1:8787", *token));
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/CloudDatabase.h"

namespace engine {
class Engine;
class KeyValueStore;
} // namespace engine

namespace platform {

class RemoteCloud : public CloudBackend, public std::enable_shared_from_this<RemoteCloud> {
public:
    // Made in the engine whose game thread hears it; the engine outlives it.
    static std::shared_ptr<RemoteCloud> Connect(std::string baseUrl, std::string token);
    // Asks the gateway for the token of a new player (blocking, at registration only); nothing when
    // the hash is taken or the gateway does not answer.
    static std::optional<std::string> Register(const std::string& baseUrl, const std::string& hash,
                                               const std::string& servicesId, std::string& error);
    // The game's client of the gateway at url: the token kept in the local store under "CloudToken",
    // asked for once when the player's hash is known. Without one, only what needs no player answers.
    static std::shared_ptr<CloudDatabase> ConnectGame(const std::string& url, const std::string& playerHash,
                                                      engine::KeyValueStore& store);
    // The player hash was made during the run: a client of the gateway without a token asks for one
    // now (see Enrol); any other store ignores it.
    static void OnPlayerHash(CloudDatabase& db, const std::string& playerHash, const std::string& servicesId);
    ~RemoteCloud() override;

    static constexpr std::string_view kTokenKey = "CloudToken";
    // The player hash the kept token is for (absent: the hash kept with it).
    static constexpr std::string_view kTokenHashKey = "CloudTokenHash";
    // Asks for the token of playerHash without blocking; requests wait until it answers. The token
    // goes to the engine's store under kTokenKey, never to the log. With a token already, the ask
    // speaks for its account: a player of the same sign-in id (a restored copy) is taken back.
    void Enrol(const std::string& playerHash, const std::string& servicesId);
    bool HasToken() const { return !token_.empty(); }
    // How long a stream may be silent before it is taken as dropped (a few heartbeats).
    void SetStreamSilence(double seconds);

    void Read(const std::vector<std::string>& path, Reply reply) override;
    void Apply(const CloudChange& change, Reply reply) override;
    void ServerTime(std::function<void(std::optional<std::int64_t>)> reply) override;
    int Observe(ChangeObserver fn) override;
    void Unobserve(int id) override;
    void Watch(const std::vector<std::string>& path) override;
    void Unwatch(const std::vector<std::string>& path) override;

private:
    struct Worker;
    struct WatchState {
        std::vector<std::string> path;
        int count = 0;
        bool synced = false;
        std::uint64_t stream = 0;
        std::vector<std::pair<std::vector<std::string>, Reply>> reads; // waiting for the sync
    };
    RemoteCloud(std::string baseUrl, std::string token);
    void Get(const std::string& target, std::function<void(long, const std::string&)> done);
    void PostJson(const std::string& target, std::string body, bool withToken,
                  std::function<void(long, const std::string&)> done);
    void OnEvent(const std::string& key, const std::string& data);
    // Reads the watched path and streams it from that revision; again after a reset.
    void Sync(const std::string& key, bool reset);
    void Queue(std::pair<std::string, Reply> apply);
    void SendApply();
    // Holds fn while the token or the sign-in id of path is being asked for; true when held.
    bool Hold(const std::vector<std::string>& path, std::function<void()> fn);
    WatchState* CoveringWatch(const std::vector<std::string>& path);

    std::string base_, token_;
    std::string tokenHash_; // whose token_ is; empty: not known
    engine::Engine* engine_ = nullptr;
    std::unique_ptr<Worker> worker_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // What the listened paths hold, as the streams told it; each node's newest revision.
    CloudNodePtr mirror_;
    std::map<std::string, long long> nodeRevs_;
    std::map<std::string, WatchState> watches_;
    std::map<int, ChangeObserver> observers_;
    int nextObserver_ = 1;
    std::deque<std::pair<std::string, Reply>> applies_; // the first is in flight
    bool enrolling_ = false;
    std::vector<std::function<void()>> held_; // waiting for the token
    struct ClaimState {
        bool answered = false;
        std::vector<std::function<void()>> waiting;
    };
    std::map<std::string, ClaimState> claims_; // sign-in id -> its claim
};

} // namespace platform
