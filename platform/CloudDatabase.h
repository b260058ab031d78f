#pragma once
// The cloud database: a JSON tree addressed by child keys, shared by every client of one tree.
// Requests complete on the game thread in a later frame; listeners report changes the same way.
//
//   auto ref = cloud.Root().Child("Kestrix").Child("Users").Child(hash);
//   ref.GetValueAsync().Then(owner, [](const DataSnapshot& s) { if (s.Exists()) ... });
//   ref.Child("currency").SetRawJsonValueAsync(R"({"usd":10.5})");
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "platform/Request.h"

namespace engine {
class Engine;
}

namespace platform {

struct CloudNode;
using CloudNodePtr = std::shared_ptr<const CloudNode>;

// Integer-like keys sort by number first, then the rest by text.
struct CloudKeyLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct CloudNode {
    enum class Type { Bool, Number, String, Object };
    Type type = Type::Object;
    bool boolean = false;
    std::string text; // the number's JSON text, or the string
    std::map<std::string, CloudNodePtr, CloudKeyLess> children;
};

// Cannot be keys: empty, holding . $ # [ ] / or control characters, or not UTF-8.
bool IsValidCloudKey(std::string_view key);

class DataSnapshot {
public:
    DataSnapshot() = default;
    DataSnapshot(std::string key, CloudNodePtr node) : key_(std::move(key)), node_(std::move(node)) {}

    const std::string& Key() const { return key_; }
    bool Exists() const { return node_ != nullptr; }
    // The value as JSON text; "null" when absent. Objects whose keys are 0..n-1 read as arrays.
    std::string GetRawJsonValue() const;
    size_t ChildrenCount() const;
    std::vector<DataSnapshot> Children() const;
    DataSnapshot Child(const std::string& key) const;
    bool HasChild(const std::string& key) const { return Child(key).Exists(); }

private:
    std::string key_;
    CloudNodePtr node_;
};

std::string CloudNodeToJson(const CloudNodePtr& node);

// One change that the store makes as a whole or not at all.
struct CloudChange {
    enum class Kind { Set, Update, SetIfAbsent, CompareAndSet, Increment };
    Kind kind = Kind::Set;
    // One path, except for Update: several, none inside another. A null value removes.
    std::vector<std::pair<std::vector<std::string>, CloudNodePtr>> writes;
    std::string expected; // CompareAndSet: the value that was read, as JSON text
    double delta = 0;     // Increment
};

struct CloudOutcome {
    std::string error;   // empty: the store took the request
    bool applied = true; // false: its condition did not hold (something there, or changed since the read)
    // Read: the value. A condition that did not hold: the value found. Increment: the new value.
    CloudNodePtr value;
};

// Where a client's tree lives: in this process, or behind the gateway. Replies run on the game
// thread of the caller, at once or in a later frame; changes are reported in commit order.
class CloudBackend {
public:
    using Reply = std::function<void(CloudOutcome)>;
    // One commit: every written path lies under `path`; the roots before and after it.
    using ChangeObserver = std::function<void(const std::vector<std::string>& path,
                                              const CloudNodePtr& before, const CloudNodePtr& after)>;
    virtual ~CloudBackend() = default;
    virtual void Read(const std::vector<std::string>& path, Reply reply) = 0;
    virtual void Apply(const CloudChange& change, Reply reply) = 0;
    // The store's clock, in milliseconds since 1970 (UTC); nothing when it cannot be asked.
    virtual void ServerTime(std::function<void(std::optional<std::int64_t>)> reply) = 0;
    virtual int Observe(ChangeObserver fn) = 0;
    virtual void Unobserve(int id) = 0;
    // A client listens at path from now until the matching Unwatch (a remote store streams it).
    virtual void Watch(const std::vector<std::string>&) {}
    virtual void Unwatch(const std::vector<std::string>&) {}
};

// Applies a change to a root; the new root, or the reason it cannot be made (the outcome says
// when its condition did not hold). Shared by every store that keeps a whole tree.
CloudNodePtr ApplyCloudChange(const CloudNodePtr& root, const CloudChange& change, CloudOutcome& outcome);
// The path under which every write of a change lies.
std::vector<std::string> CloudChangeScope(const CloudChange& change);
CloudNodePtr CloudNodeAt(const CloudNodePtr& root, const std::vector<std::string>& path);

// The tree shared by clients in this process; optionally kept in an SQLite file.
class CloudTree : public CloudBackend {
public:
    CloudTree();
    ~CloudTree() override;
    // The same tree kept in an SQLite file (engine/SqliteFile.h). A file proven bad (not a sound
    // database, or a tree that does not read) is moved aside with its companions and started anew;
    // a fault outside the file (I/O, a full disk, a lock) keeps the tree in memory for this run.
    static std::shared_ptr<CloudTree> OpenFile(const std::filesystem::path& file);
    // The same, with the file opened when the tree is first read or changed: a launch that never
    // touches the tree (a returning player's way to the room) pays for no second database.
    static std::shared_ptr<CloudTree> OpenFileOnFirstUse(const std::filesystem::path& file);

