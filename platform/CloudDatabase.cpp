#include "platform/CloudDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SqliteFile.h"

namespace platform {

namespace {

bool IsIndexKey(const std::string& s, long long* out = nullptr) {
    if (s.empty() || s.size() > 10) return false;
    if (s.size() > 1 && s[0] == '0') return false;
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > 2147483647LL) return false;
    if (out) *out = v;
    return true;
}

void WriteNode(engine::JsonWriter& w, const CloudNode* n) {
    if (!n) {
        w.Null();
        return;
    }
    switch (n->type) {
    case CloudNode::Type::Bool:
        w.Bool(n->boolean);
        return;
    case CloudNode::Type::Number:
        w.Raw(n->text);
        return;
    case CloudNode::Type::String:
        w.String(n->text);
        return;
    case CloudNode::Type::Object:
        break;
    }
    // Keys 0..n-1 in order read back as the array they were written as.
    bool array = !n->children.empty();
    long long expect = 0;
    for (const auto& [k, v] : n->children) {
        long long idx = -1;
        if (!IsIndexKey(k, &idx) || idx != expect++) {
            array = false;
            break;
        }
    }
    if (!w.Enter()) return;
    w.Char(array ? '[' : '{');
    bool first = true;
    for (const auto& [k, v] : n->children) {
        if (!first) w.Char(',');
        first = false;
        if (!array) {
            w.String(k);
            w.Char(':');
        }
        WriteNode(w, v.get());
    }
    w.Char(array ? ']' : '}');
    w.Leave();
}

// The cloud keeps a whole number as an integer (500.0 reads back as 500); every other number in the
// writer's shortest form, which the reader reads back (a huge whole double is not an integer text).
std::string NumberText(engine::JsonNode n) {
    switch (n.Kind()) {
    case engine::JsonKind::Int64:
        return std::to_string(n.GetInt64());
    case engine::JsonKind::UInt64:
        return std::to_string(n.GetUInt64());
    default: {
        const double d = n.GetDouble();
        if (d == std::trunc(d) && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)
            return std::to_string(static_cast<long long>(d));
        return engine::JsonNumberText(d);
    }
    }
}

std::optional<CloudNodePtr> FromNode(engine::JsonNode e, std::string& error) {
    auto node = std::make_shared<CloudNode>();
    switch (e.Kind()) {
    case engine::JsonKind::Null:
        return CloudNodePtr{};
    case engine::JsonKind::Bool:
        node->type = CloudNode::Type::Bool;
        node->boolean = e.GetBool();
        return node;
    case engine::JsonKind::Int64:
    case engine::JsonKind::UInt64:
    case engine::JsonKind::Double:
        node->type = CloudNode::Type::Number;
        node->text = NumberText(e);
        return node;
    case engine::JsonKind::String:
        node->type = CloudNode::Type::String;
        node->text = std::string(e.GetString());
        return node;
    case engine::JsonKind::Array: {
        size_t i = 0;
        for (engine::JsonNode child : e.Elements()) {
            auto c = FromNode(child, error);
            if (!c) return std::nullopt;
            if (*c) node->children[std::to_string(i)] = *c;
            ++i;
        }
        break;
    }
    case engine::JsonKind::Object:
        for (auto [k, value] : e.Members()) {
            std::string key(k);
            if (!IsValidCloudKey(key)) {
                error = "invalid key \"" + engine::Excerpt(key, 40) + "\"";
                return std::nullopt;
            }
            auto c = FromNode(value, error);
            if (!c) return std::nullopt;
            if (*c) node->children[key] = *c;
        }
        break;
    }
    // An empty object is no value, as in the cloud.
    if (node->children.empty()) return CloudNodePtr{};
    return node;
}

// Levels of objects below and including this node.
int Depth(const CloudNode* n) {
    if (!n || n->type != CloudNode::Type::Object) return 0;
    int deepest = 0;
    for (const auto& [k, v] : n->children)
        deepest = std::max(deepest, Depth(v.get()));
    return deepest + 1;
}

CloudNodePtr NodeAt(const CloudNodePtr& root, const std::vector<std::string>& path) {
    CloudNodePtr cur = root;
    for (const auto& k : path) {
        if (!cur || cur->type != CloudNode::Type::Object) return nullptr;
        auto it = cur->children.find(k);
        if (it == cur->children.end()) return nullptr;
        cur = it->second;
    }
    return cur;
}

CloudNodePtr WithSet(const CloudNodePtr& node, const std::vector<std::string>& path, size_t at,
                     const CloudNodePtr& value) {
    if (at == path.size()) return value;
    auto copy = std::make_shared<CloudNode>();
    if (node && node->type == CloudNode::Type::Object) copy->children = node->children;
    CloudNodePtr child;
    if (auto it = copy->children.find(path[at]); it != copy->children.end()) child = it->second;
    CloudNodePtr updated = WithSet(child, path, at + 1, value);
    if (updated)
        copy->children[path[at]] = updated;
    else
        copy->children.erase(path[at]);
    if (copy->children.empty()) return nullptr;
    return copy;
}

bool IsPrefix(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() > b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

} // namespace

bool CloudKeyLess::operator()(const std::string& a, const std::string& b) const {
    long long ia = 0, ib = 0;
    bool na = IsIndexKey(a, &ia), nb = IsIndexKey(b, &ib);
    if (na && nb) return ia < ib;
    if (na != nb) return na;
    return a < b;
}

bool IsValidCloudKey(std::string_view key) {
    if (key.empty() || key.size() > 768) return false;
    for (char ch : key) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return false;
        if (ch == '.' || ch == '$' || ch == '#' || ch == '[' || ch == ']' || ch == '/') return false;
    }
    // A key that is not UTF-8 would make the tree's text unreadable.
    return engine::IsUtf8(key);
}

