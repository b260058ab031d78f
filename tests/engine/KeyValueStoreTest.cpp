#include "engine/KeyValueStore.h"

#include "engine/Log.h"
#include "engine/SqliteFile.h"
#include "tests/support/KillChild.h"

#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

// A fresh folder per test, removed afterwards.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "pcw-store-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::vector<fs::path> MovedAside(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        const auto name = e.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal") &&
            !name.ends_with("-shm") && !name.ends_with("-values"))
            out.push_back(e.path());
    }
    return out;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on the file through a connection of its own (to build foreign files, hold locks).
struct RawDb {
    sqlite3* db = nullptr;
    explicit RawDb(const fs::path& file) { sqlite3_open(file.c_str(), &db); }
    ~RawDb() { sqlite3_close(db); }
    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// ---- The same API on both stores ------------------------------------------------------------

struct MemoryBackend {
    std::unique_ptr<KeyValueStore> store = std::make_unique<engine::MemoryKeyValueStore>();
    void Reopen() {}
};

struct SqliteBackend {
    TempFolder folder;
    std::unique_ptr<KeyValueStore> store = engine::OpenSqliteStore(folder.path / "store.db");
    // Closing flushes; the new store sees only what reached the file.
    void Reopen() {
        store.reset();
        store = engine::OpenSqliteStore(folder.path / "store.db");
    }
};

template <typename Backend> class KeyValueStoreApiTest : public ::testing::Test {
protected:
    Backend backend;
    KeyValueStore& Store() { return *backend.store; }
    // Each check runs before and after a reopen, so the SQLite store proves what it kept.
    template <typename Check> void BothWays(Check check) {
        {
            SCOPED_TRACE("before reopen");
            check(Store());
        }
        backend.Reopen();
        SCOPED_TRACE("after reopen");
        check(Store());
    }
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(KeyValueStoreApiTest, Backends);

TYPED_TEST(KeyValueStoreApiTest, AbsentKeysGiveTheDefaults) {
    this->BothWays([](KeyValueStore& s) {
        EXPECT_FALSE(s.HasKey("User"));
        EXPECT_EQ(s.GetString("User"), "");
        EXPECT_EQ(s.GetString("User", "none"), "none");
        EXPECT_EQ(s.GetInt("GameRated"), 0);
        EXPECT_EQ(s.GetInt("GameRated", -7), -7);
    });
}

TYPED_TEST(KeyValueStoreApiTest, ValuesReadBackExactly) {
    const std::string withNul("a\0b", 3);
    const std::string big(200000, 'x');
    const std::vector<std::pair<std::string, std::string>> texts{
        {"User", R"({"nickname":"Ann","level":3})"},
        {"Empty", ""},
        {"Unicode", "Grüße, 你好"},
        {"Nul", withNul},
        {"", "empty key"},
        {"Big", big},
    };
    const std::vector<std::pair<std::string, int>> ints{
        {"Zero", 0}, {"One", 1}, {"Negative", -45}, {"Max", INT_MAX}, {"Min", INT_MIN}};
    for (auto& [k, v] : texts)
        this->Store().SetString(k, v);
    for (auto& [k, v] : ints)
        this->Store().SetInt(k, v);
    this->BothWays([&](KeyValueStore& s) {
        for (auto& [k, v] : texts) {
            EXPECT_TRUE(s.HasKey(k)) << k;
            EXPECT_EQ(s.GetString(k, "default"), v) << k;
        }
        for (auto& [k, v] : ints)
            EXPECT_EQ(s.GetInt(k, 99), v) << k;
    });
}

TYPED_TEST(KeyValueStoreApiTest, TypeIsKeptPerKey) {
    auto& store = this->Store();
    store.SetString("Text", "5");
    store.SetInt("Number", 5);
    store.SetString("Changed", "was text");
    store.SetInt("Changed", 12);
    this->BothWays([](KeyValueStore& s) {
        EXPECT_EQ(s.GetInt("Text", -1), -1);
        EXPECT_EQ(s.GetString("Number", "d"), "d");
        EXPECT_TRUE(s.HasKey("Number"));
        EXPECT_EQ(s.GetInt("Changed"), 12);
        EXPECT_EQ(s.GetString("Changed", "d"), "d");
    });
}

TYPED_TEST(KeyValueStoreApiTest, DeletesRemoveKeysAndLaterSetsSurvive) {
    this->Store().SetString("A", "a");
    this->Store().SetInt("B", 2);
    this->Store().SetString("C", "c");
    this->Store().DeleteKey("A");
    this->Store().DeleteKey("Missing");
    this->BothWays([](KeyValueStore& s) {
        EXPECT_FALSE(s.HasKey("A"));
        EXPECT_EQ(s.GetInt("B"), 2);
    });
    this->Store().SetString("Before", "gone");
    this->Store().DeleteAll();
    this->Store().SetString("After", "kept");
    this->Store().SetInt("B", 3);
    this->BothWays([](KeyValueStore& s) {
        for (const char* k : {"A", "C", "Before"})
            EXPECT_FALSE(s.HasKey(k)) << k;
        EXPECT_EQ(s.GetString("After"), "kept");
        EXPECT_EQ(s.GetInt("B"), 3);
    });
}

// ---- The SQLite file ------------------------------------------------------------------------

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }
    TempFolder folder;
    fs::path File() const { return folder.path / "store.db"; }
};