    CloudNodePtr Get(const std::vector<std::string>& path) const;
    // Replaces the node at path (null removes it).
    void Set(const std::vector<std::string>& path, CloudNodePtr value);
    CloudNodePtr root() const {
        Load();
        return root_;
    }
    // Waits until the file holds every change.
    void Flush();
    // The clock the tree answers server time from (default: the system clock).
    void SetClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

    void Read(const std::vector<std::string>& path, Reply reply) override;
    void Apply(const CloudChange& change, Reply reply) override;
    void ServerTime(std::function<void(std::optional<std::int64_t>)> reply) override;
    int Observe(ChangeObserver fn) override;
    void Unobserve(int id) override;

private:
    struct Persister;
    void Commit(const std::vector<std::string>& scope, CloudNodePtr root);
    // Opens the file still waiting to be opened (OpenFileOnFirstUse); nothing once it is.
    void Load() const;
    void OpenNow(const std::filesystem::path& file) const;
    mutable std::filesystem::path unopened_;
    mutable CloudNodePtr root_;
    mutable std::unique_ptr<Persister> persister_;
    std::map<int, ChangeObserver> observers_;
    int nextObserver_ = 1;
    std::function<std::int64_t()> clock_;
};

class CloudDatabase;

// Removes its listener when Remove() is called; the listener also goes when its owner does.
class ListenerHandle {
public:
    ListenerHandle() = default;
    explicit ListenerHandle(std::function<void()> remove)
        : remove_(std::make_shared<std::function<void()>>(std::move(remove))) {}
    void Remove() {
        if (remove_ && *remove_) {
            auto fn = std::move(*remove_);
            *remove_ = nullptr;
            fn();
        }
    }

private:
    std::shared_ptr<std::function<void()>> remove_;
};

class DatabaseReference {
public:
    DatabaseReference() = default;
    DatabaseReference Child(const std::string& key) const;
    const std::string& Key() const;
    std::string PathText() const;
    const std::vector<std::string>& path() const { return path_; }

    Request<DataSnapshot> GetValueAsync() const;
    Request<Unit> SetRawJsonValueAsync(const std::string& json) const;
    Request<Unit> SetValueAsync(double number) const;
    Request<Unit> RemoveValueAsync() const;

    // Writes only when nothing is here; completes with true when this write was made.
    Request<bool> SetRawJsonValueIfAbsentAsync(const std::string& json) const;
    // Writes several paths below this node ("inventory/3", "offer") as one: all or nothing.
    // "null" removes; no path may lie inside another.
    Request<Unit> UpdateChildrenAsync(const std::vector<std::pair<std::string, std::string>>& values) const;
    // Adds delta to the number here (nothing counts as 0) in the store; completes with the sum.
    Request<DataSnapshot> IncrementAsync(double delta) const;

    struct TransactionResult {
        bool committed = false; // false: update left the value as it was
        DataSnapshot snapshot;  // the value after the transaction
        int attempts = 0;
    };
    // Reads the value, computes the new JSON from it with update (nothing: leave it), and writes it
    // only if the value is unchanged since the read; otherwise computes again from the newer value,
    // at most maxAttempts times, then fails. Each step runs in a later frame on the game thread.
    using TransactionUpdate = std::function<std::optional<std::string>(const DataSnapshot& current)>;
    Request<TransactionResult> RunTransactionAsync(TransactionUpdate update, int maxAttempts = 25) const;

    using SnapshotHandler = std::function<void(const DataSnapshot&)>;
    // Reports the current value at once (in a coming frame), then every change.
    ListenerHandle AddValueChangedListener(engine::Ref<engine::Object> owner, SnapshotHandler fn) const;
    // Reports the children already there in key order (integer-like keys by number), then each
    // child added.
    ListenerHandle AddChildAddedListener(engine::Ref<engine::Object> owner, SnapshotHandler fn) const;
    // Reports each child removed, with the value it had.
    ListenerHandle AddChildRemovedListener(engine::Ref<engine::Object> owner, SnapshotHandler fn) const;

private:
    friend class CloudDatabase;
    template <class T> bool Refuse(const Request<T>& r, const std::string& why) const;
    DatabaseReference(std::shared_ptr<CloudDatabase> db, std::vector<std::string> path)
        : db_(std::move(db)), path_(std::move(path)) {}
    std::shared_ptr<CloudDatabase> db_;
    std::vector<std::string> path_;
};

// One client of a tree. Listeners hear every commit in commit order, the client's own writes too.
// Test hooks script failures, silence and delays per client.
class CloudDatabase : public std::enable_shared_from_this<CloudDatabase> {
public:
    enum class Operation { Read, Write, Remove };
    // What a scripted fault makes of a request: fail, cancel, never answer, or make the change and
    // lose the answer (the store has it; the client never hears so).
    enum class Fault { None, Fail, Cancel, Silence, LoseReply };
    using FaultRule = std::function<Fault(Operation, const std::vector<std::string>& path)>;

