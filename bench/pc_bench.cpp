// The PC model: random PCs from the game's catalogue, mining results over short and very long times,
// and the power-on check of a full PC.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/HWPattern.h"
#include "core/HardWareDB.h"
#include "core/PC.h"
#include "core/Random.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

using namespace pcw;

// Into the run of the engine in use (each benchmark makes its own).
bool LoadCatalogue() {
    engine::Log::SetEcho(false);
    return LoadHWDBFromFile(std::filesystem::path(PCW_SOURCE_ASSETS) / "catalogue.json");
}

void BM_GenerateRandom(benchmark::State& state) {
    engine::Engine run;
    if (!LoadCatalogue()) {
        state.SkipWithError("catalogue not loaded");
        return;
    }
    Random::Shared().Seed(7);
    for (auto _ : state) {
        std::optional<PC> pc = PC::GenerateRandom();
        benchmark::DoNotOptimize(pc);
    }
}
BENCHMARK(BM_GenerateRandom);

// A random PC of the catalogue that starts, for the other benchmarks.
PC SamplePC() {
    LoadCatalogue();
    Random::Shared().Seed(11);
    for (int i = 0; i < 1000; ++i) {
        std::optional<PC> pc = PC::GenerateRandom();
        if (pc && pc->GetBuildingExceptions().empty() && !pc->videoCards.empty()) return *pc;
    }
    return PC();
}

// Eight cards mining for 1 s, a day and ten years: the cost must not grow with the time.
void BM_GetMiningResult(benchmark::State& state) {
    engine::Engine run;
    PC pc = SamplePC();
    if (pc.videoCards.empty()) {
        state.SkipWithError("no PC with a card");
        return;
    }
    const VideoCard card = pc.videoCards.front();
    pc.videoCards.assign(8, card);
    for (size_t i = 0; i < pc.videoCards.size(); ++i)
        pc.videoCards[i].wear = 100.0f - 10.0f * static_cast<float>(i);
    const DateTime start = *DateTime::FromParts(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    pc.miningInfo.active = true;
    pc.miningInfo.perfomance = 0.6f;
    pc.miningInfo.startDateTime = GameDateTime(start);
    const DateTime now = start.AddSeconds(static_cast<double>(state.range(0)));
    const BasicMiningContext context(0.5f);
    for (auto _ : state) {
        PCMiningResult r = pc.GetMiningResult(context, now);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_GetMiningResult)->Arg(1)->Arg(86400)->Arg(int64_t{10} * 365 * 86400);

void BM_GetBuildingExceptions(benchmark::State& state) {
    engine::Engine run;
    PC pc = SamplePC();
    if (!pc.isCompleted()) {
        state.SkipWithError("no complete PC");
        return;
    }
    for (auto _ : state) {
        auto tasks = pc.GetBuildingExceptions();
        benchmark::DoNotOptimize(tasks);
    }
}
BENCHMARK(BM_GetBuildingExceptions);

} // namespace

BENCHMARK_MAIN();
