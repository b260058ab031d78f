// Start-up of a player with thousands of PCs: the record read from the device (LoadLocalUser, which
// also saves it back) and the main room built and shown for one frame. The room builds cases only
// for its places and a short row, so what grows with the PCs is reading and writing the record's
// text (memory-bound: a few hundred milliseconds for 40 MB), never the room.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameRegistry.h"
#include "core/JSON.h"
#include "core/PC.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "room/MainController.h"
#include "room/MainRoomScene.h"

namespace {

using namespace pcw;

template <class T> T Part(const std::string& hash) {
    T t;
    t.hwHash = hash;
    t.manufacturer = "Maker";
    t.model = "Model";
    return t;
}

// A case, a board and a processor: 20,000 whole PCs would not fit in a readable record.
PC SmallPC(int i) {
    const std::string n = std::to_string(i);
    PC pc;
    pc.hwHash = "PC" + n;
    PCCase c = Part<PCCase>("CA" + n);
    c.prefabIndex = i % 4;
    c.color = static_cast<PCCaseColor>(i % 9);
    pc.pcCase = c;
    pc.motherBoard = Part<MotherBoard>("MB" + n);
    pc.cpu = Part<CPU>("CP" + n);
    return pc;
}

std::string RecordText(int pcs) {
    User u("Bench", 1);
    u.tutorialPassed = true;
    u.accountInfo->privacyPolicyAccepted = true;
    u.property->roomId = 3;
    for (int i = 0; i < pcs; ++i)
        u.inventory->pc.push_back(SmallPC(i));
    return JSON::To(u);
}

void BM_StartUpWithManyPCs(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const std::string text = RecordText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        engine::EngineOptions o;
        o.frameClock = std::make_unique<engine::FixedStepClock>();
        auto e = std::make_unique<engine::Engine>(std::move(o));
        e->SetDevice(std::make_unique<engine::Device>());
        e->SetStore(std::make_unique<engine::MemoryKeyValueStore>());
        RegisterGame(*e);
        RegisterMainRoomScene(*e);
        e->store().SetInt(MainController::UpdateBonusKey(), 1);
        e->store().SetString(DataBaseController::kUserKey, text);
        state.ResumeTiming();

        if (!DataBaseController::LoadLocalUser()) {
            state.SkipWithError("the record did not load");
            break;
        }
        e->LoadSceneNow(MainController::kBuildIndex);
        e->Step();

        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_StartUpWithManyPCs)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
