/*
 * Keeps a JSON tree of shared nodes and offers it through an asynchronous client with listeners. A
 * DatabaseReference checks its request and hands it to CloudDatabase, which applies any scripted
 * fault, waits for a coming frame and calls the backend; CloudTree answers from memory, and its
 * Commit swaps the root, queues the text for a writer thread and tells observers. Those observers
 * bring the change back to the client, whose Dispatch compares the roots before and after for the
 * listeners concerned. A write copies the nodes along its path, so older roots stay valid for
 * snapshots and comparisons.
 */
#include "platform/CloudDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SqliteFile.h"

namespace platform {

namespace {

// True for the canonical text of an array index, from 0 to 2147483647: 7 and 10 pass, 07, -1 and
// the empty text do not. The limit of ten characters keeps v far from overflowing before the range
// test.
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
    // Counts the index the next key must have. Keys 0, 1, 2 give an array; 0 and 2 miss 1 and give
    // an object with those two names. The test relies on the map visiting index keys in numeric
    // order, or a list of more than ten elements would look like one with a gap.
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
        // Both bounds are powers of two that a double holds exactly; the upper one is excluded
        // because 2 to the 63rd is one past the largest long long, and converting it would be
        // undefined.
        if (d == std::trunc(d) && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)
            return std::to_string(static_cast<long long>(d));
        return engine::JsonNumberText(d);
    }
    }
}

// Two sorts of nothing are told apart: an empty optional is a failure described in error, while an
// optional with a null pointer is a valid absence of value. Callers must test the optional first
// and the pointer second.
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
            // A null element gets no child but still uses up its index: [1,null,3] becomes keys 0
            // and 2, and is later written as an object.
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
    // A leaf or a missing value counts 0, an object one more than its deepest child: {"a":{"b":1}}
    // gives 2.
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