TEST_F(SqliteStoreTest, MakesItsFolderAndFile) {
    const fs::path file = folder.path / "nested" / "deeper" / "store.db";
    {
        auto store = engine::OpenSqliteStore(file);
        ASSERT_NE(dynamic_cast<engine::SqliteKeyValueStore*>(store.get()), nullptr);
        store->SetInt("x", 1);
    }
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(engine::OpenSqliteStore(file)->GetInt("x"), 1);
}

// The log stays beside the file between runs, but empty: every commit is in the file itself at close
// (the file read alone holds the values), and the next open finds nothing to replay.
TEST_F(SqliteStoreTest, AClosedStoreLeavesAnEmptyLogAndEverythingInTheFile) {
    const fs::path wal = File().string() + "-wal";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        {
            auto store = engine::OpenSqliteStore(File());
            ASSERT_NE(dynamic_cast<engine::SqliteKeyValueStore*>(store.get()), nullptr);
            for (int i = 0; i < 200; ++i)
                store->SetString("Key" + std::to_string(i), std::string(300, 'a' + run));
            store->SetInt("Run", run);
            store->Flush();
            ASSERT_GT(fs::file_size(wal), 0u) << "the commits went through the log";
            // Held alone: the log's index is in memory, and no other connection can write meanwhile.
            EXPECT_FALSE(fs::exists(File().string() + "-shm"));
            RawDb other(File());
            EXPECT_NE(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
        }
        ASSERT_TRUE(fs::exists(wal));
        EXPECT_EQ(fs::file_size(wal), 0u);
        // The file on its own, without its log and index, as a copy of it alone would be.
        const fs::path alone = folder.path / ("alone-" + std::to_string(run) + ".db");
        fs::copy_file(File(), alone);
        RawDb db(alone);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db.db, "SELECT value FROM store WHERE key = 'Run'", -1, &st, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), run);
        sqlite3_finalize(st);
    }
    auto reopened = engine::OpenSqliteStore(File());
    EXPECT_EQ(reopened->GetString("Key199"), std::string(300, 'b'));
    EXPECT_EQ(reopened->GetInt("Run"), 1);
}

// A file another program has open (a database browser) is shared rather than given up for memory.
TEST_F(SqliteStoreTest, AFileOpenElsewhereIsSharedNotLost) {
    engine::OpenSqliteStore(File())->SetInt("Run", 1);
    RawDb other(File());
    ASSERT_EQ(other.Exec("PRAGMA journal_mode=WAL; SELECT count(*) FROM store;"), SQLITE_OK);
    {
        auto store = engine::OpenSqliteStore(File());
        ASSERT_NE(dynamic_cast<engine::SqliteKeyValueStore*>(store.get()), nullptr);
        EXPECT_EQ(store->GetInt("Run"), 1);
        store->SetInt("Run", 2);
    }
    EXPECT_EQ(engine::OpenSqliteStore(File())->GetInt("Run"), 2);
}

