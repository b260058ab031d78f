#include "engine/SqliteFile.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace fs = std::filesystem;

SqliteStatus SqliteFailure(sqlite3* db, int rc, std::string_view what) {
    SqliteStatus s;
    // Only SQLite's own verdict on the file's bytes condemns it; the rest may pass with the next start.
    const int primary = rc & 0xff;
    s.fault = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? SqliteFault::Corrupt
                                                                    : SqliteFault::Unavailable;
    s.why = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return s;
}

SqliteStatus SqliteCorrupt(std::string why) {
    return {SqliteFault::Corrupt, std::move(why)};
}

int SqliteQueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            auto* text = sqlite3_column_text(st, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else {
            out.clear();
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return rc;
}

// ---- SqliteFile -----------------------------------------------------------------------------------------

SqliteFile::~SqliteFile() {
    Close();
}

SqliteFile::SqliteFile(SqliteFile&& o) noexcept
    : db_(std::exchange(o.db_, nullptr)), path_(std::move(o.path_)), empty_(o.empty_) {}

SqliteFile& SqliteFile::operator=(SqliteFile&& o) noexcept {
    if (this != &o) {
        Close();
        db_ = std::exchange(o.db_, nullptr);
        path_ = std::move(o.path_);
        empty_ = o.empty_;
    }
    return *this;
}

void SqliteFile::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

sqlite3* SqliteFile::Release() {
    return std::exchange(db_, nullptr);
}

SqliteStatus SqliteFile::Open(const fs::path& file, bool useProof, bool alone) {
    Close();
    path_ = file;
    provenByProof_ = false;
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return SqliteFailure(db_, rc, "cannot open");
    sqlite3_busy_timeout(db_, 2000);
    sqlite3_extended_result_codes(db_, 0);
    // Until the file is accepted, closing leaves its log as it is: a bad file is set aside as it was.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string text;
    // Must come before the first read: only then does a log in WAL mode keep its index in memory.
    if (alone && (rc = SqliteQueryText(db_, "PRAGMA locking_mode=EXCLUSIVE", text)) != SQLITE_OK)
        return SqliteFailure(db_, rc, "cannot lock");
    // The first read of the header: a file that is not a database fails here.
    rc = SqliteQueryText(db_, "SELECT count(*) FROM sqlite_master", text);
    // Another program has the file open (a database browser, say): share it as before.
    if (alone && rc == SQLITE_BUSY) return Open(file, useProof, false);
    if (rc != SQLITE_OK) return SqliteFailure(db_, rc, "cannot read");
    empty_ = text == "0";
    if (useProof && SqliteFileMatchesProof(file)) {
        provenByProof_ = true;
        return {};
    }
    if ((rc = SqliteQueryText(db_, "PRAGMA quick_check", text)) != SQLITE_OK)
        return SqliteFailure(db_, rc, "cannot check");
    if (text != "ok") {
        for (auto& ch : text)
            if (ch == '\n') ch = ' ';
        return SqliteCorrupt("failed quick check: " + Excerpt(text, 120));
    }
    return {};
}

SqliteStatus SqliteFile::UseWal(std::string_view tag) {
    std::string text;
    int rc = SqliteQueryText(db_, "PRAGMA journal_mode=WAL", text);
    if (rc != SQLITE_OK) return SqliteFailure(db_, rc, "cannot set journal mode");
    if (text != "wal")
        Log::Write(std::string(tag) + " journal mode is " + text + ", not WAL: " + path_.string());
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return SqliteFailure(db_, rc, "cannot set sync mode");
    return {};
}

SqliteStatus SqliteFile::KeepLogBetweenRuns() {
    // Closing checkpoints the log into the file, synced, then empties the log instead of removing it: a
    // launch that finds both files makes and removes none. A crash leaves the log as before.
    int keep = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
    const int rc = sqlite3_exec(db_, "PRAGMA journal_size_limit=0", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return SqliteFailure(db_, rc, "cannot set the log's size limit");
    return {};
}

// ---- the proof of a sound file ---------------------------------------------------------------------------

namespace {

fs::path ProofFile(const fs::path& file) {
    return file.string() + kSqliteProofSuffix;
}

// The proof's line, one width whatever the numbers, so a new one is written over the old in place.
std::string ProofLine(std::uint64_t size, std::uint64_t fingerprint) {
    char line[64];
    std::snprintf(line, sizeof line, "%020llu %016llx\n", static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(fingerprint));
    return line;
}

// The file's whole bytes as its proof line; empty when it cannot be read.
std::string ProofLineOf(const fs::path& file) {
    const std::optional<std::string> bytes = Resources::ReadFile(file);
    if (!bytes) return {};
    return ProofLine(bytes->size(), std::hash<std::string_view>{}(*bytes));
}

// Whether the log holds commits the file does not.
bool LogHoldsCommits(const fs::path& file) {
    struct stat st {};
    const std::string wal = file.string() + "-wal";
    return ::stat(wal.c_str(), &st) == 0 ? st.st_size > 0 : errno != ENOENT;
}

} // namespace

bool SqliteFileMatchesProof(const fs::path& file) {
    const fs::path proof = ProofFile(file);
    const int fd = ::open(proof.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char kept[64];
    const ssize_t n = ::read(fd, kept, sizeof kept);
    ::close(fd);
    if (n <= 0 || LogHoldsCommits(file)) return false;
    const std::string line = ProofLineOf(file);
    return !line.empty() && std::string_view(kept, static_cast<std::size_t>(n)) == line;
}

void RecordSqliteFileProof(const fs::path& file) {
    const std::string line = LogHoldsCommits(file) ? std::string() : ProofLineOf(file);
    if (line.empty()) {
        ForgetSqliteFileProof(file);
        return;
    }
    const fs::path proof = ProofFile(file);
    const int fd = ::open(proof.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return; // no proof: the next open checks the file
    // A torn or lost line only fails the match; the file is then checked as without a proof.
    const bool ok = ::pwrite(fd, line.data(), line.size(), 0) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!ok) ForgetSqliteFileProof(file);
}

void ForgetSqliteFileProof(const fs::path& file) {
    ::unlink(ProofFile(file).c_str());
}

// ---- setting a bad file aside ---------------------------------------------------------------------------

namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal", kSqliteValuesSuffix};

std::string TimestampNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &tm);
    return buf;
}

bool Present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec) || fs::is_symlink(p, ec);
}

