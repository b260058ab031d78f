#include "engine/SqliteFile.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

#include "engine/Log.h"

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

SqliteStatus SqliteFile::Open(const fs::path& file) {
    Close();
    path_ = file;
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return SqliteFailure(db_, rc, "cannot open");
    sqlite3_busy_timeout(db_, 2000);
    sqlite3_extended_result_codes(db_, 0);
    // Until the file is accepted, closing leaves its log as it is: a bad file is set aside as it was.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string text;
    // The first read of the header: a file that is not a database fails here.
    if ((rc = SqliteQueryText(db_, "SELECT count(*) FROM sqlite_master", text)) != SQLITE_OK)
        return SqliteFailure(db_, rc, "cannot read");
    empty_ = text == "0";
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
        SqliteStatus s = f.Open(file);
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
