// Cost of one headless frame of the main room with ten PCs: the cases' glides, the camera, the PC
// menu's fades and the UI layout. A frame must stay well under a millisecond.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameRegistry.h"
#include "core/PC.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "player/DataBaseController.h"
#include "player/User.h"
#include "room/MainController.h"
#include "room/MainRoomScene.h"
#include "room/PCCaseController.h"
#include "room/PCMenu.h"

namespace {

using namespace pcw;

struct RoomRun {
    std::unique_ptr<engine::Engine> engine;

    explicit RoomRun(int pcs) {
        engine::Log::SetEcho(false);
        engine::EngineOptions o;
        o.frameClock = std::make_unique<engine::FixedStepClock>();
        engine = std::make_unique<engine::Engine>(std::move(o));
        engine->SetDevice(std::make_unique<engine::Device>());
        engine->SetStore(std::make_unique<engine::MemoryKeyValueStore>());
        RegisterGame(*engine);
        RegisterMainRoomScene(*engine);
        User u("Bench", 1);
        u.tutorialPassed = true;
        u.accountInfo->privacyPolicyAccepted = true;
        u.property->roomId = 3;
        for (int i = 0; i < pcs; ++i) {
            PC pc;
            PCCase c;
            c.hwHash = "C" + std::to_string(i);
            c.prefabIndex = i % 4;
            c.color = static_cast<PCCaseColor>(i % 9);
            pc.pcCase = c;
            u.inventory->pc.push_back(pc);
        }
        engine->store().SetInt(MainController::UpdateBonusKey(), 1);
        DataBaseController::SetLocalUser(std::move(u));
        engine->LoadSceneNow(MainController::kBuildIndex);
        for (int i = 0; i < 120; ++i)
            engine->Step();
    }
};

void BM_RoomFrameTenPCs(benchmark::State& state) {
    RoomRun run(10);
    for (auto _ : state)
        run.engine->Step();
}
BENCHMARK(BM_RoomFrameTenPCs)->Unit(benchmark::kMicrosecond);

// The same with a PC on the desk and its menu shown.
void BM_RoomFrameTenPCsWithPCMenu(benchmark::State& state) {
    RoomRun run(10);
    MainController::activePCIndex() = 3;
    if (auto* c = run.engine->Find("3")->GetComponent<PCCaseController>())
        c->SetState(PCCaseController::State::OnTable);
    EnterPCView();
    for (int i = 0; i < 120; ++i)
        run.engine->Step();
    for (auto _ : state)
        run.engine->Step();
}
BENCHMARK(BM_RoomFrameTenPCsWithPCMenu)->Unit(benchmark::kMicrosecond);

// Rebuilding the room, as the disassembly, a sale or a monitor purchase do.
void BM_GenerateRoomTenPCs(benchmark::State& state) {
    RoomRun run(10);
    MainController* room = MainController::Find();
    for (auto _ : state) {
        room->GenerateRoom();
        run.engine->Step();
    }
}
BENCHMARK(BM_GenerateRoomTenPCs)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
