#pragma once
// The local key-value store: strings and integers by key, the way the game keeps its record,
// settings and flags on the device. Each key holds one value of one type; reading it as the
// other type gives the caller's default.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

// What opening the store's file came to, for the game to tell the player (set by OpenSqliteStore).
struct StoreOpening {
    std::filesystem::path setAside; // an unusable file was kept under this name; empty: none was
    bool inMemoryOnly = false;      // no file could be used: nothing outlives this run
    std::string why;                // for the log
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    const StoreOpening& opening() const { return opening_; }
    void SetOpening(StoreOpening opening) { opening_ = std::move(opening); }

    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // SetString for a text the caller gives up: a store that can keeps it without a copy (the whole
    // player record is megabytes, saved after every change).
    virtual void PutString(std::string_view key, std::string&& value) { SetString(key, value); }
    // A block the store no longer needs, from a long text it has written and let go, to write the next
    // one into (its bytes are left over; its capacity is what counts). Empty when there is none. Reused,
    // the block is warm: no fresh pages to fault in and clear on the game thread.
    virtual std::string SpareText() { return {}; }
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Blocks until every change made so far has been tried on disk (nothing to do for a memory store);
    // SavesFailing tells whether they all got there.
    virtual void Flush() = 0;
    // True while the newest change of some key could not be written (a full disk, a read-only file);
    // the store keeps the value, serves it, and tries again. why, when given, gets the last error.
    virtual bool SavesFailing(std::string* why = nullptr) const {
        (void)why;
        return false;
    }

private:
    StoreOpening opening_;
};

// A stored value: text or a 64-bit integer. The type is kept per key. Texts are shared, never
// changed, so the reads, the writer thread and the caller that gave one up need no copies of it.
using SharedText = std::shared_ptr<const std::string>;
using StoredValue = std::variant<SharedText, std::int64_t>;

// The values by key, shared by both stores; guarded by its own lock so any thread may read.
class StoredValues {
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

public:
    using Map = std::unordered_map<std::string, StoredValue, Hash, std::equal_to<>>;
    StoredValues() = default;
    explicit StoredValues(Map values) : values_(std::move(values)) {}

    bool Has(std::string_view key) const;
    // Whether the key holds exactly this text (or this number).
    bool Holds(std::string_view key, std::string_view text) const;
    bool Holds(std::string_view key, std::int64_t number) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    int GetInt(std::string_view key, int defaultValue) const;
    // Returns the value it replaced, so the caller chooses where a large one is freed.
    std::optional<StoredValue> Set(std::string_view key, StoredValue value);
    std::optional<StoredValue> Erase(std::string_view key);
    Map Clear();
    size_t Size() const;

private:
    mutable std::mutex mu_;
    Map values_;
};

// Made changeable, so that a store holding the last reference may take the block back (SpareTexts).
inline SharedText ShareText(std::string text) {
    return std::make_shared<std::string>(std::move(text));
}

// One spare block for SpareText: the largest text let go since the last one was taken.
class SpareTexts {
public:
    // Takes the text's block when this is its last reference (reads copy texts, never references).
    void Offer(StoredValue&& value);
    std::string Take();

private:
    std::mutex mu_;
    std::string spare_;
};

