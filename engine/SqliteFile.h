#pragma once
// One SQLite file as the key-value store and the cloud tree keep theirs: opened (made, with its
// folder, when missing), proven sound, in WAL mode with FULL sync. Only a file proven bad is set
// aside, always with its -wal/-shm companions (the -wal holds the newest commits); a fault outside
// the file (a full disk, an I/O error, no permission, a lock held elsewhere) leaves it where it is.
//
//   SqliteFile db = OpenSqliteFile(path, {"[STORE]", "starting a new empty store",
//                                         "values are kept in memory only for this run"},
//                                  [&](SqliteFile& f) { ...check the schema, f.UseWal(), load... });
//   if (!db) ...keep the values in memory
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

enum class SqliteFault {
    None,
    Corrupt,     // proven bad: not a database, failing its check, or not what its owner keeps
    Unavailable, // says nothing about the file: I/O error, full disk, permission, a lock, no memory
};

struct SqliteStatus {
    SqliteFault fault = SqliteFault::None;
    std::string why;
    bool ok() const { return fault == SqliteFault::None; }
};

// The status of a failed call: Corrupt only when SQLite says the file is not a sound database.
SqliteStatus SqliteFailure(sqlite3* db, int rc, std::string_view what);
SqliteStatus SqliteCorrupt(std::string why);

// Runs a statement that yields one text (or none) in its first column; returns the result code.
int SqliteQueryText(sqlite3* db, const char* sql, std::string& out);

// An open database file, closed when it goes.
class SqliteFile {
public:
    SqliteFile() = default;
    ~SqliteFile();
    SqliteFile(SqliteFile&& o) noexcept;
    SqliteFile& operator=(SqliteFile&& o) noexcept;

    // Opens the file read-write (made if missing) and proves it a sound database: its header reads
    // and the quick check passes. Nothing is written to it. With useProof, a file that matches its
    // proof (SqliteFileMatchesProof) is taken as proven without the quick check. With alone, the
    // connection holds the file's locks until it closes (SqliteKeeper::alone).
    SqliteStatus Open(const std::filesystem::path& file, bool useProof = false, bool alone = false);
    // Write-ahead log and full sync. It writes to the file, so it comes after the owner's checks.
    SqliteStatus UseWal(std::string_view tag);
    // After UseWal: the log and its index stay beside the file between runs, emptied at close.
    SqliteStatus KeepLogBetweenRuns();

    sqlite3* db() const { return db_; }
    const std::filesystem::path& path() const { return path_; }
    // The file held no tables or other schema objects when it was opened.
    bool empty() const { return empty_; }
    // Open took the file as proven by its proof instead of checking it.
    bool provenByProof() const { return provenByProof_; }
    explicit operator bool() const { return db_ != nullptr; }
    void Close();
    // Hands the connection over; the caller closes it.
    sqlite3* Release();

private:
    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    bool empty_ = false;
    bool provenByProof_ = false;
};

// A file's proof: "<file>-proven" holds a fingerprint of the file's bytes as they were when its
// content had last passed the quick check. The file's bytes still matching it, with nothing in its
// log, are bytes proven sound; any change to the file by anyone, or commits in its log, fail the match
// and the file is checked again. The proof is only ever an abbreviation of a check that passed.
inline constexpr const char* kSqliteProofSuffix = "-proven";
bool SqliteFileMatchesProof(const std::filesystem::path& file);
// After the last connection closed, with the content checked before the close: the file as it is
// now, if its log is empty (the close moved every commit into the file), is recorded as proven;
// otherwise no proof is kept.
void RecordSqliteFileProof(const std::filesystem::path& file);
void ForgetSqliteFileProof(const std::filesystem::path& file);

// The folder beside a store file that holds its long values (engine/KeyValueStore.h): a companion
// of the file like SQLite's own, set aside with it.
inline constexpr const char* kSqliteValuesSuffix = "-values";

// Renames the file and its companions (-wal, -shm, -journal, -values) to "<name>.corrupt-<time>", keeping
// their suffixes so SQLite finds the moved log beside the moved file. All or nothing: returns the new name of
// the file, or empty (error says why) with every file where it was.
std::filesystem::path SetAsideSqliteFile(const std::filesystem::path& file, std::string& error);

// How one keeper of a file words its reports.
struct SqliteKeeper {
    std::string_view tag;      // "[STORE]"
    std::string_view fresh;    // what a new file means: "starting a new empty store"
    std::string_view fallback; // what no file means: "values are kept in memory only for this run"
    bool useProof = false;     // the keeper records the file's proof at close (SqliteFile::Open)
    // Only this connection opens the file while it is open (the data folder is locked): the log's
    // index is kept in memory instead of a shared file made afresh and mapped at every open.
    bool alone = false;
};

// What opening a file came to, for its keeper to tell the player.
struct SqliteOpening {
    std::filesystem::path setAside; // the new name of a bad file set aside; empty when none was
    std::string why;                // why a file was set aside, or why none could be used
};

// Opens the file and hands it to load (the owner's checks, its modes and its reading; load starts its
// state afresh on every call). When the file is proven bad it is set aside and a new one is tried once.
// Gives an empty SqliteFile when no file can be used. Everything but plain success is reported to the
// log and stderr: losing a file is rare and matters.
// `opening`, when given, is told what happened.
SqliteFile OpenSqliteFile(const std::filesystem::path& file, const SqliteKeeper& keeper,
                          const std::function<SqliteStatus(SqliteFile&)>& load,
                          SqliteOpening* opening = nullptr);

} // namespace engine
