// The item card, headless: opening and filling a card (its rows and its 3D view), and one frame
// with an open card, its view drawn offscreen, in the showcase scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/GameRegistry.h"
#include "core/HWPattern.h"
#include "core/HardWareDB.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "items_ui/HWContextMenu.h"
#include "items_ui/HWContextMenuController.h"
#include "items_ui/HWContextMenuShowcase.h"
#include "room/GameSettingsController.h"

namespace {

using namespace pcw;

struct CardRun {
    std::unique_ptr<engine::Engine> engine;
    engine::DrawList frame;

    CardRun() {
        engine::Log::SetEcho(false);
        engine::EngineOptions o;
        o.frameClock = std::make_unique<engine::FixedStepClock>();
        engine = std::make_unique<engine::Engine>(std::move(o));
        engine->SetDevice(std::make_unique<engine::Device>());
        engine->SetStore(std::make_unique<engine::MemoryKeyValueStore>());
        engine->SetScreenSize(1280, 720);
        RegisterGame(*engine);
        engine::Engine::CurrentScope use(*engine);
        LoadHWDBFromFile(std::filesystem::path(PCW_SOURCE_ASSETS) / "catalogue.json");
        GameSettingsController::activeGameSettings().energySaving = false;
        engine->LoadSceneNow(kItemCardShowcaseScene);
        Frames(10);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step();
    }
    void CloseAll() {
        for (const auto& child : engine->Find("Canvas")->children())
            if (child->GetComponent<HWContextMenuController>()) engine::Destroy(child.get());
        Frames(1);
    }
};

// The constructor's work: the card from its template, its rows, its 3D view and the model shown.
void BM_OpenAndFillVideoCardCard(benchmark::State& state) {
    CardRun run;
    engine::Engine::CurrentScope use(*run.engine);
    const HWProduct<VideoCard> offer(HardWareDB::videoCards().front().factoryPrice,
                                     HardWareDB::videoCards().front());
    for (auto _ : state) {
        HWContextMenu(offer, [] {});
        state.PauseTiming();
        run.CloseAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAndFillVideoCardCard)->Unit(benchmark::kMicrosecond);

// One frame with the card open over the showcase: its update, layout, and the draw list with the
// view's picture drawn offscreen again (a hair's turn of the model each frame, so it is never reused).
void BM_FrameWithOpenCardAndView(benchmark::State& state) {
    CardRun run;
    engine::Engine::CurrentScope use(*run.engine);
    OpenShowcaseCard(4);
    run.Frames(60);
    HWContextMenuController* card = nullptr;
    for (const auto& child : run.engine->Find("Canvas")->children())
        if (auto* c = child->GetComponent<HWContextMenuController>()) card = c;
    engine::GameObject* plane = card->HWItemRendererInstance->Find("Plane");
    float yaw = 32;
    for (auto _ : state) {
        yaw += 0.01f;
        plane->transform.SetLocalEulerAngles({0, yaw, 0});
        run.engine->Step();
        run.engine->BuildDrawList(run.frame);
        benchmark::DoNotOptimize(run.frame.commands.data());
    }
    state.counters["commands"] = static_cast<double>(run.frame.commands.size());
}
BENCHMARK(BM_FrameWithOpenCardAndView)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
