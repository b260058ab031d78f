// The routines' wake-up pass of a frame, with many routines waiting: the whole Step of an engine whose
// only work is one behaviour's routines, either all asleep (a long game-time wait) or all woken every
// frame. The cost per routine should not grow with their number.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"

namespace {

using namespace engine;

struct Host : Behaviour {};

Routine Sleeper() {
    for (;;)
        co_await WaitSeconds(1e6);
}

Routine EveryFrame(long long* wakes) {
    for (;;) {
        co_await NextFrame();
        ++*wakes;
    }
}

void BM_StepWithRoutines(benchmark::State& state, bool everyFrame) {
    Log::SetEcho(false);
    EngineOptions o;
    o.frameClock = std::make_unique<FixedStepClock>();
    Engine e(std::move(o));
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    e.Step();
    const auto n = state.range(0);
    long long wakes = 0;
    for (int64_t i = 0; i < n; ++i)
        host->StartRoutine(everyFrame ? EveryFrame(&wakes) : Sleeper());
    e.Step();
    for (auto _ : state)
        e.Step();
    if (static_cast<int64_t>(e.routineCount()) != n) state.SkipWithError("routines were lost");
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_StepWithRoutines, Asleep, false)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StepWithRoutines, WokenEveryFrame, true)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
