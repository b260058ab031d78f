// The workshop's step list: showing a step of 1,000 parts. Every change of step rebuilds all rows,
// so this must stay well inside a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameRegistry.h"
#include "assembly/BuildingController.h"
#include "core/HWPattern.h"
#include "core/HardWareDB.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "player/DataBaseController.h"
#include "player/User.h"

namespace {

using namespace pcw;

void BM_WorkshopStepListOf1000Parts(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::EngineOptions o;
    o.frameClock = std::make_unique<engine::FixedStepClock>();
    auto engine = std::make_unique<engine::Engine>(std::move(o));
    engine->SetDevice(std::make_unique<engine::Device>());
    engine->SetStore(std::make_unique<engine::MemoryKeyValueStore>());
    RegisterGame(*engine);
    LoadHWDBFromFile(std::filesystem::path(PCW_SOURCE_ASSETS) / "catalogue.json");
    User u("Bench", 1);
    const std::vector<RAM>& rams = HardWareDB::RAMs();
    for (int i = 0; i < 1000; ++i) {
        RAM r = rams[static_cast<size_t>(i) % rams.size()];
        r.hwHash = "R" + std::to_string(i);
        u.inventory->ram.push_back(std::move(r));
    }
    DataBaseController::SetLocalUser(std::move(u));
    BuildingController::buildingMode() = BuildingMode::Builder;
    engine->LoadSceneNow(BuildingController::kBuildIndex);
    engine->Step();
    BuildingController* workshop = BuildingController::Find();
    workshop->SetStep(3);
    workshop->ActivePC.RAMs = {workshop->ActiveInventory.ram[10]}; // one row marked
    for (auto _ : state) {
        workshop->ShowItemList();
        engine->Step(); // the layout of the new list, and the old rows' memory
    }
}
BENCHMARK(BM_WorkshopStepListOf1000Parts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
