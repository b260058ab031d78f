#include "engine/KeyValueStore.h"

#include "engine/Log.h"
#include "engine/SqliteFile.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {

// ---- StoredValues ---------------------------------------------------------------------------

bool StoredValues::Has(std::string_view key) const {
    std::lock_guard lock(mu_);
    return values_.find(key) != values_.end();
}

bool StoredValues::Holds(std::string_view key, std::string_view text) const {
    std::lock_guard lock(mu_);
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    auto* s = std::get_if<SharedText>(&it->second);
    return s && **s == text;
}

bool StoredValues::Holds(std::string_view key, std::int64_t number) const {
    std::lock_guard lock(mu_);
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    auto* n = std::get_if<std::int64_t>(&it->second);
    return n && *n == number;
}

std::string StoredValues::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mu_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    if (auto* s = std::get_if<SharedText>(&it->second)) return **s;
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

std::optional<StoredValue> StoredValues::Set(std::string_view key, StoredValue value) {
    std::lock_guard lock(mu_);
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        return std::nullopt;
    }
    std::swap(it->second, value);
    return value;
}

std::optional<StoredValue> StoredValues::Erase(std::string_view key) {
    std::lock_guard lock(mu_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return std::optional<StoredValue>(std::move(values_.extract(it).mapped()));
}

StoredValues::Map StoredValues::Clear() {
    std::lock_guard lock(mu_);
    return std::exchange(values_, Map{});
}

size_t StoredValues::Size() const {
    std::lock_guard lock(mu_);
    return values_.size();
}

// ---- SpareTexts -----------------------------------------------------------------------------

void SpareTexts::Offer(StoredValue&& value) {
    auto* text = std::get_if<SharedText>(&value);
    // Short texts are cheap to make anew; only a block worth keeping is kept.
    if (!text || !*text || text->use_count() != 1 || (*text)->capacity() < (std::size_t{64} << 10)) return;
    // The last reference: nobody else can see the text any more. ShareText made it changeable.
    std::string& block = const_cast<std::string&>(**text);
    std::lock_guard lock(mu_);
    if (block.capacity() > spare_.capacity()) std::swap(spare_, block);
}

std::string SpareTexts::Take() {
    std::lock_guard lock(mu_);
    return std::exchange(spare_, std::string());
}

// ---- SQLite file ----------------------------------------------------------------------------

namespace {

namespace fs = std::filesystem;

// Version 2 rows may point at a value file; a version 1 file is read as it is and marked 2, so a
// build that does not know such rows sets the file aside instead of dropping the record.
constexpr int kSchemaVersion = 2;
constexpr int kKindText = 1;
constexpr int kKindInt = 2;
constexpr int kKindFile = 3;
// Longer keys keep their values in rows: the hex name must fit a file name.
constexpr size_t kMaxFileKeyBytes = 100;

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

// The value file's name: the key's bytes in hex, so any key makes a plain name.
std::string FileName(std::string_view key) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(key.size() * 2);
    for (unsigned char c : key) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

bool IsOurFileName(const std::string& name) {
    std::string_view n = name;
    if (n.ends_with(".tmp")) n.remove_suffix(4);
    return !n.empty() && n.size() % 2 == 0 &&
           n.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Reads a whole value file. ENOENT in error when it is not there.
bool ReadWholeFile(const fs::path& path, std::string& out, int& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok) {
        out.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (ok && done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
        }
    }
    if (!ok) error = errno ? errno : EIO;
    ::close(fd);
    return ok;
}

// Makes the folder's own entries (a new name, a rename) durable. Best effort: some file systems cannot
// sync a folder, and the value itself is already synced.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Checks that a sound file is a store of ours (or empty), then loads its values.
SqliteStatus LoadStore(SqliteFile& file, SqliteKeyValueStore::Loaded& loaded) {
    loaded = {};
    sqlite3* db = file.db();
    std::string text;
    int rc = SqliteQueryText(db, "PRAGMA user_version", text);
    if (rc != SQLITE_OK) return SqliteFailure(db, rc, "cannot read version");
    const bool ours = text == "1" || text == std::to_string(kSchemaVersion);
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
    // Opened and closed at every launch: no log file made and removed each time.
    if (auto s = file.KeepLogBetweenRuns(); !s.ok()) return s;

    if (!ours) {
        // Table and version in one transaction, so a crash here leaves an empty file again.
        rc = sqlite3_exec(db,
                          "BEGIN IMMEDIATE;"
                          "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                          " value NOT NULL) WITHOUT ROWID;"
                          "PRAGMA user_version=2;"
                          "COMMIT;",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            auto e = SqliteFailure(db, rc, "cannot create table");
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return e;
        }
    } else if (text == "1") {
        if ((rc = sqlite3_exec(db, "PRAGMA user_version=2", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return SqliteFailure(db, rc, "cannot mark the version");
    }

    loaded.provenByProof = file.provenByProof();
    const fs::path folder = SqliteKeyValueStore::ValuesFolder(file.path());
    std::unordered_set<std::string> named; // the value files that rows name
    Statement st;
    rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM store", -1, &st.stmt, nullptr);
    if (rc != SQLITE_OK) return SqliteFailure(db, rc, "cannot load values");
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        std::string key = ColumnText(st.stmt, 0);
        const int kind = sqlite3_column_int(st.stmt, 1);
        const int type = sqlite3_column_type(st.stmt, 2);
        if (kind == kKindText && type == SQLITE_TEXT) {
            loaded.values.insert_or_assign(std::move(key), ShareText(ColumnText(st.stmt, 2)));
        } else if (kind == kKindInt && type == SQLITE_INTEGER) {
            loaded.values.insert_or_assign(std::move(key), std::int64_t{sqlite3_column_int64(st.stmt, 2)});
        } else if (kind == kKindFile && key.size() <= kMaxFileKeyBytes) {
            const std::string name = FileName(key);
            named.insert(name);
            std::string value;
            int error = 0;
            if (ReadWholeFile(folder / name, value, error)) {
                loaded.values.insert_or_assign(key, ShareText(std::move(value)));
                loaded.inFiles.insert(std::move(key));
            } else if (error == ENOENT) {
                Log::Write("[STORE] the value file of key \"" + Excerpt(key, 60) + "\" is missing; skipped");
            } else {
                return {SqliteFault::Unavailable,
                        "cannot read the value file " + name + ": " + ErrnoText(error)};
            }
        } else {
            Log::Write("[STORE] skipped unreadable value of key \"" + Excerpt(key, 60) + "\"");
        }
    }
    if (rc != SQLITE_DONE) return SqliteFailure(db, rc, "cannot load values");

    // Files no row names were left by a crash between a file and its row: their rows hold the value.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsOurFileName(name) && !named.count(name)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
    return {};
}

} // namespace

std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::filesystem::path& file,
                                               SqliteStoreOptions options) {
    SqliteKeyValueStore::Loaded loaded;
    SqliteOpening opened;
    SqliteFile db = OpenSqliteFile(
        file,
        {"[STORE]", "starting a new empty store", "values are kept in memory only for this run", true,
         options.alone},
        [&](SqliteFile& f) { return LoadStore(f, loaded); }, &opened);
    const bool onFile = static_cast<bool>(db);
    std::unique_ptr<KeyValueStore> store;
    if (onFile)
        store = std::make_unique<SqliteKeyValueStore>(db.Release(), file, std::move(loaded), options);
    else
        store = std::make_unique<MemoryKeyValueStore>();
    store->SetOpening({opened.setAside, !onFile, opened.why});
    return store;
}

// ---- SqliteKeyValueStore --------------------------------------------------------------------

std::filesystem::path SqliteKeyValueStore::ValuesFolder(const std::filesystem::path& file) {
    return file.string() + kSqliteValuesSuffix;
}

SqliteKeyValueStore::SqliteKeyValueStore(sqlite3* db, std::filesystem::path file, Loaded loaded,
                                         SqliteStoreOptions options)
    : db_(db), file_(std::move(file)), provenByProof_(loaded.provenByProof),
      valuesFolder_(ValuesFolder(file_)), options_(options), values_(std::move(loaded.values)),
      inFiles_(std::move(loaded.inFiles)) {}

// Called with mu_ held. The writer starts with the first change: a run that only reads (a returning
// player's launch, the record saved back unchanged) makes no thread.
void SqliteKeyValueStore::WakeWriter() {
    if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
    wake_.notify_one();
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    Flush();
    {
        std::lock_guard lock(mu_);
        stop_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    if (retry_)
        Log::Write("[STORE] " + std::to_string(pending_.changes.size() + (pending_.deleteAll ? 1 : 0)) +
                   " changes never reached " + file_.string() + " (" + failure_ + ")");
    // The file's proof, so that the next open needs no quick check: the content is checked here, at
    // its last state, unless it is the proven one unchanged. A run that changed nothing pays nothing.
    const bool unchanged = provenByProof_ && enqueued_ == 0;
    bool sound = unchanged;
    if (!unchanged) {
        std::string verdict;
        sound = SqliteQueryText(db_, "PRAGMA quick_check", verdict) == SQLITE_OK && verdict == "ok";
    }
    const bool closed = sqlite3_close(db_) == SQLITE_OK;
    if (!unchanged) {
        if (sound && closed)
            RecordSqliteFileProof(file_);
        else
            ForgetSqliteFileProof(file_);
    }
}

void SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
    PutString(key, std::string(value));
}

void SqliteKeyValueStore::PutString(std::string_view key, std::string&& value) {
    // A value written again unchanged (the record saved at load, a setting kept) costs no write and
    // no sync; the text's block is kept for the next save.
    if (values_.Holds(key, value)) {
        spare_.Offer(StoredValue{ShareText(std::move(value))});
        return;
    }
    SharedText text = ShareText(std::move(value));
    std::lock_guard lock(mu_);
    auto replaced = values_.Set(key, text);
    Enqueue(key, StoredValue{std::move(text)}, std::move(replaced));
}

void SqliteKeyValueStore::SetInt(std::string_view key, int value) {
    if (values_.Holds(key, std::int64_t{value})) return;
    std::lock_guard lock(mu_);
    auto replaced = values_.Set(key, std::int64_t{value});
    Enqueue(key, StoredValue{std::int64_t{value}}, std::move(replaced));
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mu_);
    auto replaced = values_.Erase(key);
    Enqueue(key, std::nullopt, std::move(replaced));
}