    static std::shared_ptr<CloudDatabase> Create(std::shared_ptr<CloudBackend> backend);
    ~CloudDatabase();

    DatabaseReference Root();
    const std::shared_ptr<CloudBackend>& backend() const { return backend_; }
    // The store's clock in milliseconds since 1970 (UTC).
    Request<std::int64_t> ServerTimeAsync();

    void SetFaultRule(FaultRule rule) { faultRule_ = std::move(rule); }
    // Replies and listener events wait this many extra frames (events keep their order).
    void SetDelayFrames(int frames) { delayFrames_ = frames < 0 ? 0 : frames; }
    // Offline: every request fails.
    void SetOffline(bool offline) { offline_ = offline; }
    // Held: listener events wait, in order, until released, as over a stalled connection.
    void SetEventsHeld(bool held);
    int requestCount() const { return requestCount_; }
    // Runs fn on the game thread after the reply delay, unless this client is gone by then.
    void Later(std::function<void()> fn);

private:
    friend class DatabaseReference;
    explicit CloudDatabase(std::shared_ptr<CloudBackend> backend);
    Fault FaultFor(Operation op, const std::vector<std::string>& path) const;
    // Sends a change unless the fault rule takes it; done gets the store's answer on the game thread.
    template <class T>
    void Send(const std::vector<std::string>& path, CloudChange change, const Request<T>& r,
              std::function<void(const CloudOutcome&)> done);

    void OnChange(const std::vector<std::string>& path, const CloudNodePtr& before,
                  const CloudNodePtr& after);
    void Dispatch(std::uint64_t seq, const std::vector<std::string>& path, const CloudNodePtr& before,
                  const CloudNodePtr& after);
    void Drain();
    ListenerHandle AddListener(int kind, const std::vector<std::string>& path,
                               engine::Ref<engine::Object> owner, DatabaseReference::SnapshotHandler fn);
    void Transact(const std::vector<std::string>& path,
                  std::shared_ptr<DatabaseReference::TransactionUpdate> update,
                  Request<DatabaseReference::TransactionResult> r, CloudNodePtr current, int attempt,
                  int maxAttempts);

    struct Listener {
        int kind; // 0 value, 1 child added, 2 child removed
        std::vector<std::string> path;
        engine::Ref<engine::Object> owner;
        bool owned;
        DatabaseReference::SnapshotHandler fn;
        bool removed = false;
        // The engine that added it: a change written by another engine's game (another player on
        // the same tree) is reported with this one in use. 0: none was running.
        std::uint64_t engineId = 0;
        // Events up to this one are in the first report; none is heard before it.
        bool primed = false;
        std::uint64_t primedAt = 0;
    };
    struct Event {
        std::uint64_t seq;
        std::vector<std::string> path;
        CloudNodePtr before, after;
    };
    void Prime(const std::shared_ptr<Listener>& l);
    void Unwatch(const Listener& l);

    std::shared_ptr<CloudBackend> backend_;
    int observerId_ = 0;
    std::map<int, std::shared_ptr<Listener>> listeners_;
    int nextListener_ = 1;
    FaultRule faultRule_;
    int delayFrames_ = 0;
    bool offline_ = false;
    bool held_ = false;
    int requestCount_ = 0;
    std::uint64_t eventsSeen_ = 0;
    std::vector<Event> queued_;
    std::uint64_t engineId_ = 0; // the engine the client was made in, where held events go
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Parses JSON text into a tree node (engine/Json.h); nothing for text that is not JSON or holds a bad
// key. Whole numbers are kept as integers, the rest in the writer's shortest form that reads back.
std::optional<CloudNodePtr> ParseCloudJson(std::string_view json, std::string& error);

// The members of a JSON object as tree nodes (a null member is absent): a store's replies.
std::optional<std::map<std::string, CloudNodePtr>> ParseCloudMembers(std::string_view json,
                                                                     std::string& error);

} // namespace platform