// While another connection holds the write lock, the writer cannot commit; everything set
// meanwhile must collapse to each key's newest value, in the right order against DeleteAll.
TEST_F(SqliteStoreTest, PendingWritesCoalesceAndKeepTheirOrder) {
    engine::SqliteStoreOptions shared;
    shared.alone = false;
    auto store = engine::OpenSqliteStore(File(), shared);
    auto* sqlite = dynamic_cast<engine::SqliteKeyValueStore*>(store.get());
    ASSERT_NE(sqlite, nullptr);
    store->SetString("Stale", "old");
    store->Flush();
    const auto before = sqlite->CommittedWrites();

    RawDb other(File());
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    for (int i = 1; i <= 500; ++i) {
        store->SetInt("Counter", i);
        store->SetString("Text", "t" + std::to_string(i));
    }
    store->DeleteAll();
    store->SetString("AfterDelete", "yes");
    for (int i = 1; i <= 500; ++i)
        store->SetInt("Counter", 1000 + i);
    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    store->Flush();

    // The writer may have taken one early batch (Counter, Text) before the lock let it write;
    // everything after it is one delete-all and one write per key.
    EXPECT_LE(sqlite->CommittedWrites() - before, 5u);
    store.reset();
    auto reopened = engine::OpenSqliteStore(File());
    EXPECT_FALSE(reopened->HasKey("Stale"));
    EXPECT_FALSE(reopened->HasKey("Text"));
    EXPECT_EQ(reopened->GetString("AfterDelete"), "yes");
    EXPECT_EQ(reopened->GetInt("Counter"), 1500);
}

// Writing back what the store already holds (the record saved again at load) must not cost a write;
// a changed value, a number turned text, and a value written back after a delete still do.
TEST_F(SqliteStoreTest, AValueWrittenBackUnchangedIsNoWrite) {
    auto store = engine::OpenSqliteStore(File());
    auto* sqlite = dynamic_cast<engine::SqliteKeyValueStore*>(store.get());
    ASSERT_NE(sqlite, nullptr);
    store->SetString("User", "{\"usd\":1.0}");
    store->SetInt("Level", 3);
    store->Flush();
    const auto before = sqlite->CommittedWrites();

    store->SetString("User", "{\"usd\":1.0}");
    store->PutString("User", std::string("{\"usd\":1.0}"));
    store->SetInt("Level", 3);
    store->Flush();
    EXPECT_EQ(sqlite->CommittedWrites(), before);

    store->SetString("Level", "3");
    store->SetString("User", "{\"usd\":2.0}");
    store->DeleteKey("User");
    store->SetString("User", "{\"usd\":2.0}");
    store->Flush();
    EXPECT_GT(sqlite->CommittedWrites(), before);
    store.reset();
    auto reopened = engine::OpenSqliteStore(File());
    EXPECT_EQ(reopened->GetString("User"), "{\"usd\":2.0}");
    EXPECT_EQ(reopened->GetString("Level"), "3");
}

struct BadFileCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

class SqliteBadFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(SqliteBadFileTest, IsMovedAsideAndAFreshStoreWorks) {
    GetParam().make(File());
    const std::string original = ReadBytes(File());
    engine::LogCapture log;
    fs::path told;
    {
        auto store = engine::OpenSqliteStore(File());
        ASSERT_NE(dynamic_cast<engine::SqliteKeyValueStore*>(store.get()), nullptr);
        EXPECT_FALSE(store->HasKey("Old"));
        EXPECT_FALSE(store->opening().inMemoryOnly);
        told = store->opening().setAside;
        store->SetString("User", "fresh");
    }
    EXPECT_EQ(log.Count("[STORE]"), 1u);
    EXPECT_EQ(log.Count("moved aside"), 1u);
    auto moved = MovedAside(folder.path);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(told, moved[0]) << "the store tells which file it set aside";
    // "store.db.corrupt-" and a time like "20261227T120000".
    const std::string name = moved[0].filename().string();
    const std::string prefix = "store.db.corrupt-";
    const std::string stamp = name.starts_with(prefix) ? name.substr(prefix.size()) : "";
    EXPECT_TRUE(stamp.size() == 15 && stamp[8] == 'T' &&
                std::count_if(stamp.begin(), stamp.end(), [](char c) { return std::isdigit(c); }) == 14)
        << name;
    EXPECT_TRUE(ReadBytes(moved[0]) == original) << "the bad file is kept as it was";

