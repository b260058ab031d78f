// The item screens' costs: building the filter table from the game's catalogue (every room start),
// filtering the whole catalogue with three picks, and showing an inventory tab of 1,000 items (every
// tab tap and every sale rebuilds the whole list).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameRegistry.h"
#include "core/HWPattern.h"
#include "core/HardWareDB.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "items_ui/HWFilterValues.h"
#include "items_ui/InventoryController.h"
#include "player/DataBaseController.h"
#include "player/User.h"

namespace {

using namespace pcw;

struct Run {
    std::unique_ptr<engine::Engine> engine;

    Run() {
        engine::Log::SetEcho(false);
        engine::EngineOptions o;
        o.frameClock = std::make_unique<engine::FixedStepClock>();
        engine = std::make_unique<engine::Engine>(std::move(o));
        engine->SetDevice(std::make_unique<engine::Device>());
        engine->SetStore(std::make_unique<engine::MemoryKeyValueStore>());
        RegisterGame(*engine);
        LoadHWDBFromFile(std::filesystem::path(PCW_SOURCE_ASSETS) / "catalogue.json");
    }
};

void BM_BuildFilterTable(benchmark::State& state) {
    Run run;
    for (auto _ : state) {
        HWFilterTable table = HWFilterValues::Build();
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_BuildFilterTable);

// What a shop list does per rebuild: every catalogue item of the hardware kinds tested against a
// filter with three picks (maker, memory size and a number or a type), the texts read once per list.
void BM_FilterWholeCatalogueThreePicks(benchmark::State& state) {
    Run run;
    HWFilterValues::GenerateHWFilters();
    auto filterFor = [](const HWCategory& category,
                        std::initializer_list<std::pair<const char*, const char*>> picks) {
        HWFilter f = HWFilterValues::NewFilter(category);
        for (const auto& [key, value] : picks)
            f.SetFilterValue(key, value);
        return f;
    };
    const HWFilter cpu = filterFor(HWCategory::CPU, {{"hwPropertiesManufacturer", "INTOL"},
                                                     {"hwPropertiesSocket", "LGA 1151"},
                                                     {"hwPropertiesCountCores", "4"}});
    const HWFilter ram = filterFor(HWCategory::RAM, {{"hwPropertiesManufacturer", "GODRAM"},
                                                     {"hwPropertiesRAMType", "DDR4"},
                                                     {"hwPropertiesMemorySize", "16GB"}});
    const HWFilter card = filterFor(HWCategory::VC, {{"hwPropertiesManufacturer", "ASOS"},
                                                     {"hwPropertiesMemorySize", "8GB"},
                                                     {"hwPropertiesPowerConnectors", "8 pin"}});
    const HWFilter board = filterFor(HWCategory::MB, {{"hwPropertiesManufacturer", "ASROOK"},
                                                      {"hwPropertiesRAMType", "DDR4"},
                                                      {"hwPropertiesSocket", "LGA 1151"}});
    auto count = [](const auto& list, const HWFilter& filter) {
        const HWFilterPicks picks(filter);
        int n = 0;
        for (const auto& item : list)
            n += item.ApplyFilter(picks) ? 1 : 0;
        return n;
    };
    for (auto _ : state) {
        int n = count(HardWareDB::cpus(), cpu) + count(HardWareDB::RAMs(), ram) +
                count(HardWareDB::videoCards(), card) + count(HardWareDB::motherBoards(), board);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_FilterWholeCatalogueThreePicks);

void BM_InventoryTabOf1000Items(benchmark::State& state) {
    Run run;
    User u("Bench", 1);
    const std::vector<RAM>& rams = HardWareDB::RAMs();
    for (int i = 0; i < 1000; ++i) {
        RAM r = rams[static_cast<size_t>(i) % rams.size()];
        r.hwHash = "R" + std::to_string(i);
        u.inventory->ram.push_back(std::move(r));
    }
    DataBaseController::SetLocalUser(std::move(u));
    run.engine->LoadSceneNow(InventoryController::kBuildIndex);
    run.engine->Step();
    InventoryController* screen =
        run.engine->Find(InventoryController::kObjectName)->GetComponent<InventoryController>();
    for (auto _ : state) {
        screen->DisplayItemsForCategory(HWCategory::RAM);
        run.engine->Step(); // the layout of the new list
    }
}
BENCHMARK(BM_InventoryTabOf1000Items)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
