#include "engine/KeyValueStore.h"

#include "engine/Log.h"
#include "engine/SqliteFile.h"

#include <sqlite3.h>

#include <limits>

namespace engine {

// ---- StoredValues ---------------------------------------------------------------------------

bool StoredValues::Has(std::string_view key) const {
    std::lock_guard lock(mu_);
    return values_.find(key) != values_.end();
}

std::string StoredValues::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mu_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(defaultValue);
}

int StoredValues::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mu_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* n = std::get_if<std::int64_t>(&it->second);
    // A value the game cannot hold (only a hand-edited file has one) reads as absent.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(*n);
}

void StoredValues::Set(std::string_view key, StoredValue value) {
    std::lock_guard lock(mu_);
    auto it = values_.find(key);
    if (it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
}

void StoredValues::Erase(std::string_view key) {
    std::lock_guard lock(mu_);
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void StoredValues::Clear() {
    std::lock_guard lock(mu_);
    values_.clear();
}

size_t StoredValues::Size() const {
    std::lock_guard lock(mu_);
    return values_.size();
}

// ---- SQLite file ----------------------------------------------------------------------------

namespace {

constexpr int kSchemaVersion = 1;
constexpr int kKindText = 1;
constexpr int kKindInt = 2;

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// The column's bytes as they are stored (texts may hold any byte, NUL included).
std::string ColumnText(sqlite3_stmt* st, int column) {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    const int n = sqlite3_column_bytes(st, column);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

// Checks that a sound file is a store of ours (or empty), then loads its values.
SqliteStatus LoadStore(SqliteFile& file, StoredValues::Map& values) {
    values.clear();
    sqlite3* db = file.db();
    std::string text;
    int rc = SqliteQueryText(db, "PRAGMA user_version", text);
    if (rc != SQLITE_OK) return SqliteFailure(db, rc, "cannot read version");
    const bool ours = text == std::to_string(kSchemaVersion);
    if (!ours && !(file.empty() && text == "0"))
        return SqliteCorrupt("not a store (schema version " + text + ")");
    // Nothing is written to the file before it is known to be ours.
    if (ours) {
        Statement probe;
        rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM store", -1, &probe.stmt, nullptr);
        if (rc != SQLITE_OK) {
            auto e = SqliteFailure(db, rc, "wrong schema");
            // A missing table or column is the file's own fault.
            if ((rc & 0xff) == SQLITE_ERROR) e.fault = SqliteFault::Corrupt;
            return e;
        }
    }

    if (auto s = file.UseWal("[STORE]"); !s.ok()) return s;

    if (!ours) {
        // Table and version in one transaction, so a crash here leaves an empty file again.
        rc = sqlite3_exec(db,
                          "BEGIN IMMEDIATE;"
                          "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                          " value NOT NULL) WITHOUT ROWID;"
                          "PRAGMA user_version=1;"
                          "COMMIT;",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            auto e = SqliteFailure(db, rc, "cannot create table");
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return e;
        }
    }

    Statement st;
    rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM store", -1, &st.stmt, nullptr);
    if (rc != SQLITE_OK) return SqliteFailure(db, rc, "cannot load values");
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        std::string key = ColumnText(st.stmt, 0);
        const int kind = sqlite3_column_int(st.stmt, 1);
        const int type = sqlite3_column_type(st.stmt, 2);
        if (kind == kKindText && type == SQLITE_TEXT) {
            values.insert_or_assign(std::move(key), ColumnText(st.stmt, 2));
        } else if (kind == kKindInt && type == SQLITE_INTEGER) {
            values.insert_or_assign(std::move(key), std::int64_t{sqlite3_column_int64(st.stmt, 2)});
        } else {
            Log::Write("[STORE] skipped unreadable value of key \"" + Excerpt(key, 60) + "\"");
        }
    }
    if (rc != SQLITE_DONE) return SqliteFailure(db, rc, "cannot load values");
    return {};
}

} // namespace

std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::filesystem::path& file) {
    StoredValues::Map values;
    SqliteOpening opened;
    SqliteFile db = OpenSqliteFile(
        file, {"[STORE]", "starting a new empty store", "values are kept in memory only for this run"},
        [&](SqliteFile& f) { return LoadStore(f, values); }, &opened);
    const bool onFile = static_cast<bool>(db);
    std::unique_ptr<KeyValueStore> store;
    if (onFile)
        store = std::make_unique<SqliteKeyValueStore>(db.Release(), file, std::move(values));
    else
        store = std::make_unique<MemoryKeyValueStore>();
    store->SetOpening({opened.setAside, !onFile, opened.why});
    return store;
}