    log.Clear();
    auto reopened = engine::OpenSqliteStore(File());
    EXPECT_EQ(reopened->GetString("User"), "fresh");
    EXPECT_TRUE(reopened->opening().setAside.empty());
    EXPECT_EQ(log.Count("[STORE]"), 0u);
}

// A data folder that cannot be made or written: the values stay in memory, the store says so, and
// nothing is said to be moved aside, for there was nothing to move.
TEST_F(SqliteStoreTest, AFolderThatCannotBeWrittenKeepsValuesInMemoryAndMovesNothing) {
    struct Case {
        const char* name;
        fs::path file;
    };
    const fs::path readOnly = folder.path / "read-only";
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    const bool asRoot = geteuid() == 0; // root writes into any folder
    std::vector<Case> cases = {{"a folder that cannot be made", "/proc/pcw-no-such/store.db"}};
    if (!asRoot) cases.push_back({"a read-only folder", readOnly / "store.db"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        auto store = engine::OpenSqliteStore(c.file);
        EXPECT_EQ(dynamic_cast<engine::SqliteKeyValueStore*>(store.get()), nullptr);
        EXPECT_TRUE(store->opening().inMemoryOnly);
        EXPECT_TRUE(store->opening().setAside.empty());
        EXPECT_FALSE(store->opening().why.empty());
        EXPECT_EQ(log.Count("moved aside"), 0u);
        EXPECT_EQ(log.Count("kept in memory only"), 1u);
        store->SetString("k", "v");
        EXPECT_EQ(store->GetString("k"), "v") << "the run goes on with its values in memory";
    }
    fs::permissions(readOnly, fs::perms::owner_all);
    EXPECT_TRUE(MovedAside(readOnly).empty());
}

void FillStore(const fs::path& file) {
    auto store = engine::OpenSqliteStore(file);
    for (int i = 0; i < 300; ++i)
        store->SetString("Old" + std::to_string(i), std::string(500, 'a' + i % 26));
    store->SetString("Old", "x");
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteBadFileTest,
    ::testing::Values(
        BadFileCase{"Garbage",
                    [](const fs::path& f) {
                        std::mt19937 rng(7);
                        std::string bytes(10000, '\0');
                        for (auto& b : bytes)
                            b = static_cast<char>(rng());
                        WriteBytes(f, bytes);
                    }},
        BadFileCase{"Text", [](const fs::path& f) { WriteBytes(f, "{\"User\": \"not a database\"}\n"); }},
        BadFileCase{"ForeignSchema",
                    [](const fs::path& f) {
                        RawDb db(f);
                        db.Exec("CREATE TABLE other(a, b); INSERT INTO other VALUES(1, 2);");
                    }},
        BadFileCase{"OurVersionWrongColumns",
                    [](const fs::path& f) {
                        RawDb db(f);
                        db.Exec("CREATE TABLE store(k, v); PRAGMA user_version=1;");
                    }},
        BadFileCase{"Truncated",
                    [](const fs::path& f) {
                        FillStore(f);
                        fs::resize_file(f, fs::file_size(f) / 2);
                    }},
        BadFileCase{"OverwrittenPages",
                    [](const fs::path& f) {
                        FillStore(f);
                        std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
                        io.seekp(4096 + 100);
                        io << std::string(3000, '\x5a');
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// A closed store leaves a proof of its file, so that the next open may skip the quick check. Damage
// done after the close, even where only the check would look (the list of free pages, which loading
// the rows never reads), still gets the file set aside; a file touched but unchanged is kept.
TEST_F(SqliteStoreTest, ChangesAfterTheCloseOutweighTheFilesProof) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
        bool setAside;
    };
    // The first page of the free list, from the file's header.
    auto freeListPage = [](const fs::path& f) {
        const std::string header = ReadBytes(f).substr(0, 100);
        std::uint32_t page = 0;
        for (int i = 32; i < 36; ++i)
            page = page << 8 | static_cast<unsigned char>(header[i]);
        return page;
    };
    const std::vector<Case> cases = {
        {"free list overwritten",
         [&](const fs::path& f) {
             const std::uint32_t page = freeListPage(f);
             ASSERT_GT(page, 1u) << "the fixture leaves free pages";
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp((page - 1) * 4096);
             io << std::string(64, '\x5a');
         },
         true},
        {"pages cut off the end", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 4096); },
         true},
        {"touched, bytes unchanged",
         [](const fs::path& f) { fs::last_write_time(f, fs::last_write_time(f) + std::chrono::hours(1)); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder own;
        const fs::path file = own.path / "store.db";
        {
            auto store = engine::OpenSqliteStore(file);
            for (int i = 0; i < 300; ++i)
                store->SetString("Old" + std::to_string(i), std::string(500, 'a' + i % 26));
            store->Flush();
            for (int i = 0; i < 250; ++i)
                store->DeleteKey("Old" + std::to_string(i));
        }
        ASSERT_TRUE(fs::exists(file.string() + engine::kSqliteProofSuffix));
        ASSERT_TRUE(engine::SqliteFileMatchesProof(file));
        c.change(file);
        EXPECT_EQ(engine::SqliteFileMatchesProof(file), !c.setAside);
        engine::LogCapture log;
        auto store = engine::OpenSqliteStore(file);
        EXPECT_EQ(MovedAside(own.path).size(), c.setAside ? 1u : 0u);
        EXPECT_EQ(store->HasKey("Old299"), !c.setAside);
    }
}

// ---- Setting a bad file aside (engine/SqliteFile.h) -------------------------------------------

// Lines that claim a file was moved.
size_t MovedClaims(const engine::LogCapture& log) {
    return log.Count("moved aside to");
}

TEST_F(SqliteStoreTest, ABadFileGoesAsideWithItsCompanionsAndItsLogUntouched) {
    WriteBytes(File(), "not a database, only bytes, " + std::string(4000, '#'));
    WriteBytes(File().string() + "-wal", "the newest commits");
    WriteBytes(File().string() + "-shm", "shared index");
    // The long values its rows name: a fresh store would take them for leftovers and remove them.
    const fs::path values = engine::SqliteKeyValueStore::ValuesFolder(File());
    fs::create_directory(values);
    WriteBytes(values / "55736572", "the record");
    engine::LogCapture log;
    {
        auto store = engine::OpenSqliteStore(File());
        ASSERT_NE(dynamic_cast<engine::SqliteKeyValueStore*>(store.get()), nullptr);
        store->SetString("User", "fresh");
    }
    EXPECT_EQ(MovedClaims(log), 1u);
    auto moved = MovedAside(folder.path);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadBytes(moved[0].string() + "-wal"), "the newest commits");
    EXPECT_TRUE(fs::exists(moved[0].string() + "-shm"));
    EXPECT_EQ(ReadBytes(moved[0].string() + "-values/55736572"), "the record");
    EXPECT_NE(ReadBytes(File().string() + "-wal"), "the newest commits") << "a stale log beside the new file";
    EXPECT_EQ(engine::OpenSqliteStore(File())->GetString("User"), "fresh");
}

// A fault outside the file says nothing about it: it stays where it is and the values stay in memory.
TEST_F(SqliteStoreTest, AFileThatCannotBeOpenedIsLeftWhereItIs) {
    fs::create_directory(File());
    WriteBytes(File() / "kept", "x");
    engine::LogCapture log;
    auto store = engine::OpenSqliteStore(File());
    EXPECT_NE(dynamic_cast<engine::MemoryKeyValueStore*>(store.get()), nullptr);
    EXPECT_EQ(log.Count("[STORE] cannot use"), 1u);
    EXPECT_EQ(log.Count("moved aside"), 0u);
    EXPECT_EQ(ReadBytes(File() / "kept"), "x");
    EXPECT_TRUE(MovedAside(folder.path).empty());
}

// Setting aside is all or nothing: a log left beside the next file would be replayed into it.
TEST_F(SqliteStoreTest, SettingAsideMovesEveryFileOrNone) {
    // A name whose set-aside name fits the file system but whose set-aside log's name does not.
    const fs::path file = folder.path / std::string(230, 's');
    WriteBytes(file, "not a database");
    WriteBytes(file.string() + "-wal", "log");
    std::string error;
    EXPECT_TRUE(engine::SetAsideSqliteFile(file, error).empty());
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadBytes(file), "not a database");
    EXPECT_EQ(ReadBytes(file.string() + "-wal"), "log");
    EXPECT_TRUE(MovedAside(folder.path).empty());

    engine::LogCapture log;
    auto store = engine::OpenSqliteStore(file);
    EXPECT_NE(dynamic_cast<engine::MemoryKeyValueStore*>(store.get()), nullptr);
    EXPECT_EQ(MovedClaims(log), 0u) << "no claim of a move that did not happen";
    EXPECT_EQ(log.Count("could not be moved aside"), 1u);
    EXPECT_EQ(ReadBytes(file.string() + "-wal"), "log");
}

// ---- Long values ----------------------------------------------------------------------------

// The kind of the key's row as the file holds it (0: no row).
int RowKind(const fs::path& file, const std::string& key) {
    RawDb db(file);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db.db, "SELECT kind FROM store WHERE key = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int kind = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    return kind;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(it->path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class SqliteLongValueTest : public SqliteStoreTest {
protected:
    fs::path Values() const { return engine::SqliteKeyValueStore::ValuesFolder(File()); }
    std::unique_ptr<KeyValueStore> Open() { return engine::OpenSqliteStore(File()); }
};

// A long text is written once, to its own file, and a key moves between its row and a file as its
// value grows and shrinks; every step reads back after a reopen and leaves no file behind.
TEST_F(SqliteLongValueTest, ALongTextLivesInItsOwnFileAndMovesBackWhenItShrinks) {
    const std::string longA(300000, 'a'), longB = std::string(200000, 'b') + std::string("\0z", 2);
    struct Step {
        const char* what;
        std::function<void(KeyValueStore&)> change;
        std::optional<std::string> user; // the text "User" reads, if it holds one
        int kind;                        // its row's kind: 0 none, 1 text, 2 number, 3 in a file
        std::vector<std::string> files;
    };
    const std::string user = "55736572"; // "User" in hex
    const std::vector<Step> steps{
        {"long", [&](KeyValueStore& s) { s.PutString("User", std::string(longA)); }, longA, 3, {user}},
        {"short", [](KeyValueStore& s) { s.SetString("User", "short"); }, "short", 1, {}},
        {"long again", [&](KeyValueStore& s) { s.SetString("User", longB); }, longB, 3, {user}},
        {"longer", [&](KeyValueStore& s) { s.PutString("User", longA + longB); }, longA + longB, 3, {user}},
        {"a number", [](KeyValueStore& s) { s.SetInt("User", 7); }, std::nullopt, 2, {}},
        {"long, then deleted",
         [&](KeyValueStore& s) {
             s.SetString("User", longA);
             s.Flush();
             s.DeleteKey("User");
         },
         std::nullopt,
         0,
         {}},
        {"long, then all deleted",
         [&](KeyValueStore& s) {
             s.SetString("User", longA);
             s.SetString("Other", longB);
             s.Flush();
             s.DeleteAll();
         },
         std::nullopt,
         0,
         {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        {
            auto store = Open();
            ASSERT_NE(dynamic_cast<engine::SqliteKeyValueStore*>(store.get()), nullptr);
            step.change(*store);
            EXPECT_EQ(store->HasKey("User"), step.kind != 0);
            if (step.user) {
                EXPECT_TRUE(store->GetString("User") == *step.user) << "read before the write";
            }
        }
        EXPECT_EQ(RowKind(File(), "User"), step.kind);
        EXPECT_EQ(FilesIn(Values()), step.files);
        auto reopened = Open();
        EXPECT_EQ(reopened->HasKey("User"), step.kind != 0);
        if (step.user) {
            EXPECT_TRUE(reopened->GetString("User") == *step.user) << "read after a reopen";
        }
        if (step.kind == 2) {
            EXPECT_EQ(reopened->GetInt("User"), 7);
        }
    }
    EXPECT_LT(fs::file_size(File()), 100000u) << "a long text went through the database";
}

// A store written before values had files of their own reads as it was, and is marked as the newer
// form, so a build that cannot read value files sets it aside instead of losing the record.
TEST_F(SqliteLongValueTest, AStoreOfTheFirstFormReadsAndIsMarkedNewer) {
    {
        RawDb db(File());
        ASSERT_EQ(db.Exec("CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                          " value NOT NULL) WITHOUT ROWID;"
                          "INSERT INTO store VALUES('User', 1, 'the record'), ('Rated', 2, 3);"
                          "PRAGMA user_version=1;"),
                  SQLITE_OK);
    }
    engine::LogCapture log;
    {
        auto store = Open();
        EXPECT_EQ(store->GetString("User"), "the record");
        EXPECT_EQ(store->GetInt("Rated"), 3);
        store->SetString("User", std::string(100000, 'u'));
    }
    EXPECT_EQ(log.Count("[STORE]"), 0u);
    std::string version;
    {
        RawDb db(File());
        engine::SqliteQueryText(db.db, "PRAGMA user_version", version);
    }
    EXPECT_EQ(version, "2");
    EXPECT_TRUE(Open()->GetString("User") == std::string(100000, 'u'));
}

// A crash between a file and its row leaves a file no row names, or a half-written one: the next
// open removes them and keeps what is not its own. A value file that went missing is a lost value,
// reported, not a lost store.
TEST_F(SqliteLongValueTest, FilesNoRowNamesGoAtTheNextOpenAndAMissingOneIsReported) {
    const std::string text(100000, 'r');
    Open()->SetString("Record", text);
    const std::string record = "5265636f7264";
    WriteBytes(Values() / "55736572", "a file whose row was never written");
    WriteBytes(Values() / (record + ".tmp"), "half a new value");
    WriteBytes(Values() / "notes.txt", "not ours");
    engine::LogCapture log;
    EXPECT_TRUE(Open()->GetString("Record") == text);
    EXPECT_EQ(FilesIn(Values()), (std::vector<std::string>{record, "notes.txt"}));
    EXPECT_EQ(log.Count("[STORE]"), 0u);

    fs::remove(Values() / record);
    auto store = Open();
    ASSERT_NE(dynamic_cast<engine::SqliteKeyValueStore*>(store.get()), nullptr);
    EXPECT_FALSE(store->HasKey("Record"));
    EXPECT_EQ(log.Count("value file of key \"Record\" is missing"), 1u);
    store->SetString("Record", text + "!");
    store.reset();
    EXPECT_TRUE(Open()->GetString("Record") == text + "!");
}

// Writes past RLIMIT_FSIZE fail with EFBIG, as on a full disk, while this object lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        old_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_);
    }

private:
    rlimit saved_{};
    void (*old_)(int) = nullptr;
};

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A write that fails is not dropped: the store serves the newest value, says it fails (once in the
// log, not per try), tries again by itself, and says when it works again. What never got there is
// reported at close, and the file keeps the value it had.
TEST_F(SqliteStoreTest, AFailedWriteIsKeptTriedAgainAndReported) {
    engine::SqliteStoreOptions options;
    options.retryDelay = std::chrono::milliseconds(10);
    auto store = engine::OpenSqliteStore(File(), options);
    ASSERT_NE(dynamic_cast<engine::SqliteKeyValueStore*>(store.get()), nullptr);
    store->SetString("User", "first");
    store->Flush();
    EXPECT_FALSE(store->SavesFailing());

    engine::LogCapture log;
    const std::string newest = "newest " + std::string(300000, 'n');
    {
        FileSizeLimit full(100000);
        store->PutString("User", "newer " + std::string(300000, 'n'));
        store->Flush();
        std::string why;
        EXPECT_TRUE(store->SavesFailing(&why));
        EXPECT_NE(why.find("\"User\""), std::string::npos) << why;
        store->PutString("User", std::string(newest));
        store->SetInt("Counter", 4);
        store->Flush();
        EXPECT_TRUE(store->SavesFailing());
        EXPECT_TRUE(store->GetString("User") == newest) << "the newest value is served while it fails";
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // tries that fail again
        EXPECT_TRUE(store->SavesFailing());
    }
    EXPECT_TRUE(WaitFor([&] { return !store->SavesFailing(); })) << "never tried again by itself";
    EXPECT_EQ(log.Count("[STORE]"), 2u) << "one line when it fails, one when it works again";
    EXPECT_EQ(log.Count("works again"), 1u);
    store.reset();
    auto reopened = engine::OpenSqliteStore(File());
    EXPECT_TRUE(reopened->GetString("User") == newest);
    EXPECT_EQ(reopened->GetInt("Counter"), 4);

    // Closed while it fails: reported, and the file keeps the value it had.
    log.Clear();
    {
        FileSizeLimit full(100000);
        reopened->PutString("User", "never written " + std::string(300000, 'x'));
        reopened.reset();
    }
    EXPECT_EQ(log.Count("changes never reached"), 1u);
    EXPECT_TRUE(engine::OpenSqliteStore(File())->GetString("User") == newest);
}

// ---- Crash safety ---------------------------------------------------------------------------

// The long value repeats its counter, so a page from one write beside a page from another
// shows as a mismatch. It spans about a hundred pages: large enough that a store writing
// without a journal is caught tearing it within the rounds below.
std::string LongValue(int n, size_t bytes) {
    const std::string unit = "v" + std::to_string(n) + "|";
    const size_t total = (bytes + unit.size() - 1) / unit.size() * unit.size();
    std::string out = unit;
    out.reserve(total);
    while (out.size() < total)
        out.append(out, 0, std::min(out.size(), total - out.size()));
    return out;
}

// Tells the parent the child runs, so the time to the kill is the child's.
[[noreturn]] void RunCrashWriter(const fs::path& file, size_t longBytes, int readyFd) {
    // Ready before the open: a kill may come while the store opens, too.
    testing_support::SayReady(readyFd);
    try {
        auto store = engine::OpenSqliteStore(file);
        int n = store->GetInt("Counter", 0);
        for (;;) {
            ++n;
            store->SetString("Short", "v" + std::to_string(n));
            store->PutString("Long", LongValue(n, longBytes));
            store->SetInt("Counter", n);
            if (n % 8 == 0) store->Flush();
        }
    } catch (...) {
    }
    _exit(3);
}

// The number in "v<n>", or -1 when the text is not of that form.
int CounterOf(std::string_view text) {
    if (text.size() < 2 || text.size() > 10 || text[0] != 'v' || text[1] == '0') return -1;
    int n = 0;
    for (char c : text.substr(1)) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

struct CrashCase {
    const char* name;
    size_t longBytes;
    int maxDelayMs; // the longest wait before the kill
};

class SqliteCrashTest : public SqliteStoreTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(SqliteCrashTest, SurvivesBeingKilledWhileWriting) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer cannot start threads in a forked child";
#endif
    const size_t longBytes = GetParam().longBytes;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(5, GetParam().maxDelayMs);
    engine::LogCapture log;
    int lastCounter = 0;

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // No store (and so no writer thread) is open in this process while it forks.
        ASSERT_TRUE(testing_support::RunAndKill(
            [&](int readyFd) { RunCrashWriter(File(), longBytes, readyFd); }, delayMs(rng)));

        auto store = engine::OpenSqliteStore(File());
        ASSERT_NE(dynamic_cast<engine::SqliteKeyValueStore*>(store.get()), nullptr);
        ASSERT_EQ(log.Count("[STORE]"), 0u) << "the file was unusable after a kill";
        const bool any = store->HasKey("Counter") || store->HasKey("Short") || store->HasKey("Long");
        if (!any) {
            ASSERT_EQ(lastCounter, 0) << "committed values were lost";
            continue;
        }
        if (store->HasKey("Short")) {
            EXPECT_GT(CounterOf(store->GetString("Short")), 0) << store->GetString("Short");
        }
        if (store->HasKey("Long")) {
            const std::string value = store->GetString("Long");
            const int n = CounterOf(value.substr(0, value.find('|')));
            ASSERT_GT(n, 0) << engine::Excerpt(value, 40);
            EXPECT_TRUE(value == LongValue(n, longBytes)) << "torn value for counter " << n;
        }
        if (store->HasKey("Counter")) {
            const int counter = store->GetInt("Counter", -1);
            EXPECT_GE(counter, lastCounter) << "a committed counter went back";
            lastCounter = counter;
        }
    }
    EXPECT_GT(lastCounter, 0) << "the writer never committed";
    EXPECT_TRUE(MovedAside(folder.path).empty());
    // What a kill left half made is gone after the next open: only the long value's own file is left.
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(engine::SqliteKeyValueStore::ValuesFolder(File()), ec), end;
         !ec && it != end; it.increment(ec))
        files.push_back(it->path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"4c6f6e67"}) << "\"Long\" in hex";
}

// 400 kB spans a hundred database pages; 3.3 MB is what a record of 10,000 items takes.
INSTANTIATE_TEST_SUITE_P(Sizes, SqliteCrashTest,
                         ::testing::Values(CrashCase{"HundredPages", 400000, 60},
                                           CrashCase{"TenThousandItemRecord", 3300000, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