std::optional<CloudNodePtr> ParseCloudJson(std::string_view json, std::string& error) {
    engine::JsonDocument doc;
    // No cap of the game's own: the whole tree is read as one text.
    if (!doc.Parse(json, std::numeric_limits<std::size_t>::max())) {
        error = doc.Error();
        return std::nullopt;
    }
    return FromNode(doc.Root(), error);
}

std::string CloudNodeToJson(const CloudNodePtr& node) {
    engine::JsonWriter w;
    WriteNode(w, node.get());
    return w.Finish();
}

std::string DataSnapshot::GetRawJsonValue() const {
    return CloudNodeToJson(node_);
}

size_t DataSnapshot::ChildrenCount() const {
    return node_ && node_->type == CloudNode::Type::Object ? node_->children.size() : 0;
}

std::vector<DataSnapshot> DataSnapshot::Children() const {
    std::vector<DataSnapshot> out;
    if (node_ && node_->type == CloudNode::Type::Object)
        for (const auto& [k, v] : node_->children)
            out.emplace_back(k, v);
    return out;
}

DataSnapshot DataSnapshot::Child(const std::string& key) const {
    if (node_ && node_->type == CloudNode::Type::Object)
        if (auto it = node_->children.find(key); it != node_->children.end())
            return DataSnapshot(key, it->second);
    return DataSnapshot(key, nullptr);
}

// ------------------------------------------------------------------ tree and its file

struct CloudTree::Persister {
    sqlite3* db = nullptr;
    std::mutex mu;
    std::condition_variable cv;
    std::optional<std::string> pending;
    bool writing = false;
    bool stop = false;
    std::thread thread;

    ~Persister() {
        {
            std::lock_guard lock(mu);
            stop = true;
        }
        cv.notify_all();
        if (thread.joinable()) thread.join();
        if (db) sqlite3_close(db);
    }
    void Run() {
        std::unique_lock lock(mu);
        for (;;) {
            cv.wait(lock, [&] { return stop || pending; });
            if (!pending) return;
            std::string text = std::move(*pending);
            pending.reset();
            writing = true;
            lock.unlock();
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO tree(id, json) VALUES(1, ?)", -1, &st,
                                   nullptr) == SQLITE_OK) {
                sqlite3_bind_text(st, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
                if (sqlite3_step(st) != SQLITE_DONE)
                    engine::Log::Write(std::string("[CLOUD] Could not keep the tree: ") + sqlite3_errmsg(db));
            }
            sqlite3_finalize(st);
            lock.lock();
            writing = false;
            cv.notify_all();
        }
    }
};