void SqliteKeyValueStore::DeleteAll() {
    std::lock_guard lock(mu_);
    StoredValues::Map old = values_.Clear();
    // Everything pending is superseded; the sets that follow come after the delete.
    pending_.deleteAll = true;
    pending_.changes.clear();
    pending_.index.clear();
    for (auto& [key, value] : old)
        pending_.spent.push_back(std::move(value));
    ++enqueued_;
    WakeWriter();
}

void SqliteKeyValueStore::Pending::Add(std::string key, std::optional<StoredValue> value) {
    auto it = index.find(key);
    if (it != index.end()) {
        // The value it replaces may be the last reference to a long text: the writer frees it.
        if (auto& old = changes[it->second].second) spent.push_back(std::move(*old));
        changes[it->second].second = std::move(value);
    } else {
        index.emplace(key, changes.size());
        changes.emplace_back(std::move(key), std::move(value));
    }
}

// Called with mu_ held.
void SqliteKeyValueStore::Enqueue(std::string_view key, std::optional<StoredValue> value,
                                  std::optional<StoredValue> replaced) {
    pending_.Add(std::string(key), std::move(value));
    if (replaced) pending_.spent.push_back(std::move(*replaced));
    ++enqueued_;
    WakeWriter();
}

// Called with mu_ held.
void SqliteKeyValueStore::Requeue(Pending failed) {
    if (pending_.deleteAll) return; // a newer delete-all replaces all of it
    Pending merged;
    merged.deleteAll = failed.deleteAll;
    for (auto& [key, value] : failed.changes)
        if (!pending_.index.count(key)) merged.Add(std::move(key), std::move(value));
    for (auto& [key, value] : pending_.changes)
        merged.Add(std::move(key), std::move(value));
    merged.spent = std::move(pending_.spent);
    pending_ = std::move(merged);
    retry_ = true;
}

