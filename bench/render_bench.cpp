// What the window's main thread spends drawing the main room with eight PCs at 1280 x 720, on
// SDL's software renderer drawing into memory (the same code the window runs; no display needed):
// frames that all differ (the camera gliding to the desk while the PC menu fades in), rooms where
// one small thing moves, with and without the PC menu, and the demo scene.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "app/frontend/Renderer.h"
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

constexpr int kWidth = 1280, kHeight = 720;

// A software renderer on a surface the size and format of an X11 window (24-bit, no alpha).
struct Canvas {
    app::SurfacePtr surface;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<app::Renderer> renderer;

    Canvas() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888));
        sdl = SDL_CreateSoftwareRenderer(surface.get());
        renderer = std::make_unique<app::Renderer>(sdl, surface->format->format);
        renderer->SetTarget(surface.get()); // as the window does with its surface
    }
    ~Canvas() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
    }
    void Draw(const engine::DrawList& list) {
        renderer->Draw(list);
        SDL_RenderFlush(sdl);
    }
};

struct RoomRun {
    std::unique_ptr<engine::Engine> engine;

    // Rooms 0 and 3; in both, one small box by the desk moves by a hair every frame, so every
    // frame is drawn (the window's still room is measured by bench/window-frames).
    explicit RoomRun(int pcs, int room = 3) {
        engine::Log::SetEcho(false);
        engine::EngineOptions o;
        o.frameClock = std::make_unique<engine::FixedStepClock>();
        engine = std::make_unique<engine::Engine>(std::move(o));
        engine->SetDevice(std::make_unique<engine::Device>());
        engine->SetStore(std::make_unique<engine::MemoryKeyValueStore>());
        engine->SetScreenSize(kWidth, kHeight);
        RegisterGame(*engine);
        RegisterMainRoomScene(*engine);
        User u("Bench", 1);
        u.tutorialPassed = true;
        u.accountInfo->privacyPolicyAccepted = true;
        u.property->roomId = room;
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
        Frames(240);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step();
    }
    // A PC onto the desk: the camera glides to it and the PC menu fades in.
    void PutPCOnDesk(int index) {
        MainController::activePCIndex() = index;
        if (auto* c = engine->Find(std::to_string(index))->GetComponent<PCCaseController>())
            c->SetState(PCCaseController::State::OnTable);
        EnterPCView();
    }
};

// Every frame differs from the one before: the glide's frames, drawn in turn.
void BM_RoomEightPCsCameraGlide(benchmark::State& state) {
    RoomRun run(8);
    run.PutPCOnDesk(3);
    std::vector<engine::DrawList> frames(60);
    for (auto& f : frames) {
        run.engine->Step();
        run.engine->BuildDrawList(f);
    }
    Canvas canvas;
    size_t i = 0;
    for (auto _ : state) {
        canvas.Draw(frames[i]);
        i = (i + 1) % frames.size();
    }
    state.counters["commands"] = static_cast<double>(frames.back().commands.size());
}
BENCHMARK(BM_RoomEightPCsCameraGlide)->Unit(benchmark::kMillisecond);

// The window's frame in a room: step, draw list, and drawing when the picture changed (the
// window shows a frame equal to the last one without drawing it).
void RoomFrames(benchmark::State& state, int room, bool pcMenu) {
    RoomRun run(8, room);
    if (pcMenu) {
        run.PutPCOnDesk(3);
        run.Frames(240);
    }
    Canvas canvas;
    engine::DrawList list, shown;
    double drawn = 0, frames = 0;
    for (auto _ : state) {
        run.engine->Step();
        run.engine->BuildDrawList(list);
        if (list != shown) {
            canvas.Draw(list);
            std::swap(list, shown);
            ++drawn;
        }
        ++frames;
    }
    state.counters["commands"] = static_cast<double>(shown.commands.size());
    state.counters["drawn"] = drawn / frames;
}
void BM_RoomZeroEightPCs(benchmark::State& state) {
    RoomFrames(state, 0, false);
}
BENCHMARK(BM_RoomZeroEightPCs)->Unit(benchmark::kMillisecond);
void BM_RoomZeroPCMenuEightPCs(benchmark::State& state) {
    RoomFrames(state, 0, true);
}
BENCHMARK(BM_RoomZeroPCMenuEightPCs)->Unit(benchmark::kMillisecond);
void BM_RoomThreeEightPCs(benchmark::State& state) {
    RoomFrames(state, 3, false);
}
BENCHMARK(BM_RoomThreeEightPCs)->Unit(benchmark::kMillisecond);
void BM_PCMenuRoomThreeEightPCs(benchmark::State& state) {
    RoomFrames(state, 3, true);
}
BENCHMARK(BM_PCMenuRoomThreeEightPCs)->Unit(benchmark::kMillisecond);

// The engine's share of a frame: step and draw list, without drawing.
void StepAndDrawList(benchmark::State& state, int room) {
    RoomRun run(8, room);
    engine::DrawList list;
    for (auto _ : state) {
        run.engine->Step();
        run.engine->BuildDrawList(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
}
void BM_RoomZeroStepAndDrawList(benchmark::State& state) {
    StepAndDrawList(state, 0);
}
BENCHMARK(BM_RoomZeroStepAndDrawList)->Unit(benchmark::kMicrosecond);
void BM_RoomThreeStepAndDrawList(benchmark::State& state) {
    StepAndDrawList(state, 3);
}
BENCHMARK(BM_RoomThreeStepAndDrawList)->Unit(benchmark::kMicrosecond);

// The demo scene's widgets and boxes, drawn as they change (the pointer over its widgets).
void BM_DemoDraw(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::EngineOptions o;
    o.frameClock = std::make_unique<engine::FixedStepClock>();
    auto e = std::make_unique<engine::Engine>(std::move(o));
    e->SetScreenSize(kWidth, kHeight);
    pcw::RegisterGame(*e);
    e->LoadSceneNow(pcw::kDemoScene);
    for (int i = 0; i < 60; ++i)
        e->Step();
    engine::DrawList list;
    e->BuildDrawList(list);
    Canvas canvas;
    for (auto _ : state)
        canvas.Draw(list);
}
BENCHMARK(BM_DemoDraw)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
