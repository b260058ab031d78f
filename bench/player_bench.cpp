// Saving the whole player record, as every change does: the time the game thread spends in
// SaveLocalUser (writing the general JSON form and handing it to the store) for a well-stocked player,
// 1,000 loose items and 20 PCs. The SQLite store writes on its own thread, so the disk is not in the
// frame; the memory store shows the serialising alone. Budget: under 5 ms per save.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "core/HWPattern.h"
#include "core/HardWareDB.h"
#include "core/JSON.h"
#include "core/PC.h"
#include "core/Random.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "player/DataBaseController.h"
#include "player/User.h"

namespace {

using namespace pcw;

template <class T>
void AddCopies(std::vector<T>& to, const std::vector<T>& catalogue, int count, int& serial) {
    if (catalogue.empty()) return;
    for (int i = 0; i < count; ++i) {
        T item = catalogue[static_cast<size_t>(i) % catalogue.size()];
        item.hwHash = "H" + std::to_string(serial++);
        to.push_back(std::move(item));
    }
}

User WellStockedPlayer() {
    User user("bench", 3);
    Inventory& inv = *user.inventory;
    int serial = 0;
    // 1,000 items spread over the twelve kinds.
    AddCopies(inv.pcCase, HardWareDB::PCCases(), 80, serial);
    AddCopies(inv.mb, HardWareDB::motherBoards(), 90, serial);
    AddCopies(inv.cpu, HardWareDB::cpus(), 100, serial);
    AddCopies(inv.vc, HardWareDB::videoCards(), 100, serial);
    AddCopies(inv.ram, HardWareDB::RAMs(), 120, serial);
    AddCopies(inv.hdd, HardWareDB::HDDs(), 80, serial);
    AddCopies(inv.ssd, HardWareDB::SSDs(), 80, serial);
    AddCopies(inv.ps, HardWareDB::PowerSupplys(), 80, serial);
    AddCopies(inv.cool, HardWareDB::Coolers(), 80, serial);
    AddCopies(inv.tg, HardWareDB::ThermalGreases(), 70, serial);
    AddCopies(inv.os, HardWareDB::OSs(), 60, serial);
    AddCopies(inv.osP, HardWareDB::OSPrograms(), 60, serial);
    for (int i = 0; static_cast<int>(inv.pc.size()) < 20 && i < 200; ++i)
        if (std::optional<PC> pc = PC::GenerateRandom()) inv.pc.push_back(std::move(*pc));
    return user;
}

struct Game {
    Game() {
        engine::Log::SetEcho(false);
        Random::Shared().Seed(11);
        engine = std::make_unique<engine::Engine>();
        LoadHWDBFromAssets();
    }
    std::unique_ptr<engine::Engine> engine;
};

void BM_SaveLocalUser(benchmark::State& state, bool sqlite) {
    Game game;
    std::filesystem::path dir;
    if (sqlite) {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("pcw-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        game.engine->SetStore(engine::OpenSqliteStore(dir / "store.db"));
    }
    DataBaseController::SetLocalUser(WellStockedPlayer());
    const User& user = *DataBaseController::localUser();
    if (user.inventory->pc.size() < 20 || user.inventory->ItemsCount() < 1020)
        state.SkipWithError("the catalogue gave too few items or PCs");
    const std::string text = JSON::To(user);
    for (auto _ : state) {
        DataBaseController::SaveLocalUser();
    }
    state.counters["record_bytes"] = static_cast<double>(text.size());
    state.counters["items"] = static_cast<double>(user.inventory->ItemsCount() - user.inventory->pc.size());
    state.counters["pcs"] = static_cast<double>(user.inventory->pc.size());
    game.engine->store().Flush();
    game.engine->SetStore(nullptr);
    if (sqlite) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

BENCHMARK_CAPTURE(BM_SaveLocalUser, MemoryStore, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveLocalUser, SqliteStore, true)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