void SqliteKeyValueStore::Flush() {
    std::unique_lock lock(mu_);
    const std::uint64_t target = enqueued_;
    done_.wait(lock, [&] { return written_ >= target; });
}

bool SqliteKeyValueStore::SavesFailing(std::string* why) const {
    std::lock_guard lock(mu_);
    if (why) *why = failure_;
    return !failure_.empty();
}

std::uint64_t SqliteKeyValueStore::CommittedWrites() const {
    std::lock_guard lock(mu_);
    return commits_;
}

void SqliteKeyValueStore::WriterLoop() {
    std::unique_lock lock(mu_);
    const auto fresh = [&] { return stop_ || written_ != enqueued_; };
    for (;;) {
        if (written_ == enqueued_) {
            if (stop_) return; // what still fails is reported by the destructor
            if (!retry_) {
                wake_.wait(lock, fresh);
                continue;
            }
            // Failed changes wait for the next change or for the retry time, whichever comes first.
            if (wake_.wait_for(lock, options_.retryDelay, fresh)) continue;
        }
        Pending batch = std::move(pending_);
        pending_ = Pending{};
        const std::uint64_t upTo = enqueued_;
        const bool wasFailing = !failure_.empty();
        retry_ = false;
        lock.unlock();
        std::string why;
        Pending failed = WriteBatch(batch, why);
        // Replaced values are freed here, off the game thread; a long one's block is kept for the next.
        for (auto& [key, value] : batch.changes)
            if (value) spare_.Offer(std::move(*value));
        for (StoredValue& value : batch.spent)
            spare_.Offer(std::move(value));
        batch = Pending{};
        if (failed.empty() && wasFailing) Log::Write("[STORE] writing to " + file_.string() + " works again");
        if (!failed.empty() && !wasFailing)
            Log::Write("[STORE] " + why + "; the values are kept in memory and written again later");
        lock.lock();
        if (failed.empty()) {
            failure_.clear();
        } else {
            failure_ = why;
            Requeue(std::move(failed));
        }
        written_ = upTo;
        done_.notify_all();
    }
}

