// The online shop's filter over the game's whole catalogue: three criteria per item, every hardware
// kind that filters.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/HWFilter.h"
#include "core/HWPattern.h"
#include "core/HardWareDB.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

using namespace pcw;

// Into the run of the engine in use (each benchmark makes its own).
void LoadGameCatalogue() {
    engine::Log::SetEcho(false);
    LoadHWDBFromFile(std::filesystem::path(PCW_SOURCE_ASSETS) / "catalogue.json");
}

template <class T> int CountPassing(const std::vector<T>& list, const HWFilter& filter) {
    int n = 0;
    for (const T& item : list)
        n += item.ApplyFilter(filter) ? 1 : 0;
    return n;
}

int FilterWholeCatalogue(const HWFilter& filter) {
    return CountPassing(HardWareDB::PCCases(), filter) + CountPassing(HardWareDB::motherBoards(), filter) +
           CountPassing(HardWareDB::cpus(), filter) + CountPassing(HardWareDB::videoCards(), filter) +
           CountPassing(HardWareDB::RAMs(), filter) + CountPassing(HardWareDB::HDDs(), filter) +
           CountPassing(HardWareDB::SSDs(), filter) + CountPassing(HardWareDB::PowerSupplys(), filter) +
           CountPassing(HardWareDB::Coolers(), filter);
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