// Keeps everything in memory; tests and the fallback when no file can be used.
class MemoryKeyValueStore : public KeyValueStore {
public:
    bool HasKey(std::string_view key) const override { return values_.Has(key); }
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override {
        return values_.GetString(key, defaultValue);
    }
    int GetInt(std::string_view key, int defaultValue = 0) const override {
        return values_.GetInt(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override {
        values_.Set(key, ShareText(std::string(value)));
    }
    void PutString(std::string_view key, std::string&& value) override {
        if (auto old = values_.Set(key, ShareText(std::move(value)))) spare_.Offer(std::move(*old));
    }
    std::string SpareText() override { return spare_.Take(); }
    void SetInt(std::string_view key, int value) override { values_.Set(key, std::int64_t{value}); }
    void DeleteKey(std::string_view key) override { values_.Erase(key); }
    void DeleteAll() override { values_.Clear(); }
    void Flush() override {}

private:
    StoredValues values_;
    SpareTexts spare_;
};

// How a SQLite store writes; the defaults are the game's.
struct SqliteStoreOptions {
    // A text this long goes to a file of its own beside the database (see SqliteKeyValueStore).
    std::size_t fileValueBytes = std::size_t{64} << 10;
    // How long the writer waits before it tries failed writes again when nothing new comes.
    std::chrono::milliseconds retryDelay{2000};
    // The file is held for this store alone while it is open (the game's data folder is locked
    // anyway): its log's index stays in memory instead of a file made and mapped at every open.
    // Off, another connection may use the file meanwhile.
    bool alone = true;
};

// One SQLite file. Reads come from the copy loaded at open, so the frame never waits for the
// disk; writes go to one writer thread, each key's newest value in its own transaction.
//
// A long text (the player record) is not written through the database, which would write it twice
// (log, then file): it is written to "<file>-values/<key in hex>.tmp", synced and renamed over the
// key's file, and its row says only that the value is in that file. The row changes, after the file
// is in place, only when a key moves between a row and a file; a file that no row names (a crash
// between the two) is removed at the next open. Either way a crash leaves the old value or the new.
//
// A write that fails is kept and tried again (with the next change, or after retryDelay); meanwhile
// SavesFailing is true. Values that never reached the disk when the store closes are reported.
class SqliteKeyValueStore : public KeyValueStore {
public:
    // What OpenSqliteStore loaded: the values, and the keys whose rows point at a file.
    struct Loaded {
        StoredValues::Map values;
        std::unordered_set<std::string> inFiles;
        bool provenByProof = false; // the file matched its proof at open and was not checked
    };
    // Takes an open, checked connection and what was loaded from it (see OpenSqliteStore).
    SqliteKeyValueStore(sqlite3* db, std::filesystem::path file, Loaded loaded,
                        SqliteStoreOptions options = {});
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    bool HasKey(std::string_view key) const override { return values_.Has(key); }
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override {
        return values_.GetString(key, defaultValue);
    }
    int GetInt(std::string_view key, int defaultValue = 0) const override {
        return values_.GetInt(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override;
    void PutString(std::string_view key, std::string&& value) override;
    std::string SpareText() override { return spare_.Take(); }
    void SetInt(std::string_view key, int value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Flush() override;
    bool SavesFailing(std::string* why = nullptr) const override;

    const std::filesystem::path& File() const { return file_; }
    // The folder of the long values.
    static std::filesystem::path ValuesFolder(const std::filesystem::path& file);
    // Transactions committed and value files put in place so far (tests use it to see coalescing).
    std::uint64_t CommittedWrites() const;

private:
    using Change = std::pair<std::string, std::optional<StoredValue>>; // empty = delete
    // What the writer has still to do: a delete-all first, then each key's newest change in the order
    // the keys were first touched since the last batch; and replaced values, freed by the writer.
    struct Pending {
        bool deleteAll = false;
        std::vector<Change> changes;
        std::unordered_map<std::string, size_t> index;
        std::vector<StoredValue> spent;
        void Add(std::string key, std::optional<StoredValue> value);
        bool empty() const { return !deleteAll && changes.empty(); }
    };
    void Enqueue(std::string_view key, std::optional<StoredValue> value, std::optional<StoredValue> replaced);
    void WakeWriter();
    void WriterLoop();
    // Writes the batch; gives back what failed (as a batch) and why.
    Pending WriteBatch(Pending& batch, std::string& why);
    // Puts failed changes back before the newer ones, unless those replace them.
    void Requeue(Pending failed);

    // Writer-thread helpers.
    bool WriteRow(const std::string& key, const StoredValue* value, std::string& why);
    bool WriteValueFile(const std::string& key, const std::string& text, std::string& why);
    void RemoveValueFile(const std::string& key);

    sqlite3* db_;
    std::filesystem::path file_;
    bool provenByProof_ = false;
    std::filesystem::path valuesFolder_;
    SqliteStoreOptions options_;
    StoredValues values_;
    SpareTexts spare_;
    std::unordered_set<std::string> inFiles_; // writer thread only
    bool valuesFolderSynced_ = false;         // writer thread only

    mutable std::mutex mu_;
    std::condition_variable wake_;
    std::condition_variable done_;
    Pending pending_;
    std::uint64_t enqueued_ = 0; // changes handed to the writer
    std::uint64_t written_ = 0;  // changes the writer has tried
    std::uint64_t commits_ = 0;
    bool retry_ = false;  // pending_ holds changes that failed
    std::string failure_; // why the last batch failed; empty when it did not
    bool stop_ = false;
    std::thread writer_; // started by the first change (WakeWriter)
};

// Opens (or makes) the store file (engine/SqliteFile.h). A file proven not to be a sound store of
// ours is moved aside with its companions and a timestamp suffix, reported, and replaced by a new
// empty one. If no file can be used (an I/O error, a full disk, a lock, or a second bad file) the
// store keeps its values in memory for this run and says so in the log.
// The store's opening() tells both.
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::filesystem::path& file,
                                               SqliteStoreOptions options = {});

} // namespace engine
