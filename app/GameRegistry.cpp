#include "app/GameRegistry.h"

#include "app/DemoScene.h"
#include "engine/Engine.h"

namespace pcw {

void RegisterGame(engine::Engine& engine) {
    RegisterDemoScene(engine, kStartScene);
}

} // namespace pcw