CloudTree::CloudTree() = default;
CloudTree::~CloudTree() = default;

namespace {
// Makes the tree's table in a sound file and reads the tree from it.
engine::SqliteStatus LoadTree(engine::SqliteFile& f, CloudNodePtr& root) {
    root = nullptr;
    if (auto s = f.UseWal("[CLOUD]"); !s.ok()) return s;
    sqlite3* db = f.db();
    int rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS tree(id INTEGER PRIMARY KEY, json TEXT NOT NULL)",
                          nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return engine::SqliteFailure(db, rc, "cannot make the table");
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT json FROM tree WHERE id = 1", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        auto e = engine::SqliteFailure(db, rc, "not a tree");
        // A table of that name with other columns is the file's own fault.
        if ((rc & 0xff) == SQLITE_ERROR) e.fault = engine::SqliteFault::Corrupt;
        return e;
    }
    engine::SqliteStatus status;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const std::string_view json =
            text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(st, 0))) : "null";
        std::string why;
        auto node = ParseCloudJson(json, why);
        if (node)
            root = *node;
        else
            status = engine::SqliteCorrupt("unreadable tree: " + why);
    } else if (rc != SQLITE_DONE) {
        status = engine::SqliteFailure(db, rc, "cannot read the tree");
    }
    sqlite3_finalize(st);
    return status;
}
} // namespace

std::shared_ptr<CloudTree> CloudTree::OpenFile(const std::filesystem::path& file) {
    auto tree = std::make_shared<CloudTree>();
    engine::SqliteFile db = engine::OpenSqliteFile(
        file, {"[CLOUD]", "starting an empty tree", "the tree is kept in memory for this run"},
        [&](engine::SqliteFile& f) { return LoadTree(f, tree->root_); });
    if (!db) return tree;
    tree->persister_ = std::make_unique<Persister>();
    tree->persister_->db = db.Release();
    tree->persister_->thread = std::thread([p = tree->persister_.get()] { p->Run(); });
    return tree;
}

CloudNodePtr CloudTree::Get(const std::vector<std::string>& path) const {
    return NodeAt(root_, path);
}

void CloudTree::Set(const std::vector<std::string>& path, CloudNodePtr value) {
    CloudNodePtr before = root_;
    root_ = WithSet(root_, path, 0, value);
    if (persister_) {
        std::string text = CloudNodeToJson(root_);
        {
            std::lock_guard lock(persister_->mu);
            persister_->pending = std::move(text);
        }
        persister_->cv.notify_all();
    }
    auto observers = observers_;
    for (auto& [id, fn] : observers)
        fn(path, before, root_);
}

void CloudTree::Flush() {
    if (!persister_) return;
    std::unique_lock lock(persister_->mu);
    persister_->cv.wait(lock, [&] { return !persister_->pending && !persister_->writing; });
}

int CloudTree::Observe(ChangeObserver fn) {
    int id = nextObserver_++;
    observers_[id] = std::move(fn);
    return id;
}

void CloudTree::Unobserve(int id) {
    observers_.erase(id);
}

// ------------------------------------------------------------------ client

std::shared_ptr<CloudDatabase> CloudDatabase::Create(std::shared_ptr<CloudTree> tree) {
    auto db = std::shared_ptr<CloudDatabase>(new CloudDatabase(std::move(tree)));
    std::weak_ptr<CloudDatabase> weak = db;
    db->observerId_ = db->tree_->Observe([weak](const auto& path, const auto& before, const auto& after) {
        if (auto self = weak.lock()) self->OnTreeChange(path, before, after);
    });
    return db;
}

