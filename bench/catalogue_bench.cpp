// The online shop's filter over the game's whole catalogue: three criteria per item, every hardware
// kind that filters; and one pick at a time over the motherboards, next to the maker pick (a plain
// text comparison per item, the floor of any pick).
//
//   vs_maker  a pass's time over the maker pick's pass, both timed in the same iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "core/HWFilter.h"
#include "core/HWPattern.h"
#include "core/HardWareDB.h"
#include "core/ItemCommon.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

using namespace pcw;

// Into the run of the engine in use (each benchmark makes its own).
void LoadGameCatalogue() {
    engine::Log::SetEcho(false);
    LoadHWDBFromFile(std::filesystem::path(PCW_SOURCE_ASSETS) / "catalogue.json");
}

// A list matched as a screen matches it: the filter's picks read once, then every item.
template <class T> int CountPassing(const std::vector<T>& list, const HWFilter& filter) {
    const HWFilterPicks picks(filter);
    int n = 0;
    for (const T& item : list)
        n += item.ApplyFilter(picks) ? 1 : 0;
    return n;
}

int FilterWholeCatalogue(const HWFilter& filter) {
    const HWFilterPicks picks(filter);
    auto passing = [&](const auto& list) {
        int n = 0;
        for (const auto& item : list)
            n += item.ApplyFilter(picks) ? 1 : 0;
        return n;
    };
    return passing(HardWareDB::PCCases()) + passing(HardWareDB::motherBoards()) +
           passing(HardWareDB::cpus()) + passing(HardWareDB::videoCards()) + passing(HardWareDB::RAMs()) +
           passing(HardWareDB::HDDs()) + passing(HardWareDB::SSDs()) + passing(HardWareDB::PowerSupplys()) +
           passing(HardWareDB::Coolers());
}

// A maker, a socket and a memory size: each kind reads the keys it knows and skips the others.
void BM_ApplyFilterWholeCatalogue(benchmark::State& state) {
    engine::Engine run;
    LoadGameCatalogue();
    const HWFilter filter({HWFilterElement(std::string(HWFilter::MANUFACTURER), "ASOS"),
                           HWFilterElement(std::string(HWFilter::SOCKET), "LGA 1151 v2"),
                           HWFilterElement(std::string(HWFilter::MEMORYSIZE), "8GB")});
    for (auto _ : state)
        benchmark::DoNotOptimize(FilterWholeCatalogue(filter));
    state.SetItemsProcessed(
        state.iterations() *
        static_cast<int64_t>(
            HardWareDB::PCCases().size() + HardWareDB::motherBoards().size() + HardWareDB::cpus().size() +
            HardWareDB::videoCards().size() + HardWareDB::RAMs().size() + HardWareDB::HDDs().size() +
            HardWareDB::SSDs().size() + HardWareDB::PowerSupplys().size() + HardWareDB::Coolers().size()));
}
BENCHMARK(BM_ApplyFilterWholeCatalogue);

// One pick over the boards: the maker, the socket, the chipset or the memory type.
void BM_MotherBoardPick(benchmark::State& state, std::string_view key, std::string value) {
    engine::Engine run;
    LoadGameCatalogue();
    using Clock = std::chrono::steady_clock;
    const HWFilter pick({HWFilterElement(std::string(key), value)});
    const HWFilter maker({HWFilterElement(std::string(HWFilter::MANUFACTURER), "ASOS")});
    double pickSeconds = 0, makerSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(CountPassing(HardWareDB::motherBoards(), pick));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(CountPassing(HardWareDB::motherBoards(), maker));
        const auto t2 = Clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        pickSeconds += s;
        makerSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(s);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(HardWareDB::motherBoards().size()));
    if (makerSeconds > 0) state.counters["vs_maker"] = pickSeconds / makerSeconds;
}
BENCHMARK_CAPTURE(BM_MotherBoardPick, Maker, HWFilter::MANUFACTURER, "ASOS")->UseManualTime();
BENCHMARK_CAPTURE(BM_MotherBoardPick, Socket, HWFilter::SOCKET, "LGA 1151 v2")->UseManualTime();
BENCHMARK_CAPTURE(BM_MotherBoardPick, Chipset, HWFilter::CHIPSET, "INTEL Z390")->UseManualTime();
BENCHMARK_CAPTURE(BM_MotherBoardPick, RAMType, HWFilter::RAMTYPE, "DDR4")->UseManualTime();

// Reading the whole document and filling the twelve lists, as the program does once at start.
void BM_LoadCatalogue(benchmark::State& state) {
    engine::Engine run;
    engine::Log::SetEcho(false);
    const auto file = std::filesystem::path(PCW_SOURCE_ASSETS) / "catalogue.json";
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadHWDBFromFile(file));
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
