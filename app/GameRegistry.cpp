#include "app/GameRegistry.h"

#include "engine/Engine.h"

namespace pcw {

void RegisterGame(engine::Engine& engine) {
    engine.scenes().Register(kStartScene, "Start", [](engine::Scene&) {
        engine::GameObject::Create("Canvas");
    });
}

} // namespace pcw
