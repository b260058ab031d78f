#pragma once
// The local key-value store: strings and integers by key, the way the game keeps its record,
// settings and flags on the device. Each key holds one value of one type; reading it as the
// other type gives the caller's default.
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
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Blocks until every change made so far is on disk (nothing to do for a memory store).
    virtual void Flush() = 0;

private:
    StoreOpening opening_;
};

// A stored value: text or a 64-bit integer. The type is kept per key.
using StoredValue = std::variant<std::string, std::int64_t>;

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
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    int GetInt(std::string_view key, int defaultValue) const;
    void Set(std::string_view key, StoredValue value);
    void Erase(std::string_view key);
    void Clear();
    size_t Size() const;

private:
    mutable std::mutex mu_;
    Map values_;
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
        values_.Set(key, std::string(value));
    }
    void SetInt(std::string_view key, int value) override { values_.Set(key, std::int64_t{value}); }
    void DeleteKey(std::string_view key) override { values_.Erase(key); }
    void DeleteAll() override { values_.Clear(); }
    void Flush() override {}

private:
    StoredValues values_;
};

// One SQLite file. Reads come from the copy loaded at open, so the frame never waits for the
// disk; writes go to one writer thread, each key's newest value in its own transaction.
class SqliteKeyValueStore : public KeyValueStore {
public:
    // Takes an open, checked connection and the values loaded from it (see OpenSqliteStore).
    SqliteKeyValueStore(sqlite3* db, std::filesystem::path file, StoredValues::Map values);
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
    void SetInt(std::string_view key, int value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Flush() override;

    const std::filesystem::path& File() const { return file_; }
    // Transactions committed so far (tests use it to see coalescing).
    std::uint64_t CommittedWrites() const;

private:
    // What the writer has still to do: a delete-all first, then each key's newest change
    // (empty = delete) in the order the keys were first touched since the last batch.
    struct Pending {
        bool deleteAll = false;
        std::vector<std::pair<std::string, std::optional<StoredValue>>> changes;
        std::unordered_map<std::string, size_t> index;
    };
    void Enqueue(std::string_view key, std::optional<StoredValue> value);
    void WriterLoop();
    void WriteBatch(Pending& batch);

    sqlite3* db_;
    std::filesystem::path file_;
    StoredValues values_;

    mutable std::mutex mu_;
    std::condition_variable wake_;
    std::condition_variable done_;
    Pending pending_;
    std::uint64_t enqueued_ = 0; // changes handed to the writer
    std::uint64_t written_ = 0;  // changes the writer has finished with
    std::uint64_t commits_ = 0;
    bool stop_ = false;
    std::thread writer_;
};

// Opens (or makes) the store file (engine/SqliteFile.h). A file proven not to be a sound store of
// ours is moved aside with its companions and a timestamp suffix, reported, and replaced by a new
// empty one. If no file can be used (an I/O error, a full disk, a lock, or a second bad file) the
// store keeps its values in memory for this run and says so in the log.
// The store's opening() tells both.
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::filesystem::path& file);

} // namespace engine