CloudDatabase::CloudDatabase(std::shared_ptr<CloudTree> tree) : tree_(std::move(tree)) {}

CloudDatabase::~CloudDatabase() {
    *alive_ = false;
    tree_->Unobserve(observerId_);
}

DatabaseReference CloudDatabase::Root() {
    return DatabaseReference(shared_from_this(), {});
}

namespace {
// Runs fn in the completion phase `frames` frames after the next one.
void PostAfter(int frames, std::function<void()> fn) {
    engine::Engine::Current().Post([frames, fn = std::move(fn)]() mutable {
        if (frames > 0)
            PostAfter(frames - 1, std::move(fn));
        else
            fn();
    });
}
} // namespace

void CloudDatabase::Later(std::function<void()> fn) {
    std::weak_ptr<bool> alive = alive_;
    PostAfter(delayFrames_, [alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

CloudDatabase::Fault CloudDatabase::FaultFor(Operation op, const std::vector<std::string>& path) const {
    if (offline_) return Fault::Fail;
    return faultRule_ ? faultRule_(op, path) : Fault::None;
}

namespace {
bool PathIsValid(const std::vector<std::string>& path) {
    for (const auto& k : path)
        if (!IsValidCloudKey(k)) return false;
    return true;
}
} // namespace

DatabaseReference DatabaseReference::Child(const std::string& key) const {
    auto p = path_;
    p.push_back(key);
    return DatabaseReference(db_, std::move(p));
}

const std::string& DatabaseReference::Key() const {
    static const std::string root;
    return path_.empty() ? root : path_.back();
}

std::string DatabaseReference::PathText() const {
    std::string out;
    for (const auto& k : path_)
        out += "/" + k;
    return out.empty() ? "/" : out;
}

// A scripted fault answers the request (or, for silence, never does); true when it took it.
template <class T> bool AnswerFault(CloudDatabase& db, CloudDatabase::Fault fault, const Request<T>& r) {
    switch (fault) {
    case CloudDatabase::Fault::None:
        return false;
    case CloudDatabase::Fault::Silence:
        return true;
    case CloudDatabase::Fault::Fail:
        db.Later([r] { r.Fail("request failed"); });
        return true;
    case CloudDatabase::Fault::Cancel:
        db.Later([r] { r.Fail("request cancelled", RequestStatus::Canceled); });
        return true;
    }
    return false;
}

Request<DataSnapshot> DatabaseReference::GetValueAsync() const {
    Request<DataSnapshot> r;
    auto db = db_;
    db->requestCount_++;
    if (!PathIsValid(path_)) {
        db->Later([r] { r.Fail("invalid key"); });
        return r;
    }
    if (AnswerFault(*db, db->FaultFor(CloudDatabase::Operation::Read, path_), r)) return r;
    auto path = path_;
    db->Later(
        [r, db, path] { r.Complete(DataSnapshot(path.empty() ? "" : path.back(), db->tree_->Get(path))); });
    return r;
}

Request<Unit> DatabaseReference::SetRawJsonValueAsync(const std::string& json) const {
    auto db = db_;
    db->requestCount_++;
    std::string err;
    auto value = ParseCloudJson(json, err);
    Request<Unit> r;
    std::string why;
    if (!PathIsValid(path_))
        why = "invalid key";
    else if (!value)
        why = err;
    // The tree's text must stay within the reader's nesting limit.
    else if (path_.size() + static_cast<size_t>(Depth(value->get())) >
             static_cast<size_t>(engine::kJsonMaxDepth))
        why = "nested too deeply";
    if (!why.empty()) {
        db->Later([r, why] { r.Fail(why); });
        return r;
    }
    if (AnswerFault(*db, db->FaultFor(CloudDatabase::Operation::Write, path_), r)) return r;
    auto path = path_;
    CloudNodePtr v = *value;
    db->Later([r, db, path, v] {
        db->tree_->Set(path, v);
        r.Complete(Unit{});
    });
    return r;
}

Request<Unit> DatabaseReference::SetValueAsync(double number) const {
    if (!std::isfinite(number)) {
        Request<Unit> r;
        db_->Later([r] { r.Fail("not a finite number"); });
        return r;
    }
    return SetRawJsonValueAsync(engine::JsonNumberText(number));
}

Request<Unit> DatabaseReference::RemoveValueAsync() const {
    return SetRawJsonValueAsync("null");
}

// ------------------------------------------------------------------ listeners

ListenerHandle CloudDatabase::AddListener(int kind, const std::vector<std::string>& path,
                                          engine::Ref<engine::Object> owner,
                                          DatabaseReference::SnapshotHandler fn) {
    int id = nextListener_++;
    auto l = std::make_shared<Listener>(Listener{kind, path, owner, static_cast<bool>(owner), std::move(fn)});
    if (engine::Engine::HasCurrent()) l->engineId = engine::Engine::Current().id();
    listeners_[id] = l;
    std::weak_ptr<CloudDatabase> weak = weak_from_this();
    // The current state first, as the real service does.
    if (PathIsValid(path) && kind != 2) {
        Later([weak, l] {
            auto self = weak.lock();
            if (!self || l->removed || (l->owned && !l->owner)) return;
            CloudNodePtr node = self->tree_->Get(l->path);
            std::string key = l->path.empty() ? "" : l->path.back();
            if (l->kind == 0) {
                l->fn(DataSnapshot(key, node));
            } else {
                for (const auto& c : DataSnapshot(key, node).Children()) {
                    if (l->removed || (l->owned && !l->owner)) return;
                    l->fn(c);
                }
            }
        });
    }
    return ListenerHandle([weak, id, l] {
        l->removed = true;
        if (auto self = weak.lock()) self->listeners_.erase(id);
    });
}

void CloudDatabase::OnTreeChange(const std::vector<std::string>& path, const CloudNodePtr& before,
                                 const CloudNodePtr& after) {
    std::vector<std::shared_ptr<Listener>> list;
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        if (it->second->owned && !it->second->owner) {
            it = listeners_.erase(it);
            continue;
        }
        list.push_back(it->second);
        ++it;
    }
    for (auto& l : list) {
        if (l->removed || (l->owned && !l->owner)) continue;
        if (!IsPrefix(path, l->path) && !IsPrefix(l->path, path)) continue;
        std::optional<engine::Engine::CurrentScope> use;
        if (l->engineId != 0) {
            engine::Engine* listening = engine::Engine::Live(l->engineId);
            if (!listening) continue; // its game is gone
            use.emplace(*listening);
        }
        CloudNodePtr b = NodeAt(before, l->path), a = NodeAt(after, l->path);
        std::string key = l->path.empty() ? "" : l->path.back();
        if (l->kind == 0) {
            if (CloudNodeToJson(b) != CloudNodeToJson(a)) l->fn(DataSnapshot(key, a));
            continue;
        }
        DataSnapshot sb(key, b), sa(key, a);
        if (l->kind == 1) {
            for (const auto& c : sa.Children())
                if (!sb.HasChild(c.Key())) l->fn(c);
        } else {
            for (const auto& c : sb.Children())
                if (!sa.HasChild(c.Key())) l->fn(c);
        }
    }
}

ListenerHandle DatabaseReference::AddValueChangedListener(engine::Ref<engine::Object> owner,
                                                          SnapshotHandler fn) const {
    return db_->AddListener(0, path_, owner, std::move(fn));
}

ListenerHandle DatabaseReference::AddChildAddedListener(engine::Ref<engine::Object> owner,
                                                        SnapshotHandler fn) const {
    return db_->AddListener(1, path_, owner, std::move(fn));
}

ListenerHandle DatabaseReference::AddChildRemovedListener(engine::Ref<engine::Object> owner,
                                                          SnapshotHandler fn) const {
    return db_->AddListener(2, path_, owner, std::move(fn));
}

} // namespace platform
