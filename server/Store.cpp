#include "Store.h"

#include "Text.h"

#include <poll.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace server {

namespace {

struct Result {
    PGresult* r = nullptr;
    explicit Result(PGresult* res) : r(res) {}
    ~Result() {
        if (r) PQclear(r);
    }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    bool ok() const {
        const auto s = PQresultStatus(r);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
    int rows() const { return PQntuples(r); }
    std::string at(int row, int col) const { return PQgetvalue(r, row, col); }
};

Result Exec(PGconn* c, const char* sql, const std::vector<std::string>& params = {}) {
    std::vector<const char*> values;
    for (const auto& p : params)
        values.push_back(p.c_str());
    return Result(
        PQexecParams(c, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
}

Path Split(const std::string& joined) {
    Path p;
    SplitPath(joined, p);
    return p;
}

// The rows of nodes at or under path (path shorter than a node).
const char* kUnder = "SELECT path, doc FROM nodes WHERE path = $1 OR left(path, length($1) + 1) = $1 || '/'";

} // namespace

struct Store::Lease {
    Store& s;
    PGconn* c;
    explicit Lease(Store& store) : s(store), c(store.Take()) {}
    ~Lease() { s.Give(c); }
};

Store::Store(std::string conninfo, int connections) : conninfo_(std::move(conninfo)), size_(connections) {}

Store::~Store() {
    for (auto* c : idle_)
        PQfinish(c);
}

PGconn* Store::Take() {
    std::unique_lock lock(mu_);
    cv_.wait(lock, [&] { return !idle_.empty() || made_ < size_; });
    if (!idle_.empty()) {
        PGconn* c = idle_.back();
        idle_.pop_back();
        lock.unlock();
        // Made anew here when its server went away, not failed by the request that takes it.
        Refresh(c);
        return c;
    }
    ++made_;
    lock.unlock();
    return PQconnectdb(conninfo_.c_str());
}

void Store::Give(PGconn* c) {
    {
        std::lock_guard lock(mu_);
        idle_.push_back(c);
    }
    cv_.notify_one();
}

bool Store::Open(std::string& why) {
    Lease l(*this);
    if (PQstatus(l.c) != CONNECTION_OK) {
        why = PQerrorMessage(l.c);
        return false;
    }
    Result r(PQexec(
        l.c,
        "CREATE TABLE IF NOT EXISTS nodes(path text PRIMARY KEY, doc jsonb NOT NULL, rev bigint NOT NULL);"
        "CREATE TABLE IF NOT EXISTS changes(xid xid8 PRIMARY KEY, nodes jsonb NOT NULL);"
        "ALTER TABLE changes ADD COLUMN IF NOT EXISTS at timestamptz NOT NULL DEFAULT now();"
        "CREATE INDEX IF NOT EXISTS changes_at ON changes(at);"
        // The revision below which the log was pruned: a stream from before it must read again.
        "CREATE TABLE IF NOT EXISTS pruned(id int PRIMARY KEY, floor bigint NOT NULL);"
        "CREATE TABLE IF NOT EXISTS players(hash text PRIMARY KEY, sid text NOT NULL,"
        " digest text NOT NULL UNIQUE);"
        "CREATE INDEX IF NOT EXISTS players_sid ON players(sid)"));
    if (!r.ok()) {
        why = PQerrorMessage(l.c);
        return false;
    }
    return true;
}

namespace {

// The value at path as one transaction sees it.
std::optional<Json> ReadIn(PGconn* c, const Path& path) {
    const size_t depth = NodeDepth(path);
    if (path.size() >= depth) {
        Result r = Exec(c, "SELECT doc FROM nodes WHERE path = $1", {JoinPath(path, depth)});
        if (!r.ok()) return std::nullopt;
        if (r.rows() == 0) return Json();
        return At(Json::parse(r.at(0, 0)), path, depth);
    }
    Result r = path.empty() ? Exec(c, "SELECT path, doc FROM nodes") : Exec(c, kUnder, {JoinPath(path)});
    if (!r.ok()) return std::nullopt;
    Json out;
    for (int i = 0; i < r.rows(); ++i)
        PutAt(out, Split(r.at(i, 0)), path.size(), Json::parse(r.at(i, 1)));
    return out;
}

// A node is written under its own lock and shared locks on the paths above it; a write above nodes
// takes its own path's lock.
void AddLocks(std::map<std::string, bool>& locks, const Path& path) {
    const size_t depth = std::min(NodeDepth(path), path.size());
    for (size_t n = 1; n < depth; ++n)
        locks.emplace(JoinPath(path, n), false);
    locks[JoinPath(path, depth)] = true;
}

// Taken in one order (the map's), so two changes never wait on each other; one round trip for every
// lock, as a select list is taken from left to right.
bool Lock(PGconn* c, const std::map<std::string, bool>& locks) {
    std::string lockSql = "SELECT 1";
    std::vector<std::string> lockKeys;
    for (const auto& [key, exclusive] : locks) {
        lockKeys.push_back(key);
        lockSql += std::string(exclusive ? ", pg_advisory_xact_lock" : ", pg_advisory_xact_lock_shared") +
                   "(hashtextextended($" + std::to_string(lockKeys.size()) + ", 0))";
    }
    return Exec(c, lockSql.c_str(), lockKeys).ok();
}

// A change's transaction begun with its locks taken; null, or why not.
const char* BeginLocked(PGconn* c, const std::map<std::string, bool>& locks) {
    if (!Exec(c, "BEGIN").ok()) return "the database did not answer";
    if (!Lock(c, locks)) return "could not lock";
    return nullptr;
}

// A failed change leaves nothing behind; its answer says why.
Outcome RolledBack(PGconn* c, Outcome& out, const char* why) {
    Exec(c, "ROLLBACK");
    out.status = 500;
    out.error = why;
    return out;
}

// Writes the nodes' documents (null: gone), logs them and commits; null, or why it failed.
// A change's revision is its transaction id, taken at its first write, after its locks: the changes
// of one node come in order, and the streams read changes below the horizon of transactions still
// running, so a late commit is never skipped.
const char* WriteAndCommit(PGconn* c, const std::map<std::string, Json>& docs, long long& revOut) {
    Result rev = Exec(c, "SELECT pg_current_xact_id()::text");
    if (!rev.ok()) return "no revision";
    const std::string revText = rev.at(0, 0);
    Json log = Json::array();
    for (const auto& [node, doc] : docs) {
        const bool ok = doc.is_null()
                            ? Exec(c, "DELETE FROM nodes WHERE path = $1", {node}).ok()
                            : Exec(c,
                                   "INSERT INTO nodes(path, doc, rev) VALUES($1, $2::jsonb, $3) "
                                   "ON CONFLICT (path) DO UPDATE SET doc = excluded.doc, rev = excluded.rev",
                                   {node, doc.dump(), revText})
                                  .ok();
        if (!ok) return "could not write";
        log.push_back(Json::array({node, doc}));
    }
    if (!Exec(c, "INSERT INTO changes(xid, nodes, at) VALUES($1::xid8, $2::jsonb, clock_timestamp())",
              {revText, log.dump()})
             .ok())
        return "could not log";
    if (!Exec(c, "COMMIT").ok()) return "could not commit";
    Exec(c, "SELECT pg_notify('cloud', $1)", {revText});
    revOut = std::stoll(revText);
    return nullptr;
}

} // namespace

namespace {

// The keys below a node as a text[] literal for #>: each quoted, with its quotes and backslashes
// escaped.
std::string KeysLiteral(const Path& path, size_t from) {
    std::string out = "{";
    for (size_t i = from; i < path.size(); ++i) {
        if (i > from) out += ',';
        out += '"';
        for (char ch : path[i]) {
            if (ch == '"' || ch == '\\') out += '\\';
            out += ch;
        }
        out += '"';
    }
    return out + "}";
}

// The reads within one node, prepared on each connection at its first use: neither parsed nor
// planned again. The horizon is that of the statement's own snapshot, the one its row is read in;
// one row even when the node is absent.
const Store::Statement kReadNode{
    "read_node",
    "SELECT pg_snapshot_xmin(pg_current_snapshot())::text, n.doc #> $2::text[], n.rev "
    "FROM (SELECT 1) AS one LEFT JOIN nodes n ON n.path = $1",
    2};
// The same, with the node's document written out only when its revision is not $3.
const Store::Statement kReadKept{"read_kept",
                                 "SELECT pg_snapshot_xmin(pg_current_snapshot())::text, n.rev, "
                                 "CASE WHEN n.rev = $3::bigint THEN NULL ELSE n.doc #> $2::text[] END "
                                 "FROM (SELECT 1) AS one LEFT JOIN nodes n ON n.path = $1",
                                 3};

} // namespace

TextRead Store::ReadText(const Path& path) {
    TextRead out;
    const size_t depth = NodeDepth(path);
    Lease l(*this);
    // The horizon is that of the statement's own snapshot, the one its rows are read in.
    if (path.size() >= depth) {
        // Within one node: the database walks to the value.
        Result r(ExecPrepared(l.c, kReadNode, {JoinPath(path, depth), KeysLiteral(path, depth)}));
        if (!r.ok() || r.rows() != 1) {
            out.status = 500;
            return out;
        }
        out.rev = std::stoll(r.at(0, 0));
        if (PQgetisnull(r.r, 0, 1))
            out.value = "null";
        else
            AppendCompactJson(out.value, std::string_view(PQgetvalue(r.r, 0, 1),
                                                          static_cast<size_t>(PQgetlength(r.r, 0, 1))));
        if (!PQgetisnull(r.r, 0, 2)) out.nodes.emplace_back(JoinPath(path, depth), std::stoll(r.at(0, 2)));
        return out;
    }
    // Above the nodes: every node under the path, put together.
    Result r =
        path.empty()
            ? Exec(l.c, "SELECT pg_snapshot_xmin(pg_current_snapshot())::text, n.path, n.doc::text, n.rev "
                        "FROM (SELECT 1) AS one LEFT JOIN nodes n ON true")
            : Exec(l.c,
                   "SELECT pg_snapshot_xmin(pg_current_snapshot())::text, n.path, n.doc::text, n.rev "
                   "FROM (SELECT 1) AS one LEFT JOIN nodes n "
                   "ON n.path = $1 OR left(n.path, length($1) + 1) = $1 || '/'",
                   {JoinPath(path)});
    if (!r.ok() || r.rows() < 1) {
        out.status = 500;
        return out;
    }
    out.rev = std::stoll(r.at(0, 0));
    Json value;
    for (int i = 0; i < r.rows(); ++i) {
        if (PQgetisnull(r.r, i, 1)) continue;
        PutAt(value, Split(r.at(i, 1)), path.size(), Json::parse(PQgetvalue(r.r, i, 2)));
        out.nodes.emplace_back(r.at(i, 1), std::stoll(r.at(i, 3)));
    }
    out.value = value.dump();
    return out;
}

PGresult* Store::ExecPrepared(PGconn* c, const Statement& statement, const std::vector<std::string>& params) {
    if (!Prepare(c, statement)) return PQmakeEmptyPGresult(c, PGRES_FATAL_ERROR);
    std::vector<const char*> values;
    for (const auto& p : params)
        values.push_back(p.c_str());
    return PQexecPrepared(c, statement.name, static_cast<int>(values.size()), values.data(), nullptr, nullptr,
                          0);
}

bool Store::Prepare(PGconn* c, const Statement& statement) {
    {
        std::lock_guard lock(mu_);
        if (prepared_.count({c, statement.name})) return true;
    }
    Result made(PQprepare(c, statement.name, statement.sql, statement.params, nullptr));
    // Already there (a session this store lost count of) does as well as made.
    const char* state = made.r ? PQresultErrorField(made.r, PG_DIAG_SQLSTATE) : nullptr;
    if (!made.ok() && !(state && std::string_view(state) == "42P05")) return false;
    std::lock_guard lock(mu_);
    prepared_.emplace(c, statement.name);
    return true;
}

bool Store::Refresh(PGconn* c) {
    // An idle connection has nothing to read unless its server went away (a restart).
    pollfd fd{PQsocket(c), POLLIN, 0};
    if (PQstatus(c) == CONNECTION_OK && poll(&fd, 1, 0) == 0) return false;
    PQreset(c);
    // A new session holds no prepared statement.
    Forget(c);
    return true;
}

void Store::Forget(PGconn* c) {
    std::lock_guard lock(mu_);
    std::erase_if(prepared_, [c](const auto& entry) { return entry.first == c; });
}

bool Store::SendKept(PGconn* c, const Path& path, KeptRead& read) {
    const size_t depth = NodeDepth(path);
    read.node = JoinPath(path, depth);
    read.at = JoinPath(path);
    KeptShard& shard = kept_[std::hash<std::string>{}(read.at) % kKeptShards];
    {
        std::lock_guard lock(shard.mu);
        auto it = shard.texts.find(read.at);
        read.keptRev = it != shard.texts.end() ? it->second.rev : -1;
    }
    if (!Prepare(c, kReadKept)) return false;
    // The document is written out only when its revision moved from the kept one.
    const std::string keys = KeysLiteral(path, depth), rev = std::to_string(read.keptRev);
    const char* values[] = {read.node.c_str(), keys.c_str(), rev.c_str()};
    return PQsendQueryPrepared(c, kReadKept.name, 3, values, nullptr, nullptr, 0) == 1;
}

TextRead Store::FinishKept(const KeptRead& read, PGresult* result) {
    TextRead out;
    const Result r(result);
    if (!r.ok() || r.rows() != 1) {
        out.status = 500;
        return out;
    }
    out.rev = std::stoll(r.at(0, 0));
    if (PQgetisnull(r.r, 0, 1)) {
        out.value = "null";
        return out;
    }
    const long long rev = std::stoll(r.at(0, 1));
    out.nodes.emplace_back(read.node, rev);
    KeptShard& shard = kept_[std::hash<std::string>{}(read.at) % kKeptShards];
    std::lock_guard lock(shard.mu);
    if (rev != read.keptRev) {
        if (PQgetisnull(r.r, 0, 2))
            out.value = "null";
        else
            AppendCompactJson(out.value, std::string_view(PQgetvalue(r.r, 0, 2),
                                                          static_cast<size_t>(PQgetlength(r.r, 0, 2))));
        if (shard.bytes > kKeptShardBytes) {
            shard.texts.clear();
            shard.bytes = 0;
        }
        // A path's cost counts its key and the map's own share, so that many small values are bounded
        // too.
        auto [it, made] = shard.texts.try_emplace(read.at);
        shard.bytes =
            shard.bytes - it->second.value.size() + out.value.size() + (made ? read.at.size() + 64 : 0);
        it->second = {rev, out.value};
        return out;
    }
    if (auto it = shard.texts.find(read.at); it != shard.texts.end() && it->second.rev == rev) {
        out.value = it->second.value;
        return out;
    }
    out.status = 0; // another revision's text took its place meanwhile
    return out;
}

TextRead Store::ReadKept(const Path& path) {
    if (path.size() < NodeDepth(path)) return ReadText(path);
    KeptRead read;
    PGresult* result = nullptr;
    {
        Lease l(*this);
        if (SendKept(l.c, path, read)) {
            // The statement's one result, then the end of it.
            result = PQgetResult(l.c);
            while (PGresult* more = PQgetResult(l.c))
                PQclear(more);
        }
    }
    TextRead out = FinishKept(read, result);
    // Another revision's text took its place meanwhile: the document is read whole.
    return out.status == 0 ? ReadText(path) : out;
}

Outcome Store::Read(const Path& path) {
    TextRead read = ReadText(path);
    Outcome out;
    if (read.status != 200) {
        out.status = 500;
        out.error = "the database did not answer";
        return out;
    }
    out.value = Json::parse(read.value);
    out.rev = read.rev;
    out.nodes = Json::array();
    for (auto& [node, rev] : read.nodes)
        out.nodes.push_back(Json::array({std::move(node), rev}));
    return out;
}

Outcome Store::Apply(const Change& change) {
    Outcome out;
    if (change.writes.empty()) {
        out.status = 400;
        out.error = "nothing to write";
        return out;
    }
    for (size_t i = 0; i < change.writes.size(); ++i)
        for (size_t j = 0; j < change.writes.size(); ++j)
            if (i != j && IsPrefix(change.writes[i].first, change.writes[j].first)) {
                out.status = 400;
                out.error = "a path of the update lies inside another";
                return out;
            }
    std::map<std::string, bool> locks; // path -> exclusive
    for (const auto& [path, value] : change.writes)
        AddLocks(locks, path);
    Lease l(*this);
    PGconn* c = l.c;
    auto fail = [&](const char* why) { return RolledBack(c, out, why); };
    if (const char* why = BeginLocked(c, locks)) return fail(why);

    // The documents this change touches, as they will be.
    std::map<std::string, Json> docs;
    auto load = [&](const std::string& node) -> Json* {
        auto it = docs.find(node);
        if (it != docs.end()) return &it->second;
        Result r = Exec(c, "SELECT doc FROM nodes WHERE path = $1", {node});
        if (!r.ok()) return nullptr;
        return &(docs[node] = r.rows() ? Json::parse(r.at(0, 0)) : Json());
    };
    std::vector<std::pair<Path, Json>> writes = change.writes;
    if (change.kind != "set" && change.kind != "update") {
        const Path& at = writes.front().first;
        std::optional<Json> current;
        if (at.size() >= NodeDepth(at)) {
            // Within one node: its document is read once, for the check and the write.
            if (Json* doc = load(JoinPath(at, NodeDepth(at)))) current = At(*doc, at, NodeDepth(at));
        } else {
            current = ReadIn(c, at);
        }
        if (!current) return fail("could not read");
        if (change.kind == "ifabsent" && !current->is_null()) {
            out.applied = false;
            out.value = *current;
        } else if (change.kind == "cas" && *current != Normalised(change.expected)) {
            out.applied = false;
            out.value = *current;
        } else if (change.kind == "inc") {
            Json sum = *current;
            if (!AddTo(sum, change.delta)) {
                Exec(c, "ROLLBACK");
                out.status = 400;
                out.error = "not a number";
                return out;
            }
            writes.front().second = sum;
            out.value = sum;
        }
        if (!out.applied) {
            Exec(c, "ROLLBACK");
            return out;
        }
    }

    for (const auto& [path, raw] : writes) {
        const Json value = Normalised(raw);
        const size_t depth = NodeDepth(path);
        if (path.size() >= depth) {
            Json* doc = load(JoinPath(path, depth));
            if (!doc) return fail("could not read");
            PutAt(*doc, path, depth, value);
            continue;
        }
        // Above the nodes: every node under it goes, and the value is cut into nodes.
        Result r = path.empty() ? Exec(c, "SELECT path FROM nodes") : Exec(c, kUnder, {JoinPath(path)});
        if (!r.ok()) return fail("could not read");
        for (int i = 0; i < r.rows(); ++i)
            docs[r.at(i, 0)] = Json();
        std::vector<std::pair<Path, const Json*>> level{{path, &value}};
        while (!level.empty() && level.front().first.size() < depth) {
            std::vector<std::pair<Path, const Json*>> next;
            for (const auto& [p, v] : level) {
                if (v->is_null()) continue;
                if (!v->is_object()) {
                    Exec(c, "ROLLBACK");
                    out.status = 400;
                    out.error = "only objects can be written above a node";
                    return out;
                }
                for (auto it = v->begin(); it != v->end(); ++it) {
                    Path q = p;
                    q.push_back(it.key());
                    next.emplace_back(std::move(q), &it.value());
                }
            }
            level = std::move(next);
        }
        for (const auto& [p, v] : level)
            docs[JoinPath(p)] = *v;
    }

    if (const char* why = WriteAndCommit(c, docs, out.rev)) return fail(why);
    return out;
}

Outcome Store::Checked(const std::vector<std::string>& nodes, const Decide& decide) {
    Outcome out;
    std::map<std::string, bool> locks;
    for (const auto& node : nodes)
        AddLocks(locks, Split(node));
    Lease l(*this);
    PGconn* c = l.c;
    auto fail = [&](const char* why) { return RolledBack(c, out, why); };
    if (const char* why = BeginLocked(c, locks)) return fail(why);
    std::map<std::string, Json> before;
    for (const auto& node : nodes)
        before[node] = Json();
    std::string list = "{";
    for (const auto& [node, doc] : before)
        list += (list.size() > 1 ? "," : "") + Json(node).dump();
    Result rows = Exec(c, "SELECT path, doc FROM nodes WHERE path = ANY($1::text[]) ORDER BY path FOR UPDATE",
                       {list + "}"});
    if (!rows.ok()) return fail("could not read");
    for (int i = 0; i < rows.rows(); ++i)
        before[rows.at(i, 0)] = Json::parse(rows.at(i, 1));
    std::map<std::string, Json> docs = before;
    Outcome decided = decide(docs);
    if (decided.status != 200) {
        Exec(c, "ROLLBACK");
        return decided;
    }
    for (auto it = docs.begin(); it != docs.end();) {
        auto was = before.find(it->first);
        if (was == before.end()) return fail("a node outside the operation");
        it = was->second == it->second ? docs.erase(it) : std::next(it);
    }
    if (docs.empty()) {
        Exec(c, "ROLLBACK");
        return decided;
    }
    if (const char* why = WriteAndCommit(c, docs, decided.rev)) return fail(why);
    return decided;
}

std::vector<Commit> Store::CommitsAfter(long long rev, const Path& path, long long& horizon, int limit,
                                        bool* gone) {
    std::vector<Commit> out;
    Lease l(*this);
    // Below the horizon every transaction has ended: what is there now stays as it is.
    Result h = Exec(l.c, "SELECT pg_snapshot_xmin(pg_current_snapshot())::text");
    if (!h.ok()) return out;
    horizon = std::stoll(h.at(0, 0));
    Result r =
        Exec(l.c,
             "SELECT xid::text, nodes FROM changes WHERE xid >= $1::text::xid8 AND xid < $2::text::xid8 "
             "ORDER BY xid LIMIT $3",
             {std::to_string(rev), std::to_string(horizon), std::to_string(limit)});
    if (!r.ok()) return out;
    for (int i = 0; i < r.rows(); ++i) {
        Commit commit;
        commit.rev = std::stoll(r.at(i, 0));
        for (const auto& n : Json::parse(r.at(i, 1))) {
            Path node = Split(n[0].get<std::string>());
            if (IsPrefix(node, path) || IsPrefix(path, node))
                commit.nodes.emplace_back(std::move(node), n[1]);
        }
        out.push_back(std::move(commit)); // empty too: the reader moves past it
    }
    // A cut list ends where it was cut.
    if (static_cast<int>(out.size()) == limit) horizon = out.back().rev + 1;
    // Read after the log: a prune that took rows this read missed has committed by now.
    if (gone) {
        Result f = Exec(l.c, "SELECT floor FROM pruned WHERE id = 1");
        *gone = f.ok() && f.rows() && rev < std::stoll(f.at(0, 0));
    }
    return out;
}

long long Store::Prune(double keepSeconds) {
    Lease l(*this);
    // Only below the horizon: a stream from it (a fresh read) is never told to read again.
    Result r =
        Exec(l.c,
             "WITH gone AS (DELETE FROM changes WHERE at < now() - $1::float8 * interval '1 second' "
             "AND xid < pg_snapshot_xmin(pg_current_snapshot()) "
             "RETURNING xid::text::bigint AS x), "
             "kept AS (INSERT INTO pruned(id, floor) SELECT 1, max(x) + 1 FROM gone HAVING count(*) > 0 "
             "ON CONFLICT (id) DO UPDATE SET floor = greatest(pruned.floor, excluded.floor)) "
             "SELECT count(*) FROM gone",
             {std::to_string(keepSeconds)});
    return r.ok() && r.rows() ? std::stoll(r.at(0, 0)) : -1;
}

long long Store::Horizon() {
    Lease l(*this);
    Result r = Exec(l.c, "SELECT pg_snapshot_xmin(pg_current_snapshot())::text");
    return r.ok() ? std::stoll(r.at(0, 0)) : 0;
}

namespace {
// Under a lock on the id, so two players cannot both take a free one.
const char* kLockSid = "SELECT pg_advisory_xact_lock(hashtextextended('sid/' || $1, 0))";
const char* kSidHeld = "SELECT 1 FROM players WHERE sid = $1 AND hash <> $2 LIMIT 1";
} // namespace

bool Store::Register(const std::string& hash, const std::string& servicesId, bool proven,
                     const std::string& tokenDigest, bool& sidBound) {
    Lease l(*this);
    sidBound = false;
    if (!Exec(l.c, "BEGIN").ok()) return false;
    std::string sid;
    if (!servicesId.empty()) {
        Result lock = Exec(l.c, kLockSid, {servicesId});
        Result held = Exec(l.c, kSidHeld, {servicesId, hash});
        if (lock.ok() && held.ok() && (proven || held.rows() == 0)) sid = servicesId;
    }
    Result r = Exec(l.c, "INSERT INTO players(hash, sid, digest) VALUES($1, $2, $3) ON CONFLICT DO NOTHING",
                    {hash, sid, tokenDigest});
    const bool made = r.ok() && std::string(PQcmdTuples(r.r)) == "1";
    if (!made || !Exec(l.c, "COMMIT").ok()) {
        Exec(l.c, "ROLLBACK");
        return false;
    }
    sidBound = !sid.empty();
    return true;
}

bool Store::Rebind(const std::string& hash, const std::string& servicesId, const std::string& tokenDigest) {
    if (servicesId.empty()) return false;
    Lease l(*this);
    Result r = Exec(l.c, "UPDATE players SET digest = $3 WHERE hash = $1 AND sid = $2",
                    {hash, servicesId, tokenDigest});
    if (!r.ok() || std::string(PQcmdTuples(r.r)) != "1") return false;
    // Every gateway drops the old token it keeps.
    Exec(l.c, "SELECT pg_notify('cloud_tokens', $1)", {hash});
    return true;
}

bool Store::Claim(const std::string& hash, const std::string& servicesId, bool proven) {
    Lease l(*this);
    if (!Exec(l.c, "BEGIN").ok()) return false;
    Result lock = Exec(l.c, kLockSid, {servicesId});
    Result held = Exec(l.c, kSidHeld, {servicesId, hash});
    bool ok = lock.ok() && held.ok() && (proven || held.rows() == 0);
    if (ok) {
        Result r = Exec(l.c, "UPDATE players SET sid = $2 WHERE hash = $1", {hash, servicesId});
        ok = r.ok() && std::string(PQcmdTuples(r.r)) == "1";
    }
    if (!ok || !Exec(l.c, "COMMIT").ok()) {
        Exec(l.c, "ROLLBACK");
        return false;
    }
    return true;
}

std::optional<Player> Store::PlayerFor(const std::string& tokenDigest) {
    Lease l(*this);
    Result r = Exec(l.c, "SELECT hash, sid FROM players WHERE digest = $1", {tokenDigest});
    if (!r.ok() || r.rows() == 0) return std::nullopt;
    return Player{r.at(0, 0), r.at(0, 1)};
}

} // namespace server