// A name for the set-aside file that neither it nor a companion of it holds yet.
fs::path FreeTarget(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + TimestampNow();
    auto taken = [](const std::string& name) {
        if (Present(name)) return true;
        for (const char* companion : kCompanions)
            if (Present(name + companion)) return true;
        return false;
    };
    std::string name = base;
    for (int n = 2; taken(name); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

void Report(const std::string& line) {
    // Say it on stderr even when the log's own echo is off.
    Log::Write(line);
    if (!Log::Echo()) std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace

fs::path SetAsideSqliteFile(const fs::path& file, std::string& error) {
    if (!Present(file)) {
        error = "there is no such file";
        return {};
    }
    const fs::path target = FreeTarget(file);
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // A log left beside the next file would be replayed into it; moved together or not at all.
    std::vector<std::pair<fs::path, fs::path>> moved{{file, target}};
    for (const char* companion : kCompanions) {
        const fs::path from = file.string() + companion;
        if (!Present(from)) continue;
        const fs::path to = target.string() + companion;
        fs::rename(from, to, ec);
        if (ec) {
            error = "cannot move " + from.filename().string() + ": " + ec.message();
            for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
                std::error_code back;
                fs::rename(it->second, it->first, back);
            }
            return {};
        }
        moved.emplace_back(from, to);
    }
    return target;
}

SqliteFile OpenSqliteFile(const fs::path& file, const SqliteKeeper& keeper,
                          const std::function<SqliteStatus(SqliteFile&)>& load, SqliteOpening* opening) {
    SqliteOpening ignored;
    SqliteOpening& told = opening ? *opening : ignored;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    const std::string tag(keeper.tag);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SqliteFile f;
        SqliteStatus s = f.Open(file, keeper.useProof, keeper.alone);
        if (s.ok()) s = load(f);
        if (s.ok()) {
            sqlite3_db_config(f.db(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            return f;
        }
        f.Close();
        told.why = s.why;
        if (s.fault != SqliteFault::Corrupt || attempt == 1) {
            Report(tag + " cannot use " + file.string() + " (" + s.why + "); " +
                   std::string(keeper.fallback));
            return {};
        }
        std::string error;
        const fs::path moved = SetAsideSqliteFile(file, error);
        if (moved.empty()) {
            Report(tag + " " + file.string() + " is unusable (" + s.why + ") and could not be moved aside (" +
                   error + "); " + std::string(keeper.fallback));
            return {};
        }
        Report(tag + " " + file.string() + " is unusable (" + s.why + "); moved aside to " + moved.string() +
               " and " + std::string(keeper.fresh));
        told.setAside = moved;
    }
    return {};
}

} // namespace engine
