// The frame of the demo scene headless: the whole Step (input, behaviours, animation, layout)
// and the draw list of UI and 3D. It should stay well under a millisecond.
#include <benchmark/benchmark.h>

#include "app/GameRegistry.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"

namespace {

struct Demo {
    Demo() {
        engine::Log::SetEcho(false);
        engine::EngineOptions o;
        o.frameClock = std::make_unique<engine::FixedStepClock>();
        engine = std::make_unique<engine::Engine>(std::move(o));
        pcw::RegisterGame(*engine);
        engine->LoadSceneNow(pcw::kDemoScene);
        engine->Step();
    }
    std::unique_ptr<engine::Engine> engine;
    engine::DrawList list;
};

void BM_DemoFrame(benchmark::State& state) {
    Demo d;
    for (auto _ : state) {
        d.engine->Step();
        d.engine->BuildDrawList(d.list);
        benchmark::DoNotOptimize(d.list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(d.list.commands.size());
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMicrosecond);

// A frame with a pointer moving over the widgets: hit tests and hover on top of the frame.
void BM_DemoFramePointerMoving(benchmark::State& state) {
    Demo d;
    auto& in = engine::InputSystem::Of(*d.engine);
    float x = 0;
    for (auto _ : state) {
        x = x > 1270 ? 0 : x + 7;
        in.PointerMove(x, 300);
        d.engine->Step();
        d.engine->BuildDrawList(d.list);
        benchmark::DoNotOptimize(d.list.commands.data());
    }
}
BENCHMARK(BM_DemoFramePointerMoving)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
