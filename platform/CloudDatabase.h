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

// The tree shared by clients; optionally kept in an SQLite file.
class CloudTree {
public:
    CloudTree();
    ~CloudTree();
    // The same tree kept in an SQLite file (engine/SqliteFile.h). A file proven bad (not a sound
    // database, or a tree that does not read) is moved aside with its companions and started anew;
    // a fault outside the file (I/O, a full disk, a lock) keeps the tree in memory for this run.
    static std::shared_ptr<CloudTree> OpenFile(const std::filesystem::path& file);

    CloudNodePtr Get(const std::vector<std::string>& path) const;
    // Replaces the node at path (null removes it); returns the old and new value of the root.
    void Set(const std::vector<std::string>& path, CloudNodePtr value);
    CloudNodePtr root() const { return root_; }
    // Waits until the file holds every change.
    void Flush();

    using ChangeObserver = std::function<void(const std::vector<std::string>& path,
                                              const CloudNodePtr& before, const CloudNodePtr& after)>;
    int Observe(ChangeObserver fn);
    void Unobserve(int id);

private:
    struct Persister;
    CloudNodePtr root_;
    std::unique_ptr<Persister> persister_;
    std::map<int, ChangeObserver> observers_;
    int nextObserver_ = 1;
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

    using SnapshotHandler = std::function<void(const DataSnapshot&)>;
    // Reports the current value at once (in a coming frame), then every change.
    ListenerHandle AddValueChangedListener(engine::Ref<engine::Object> owner, SnapshotHandler fn) const;
    // Reports the children already there, then each child added.
    ListenerHandle AddChildAddedListener(engine::Ref<engine::Object> owner, SnapshotHandler fn) const;
    ListenerHandle AddChildRemovedListener(engine::Ref<engine::Object> owner, SnapshotHandler fn) const;

private:
    friend class CloudDatabase;
    DatabaseReference(std::shared_ptr<CloudDatabase> db, std::vector<std::string> path)
        : db_(std::move(db)), path_(std::move(path)) {}
    std::shared_ptr<CloudDatabase> db_;
    std::vector<std::string> path_;
};

// One client of a tree. Test hooks script failures, silence and delays.
class CloudDatabase : public std::enable_shared_from_this<CloudDatabase> {
public:
    enum class Operation { Read, Write, Remove };
    // What a scripted fault makes of a request: fail, cancel, or never answer.
    enum class Fault { None, Fail, Cancel, Silence };
    using FaultRule = std::function<Fault(Operation, const std::vector<std::string>& path)>;

    static std::shared_ptr<CloudDatabase> Create(std::shared_ptr<CloudTree> tree);
    ~CloudDatabase();

    DatabaseReference Root();
    const std::shared_ptr<CloudTree>& tree() const { return tree_; }

    void SetFaultRule(FaultRule rule) { faultRule_ = std::move(rule); }
    // Replies wait this many extra frames.
    void SetDelayFrames(int frames) { delayFrames_ = frames < 0 ? 0 : frames; }
    // Offline: every request fails.
    void SetOffline(bool offline) { offline_ = offline; }
    int requestCount() const { return requestCount_; }
    // Runs fn on the game thread after the reply delay, unless this client is gone by then.
    void Later(std::function<void()> fn);

private:
    friend class DatabaseReference;
    explicit CloudDatabase(std::shared_ptr<CloudTree> tree);
    Fault FaultFor(Operation op, const std::vector<std::string>& path) const;
    void OnTreeChange(const std::vector<std::string>& path, const CloudNodePtr& before,
                      const CloudNodePtr& after);
    ListenerHandle AddListener(int kind, const std::vector<std::string>& path,
                               engine::Ref<engine::Object> owner, DatabaseReference::SnapshotHandler fn);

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
    };
    std::shared_ptr<CloudTree> tree_;
    int observerId_ = 0;
    std::map<int, std::shared_ptr<Listener>> listeners_;
    int nextListener_ = 1;
    FaultRule faultRule_;
    int delayFrames_ = 0;
    bool offline_ = false;
    int requestCount_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Parses JSON text into a tree node (engine/Json.h); nothing for text that is not JSON or holds a bad
// key. Whole numbers are kept as integers, the rest in the writer's shortest form that reads back.
std::optional<CloudNodePtr> ParseCloudJson(std::string_view json, std::string& error);

} // namespace platform
