// Saving the whole player record, as every change does, for a player with 1,000, 10,000 or 100,000
// loose items and 20 PCs, measured two ways that must not be mixed:
//
//   GameThread   the time the game thread spends in SaveLocalUser (writing the general JSON form and
//                handing it to the store), each save made with the writer idle (the previous save
//                flushed outside the timing). Targets: 1 ms at 1,000 items, 6 ms at 10,000, linear
//                beyond. x_serialise = that time over a plain JSON::To of the same record, timed in
//                the same iteration.
//   Durable      from SaveLocalUser until Flush returns, the save then on disk; next to the floor of
//                the same bytes: serialise + write a new file + fsync + rename over the old one.
//                x_floor = the save's time over the floor's, both timed in the same iteration.
//                Target: 1.3 at every size.
//   MemoryStore  the save into a store that keeps values in memory.
//
// The machine is shared, so the ratios (both sides timed in the same iteration) are what to compare.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>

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

// `thousands` x 1,000 items spread over the twelve kinds, and 20 PCs.
User WellStockedPlayer(int thousands) {
    User user("bench", 3);
    Inventory& inv = *user.inventory;
    int serial = 0;
    const int k = thousands;
    AddCopies(inv.pcCase, HardWareDB::PCCases(), 80 * k, serial);
    AddCopies(inv.mb, HardWareDB::motherBoards(), 90 * k, serial);
    AddCopies(inv.cpu, HardWareDB::cpus(), 100 * k, serial);
    AddCopies(inv.vc, HardWareDB::videoCards(), 100 * k, serial);
    AddCopies(inv.ram, HardWareDB::RAMs(), 120 * k, serial);
    AddCopies(inv.hdd, HardWareDB::HDDs(), 80 * k, serial);
    AddCopies(inv.ssd, HardWareDB::SSDs(), 80 * k, serial);
    AddCopies(inv.ps, HardWareDB::PowerSupplys(), 80 * k, serial);
    AddCopies(inv.cool, HardWareDB::Coolers(), 80 * k, serial);
    AddCopies(inv.tg, HardWareDB::ThermalGreases(), 70 * k, serial);
    AddCopies(inv.os, HardWareDB::OSs(), 60 * k, serial);
    AddCopies(inv.osP, HardWareDB::OSPrograms(), 60 * k, serial);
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

enum class Mode { MemoryStore, GameThread, Durable };
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The floor of a durable save: the record serialised, written to a new file, synced and renamed over
// the last one, as a program that keeps one file per save would do it.
double WriteSyncRename(const User& user, const std::filesystem::path& dir, std::size_t bytes) {
    const auto t0 = Clock::now();
    std::string buffer;
    buffer.reserve(bytes + bytes / 16 + 4096);
    const std::string text = JSON::To(user, std::move(buffer));
    const std::string tmp = (dir / "floor.tmp").string();
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    ok = ok && std::rename(tmp.c_str(), (dir / "floor.json").string().c_str()) == 0;
    const double s = Seconds(t0, Clock::now());
    return ok ? s : -1;
}

// Serialising alone, into the writer's warm buffer.
double Serialise(const User& user) {
    const auto t0 = Clock::now();
    const std::string text = JSON::To(user);
    benchmark::DoNotOptimize(text.data());
    return Seconds(t0, Clock::now());
}

void BM_Save(benchmark::State& state, Mode mode) {
    Game game;
    const int thousands = static_cast<int>(state.range(0));
    std::filesystem::path dir;
    if (mode != Mode::MemoryStore) {
        std::random_device rd;
        dir = std::filesystem::current_path() / ("pcw-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        game.engine->SetStore(engine::OpenSqliteStore(dir / "store.db"));
    }
    engine::KeyValueStore& store = game.engine->store();
    DataBaseController::SetLocalUser(WellStockedPlayer(thousands));
    store.Flush();
    const User& user = *DataBaseController::localUser();
    if (user.inventory->pc.size() < 20 ||
        user.inventory->ItemsCount() < static_cast<std::size_t>(1000 * thousands + 20))
        state.SkipWithError("the catalogue gave too few items or PCs");
    const std::size_t bytes = JSON::To(user).size();
    double saveSeconds = 0, floorSeconds = 0, serialiseSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        DataBaseController::SaveLocalUser();
        if (mode == Mode::Durable) store.Flush();
        const double s = Seconds(t0, Clock::now());
        saveSeconds += s;
        state.SetIterationTime(s);
        if (mode == Mode::GameThread) {
            store.Flush(); // the next save finds the writer idle
            serialiseSeconds += Serialise(user);
        }
        if (mode == Mode::Durable) {
            const double f = WriteSyncRename(user, dir, bytes);
            if (f < 0) state.SkipWithError("the floor's file could not be written");
            floorSeconds += f;
        }
    }
    state.counters["record_bytes"] = static_cast<double>(bytes);
    state.counters["items"] = static_cast<double>(user.inventory->ItemsCount() - user.inventory->pc.size());
    if (floorSeconds > 0) state.counters["x_floor"] = saveSeconds / floorSeconds;
    if (serialiseSeconds > 0) state.counters["x_serialise"] = saveSeconds / serialiseSeconds;
    store.Flush();
    game.engine->SetStore(nullptr);
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

// The sizes: thousands of loose items.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_Save, MemoryStore, Mode::MemoryStore)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Save, GameThread, Mode::GameThread)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Save, Durable, Mode::Durable)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
