// Cost of one frame of the room: projecting, shading and sorting 20 boxes, and picking in it.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Camera.h"
#include "engine/world/Light.h"
#include "engine/world/MeshBox.h"
#include "engine/world/Physics.h"
#include "engine/world/World3D.h"

using namespace engine;

namespace {

// Twenty boxes, a camera and two lights. The camera pointer is borrowed from an object in the
// engine's scene and is good only while the engine lives.
struct Room {
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;

    Room() {
        EngineOptions o;
        o.frameClock = std::make_unique<FixedStepClock>();
        // The engine must exist before the first GameObject::Create, which takes no engine
        // argument.
        engine = std::make_unique<Engine>(std::move(o));
        auto box = [](const char* name, Vector3 pos, Vector3 scale, Vector3 euler = {}) {
            auto* g = GameObject::Create(name);
            g->transform.localPosition = pos;
            g->transform.localScale = scale;
            g->transform.SetLocalEulerAngles(euler);
            auto* m = g->AddComponent<MeshBox>();
            m->materials = {Material::Solid(Color{0.7f, 0.7f, 0.75f, 1}),
                            Material::Gradient(Color{0.9f, 0.3f, 0.3f, 1}, Color{0.3f, 0.1f, 0.1f, 1})};
            // One index into materials for each of the six faces: entries 2 and 3 get the solid
            // colour, the other four the gradient.
            m->faceMaterial = {1, 1, 0, 0, 1, 1};
            g->AddComponent<BoxCollider>();
        };
        // The floor's top lies at y = 0 (-0.05 + 0.1 / 2), and the walls, 3 high and centred at
        // 1.5, stand on it.
        box("Plane", {0, -0.05f, 0}, {12, 0.1f, 12});
        box("BackWall", {0, 1.5f, 6}, {12, 3, 0.1f});
        box("LeftWall", {-6, 1.5f, 0}, {0.1f, 3, 12});
        box("RightWall", {6, 1.5f, 0}, {0.1f, 3, 12});
        box("Desk", {0, 0.75f, 4}, {3, 0.1f, 1.2f});
        box("Monitor", {0, 1.2f, 4.3f}, {1.2f, 0.7f, 0.05f});
        // Fourteen cases join the six boxes above. x runs from -5 to 4.75 in steps of 0.75, z
        // alternates between 2 and 3, and the turn grows from 0 to 130 degrees, so the boxes are
        // not all aligned with the axes.
        for (int i = 0; i < 14; ++i)
            box("Case", {-5.f + 0.75f * i, 0.45f, 2.f + (i % 2)}, {0.4f, 0.9f, 0.8f}, {0, 10.f * i, 0});
        auto* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform.localPosition = {0, 4, -6};
        cam->transform.SetLocalEulerAngles({30, 0, 0});
        camera = cam->AddComponent<Camera>();
        auto* sun = GameObject::Create("Sun");
        sun->transform.SetLocalEulerAngles({50, 30, 0});
        sun->AddComponent<Light>();
        auto* spot = GameObject::Create("Spot Light");
        spot->transform.localPosition = {0, 2.5f, 4};
        spot->transform.SetLocalEulerAngles({90, 0, 0});
        auto* l = spot->AddComponent<Light>();
        l->type = Light::Type::Spot;
        // The desk's top is at 0.8, 1.7 below the lamp at 2.5, so it lies within this range.
        l->range = 5;
    }
};

// No Step runs in the loop, so the time is that of BuildDrawList alone, on a scene that stands
// still.
void BM_DrawRoomOf20Boxes(benchmark::State& state) {
    Room room;
    DrawList list;
    for (auto _ : state) {
        room.engine->BuildDrawList(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["polygons"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_DrawRoomOf20Boxes)->Unit(benchmark::kMicrosecond);

void BM_PickInRoom(benchmark::State& state) {
    Room room;
    for (auto _ : state) {
        // The ray is made anew each time, so its computation from the screen point is part of the
        // measured cost.
        auto hits = Physics::RaycastAll(room.camera->ScreenPointToRay(640, 500));
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_PickInRoom)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