// Returns a new root with value at path and leaves the old one untouched. Just the objects along
// the path are copied; siblings are shared by pointer, so a write costs the breadth of the levels
// it passes and not the size of the tree. A null value removes what is there.
CloudNodePtr WithSet(const CloudNodePtr& node, const std::vector<std::string>& path, size_t at,
                     const CloudNodePtr& value) {
    if (at == path.size()) return value;
    auto copy = std::make_shared<CloudNode>();
    // A leaf in the way is replaced by an object: setting a/b where a is 5 drops the 5.
    if (node && node->type == CloudNode::Type::Object) copy->children = node->children;
    CloudNodePtr child;
    if (auto it = copy->children.find(path[at]); it != copy->children.end()) child = it->second;
    CloudNodePtr updated = WithSet(child, path, at + 1, value);
    if (updated)
        copy->children[path[at]] = updated;
    else
        copy->children.erase(path[at]);
    // An object left without children disappears too. Removing a/b from {"a":{"b":1}} empties a,
    // then the root, and the result is null.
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

// Index keys sort by number and ahead of text keys: 2, 10, then a. A key such as 02 is text, since
// IsIndexKey takes the canonical form alone; thus two different keys never compare as equal and a
// map keeps both.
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
        // Where char is signed, bytes of multi-byte UTF-8 characters are negative and would fail
        // the control-character test without this cast.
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

// Reads one object into separate values. Its own member names are kept as given, without the key
// check that FromNode makes on nested names; a null member is left out, and one bad value fails
// the whole read.
std::optional<std::map<std::string, CloudNodePtr>> ParseCloudMembers(std::string_view json,
                                                                     std::string& error) {
    engine::JsonDocument doc;
    if (!doc.Parse(json, std::numeric_limits<std::size_t>::max())) {
        error = doc.Error();
        return std::nullopt;
    }
    if (doc.Root().Kind() != engine::JsonKind::Object) {
        error = "not an object";
        return std::nullopt;
    }
    std::map<std::string, CloudNodePtr> out;
    for (auto [k, value] : doc.Root().Members()) {
        auto node = FromNode(value, error);
        if (!node) return std::nullopt;
        if (*node) out[std::string(k)] = *node;
    }
    return out;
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
    // Guards pending, writing and stop, which the committing thread and the writer share.
    std::mutex mu;
    std::condition_variable cv;
    // Holds one text, the newest whole tree. A commit made during a write replaces what waits, so
    // a burst of changes can cost few writes.
    std::optional<std::string> pending;
    bool writing = false;
    bool stop = false;
    std::thread thread;

    // Stop, join, close, in that order: closing the database first would pull it from under a
    // write in progress. A text still pending is written before the thread ends.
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
            // Reached without pending text just when stopping. With both set, the text is written
            // first and the next pass ends the loop.
            if (!pending) return;
            std::string text = std::move(*pending);
            pending.reset();
            // Set before the lock is dropped, so Flush cannot find pending empty and take a write
            // in progress for a finished one.
            writing = true;
            // The disk write runs unlocked, so Commit can leave a newer text without waiting for
            // it.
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
    // A new file has no row: the step gives SQLITE_DONE, root stays null and the status keeps its
    // default.
    if (rc == SQLITE_ROW) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The byte count is passed along, so the text is not cut at an embedded zero. The view
        // points into the statement's memory and must be parsed before sqlite3_finalize.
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
    tree->OpenNow(file);
    return tree;
}

std::shared_ptr<CloudTree> CloudTree::OpenFileOnFirstUse(const std::filesystem::path& file) {
    auto tree = std::make_shared<CloudTree>();
    tree->unopened_ = file;
    return tree;
}

void CloudTree::Load() const {
    if (unopened_.empty()) return;
    // The path is cleared before the open, so one attempt is made even if it fails, and later
    // calls return at once.
    OpenNow(std::exchange(unopened_, {}));
}

void CloudTree::OpenNow(const std::filesystem::path& file) const {
    engine::SqliteFile db = engine::OpenSqliteFile(
        file, {"[CLOUD]", "starting an empty tree", "the tree is kept in memory for this run"},
        [&](engine::SqliteFile& f) { return LoadTree(f, root_); });
    if (!db) return;
    persister_ = std::make_unique<Persister>();
    persister_->db = db.Release();
    // Started last, when db is set. The thread uses the raw pointer, which holds because the
    // Persister destructor joins it.
    persister_->thread = std::thread([p = persister_.get()] { p->Run(); });
}

CloudNodePtr CloudNodeAt(const CloudNodePtr& root, const std::vector<std::string>& path) {
    return NodeAt(root, path);
}

// The longest path shared by the writes, which is the place observers are told about: a/b/c and
// a/b/d give a/b, a single write gives its own path, and paths with nothing in common give the
// root.
std::vector<std::string> CloudChangeScope(const CloudChange& change) {
    if (change.writes.empty()) return {};
    std::vector<std::string> scope = change.writes.front().first;
    for (const auto& [path, value] : change.writes) {
        size_t n = 0;
        while (n < scope.size() && n < path.size() && scope[n] == path[n])
            ++n;
        scope.resize(n);
    }
    return scope;
}

namespace {
// The sum as the tree keeps numbers: whole sums of whole numbers stay exact integers.
std::optional<CloudNodePtr> Sum(const CloudNodePtr& current, double delta, std::string& error) {
    if (current && current->type != CloudNode::Type::Number) {
        error = "not a number";
        return std::nullopt;
    }
    const std::string text = current ? current->text : "0";
    const bool whole = text.find_first_of(".eE") == std::string::npos;
    // Integer arithmetic is used while delta is whole and below 9.0e15, inside the range up to 2
    // to the 53rd where a double holds whole numbers exactly. It keeps large stored values exact:
    // 9007199254740993 plus 1 would be rounded as doubles.
    if (whole && delta == std::trunc(delta) && std::fabs(delta) < 9.0e15) {
        errno = 0;
        char* end = nullptr;
        const long long base = std::strtoll(text.c_str(), &end, 10);
        const auto step = static_cast<long long>(delta);
        long long sum = 0;
        if (errno == 0 && *end == '\0' && !__builtin_add_overflow(base, step, &sum)) {
            auto node = std::make_shared<CloudNode>();
            node->type = CloudNode::Type::Number;
            node->text = std::to_string(sum);
            return node;
        }
    }
    const double sum = std::strtod(text.c_str(), nullptr) + delta;
    if (!std::isfinite(sum)) {
        error = "the sum is not a finite number";
        return std::nullopt;
    }
    // Reading the text back puts it in the tree's form: 2.5 plus 0.5 is stored as 3.
    return ParseCloudJson(engine::JsonNumberText(sum), error);
}
} // namespace

// Computes the next root and stores nothing itself. On an error, or when a condition does not
// hold, it returns the root it was given; out then carries the error, or applied false with the
// value found.
CloudNodePtr ApplyCloudChange(const CloudNodePtr& root, const CloudChange& change, CloudOutcome& out) {
    out = {};
    if (change.writes.empty()) {
        out.error = "nothing to write";
        return root;
    }
    const auto& [path, value] = change.writes.front();
    switch (change.kind) {
    case CloudChange::Kind::Set:
        return WithSet(root, path, 0, value);
    case CloudChange::Kind::Update: {
        // Each ordered pair is tried, so a with a/b is refused in either order, as is the same
        // path twice. The result would otherwise depend on the order of the writes.
        for (size_t i = 0; i < change.writes.size(); ++i)
            for (size_t j = 0; j < change.writes.size(); ++j)
                if (i != j && IsPrefix(change.writes[i].first, change.writes[j].first)) {
                    out.error = "a path of the update lies inside another";
                    return root;
                }
        // The writes build on each other in a local root, so Apply commits them as one change and
        // observers see no half-done update.
        CloudNodePtr next = root;
        for (const auto& [p, v] : change.writes)
            next = WithSet(next, p, 0, v);
        return next;
    }
    case CloudChange::Kind::SetIfAbsent:
        if (CloudNodePtr current = NodeAt(root, path)) {
            out.applied = false;
            out.value = current;
            return root;
        }
        return WithSet(root, path, 0, value);
    case CloudChange::Kind::CompareAndSet: {
        CloudNodePtr current = NodeAt(root, path);
        // Compared as text, so expected must come from CloudNodeToJson; null stands for no value.
        if (CloudNodeToJson(current) != change.expected) {
            out.applied = false;
            out.value = current;
            return root;
        }
        return WithSet(root, path, 0, value);
    }
    case CloudChange::Kind::Increment: {
        auto sum = Sum(NodeAt(root, path), change.delta, out.error);
        if (!sum) return root;
        out.value = *sum;
        return WithSet(root, path, 0, *sum);
    }
    }
    out.error = "unknown change";
    return root;
}

CloudNodePtr CloudTree::Get(const std::vector<std::string>& path) const {
    Load();
    return NodeAt(root_, path);
}

// Order matters: the new root is in place before the observers run, so one that reads the tree
// sees the new state. The text is made here, on the calling thread, and the writer receives a
// finished string and no nodes.
void CloudTree::Commit(const std::vector<std::string>& scope, CloudNodePtr root) {
    Load();
    CloudNodePtr before = root_;
    root_ = std::move(root);
    if (persister_) {
        std::string text = CloudNodeToJson(root_);
        {
            std::lock_guard lock(persister_->mu);
            persister_->pending = std::move(text);
        }
        persister_->cv.notify_all();
    }
    // A copy, since an observer may add or remove observers while the loop runs.
    auto observers = observers_;
    for (auto& [id, fn] : observers)
        fn(scope, before, root_);
}

void CloudTree::Set(const std::vector<std::string>& path, CloudNodePtr value) {
    Load();
    Commit(path, WithSet(root_, path, 0, value));
}

void CloudTree::Read(const std::vector<std::string>& path, Reply reply) {
    Load();
    CloudOutcome out;
    out.value = NodeAt(root_, path);
    reply(std::move(out));
}

void CloudTree::Apply(const CloudChange& change, Reply reply) {
    Load();
    CloudOutcome out;
    CloudNodePtr next = ApplyCloudChange(root_, change, out);
    // Observers run inside Commit, so they hear of the change before the requester gets its reply.
    // A refused or failed change reaches the reply alone.
    if (out.error.empty() && out.applied) Commit(CloudChangeScope(change), std::move(next));
    reply(std::move(out));
}

void CloudTree::ServerTime(std::function<void(std::optional<std::int64_t>)> reply) {
    if (clock_) {
        reply(clock_());
        return;
    }
    using namespace std::chrono;
    reply(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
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

std::shared_ptr<CloudDatabase> CloudDatabase::Create(std::shared_ptr<CloudBackend> backend) {
    auto db = std::shared_ptr<CloudDatabase>(new CloudDatabase(std::move(backend)));
    if (engine::Engine::HasCurrent()) db->engineId_ = engine::Engine::Current().id();
    // The backend keeps this observer, so a strong reference would tie the client's life to it.
    std::weak_ptr<CloudDatabase> weak = db;
    db->observerId_ = db->backend_->Observe([weak](const auto& path, const auto& before, const auto& after) {
        if (auto self = weak.lock()) self->OnChange(path, before, after);
    });
    return db;
}

CloudDatabase::CloudDatabase(std::shared_ptr<CloudBackend> backend) : backend_(std::move(backend)) {}

CloudDatabase::~CloudDatabase() {
    *alive_ = false;
    backend_->Unobserve(observerId_);
    for (auto& [id, l] : listeners_)
        Unwatch(*l);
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

bool PathIsValid(const std::vector<std::string>& path) {
    for (const auto& k : path)
        if (!IsValidCloudKey(k)) return false;
    return true;
}

std::string KeyOf(const std::vector<std::string>& path) {
    return path.empty() ? "" : path.back();
}

// The value a write would store at path, or why it cannot be written.
std::optional<CloudNodePtr> ValueFor(const std::vector<std::string>& path, const std::string& json,
                                     std::string& why) {
    if (!PathIsValid(path)) {
        why = "invalid key";
        return std::nullopt;
    }
    auto value = ParseCloudJson(json, why);
    if (!value) return std::nullopt;
    // The tree's text must stay within the reader's nesting limit.
    if (path.size() + static_cast<size_t>(Depth(value->get())) > static_cast<size_t>(engine::kJsonMaxDepth)) {
        why = "nested too deeply";
        return std::nullopt;
    }
    return value;
}
} // namespace

// Work whose client is gone by its frame is dropped, and its request gets no answer. fn keeps the
// client alive if it captures a strong reference, as Send does.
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

// The key is not split or checked here. Child with a/b makes one key holding a slash, and a
// request on it is refused as an invalid key.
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
    // LoseReply returns false since the request must still go out; Send then withholds the answer.
    // A read pays no heed to it and completes as usual.
    switch (fault) {
    case CloudDatabase::Fault::None:
    case CloudDatabase::Fault::LoseReply:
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

// Always returns true, so that callers can write a failed test and the refusal as one condition.
// The failure is posted, and the caller gets its request back before it arrives.
template <class T> bool DatabaseReference::Refuse(const Request<T>& r, const std::string& why) const {
    db_->Later([r, why] { r.Fail(why); });
    return true;
}

template <class T>
void CloudDatabase::Send(const std::vector<std::string>& path, CloudChange change, const Request<T>& r,
                         std::function<void(const CloudOutcome&)> done) {
    // A Set of no value is a removal, and the fault rule hears it as Remove. The other kinds count
    // as writes, even when they carry null.
    const bool removes = change.kind == CloudChange::Kind::Set && !change.writes.front().second;
    const Fault fault = FaultFor(removes ? Operation::Remove : Operation::Write, path);
    if (AnswerFault(*this, fault, r)) return;
    const bool answer = fault != Fault::LoseReply;
    // The client lives until the request is sent, as a fire-and-forget write expects.
    Later([self = shared_from_this(), change = std::move(change), r, done = std::move(done), answer] {
        // From here the reply holds a weak flag alone, so a slow backend does not keep the client
        // alive.
        std::weak_ptr<bool> alive = self->alive_;
        self->backend_->Apply(change, [alive, r, done, answer](CloudOutcome o) {
            if (!answer || alive.expired()) return;
            if (!o.error.empty())
                r.Fail(o.error);
            else
                done(o);
        });
    });
}

Request<DataSnapshot> DatabaseReference::GetValueAsync() const {
    Request<DataSnapshot> r;
    auto db = db_;
    db->requestCount_++;
    if (!PathIsValid(path_) && Refuse(r, "invalid key")) return r;
    if (AnswerFault(*db, db->FaultFor(CloudDatabase::Operation::Read, path_), r)) return r;
    auto path = path_;
    db->Later([r, self = db, path] {
        std::weak_ptr<bool> alive = self->alive_;
        self->backend_->Read(path, [r, path, alive](CloudOutcome o) {
            if (alive.expired()) return;
            if (!o.error.empty())
                r.Fail(o.error);
            else
                r.Complete(DataSnapshot(KeyOf(path), o.value));
        });
    });
    return r;
}

Request<Unit> DatabaseReference::SetRawJsonValueAsync(const std::string& json) const {
    db_->requestCount_++;
    Request<Unit> r;
    std::string why;
    auto value = ValueFor(path_, json, why);
    if (!value && Refuse(r, why)) return r;
    CloudChange c;
    // value may hold a null pointer, which deletes what is at the path; RemoveValueAsync relies on
    // that.
    c.writes.emplace_back(path_, *value);
    db_->Send(path_, std::move(c), r, [r](const CloudOutcome&) { r.Complete(Unit{}); });
    return r;
}

Request<Unit> DatabaseReference::SetValueAsync(double number) const {
    if (!std::isfinite(number)) {
        Request<Unit> r;
        Refuse(r, "not a finite number");
        return r;
    }
    return SetRawJsonValueAsync(engine::JsonNumberText(number));
}

Request<Unit> DatabaseReference::RemoveValueAsync() const {
    return SetRawJsonValueAsync("null");
}

Request<bool> DatabaseReference::SetRawJsonValueIfAbsentAsync(const std::string& json) const {
    db_->requestCount_++;
    Request<bool> r;
    std::string why;
    auto value = ValueFor(path_, json, why);
    if (!value && Refuse(r, why)) return r;
    CloudChange c;
    c.kind = CloudChange::Kind::SetIfAbsent;
    c.writes.emplace_back(path_, *value);
    db_->Send(path_, std::move(c), r, [r](const CloudOutcome& o) { r.Complete(o.applied); });
    return r;
}

Request<Unit>
DatabaseReference::UpdateChildrenAsync(const std::vector<std::pair<std::string, std::string>>& values) const {
    db_->requestCount_++;
    Request<Unit> r;
    CloudChange c;
    c.kind = CloudChange::Kind::Update;
    // Splits each relative name at its slashes: under users/7, stats/wins is written to
    // users/7/stats/wins. An empty part, as in a//b, becomes an empty key and is refused by
    // ValueFor.
    for (const auto& [relative, json] : values) {
        auto path = path_;
        size_t from = 0;
        for (;;) {
            const size_t slash = relative.find('/', from);
            path.push_back(
                relative.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        std::string why;
        auto value = ValueFor(path, json, why);
        if (!value && Refuse(r, why)) return r;
        c.writes.emplace_back(std::move(path), *value);
    }
    if (c.writes.empty() && Refuse(r, "nothing to write")) return r;
    db_->Send(path_, std::move(c), r, [r](const CloudOutcome&) { r.Complete(Unit{}); });
    return r;
}

Request<DataSnapshot> DatabaseReference::IncrementAsync(double delta) const {
    db_->requestCount_++;
    Request<DataSnapshot> r;
    if (!PathIsValid(path_) && Refuse(r, "invalid key")) return r;
    if (!std::isfinite(delta) && Refuse(r, "not a finite number")) return r;
    CloudChange c;
    c.kind = CloudChange::Kind::Increment;
    // The null is a placeholder that carries the path; ApplyCloudChange works out the sum from
    // delta.
    c.writes.emplace_back(path_, nullptr);
    c.delta = delta;
    db_->Send(path_, std::move(c), r,
              [r, key = Key()](const CloudOutcome& o) { r.Complete(DataSnapshot(key, o.value)); });
    return r;
}

Request<DatabaseReference::TransactionResult> DatabaseReference::RunTransactionAsync(TransactionUpdate update,
                                                                                     int maxAttempts) const {
    Request<TransactionResult> r;
    auto db = db_;
    db->requestCount_++;
    if (!PathIsValid(path_) && Refuse(r, "invalid key")) return r;
    if (AnswerFault(*db, db->FaultFor(CloudDatabase::Operation::Read, path_), r)) return r;
    // Shared, because each retry calls the same function again; it may run several times and
    // should not count on a single call.
    auto fn = std::make_shared<TransactionUpdate>(std::move(update));
    auto path = path_;
    std::weak_ptr<CloudDatabase> weak = db;
    const int attempts = std::max(1, maxAttempts);
    db->Later([r, weak, self = db, path, fn, attempts] {
        std::weak_ptr<bool> alive = self->alive_;
        self->backend_->Read(path, [r, weak, path, fn, attempts, alive](CloudOutcome o) {
            auto self = weak.lock();
            if (!self || alive.expired()) return;
            if (!o.error.empty()) {
                r.Fail(o.error);
                return;
            }
            self->Transact(path, fn, r, o.value, 1, attempts);
        });
    });
    return r;
}

// One round of the transaction: ask update for new text, then write it on the condition that the
// value is still the one update saw. An empty answer from update completes the request with false
// as its first field, and nothing is written.
void CloudDatabase::Transact(const std::vector<std::string>& path,
                             std::shared_ptr<DatabaseReference::TransactionUpdate> update,
                             Request<DatabaseReference::TransactionResult> r, CloudNodePtr current,
                             int attempt, int maxAttempts) {
    const DataSnapshot seen(KeyOf(path), current);
    std::optional<std::string> next = (*update)(seen);
    if (!next) {
        r.Complete({false, seen, attempt});
        return;
    }
    std::string why;
    auto value = ValueFor(path, *next, why);
    if (!value) {
        r.Fail(why);
        return;
    }
    CloudChange c;
    c.kind = CloudChange::Kind::CompareAndSet;
    c.writes.emplace_back(path, *value);
    // Taken from the same node that update saw; a fresh read here could let a change in between
    // pass unnoticed.
    c.expected = CloudNodeToJson(current);
    std::weak_ptr<CloudDatabase> weak = weak_from_this();
    Send(path, std::move(c), r,
         [weak, path, update, r, attempt, maxAttempts, v = *value](const CloudOutcome& o) {
             if (o.applied) {
                 r.Complete({true, DataSnapshot(KeyOf(path), v), attempt});
                 return;
             }
             if (attempt >= maxAttempts) {
                 r.Fail("the value kept changing");
                 return;
             }
             // The refused write brought back the current value, so the next round starts from it
             // without another read.
             if (auto self = weak.lock()) self->Transact(path, update, r, o.value, attempt + 1, maxAttempts);
         });
}

Request<std::int64_t> CloudDatabase::ServerTimeAsync() {
    Request<std::int64_t> r;
    requestCount_++;
    if (AnswerFault(*this, FaultFor(Operation::Read, {".info", "serverTime"}), r)) return r;
    std::weak_ptr<CloudDatabase> weak = weak_from_this();
    Later([weak, r] {
        auto self = weak.lock();
        if (!self) return;
        std::weak_ptr<bool> alive = self->alive_;
        self->backend_->ServerTime([r, alive](std::optional<std::int64_t> t) {
            if (alive.expired()) return;
            if (t)
                r.Complete(*t);
            else
                r.Fail("no server time");
        });
    });
    return r;
}

// ------------------------------------------------------------------ listeners

void CloudDatabase::SetEventsHeld(bool held) {
    held_ = held;
    if (held_ || queued_.empty()) return;
    std::weak_ptr<CloudDatabase> weak = weak_from_this();
    engine::Engine* own = engineId_ ? engine::Engine::Live(engineId_) : nullptr;
    if (!own && !engine::Engine::HasCurrent()) return;
    // Later posts to the current engine, so the client's own engine is made current first when it
    // still lives.
    engine::Engine::CurrentScope use(own ? *own : engine::Engine::Current());
    Later([weak] {
        if (auto self = weak.lock()) self->Drain();
    });
}

void CloudDatabase::Unwatch(const Listener& l) {
    backend_->Unwatch(l.path);
}

void CloudDatabase::Prime(const std::shared_ptr<Listener>& l) {
    std::weak_ptr<CloudDatabase> weak = weak_from_this();
    Later([weak, l] {
        auto self = weak.lock();
        if (!self || l->removed || (l->owned && !l->owner)) return;
        self->backend_->Read(l->path, [weak, l](CloudOutcome o) {
            auto self = weak.lock();
            if (!self || l->removed || (l->owned && !l->owner)) return;
            if (!o.error.empty()) {
                // The store did not answer: ask again a little later.
                self->Prime(l);
                return;
            }
            // The read holds every event heard so far.
            l->primed = true;
            // Changes are numbered on arrival, queued ones included, so those up to this number
            // are already in the value read. Dispatch skips them and a listener does not hear the
            // same change twice.
            l->primedAt = self->eventsSeen_;
            std::optional<engine::Engine::CurrentScope> use;
            // The handler runs with the engine that was current at registration; if that engine is
            // gone, it is not called.
            if (l->engineId != 0) {
                engine::Engine* listening = engine::Engine::Live(l->engineId);
                if (!listening) return;
                use.emplace(*listening);
            }
            const DataSnapshot now(KeyOf(l->path), o.value);
            // A value listener gets the state once, even when there is no value; a child-added
            // listener gets one call for each child.
            if (l->kind == 0) {
                l->fn(now);
                return;
            }
            for (const auto& c : now.Children()) {
                if (l->removed || (l->owned && !l->owner)) return;
                l->fn(c);
            }
        });
    });
}

// kind is 0 for value changes, 1 for added children and 2 for removed ones. A listener with an
// owner ends when the owner does; one made without an owner lasts until it is removed or the
// client goes.
ListenerHandle CloudDatabase::AddListener(int kind, const std::vector<std::string>& path,
                                          engine::Ref<engine::Object> owner,
                                          DatabaseReference::SnapshotHandler fn) {
    int id = nextListener_++;
    auto l = std::make_shared<Listener>(Listener{kind, path, owner, static_cast<bool>(owner), std::move(fn)});
    if (engine::Engine::HasCurrent()) l->engineId = engine::Engine::Current().id();
    std::weak_ptr<CloudDatabase> weak = weak_from_this();
    // An invalid path is not reported: the handle does nothing and the handler is not called.
    if (!PathIsValid(path)) {
        l->removed = true;
        return ListenerHandle([] {});
    }
    listeners_[id] = l;
    backend_->Watch(path);
    if (kind == 2) {
        l->primed = true;
        l->primedAt = eventsSeen_;
    } else {
        // The current state first, as the real service does.
        Prime(l);
    }
    return ListenerHandle([weak, id, l] {
        // The flag comes first and works even when the client is gone: a read on its way or a
        // Dispatch in progress holds its own share of the listener and tests it.
        l->removed = true;
        auto self = weak.lock();
        // erase gives 0 when Dispatch has already dropped the listener, and Unwatch is then not
        // called a second time.
        if (self && self->listeners_.erase(id)) self->Unwatch(*l);
    });
}

void CloudDatabase::OnChange(const std::vector<std::string>& path, const CloudNodePtr& before,
                             const CloudNodePtr& after) {
    const std::uint64_t seq = ++eventsSeen_;
    // Once something waits, newer changes queue behind it even without a delay, so listeners hear
    // them in order.
    const bool waiting = !queued_.empty();
    if (!held_ && delayFrames_ == 0 && !waiting) {
        Dispatch(seq, path, before, after);
        return;
    }
    queued_.push_back(Event{seq, path, before, after});
    // One Drain takes the whole queue, so the first queued change posts it for the others.
    if (held_ || waiting) return;
    engine::Engine* own = engineId_ ? engine::Engine::Live(engineId_) : nullptr;
    if (!own && !engine::Engine::HasCurrent()) return;
    engine::Engine::CurrentScope use(own ? *own : engine::Engine::Current());
    std::weak_ptr<CloudDatabase> weak = weak_from_this();
    Later([weak] {
        if (auto self = weak.lock()) self->Drain();
    });
}

void CloudDatabase::Drain() {
    if (held_) return;
    // Moved out first: a handler that writes can add to queued_ while this loop runs.
    auto events = std::move(queued_);
    queued_.clear();
    for (const auto& e : events)
        Dispatch(e.seq, e.path, e.before, e.after);
}

void CloudDatabase::Dispatch(std::uint64_t seq, const std::vector<std::string>& path,
                             const CloudNodePtr& before, const CloudNodePtr& after) {
    std::vector<std::shared_ptr<Listener>> list;
    // Listeners whose owner is gone are dropped here. The rest are copied, because a handler may
    // add or remove listeners and would upset the map iteration.
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        if (it->second->owned && !it->second->owner) {
            Unwatch(*it->second);
            it = listeners_.erase(it);
            continue;
        }
        list.push_back(it->second);
        ++it;
    }
    for (auto& l : list) {
        if (l->removed || (l->owned && !l->owner)) continue;
        if (!l->primed || seq <= l->primedAt) continue;
        // Both directions count. A change at a/b concerns a listener at a, which contains it, and
        // one at a/b/c, which it may replace, but not one at a/c.
        if (!IsPrefix(path, l->path) && !IsPrefix(l->path, path)) continue;
        std::optional<engine::Engine::CurrentScope> use;
        if (l->engineId != 0) {
            engine::Engine* listening = engine::Engine::Live(l->engineId);
            if (!listening) continue; // its game is gone
            use.emplace(*listening);
        }
        // Read from the roots stored with the event, so a delayed event shows the state of its own
        // change and not the latest.
        CloudNodePtr b = NodeAt(before, l->path), a = NodeAt(after, l->path);
        const std::string key = KeyOf(l->path);
        if (l->kind == 0) {
            // A write that leaves the same JSON is silent here, as is one that touches a neighbour
            // under the same scope.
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
