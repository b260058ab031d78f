// A player with 10,000 items, saved after every change, killed at random moments: the next start
// always finds a whole record, never an older one than it found before.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "core/CPU.h"
#include "core/JSON.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "tests/support/KillChild.h"

namespace pcw {
namespace {

namespace fs = std::filesystem;

constexpr int kItems = 10000;

User TenThousandItems() {
    User user("ann", 1);
    for (int i = 0; i < kItems; ++i) {
        CPU cpu;
        cpu.hwHash = "CPU" + std::to_string(i);
        cpu.manufacturer = "Maker";
        cpu.model = "Model " + std::to_string(i % 211);
        cpu.factoryPrice = 20.25f + static_cast<float>(i % 37);
        cpu.countOfCores = 1 + i % 16;
        user.inventory->cpu.push_back(std::move(cpu));
    }
    return user;
}

// Saves the record over and over, each time with one more dollar, the way commands do.
[[noreturn]] void RunSavingPlayer(const fs::path& file, int readyFd) {
    try {
        engine::Log::SetEcho(false);
        engine::Engine engine;
        engine.SetStore(engine::OpenSqliteStore(file));
        std::optional<User> stored = JSON::From<User>(engine.store().GetString("User"));
        DataBaseController::SetLocalUser(stored ? std::move(*stored) : TenThousandItems());
        // The parent's wait before the kill starts now, so it is spent saving.
        testing_support::SayReady(readyFd);
        for (int n = 1;; ++n) {
            User& user = *DataBaseController::localUser();
            user.currency->USD(user.currency->USD() + 1);
            DataBaseController::SaveLocalUser();
            if (n % 4 == 0) engine.store().Flush();
        }
    } catch (...) {
    }
    _exit(3);
}

TEST(SaveCrashTest, ATenThousandItemRecordSurvivesBeingKilledWhileSaving) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer cannot start threads in a forked child";
#endif
    std::string pattern = (fs::temp_directory_path() / "pcw-save-crash-XXXXXX").string();
    const fs::path folder = mkdtemp(pattern.data());
    const fs::path file = folder / "store.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(10, 200);
    engine::LogCapture log;
    double lastUsd = 0;
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Nothing of this process runs a thread while it forks.
        ASSERT_TRUE(
            testing_support::RunAndKill([&](int readyFd) { RunSavingPlayer(file, readyFd); }, delayMs(rng)));

        auto store = engine::OpenSqliteStore(file);
        ASSERT_NE(dynamic_cast<engine::SqliteKeyValueStore*>(store.get()), nullptr);
        ASSERT_EQ(log.Count("[STORE]"), 0u) << "the store was unusable after a kill";
        if (!store->HasKey("User")) {
            ASSERT_EQ(lastUsd, 0) << "a saved record was lost";
            continue;
        }
        const std::optional<User> user = JSON::From<User>(store->GetString("User"));
        ASSERT_TRUE(user) << "the record is not whole";
        ASSERT_EQ(user->inventory->cpu.size(), static_cast<size_t>(kItems));
        EXPECT_EQ(user->inventory->cpu.back().hwHash, "CPU" + std::to_string(kItems - 1));
        EXPECT_GE(user->currency->USD(), lastUsd) << "an older record came back";
        lastUsd = user->currency->USD();
    }
    EXPECT_GT(lastUsd, 500) << "the record was never saved after a change";
    std::error_code ec;
    fs::remove_all(folder, ec);
}

} // namespace
} // namespace pcw