// ---- SqliteKeyValueStore --------------------------------------------------------------------

SqliteKeyValueStore::SqliteKeyValueStore(sqlite3* db, std::filesystem::path file, StoredValues::Map values)
    : db_(db), file_(std::move(file)), values_(std::move(values)) {
    writer_ = std::thread([this] { WriterLoop(); });
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    Flush();
    {
        std::lock_guard lock(mu_);
        stop_ = true;
    }
    wake_.notify_all();
    writer_.join();
    sqlite3_close(db_);
}

void SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mu_);
    values_.Set(key, std::string(value));
    Enqueue(key, StoredValue{std::string(value)});
}

void SqliteKeyValueStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mu_);
    values_.Set(key, std::int64_t{value});
    Enqueue(key, StoredValue{std::int64_t{value}});
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mu_);
    values_.Erase(key);
    Enqueue(key, std::nullopt);
}

void SqliteKeyValueStore::DeleteAll() {
    std::lock_guard lock(mu_);
    values_.Clear();
    // Everything pending is superseded; the sets that follow come after the delete.
    pending_.deleteAll = true;
    pending_.changes.clear();
    pending_.index.clear();
    ++enqueued_;
    wake_.notify_one();
}

// Called with mu_ held.
void SqliteKeyValueStore::Enqueue(std::string_view key, std::optional<StoredValue> value) {
    auto it = pending_.index.find(std::string(key));
    if (it != pending_.index.end()) {
        pending_.changes[it->second].second = std::move(value);
    } else {
        pending_.index.emplace(std::string(key), pending_.changes.size());
        pending_.changes.emplace_back(std::string(key), std::move(value));
    }
    ++enqueued_;
    wake_.notify_one();
}

void SqliteKeyValueStore::Flush() {
    std::unique_lock lock(mu_);
    const std::uint64_t target = enqueued_;
    done_.wait(lock, [&] { return written_ >= target; });
}

std::uint64_t SqliteKeyValueStore::CommittedWrites() const {
    std::lock_guard lock(mu_);
    return commits_;
}

void SqliteKeyValueStore::WriterLoop() {
    std::unique_lock lock(mu_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || written_ != enqueued_; });
        if (written_ == enqueued_) return; // stopping with nothing left
        Pending batch = std::move(pending_);
        pending_ = Pending{};
        const std::uint64_t upTo = enqueued_;
        lock.unlock();
        WriteBatch(batch);
        lock.lock();
        written_ = upTo;
        done_.notify_all();
    }
}

void SqliteKeyValueStore::WriteBatch(Pending& batch) {
    std::uint64_t commits = 0;
    // Each statement runs on its own (autocommit), so each write is its own transaction.
    auto run = [&](sqlite3_stmt* st, const std::string& what) {
        int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            ++commits;
        else
            Log::Write("[STORE] could not write " + what + ": " + sqlite3_errmsg(db_));
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    };
    auto prepare = [&](const char* sql, Statement& st) {
        if (sqlite3_prepare_v2(db_, sql, -1, &st.stmt, nullptr) == SQLITE_OK) return true;
        Log::Write(std::string("[STORE] cannot prepare a write: ") + sqlite3_errmsg(db_));
        return false;
    };

    if (batch.deleteAll) {
        Statement all;
        if (prepare("DELETE FROM store", all)) run(all.stmt, "the deletion of all keys");
    }
    Statement put, del;
    if (!batch.changes.empty() &&
        !(prepare("INSERT OR REPLACE INTO store(key, kind, value) VALUES(?, ?, ?)", put) &&
          prepare("DELETE FROM store WHERE key = ?", del))) {
        Log::Write("[STORE] " + std::to_string(batch.changes.size()) + " changes were not written");
    } else {
        for (auto& [key, value] : batch.changes) {
            const std::string what = "key \"" + Excerpt(key, 60) + "\"";
            if (!value) {
                sqlite3_bind_text(del.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                run(del.stmt, what);
                continue;
            }
            sqlite3_bind_text(put.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (auto* s = std::get_if<std::string>(&*value)) {
                sqlite3_bind_int(put.stmt, 2, kKindText);
                sqlite3_bind_text64(put.stmt, 3, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
            } else {
                sqlite3_bind_int(put.stmt, 2, kKindInt);
                sqlite3_bind_int64(put.stmt, 3, std::get<std::int64_t>(*value));
            }
            run(put.stmt, what);
        }
    }
    std::lock_guard lock(mu_);
    commits_ += commits;
}

} // namespace engine
