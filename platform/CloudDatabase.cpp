#include "platform/CloudDatabase.h"

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <simdjson.h>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"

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

void AppendEscaped(std::string& out, std::string_view s) {
    out += '"';
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

void AppendNode(std::string& out, const CloudNode* n) {
    if (!n) {
        out += "null";
        return;
    }
    switch (n->type) {
    case CloudNode::Type::Bool:
        out += n->boolean ? "true" : "false";
        return;
    case CloudNode::Type::Number:
        out += n->text;
        return;
    case CloudNode::Type::String:
        AppendEscaped(out, n->text);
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
    out += array ? '[' : '{';
    bool first = true;
    for (const auto& [k, v] : n->children) {
        if (!first) out += ',';
        first = false;
        if (!array) {
            AppendEscaped(out, k);
            out += ':';
        }
        AppendNode(out, v.get());
    }
    out += array ? ']' : '}';
}

std::optional<CloudNodePtr> FromElement(simdjson::dom::element e, std::string& error, int depth) {
    if (depth > 128) {
        error = "nested too deeply";
        return std::nullopt;
    }
    auto node = std::make_shared<CloudNode>();
    switch (e.type()) {
    case simdjson::dom::element_type::NULL_VALUE:
        return CloudNodePtr{};
    case simdjson::dom::element_type::BOOL:
        node->type = CloudNode::Type::Bool;
        node->boolean = bool(e);
        return node;
    case simdjson::dom::element_type::INT64:
        node->type = CloudNode::Type::Number;
        node->text = std::to_string(int64_t(e));
        return node;
    case simdjson::dom::element_type::UINT64:
        node->type = CloudNode::Type::Number;
        node->text = std::to_string(uint64_t(e));
        return node;
    case simdjson::dom::element_type::DOUBLE: {
        node->type = CloudNode::Type::Number;
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, double(e));
        node->text.assign(buf, r.ptr);
        return node;
    }
    case simdjson::dom::element_type::STRING:
        node->type = CloudNode::Type::String;
        node->text = std::string(std::string_view(e));
        return node;
    case simdjson::dom::element_type::ARRAY: {
        size_t i = 0;
        for (auto child : simdjson::dom::array(e)) {
            auto c = FromElement(child, error, depth + 1);
            if (!c) return std::nullopt;
            if (*c) node->children[std::to_string(i)] = *c;
            ++i;
        }
        break;
    }
    case simdjson::dom::element_type::OBJECT:
        for (auto field : simdjson::dom::object(e)) {
            std::string key(field.key);
            if (!IsValidCloudKey(key)) {
                error = "invalid key \"" + engine::Excerpt(key, 40) + "\"";
                return std::nullopt;
            }
            auto c = FromElement(field.value, error, depth + 1);
            if (!c) return std::nullopt;
            if (*c) node->children[key] = *c;
        }
        break;
    }
    // An empty object is no value, as in the cloud.
    if (node->children.empty()) return CloudNodePtr{};
    return node;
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

std::string Stamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &tm);
    return buf;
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
    return true;
}

std::optional<CloudNodePtr> ParseCloudJson(std::string_view json, std::string& error) {
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    if (auto err = parser.parse(simdjson::padded_string(json)).get(doc)) {
        error = simdjson::error_message(err);
        return std::nullopt;
    }
    return FromElement(doc, error, 0);
}

std::string CloudNodeToJson(const CloudNodePtr& node) {
    std::string out;
    AppendNode(out, node.get());
    return out;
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

std::shared_ptr<CloudTree> CloudTree::OpenFile(const std::filesystem::path& file) {
    auto tree = std::make_shared<CloudTree>();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    auto open = [&](std::string& why) -> sqlite3* {
        sqlite3* db = nullptr;
        if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK) {
            why = db ? sqlite3_errmsg(db) : "cannot open";
            if (db) sqlite3_close(db);
            return nullptr;
        }
        char* err = nullptr;
        if (sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                         "CREATE TABLE IF NOT EXISTS tree(id INTEGER PRIMARY KEY, json TEXT NOT NULL);",
                         nullptr, nullptr, &err) != SQLITE_OK) {
            why = err ? err : "cannot prepare";
            sqlite3_free(err);
            sqlite3_close(db);
            return nullptr;
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT json FROM tree WHERE id = 1", -1, &st, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db);
            sqlite3_close(db);
            return nullptr;
        }
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            std::string perr;
            auto node = ParseCloudJson(text ? text : "null", perr);
            if (!node) {
                why = "unreadable tree: " + perr;
                sqlite3_finalize(st);
                sqlite3_close(db);
                return nullptr;
            }
            tree->root_ = *node;
        } else if (rc != SQLITE_DONE) {
            why = sqlite3_errmsg(db);
            sqlite3_finalize(st);
            sqlite3_close(db);
            return nullptr;
        }
        sqlite3_finalize(st);
        return db;
    };
    std::string why;
    sqlite3* db = open(why);
    if (!db) {
        auto aside = file;
        aside += ".corrupt-" + Stamp();
        std::filesystem::rename(file, aside, ec);
        engine::Log::Write("[CLOUD] " + file.string() + " is unusable (" + why + "); moved aside to " +
                           aside.string() + " and starting an empty tree");
        tree->root_ = nullptr;
        db = open(why);
        if (!db) {
            engine::Log::Write("[CLOUD] Cannot make " + file.string() + " (" + why +
                               "); the tree is kept in memory");
            return tree;
        }
    }
    tree->persister_ = std::make_unique<Persister>();
    tree->persister_->db = db;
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
    if (!PathIsValid(path_) || !value) {
        std::string why = !PathIsValid(path_) ? "invalid key" : "not JSON: " + err;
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
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, number);
    return SetRawJsonValueAsync(std::string(buf, res.ptr));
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