bool SqliteKeyValueStore::WriteRow(const std::string& key, const StoredValue* value, std::string& why) {
    const char* sql = !value ? "DELETE FROM store WHERE key = ?"
                             : "INSERT OR REPLACE INTO store(key, kind, value) VALUES(?, ?, ?)";
    Statement st;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &st.stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st.stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        std::string name;
        if (!value) {
        } else if (auto* n = std::get_if<std::int64_t>(value)) {
            sqlite3_bind_int(st.stmt, 2, kKindInt);
            sqlite3_bind_int64(st.stmt, 3, *n);
        } else if (const std::string& text = *std::get<SharedText>(*value); inFiles_.count(key)) {
            // The row of a value in its file names the file, for whoever looks into the database.
            name = FileName(key);
            sqlite3_bind_int(st.stmt, 2, kKindFile);
            sqlite3_bind_text(st.stmt, 3, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        } else {
            sqlite3_bind_int(st.stmt, 2, kKindText);
            sqlite3_bind_text64(st.stmt, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        rc = sqlite3_step(st.stmt);
    }
    if (rc == SQLITE_DONE) return true;
    why = "could not write key \"" + Excerpt(key, 60) + "\": " + sqlite3_errmsg(db_);
    return false;
}

bool SqliteKeyValueStore::WriteValueFile(const std::string& key, const std::string& text, std::string& why) {
    auto fail = [&](const std::string& what, int error) {
        why = "could not write key \"" + Excerpt(key, 60) + "\" (" + what + "): " + ErrnoText(error);
        return false;
    };
    if (!valuesFolderSynced_) {
        std::error_code ec;
        fs::create_directories(valuesFolder_, ec);
        if (ec) return fail("cannot make " + valuesFolder_.string(), ec.value());
        // The folder itself must outlast a crash before any row points into it.
        SyncFolder(valuesFolder_.parent_path());
        valuesFolderSynced_ = true;
    }
    const fs::path final = valuesFolder_ / FileName(key);
    const fs::path tmp = final.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot make its file", errno);
    int error = 0;
    for (size_t done = 0; !error && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error = n < 0 ? errno : ENOSPC;
        else
            done += static_cast<size_t>(n);
    }
    if (!error && ::fdatasync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(tmp.c_str(), final.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(tmp.c_str());
        return fail("its file", error);
    }
    return true;
}

void SqliteKeyValueStore::RemoveValueFile(const std::string& key) {
    // A file left behind is removed at the next open: its row no longer names it.
    std::error_code ec;
    fs::remove(valuesFolder_ / FileName(key), ec);
    inFiles_.erase(key);
}

SqliteKeyValueStore::Pending SqliteKeyValueStore::WriteBatch(Pending& batch, std::string& why) {
    std::uint64_t commits = 0;
    Pending failed;
    auto count = [&] {
        std::lock_guard lock(mu_);
        commits_ += commits;
    };

    if (batch.deleteAll) {
        const int rc = sqlite3_exec(db_, "DELETE FROM store", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // The changes after it must not land before it.
            why = std::string("could not delete all keys: ") + sqlite3_errmsg(db_);
            failed.deleteAll = true;
            for (auto& [key, value] : batch.changes)
                failed.Add(std::move(key), std::move(value));
            return failed;
        }
        ++commits;
        for (const std::string& key : std::vector<std::string>(inFiles_.begin(), inFiles_.end()))
            RemoveValueFile(key);
    }

    // Each change is its own transaction (autocommit), or a file put in place by one rename.
    for (auto& [key, value] : batch.changes) {
        std::string error;
        bool ok = true;
        const auto* text = value ? std::get_if<SharedText>(&*value) : nullptr;
        if (text && (*text)->size() >= options_.fileValueBytes && key.size() <= kMaxFileKeyBytes) {
            ok = WriteValueFile(key, **text, error);
            if (ok && !inFiles_.count(key)) {
                // The row moves to the file only once the file's name is sure to outlast a crash.
                SyncFolder(valuesFolder_);
                inFiles_.insert(key);
                ok = WriteRow(key, &*value, error);
                if (!ok) inFiles_.erase(key);
            }
        } else {
            const bool wasInFile = inFiles_.count(key) != 0;
            inFiles_.erase(key);
            ok = WriteRow(key, value ? &*value : nullptr, error);
            if (wasInFile) {
                if (ok)
                    RemoveValueFile(key);
                else
                    inFiles_.insert(key);
            }
        }
        if (ok) {
            ++commits;
        } else {
            if (why.empty()) why = error;
            failed.Add(std::move(key), std::move(value));
        }
    }
    count();
    return failed;
}

} // namespace engine
